#include "ViewModels/CastArea.h"

#include "ViewModels/ContentViewModel.h"

namespace quillory {

CastArea& ContentViewModel::cast() const {
    if (!cast_) cast_ = new CastArea(const_cast<ContentViewModel&>(*this));
    return *cast_;
}

CastArea::CastArea(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
    connect(&viewModel, &ContentViewModel::changed, this, [this](ContentViewModel::Field field) {
#define QUILLORY_CAST_RELAY(type, name, ...) \
    case ContentViewModel::Field::name:      \
        Q_EMIT changed(Field::name);         \
        return;
        switch (field) {
            QUILLORY_CAST_FIELDS(QUILLORY_CAST_RELAY, QUILLORY_CAST_RELAY)
            default:
                return;
        }
#undef QUILLORY_CAST_RELAY
    });
    connect(&viewModel, &ContentViewModel::pendingSaveFlushRequested, this,
            &CastArea::pendingSaveFlushRequested, Qt::DirectConnection);
}

QString CastArea::fieldName(Field field) {
#define QUILLORY_CAST_CASE(type, name, ...) \
    case Field::name:                       \
        return QStringLiteral(#name);
    switch (field) { QUILLORY_CAST_FIELDS(QUILLORY_CAST_CASE, QUILLORY_CAST_CASE) }
#undef QUILLORY_CAST_CASE
    return {};
}

QList<CastArea::Field> CastArea::allFields() {
#define QUILLORY_CAST_ITEM(type, name, ...) Field::name,
    return {QUILLORY_CAST_FIELDS(QUILLORY_CAST_ITEM, QUILLORY_CAST_ITEM)};
#undef QUILLORY_CAST_ITEM
}

#define QUILLORY_CAST_GETTER(type, name, ...) \
    const type& CastArea::name() const {      \
        return viewModel_.name();             \
    }
#define QUILLORY_CAST_ACCESSORS(type, name, setter) \
    QUILLORY_CAST_GETTER(type, name)                \
    void CastArea::setter(type value) {             \
        viewModel_.setter(std::move(value));        \
    }
QUILLORY_CAST_FIELDS(QUILLORY_CAST_ACCESSORS, QUILLORY_CAST_GETTER)
#undef QUILLORY_CAST_ACCESSORS
#undef QUILLORY_CAST_GETTER

std::exception_ptr CastArea::error() const {
    return viewModel_.error();
}

AIConfiguration& CastArea::aiConfiguration() const {
    return viewModel_.aiConfiguration();
}

QStringList CastArea::availableGroups() const {
    return viewModel_.availableGroups();
}

void CastArea::reportMapRefused(const QString& refusal) {
    viewModel_.reportMapRefused(refusal);
}

void CastArea::reportLocationEditsRefused(const QString& locationName, const QString& reason) {
    viewModel_.reportLocationEditsRefused(locationName, reason);
}

void CastArea::reportAgeNotStored(const QString& characterName) {
    viewModel_.reportAgeNotStored(characterName);
}

std::optional<Character> CastArea::createNewCharacter() {
    return viewModel_.createNewCharacter();
}

std::optional<Character> CastArea::createNewCharacter(const QString& name, const QString& description) {
    return viewModel_.createNewCharacter(name, description);
}

std::optional<Character> CastArea::updateCharacter(const Character& character) {
    return viewModel_.updateCharacter(character);
}

QFuture<Character> CastArea::generateCharacter(const QString& prompt) {
    return viewModel_.generateCharacter(prompt);
}

std::optional<Location> CastArea::createNewLocation(const QString& name, const QString& description) {
    return viewModel_.createNewLocation(name, description);
}

std::optional<Location> CastArea::updateLocation(const Location& location) {
    return viewModel_.updateLocation(location);
}

QFuture<Location> CastArea::generateLocation(const QString& prompt) {
    return viewModel_.generateLocation(prompt);
}

std::optional<Relationship> CastArea::createRelationship(qint64 characterAId, qint64 characterBId,
                                                         RelationshipType type, RelationshipStatus status,
                                                         const QString& description, qint64 intensity) {
    return viewModel_.createRelationship(characterAId, characterBId, type, status, description, intensity);
}

std::optional<Relationship> CastArea::updateRelationship(const Relationship& relationship) {
    return viewModel_.updateRelationship(relationship);
}

bool CastArea::deleteRelationship(const Relationship& relationship) {
    return viewModel_.deleteRelationship(relationship);
}

}  // namespace quillory

#include "moc_CastArea.cpp"
