/*
 * Sets up the cast area, relays the view model's state to its screens and turns failures met by
 * those screens into errors for the message bar. The area is made on first use and keeps a
 * reference to the view model, which is also its QObject parent, so it cannot outlive it. Errors
 * are not held here: the report methods set them on the view model, and error() reads them back
 * from there.
 */
#include "ViewModels/CastArea.h"

#include <algorithm>

#include "ViewModels/ContentViewModel.h"

namespace quillory {

CastArea& ContentViewModel::cast() const {
    // Created on the first call and reused afterwards. The const_cast is needed because cast() is
    // const while the area changes the view model. The parent deletes the area, so no other code
    // may.
    if (!cast_) cast_ = new CastArea(const_cast<ContentViewModel&>(*this));
    return *cast_;
}

CastArea::CastArea(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
    QUILLORY_AREA_RELAY(viewModel, QUILLORY_CAST_RELAYED);
    // A direct connection runs the relayed signal inside the emit, so pages have stored their
    // typed text before the emitter goes on.
    connect(&viewModel, &ContentViewModel::pendingSaveFlushRequested, this,
            &CastArea::pendingSaveFlushRequested, Qt::DirectConnection);
}

QUILLORY_AREA_FIELD_NAMES(CastArea, QUILLORY_CAST_FIELDS, QUILLORY_CAST_RELAYED)

const std::optional<Manuscript>& CastArea::selectedManuscript() const {
    return viewModel_.selectedManuscript();
}

std::exception_ptr CastArea::error() const {
    return viewModel_.error();
}

AIConfiguration& CastArea::aiConfiguration() const {
    return viewModel_.aiConfiguration();
}

QStringList CastArea::availableGroups() const {
    // Names equal up to canonical equivalence are one group; the first spelling met is kept.
    struct Group {
        QString name;
        QList<uint> key;  // code points of the composed form
    };
    QList<Group> groups;
    for (const Character& character : characters_) {
        const std::optional<QString> group = character.primaryGroup();
        if (!group) continue;
        // Composing first makes both spellings of "é" equal: U+00E9 alone, and "e" followed by
        // U+0301, each give the single code point 0xE9.
        QList<uint> key = group->normalized(QString::NormalizationForm_C).toUcs4();
        if (std::none_of(groups.cbegin(), groups.cend(), [&](const Group& g) { return g.key == key; }))
            groups.append({*group, std::move(key)});
    }
    // Compares code points, so "Zeta" (90 first) comes before "alpha" (97 first). Keys are unique
    // by now, so no two groups tie.
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return std::lexicographical_compare(a.key.cbegin(), a.key.cend(), b.key.cbegin(), b.key.cend());
    });
    QStringList names;
    for (const Group& g : groups) names.append(g.name);
    return names;
}

void CastArea::reportMapRefused(const QString& refusal) {
    // The pointer is kept so that reportMapStored can recognise this very error later.
    mapRefusal_ = std::make_exception_ptr(QuilloryError(refusal));
    viewModel_.setError(mapRefusal_);
}

void CastArea::reportMapStored() {
    // Exception pointers are equal only when they refer to the same exception object, so a later
    // failure, even one with the same text, is not cleared.
    if (mapRefusal_ && viewModel_.error() == mapRefusal_) viewModel_.setError({});
    mapRefusal_ = nullptr;
}

void CastArea::reportLocationEditsRefused(const QString& locationName, const QString& reason) {
    QString said = QStringLiteral("Your changes to \"%1\" were not stored: %2").arg(locationName, reason);
    // The reason may bring its own full stop; "disk full" gains one and "Disk full." stays as it
    // is.
    if (!said.endsWith(u'.')) said += u'.';
    viewModel_.setError(std::make_exception_ptr(FormNotStoredError(said)));
}

void CastArea::reportAgeNotStored(const QString& characterName) {
    viewModel_.setError(std::make_exception_ptr(FormNotStoredError(
        QStringLiteral("The age of \"%1\" was not stored: type it as a whole number.").arg(characterName))));
}

QString title(CastArea::RelationshipLayoutMode mode) {
    return mode == CastArea::RelationshipLayoutMode::role ? QStringLiteral("By Role")
                                                          : QStringLiteral("By Faction");
}

QString icon(CastArea::RelationshipLayoutMode mode) {
    return mode == CastArea::RelationshipLayoutMode::role ? QStringLiteral("circle.circle")
                                                          : QStringLiteral("person.3");
}

}  // namespace quillory

#include "moc_CastArea.cpp"
