/*
 * Creates, edits, deletes and hides books while keeping the in-memory list, the selection and the
 * hidden set in line with what is stored. Edits are applied to a freshly read row and reach memory
 * only after the save succeeds. When the open book is deleted or hidden from view, the selection
 * is emptied through selectManuscript, which calls resetBookState to drop what belonged to it.
 * Hidden ids live in the user settings, so changes to that set are followed by saveHiddenIDs.
 */
#include <QVariantList>

#include "Database/DatabaseManager.h"
#include "Platform/UserDefaults.h"
#include "ViewModels/AIArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/RecordLists.h"
#include "ViewModels/ThreadsArea.h"

namespace quillory {

void ContentViewModel::createNewManuscript() {
    // Emptied before the editor is shown, so it does not open on a book left from an earlier edit.
    setEditingManuscript(std::nullopt);
    setShowManuscriptEdit(true);
}

void ContentViewModel::editManuscript(const Manuscript& manuscript) {
    setEditingManuscript(manuscript);
    setShowManuscriptEdit(true);
}

std::optional<Manuscript> ContentViewModel::createManuscript(const Manuscript& manuscript) {
    try {
        const Manuscript stored = db_->saveManuscript(manuscript);
        QList<Manuscript> list = manuscripts_;
        // The stored row is appended, not the argument, because later lookups and edits go by its
        // id.
        list.append(stored);
        setManuscripts(std::move(list));
        // The switch also clears a chapter and scene still open from another book, so the new book
        // starts with neither.
        selectManuscript(stored);
        return stored;
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to create manuscript: "));
        return std::nullopt;
    }
}

bool ContentViewModel::updateManuscript(const Manuscript& manuscript) {
    if (!manuscript.id) return false;
    return storeEditedManuscript(*manuscript.id, QStringLiteral("❌ Failed to update manuscript: "),
                                 [&](Manuscript& row) {
                                     // Only these six fields are taken from the caller; the
                                     // others, such as the creation time, keep their stored
                                     // values.
                                     row.title = manuscript.title;
                                     row.description = manuscript.description;
                                     row.genre = manuscript.genre;
                                     row.targetWordCount = manuscript.targetWordCount;
                                     row.structureTemplate = manuscript.structureTemplate;
                                     row.status = manuscript.status;
                                 });
}

bool ContentViewModel::renameManuscript(const Manuscript& manuscript, const QString& newTitle) {
    // "  Dawn " is stored as "Dawn", while a title of spaces alone is refused before any database
    // access.
    const QString title = newTitle.trimmed();
    if (title.isEmpty() || !manuscript.id) return false;
    return storeEditedManuscript(*manuscript.id, QStringLiteral("❌ Failed to rename manuscript: "),
                                 [&](Manuscript& row) { row.title = title; });
}

bool ContentViewModel::storeEditedManuscript(qint64 id, const QString& failurePrefix,
                                             const std::function<void(Manuscript&)>& edit) {
    Manuscript stored;
    try {
        // The caller's copy may be older than the row (the word total moves with every save), so only
        // the edited fields go onto the stored book.
        std::optional<Manuscript> row = db_->fetchManuscript(id);
        // Thrown inside the try, so a vanished row is reported and returns false just like a
        // failed save.
        if (!row) throw DatabaseError::recordNotFound(QStringLiteral("Manuscript %1").arg(id));
        edit(*row);
        stored = db_->saveManuscript(*row);
    } catch (...) {
        recordFailure(failurePrefix);
        return false;
    }
    QList<Manuscript> list = manuscripts_;
    if (RecordLists::replaceFirst(list, stored)) setManuscripts(std::move(list));
    // Sets the selection directly instead of calling selectManuscript, so the open chapter, scene
    // and lists stay as they are.
    if (selectedManuscript_ && selectedManuscript_->id == stored.id) setSelectedManuscript(stored);
    return true;
}

bool ContentViewModel::deleteManuscript(const Manuscript& manuscript) {
    if (!manuscript.id) return false;
    const qint64 id = *manuscript.id;
    try {
        db_->deleteManuscript(id);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to delete manuscript: "));
        return false;
    }
    QList<Manuscript> list = manuscripts_;
    RecordLists::removeAll(list, manuscript.id);
    setManuscripts(std::move(list));
    QSet<qint64> hidden = hiddenManuscriptIDs_;
    // Removed from the hidden set too, so the settings do not keep the id of a deleted book.
    hidden.remove(id);
    setHiddenManuscriptIDs(std::move(hidden));
    saveHiddenIDs();
    // The book's chapter and scene are gone with it: an editor left on them would save into nothing,
    // and its lists would collect records for a deleted book.
    if (selectedManuscript_ && selectedManuscript_->id == id) selectManuscript(std::nullopt);
    return true;
}

void ContentViewModel::hideManuscript(const Manuscript& manuscript) {
    if (!manuscript.id) return;
    QSet<qint64> hidden = hiddenManuscriptIDs_;
    hidden.insert(*manuscript.id);
    setHiddenManuscriptIDs(std::move(hidden));
    saveHiddenIDs();
    // While all books are shown, a hidden one remains visible and may stay open.
    if (showAllBooks_) return;
    if (selectedManuscript_ && selectedManuscript_->id == manuscript.id) selectManuscript(std::nullopt);
}

void ContentViewModel::resetBookState(const std::optional<qint64>& previousId) {
    // The caller has already changed the selection, so this is the new book's id, or empty when
    // none is selected.
    const std::optional<qint64> id = selectedManuscript_ ? selectedManuscript_->id : std::nullopt;
    // The lists that other operations fill on demand start empty for the new book; the small hint
    // lists are read at once, so a shown tracker never lists another book's hints.
    OutlineArea& board = outline();
    board.setTimelineItems({});
    ThreadsArea& plotThreads = threads();
    plotThreads.setPovCharacterStats({});
    plotThreads.loadForeshadowing();
    plotThreads.refreshSubplotAnalytics();
    // Selecting the same book again, say 4 after 4, refreshes the lists above but keeps the
    // selections; going from 4 to 7 continues and clears them.
    if (id == previousId) return;
    // Calls the setter only when something is selected, so an already empty selection is not set
    // again.
    const auto clear = [this](const auto& selection, auto setter) {
        if (selection) (this->*setter)(std::nullopt);
    };
    if (plotThreads.selectedSubplot_) plotThreads.setSelectedSubplot(std::nullopt);
    if (plotThreads.selectedForeshadowing_) plotThreads.setSelectedForeshadowing(std::nullopt);
    if (plotThreads.selectedPOVKnowledgeEntry_) plotThreads.setSelectedPOVKnowledgeEntry(std::nullopt);
    clearWorldSelections();
    if (board.editingOutlineItem_) board.setEditingOutlineItem(std::nullopt);
    if (board.draggingOutlineItem_) board.setDraggingOutlineItem(std::nullopt);
    // assistant_ can be null, so it is tested before its issues are looked at.
    if (assistant_ && !assistant_->continuityIssues_.isEmpty()) assistant_->setContinuityIssues({});
    // An editor left on the old book's scene would save into a book no longer shown.
    if (!openChapterBelongsTo(id)) {
        clear(selectedChapter_, &ContentViewModel::setSelectedChapter);
        clear(selectedChapterId_, &ContentViewModel::setSelectedChapterId);
        clear(selectedScene_, &ContentViewModel::setSelectedScene);
    }
}

bool ContentViewModel::openChapterBelongsTo(const std::optional<qint64>& manuscriptId) {
    // The chapter in memory answers without a read. With no book selected the argument is empty
    // and equals no chapter's book, so the caller clears the editor.
    if (selectedChapter_) return selectedChapter_->manuscriptId == manuscriptId;
    // The open scene's own chapter takes precedence; the separately held chapter id serves only
    // when no scene is selected.
    const std::optional<qint64> chapterId =
        selectedScene_ ? std::optional(selectedScene_->chapterId) : selectedChapterId_;
    // Nothing is open, so there is nothing for the caller to clear.
    if (!chapterId) return true;
    try {
        const std::optional<Chapter> chapter = db_->fetchChapter(*chapterId);
        return chapter && chapter->manuscriptId == manuscriptId;
    } catch (...) {
        // An owner that cannot be read counts as another book: closing the editor is preferred to
        // leaving it on a scene that may not belong here.
        return false;
    }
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
    // A setting that was never stored has neither type and also gives an empty set.
    if (type != QMetaType::QVariantList && type != QMetaType::QStringList) return {};
    QSet<qint64> ids;
    for (const QVariant& element : stored.toList()) {
        // Stays false for element types the switch does not convert, so these are rejected by the
        // same check as unreadable text.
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
        // One bad element discards the whole list: "3", "7" gives 3 and 7, but "3", "x" gives
        // nothing, not 3 alone.
        if (!ok) return {};
        ids.insert(id);
    }
    return ids;
}

void ContentViewModel::saveHiddenIDs() {
    QVariantList ids;
    // Written as LongLong, a type loadHiddenIDs accepts; the set's arbitrary order does not matter
    // because it is read back into a set.
    for (const qint64 id : hiddenManuscriptIDs_) ids.append(QVariant::fromValue<qlonglong>(id));
    UserDefaults::standard().set(hiddenKey, ids);
}

}  // namespace quillory
