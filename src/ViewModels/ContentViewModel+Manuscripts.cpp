#include <QVariantList>

#include "Platform/UserDefaults.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/RecordLists.h"

namespace quillory {

void ContentViewModel::createNewManuscript() {
    setEditingManuscript(std::nullopt);
    setShowManuscriptEdit(true);
}

void ContentViewModel::editManuscript(const Manuscript& manuscript) {
    setEditingManuscript(manuscript);
    setShowManuscriptEdit(true);
}

void ContentViewModel::createManuscript(const Manuscript& manuscript) {
    try {
        const Manuscript stored = db_->saveManuscript(manuscript);
        QList<Manuscript> list = manuscripts_;
        list.append(stored);
        setManuscripts(std::move(list));
        setSelectedManuscript(stored);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to create manuscript: "));
    }
}

void ContentViewModel::updateManuscript(const Manuscript& manuscript) {
    if (!manuscript.id) return;
    storeEditedManuscript(manuscript, QStringLiteral("❌ Failed to update manuscript: "));
}

void ContentViewModel::renameManuscript(const Manuscript& manuscript, const QString& newTitle) {
    const QString title = newTitle.trimmed();
    if (title.isEmpty() || !manuscript.id) return;
    Manuscript renamed = manuscript;
    renamed.title = title;
    storeEditedManuscript(renamed, QStringLiteral("❌ Failed to rename manuscript: "));
}

void ContentViewModel::storeEditedManuscript(const Manuscript& manuscript, const QString& failurePrefix) {
    try {
        const Manuscript stored = db_->saveManuscript(manuscript);
        QList<Manuscript> list = manuscripts_;
        if (RecordLists::replaceFirst(list, stored)) setManuscripts(std::move(list));
        if (selectedManuscript_ && selectedManuscript_->id == stored.id) setSelectedManuscript(stored);
    } catch (...) {
        recordFailure(failurePrefix);
    }
}

void ContentViewModel::deleteManuscript(const Manuscript& manuscript) {
    if (!manuscript.id) return;
    const qint64 id = *manuscript.id;
    try {
        db_->deleteManuscript(id);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to delete manuscript: "));
        return;
    }
    QList<Manuscript> list = manuscripts_;
    RecordLists::removeAll(list, manuscript.id);
    setManuscripts(std::move(list));
    QSet<qint64> hidden = hiddenManuscriptIDs_;
    hidden.remove(id);
    setHiddenManuscriptIDs(std::move(hidden));
    saveHiddenIDs();
    if (selectedManuscript_ && selectedManuscript_->id == id) {
        // The book's chapter and scene are gone with it: an editor left on them would save into
        // nothing, and its lists would collect records for a deleted book.
        selectManuscript(std::nullopt);
        setSelectedChapter(std::nullopt);
        setSelectedChapterId(std::nullopt);
        setSelectedScene(std::nullopt);
    }
}

void ContentViewModel::hideManuscript(const Manuscript& manuscript) {
    if (!manuscript.id) return;
    QSet<qint64> hidden = hiddenManuscriptIDs_;
    hidden.insert(*manuscript.id);
    setHiddenManuscriptIDs(std::move(hidden));
    saveHiddenIDs();
    if (showAllBooks_) return;
    if (selectedManuscript_ && selectedManuscript_->id == manuscript.id) setSelectedManuscript(std::nullopt);
}

void ContentViewModel::unhideManuscript(const Manuscript& manuscript) {
    if (!manuscript.id) return;
    QSet<qint64> hidden = hiddenManuscriptIDs_;
    hidden.remove(*manuscript.id);
    setHiddenManuscriptIDs(std::move(hidden));
    saveHiddenIDs();
}

void ContentViewModel::unhideAllManuscripts() {
    setHiddenManuscriptIDs({});
    saveHiddenIDs();
}

// An array of numbers; anything else, or an array holding anything but numbers, hides nothing.
// The settings file gives a list back as texts, so a text that reads as a whole number counts.
QSet<qint64> ContentViewModel::loadHiddenIDs() const {
    const QVariant stored = UserDefaults::standard().object(hiddenKey);
    const int type = stored.typeId();
    if (type != QMetaType::QVariantList && type != QMetaType::QStringList) return {};
    QSet<qint64> ids;
    for (const QVariant& element : stored.toList()) {
        bool ok = false;
        qint64 id = 0;
        switch (element.typeId()) {
            case QMetaType::QString:
                id = element.toString().toLongLong(&ok);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
                id = element.toLongLong(&ok);
                break;
            default:
                break;
        }
        if (!ok) return {};
        ids.insert(id);
    }
    return ids;
}

void ContentViewModel::saveHiddenIDs() {
    QVariantList ids;
    for (const qint64 id : hiddenManuscriptIDs_) ids.append(QVariant::fromValue<qlonglong>(id));
    UserDefaults::standard().set(hiddenKey, ids);
}

}  // namespace quillory
