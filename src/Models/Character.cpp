/*
 * Turns the structured parts of a character into JSON and back, and derives a role's rank and a
 * leading group name. Decoding follows two policies. Personality profiles and arcs are all or
 * nothing, so one member of the wrong type yields nullopt for the whole value. Traits never fail
 * the row: unreadable text becomes an empty list, and the substitution is reported to the row.
 */
#include "Models/Character.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "Platform/SceneText.h"

namespace quillory {

int sortOrder(CharacterRole role) {
    switch (role) {
        case CharacterRole::protagonist:
            return 0;
        case CharacterRole::antagonist:
            return 1;
        case CharacterRole::mainCharacter:
            return 2;
        case CharacterRole::supportingCharacter:
            return 3;
        case CharacterRole::minorCharacter:
            return 4;
        case CharacterRole::background:
            return 5;
    }
    // Reached only by a value outside the named roles, which then ranks with background. With no
    // default label in the switch, compilers can warn when a new role is left unhandled.
    return 5;
}

namespace {

// Reading an optional member: missing or null is absent (true); another type is unreadable (false).
bool readOptionalText(const QJsonObject& object, const char* key, std::optional<QString>& out) {
    const QJsonValue v = object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isString()) return false;
    out = v.toString();
    return true;
}

bool readOptionalInteger(const QJsonObject& object, const char* key, std::optional<qint64>& out) {
    const QJsonValue v = object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return true;
    // Unlike the text reader, this assigns before checking, so a failed read leaves `out` empty.
    out = Json::toInteger(v);
    return out.has_value();
}

// An absent value writes no key at all, while an empty text is written as "". Reading back
// therefore keeps the two apart.
void putOptional(QJsonObject& object, const char* key, const std::optional<QString>& value) {
    if (value) object.insert(QLatin1String(key), *value);
}

}  // namespace

QJsonValue PersonalityProfile::toJson() const {
    QJsonObject o;
    putOptional(o, "mbti", mbti);
    putOptional(o, "enneagram", enneagram);
    putOptional(o, "temperament", temperament);
    putOptional(o, "archetype", archetype);
    putOptional(o, "notes", notes);
    return o;
}

std::optional<PersonalityProfile> PersonalityProfile::fromJson(const QJsonValue& json) {
    if (!json.isObject()) return std::nullopt;
    const QJsonObject o = json.toObject();
    PersonalityProfile p;
    // Stops at the first unreadable member and drops the partly filled profile. Since every member
    // is optional, {} decodes to a valid profile with nothing set, and unknown keys are ignored.
    if (readOptionalText(o, "mbti", p.mbti) && readOptionalText(o, "enneagram", p.enneagram) &&
        readOptionalText(o, "temperament", p.temperament) && readOptionalText(o, "archetype", p.archetype) &&
        readOptionalText(o, "notes", p.notes))
        return p;
    return std::nullopt;
}

bool PersonalityProfile::operator==(const PersonalityProfile& other) const {
    return fieldEquals(mbti, other.mbti) && fieldEquals(enneagram, other.enneagram) &&
           fieldEquals(temperament, other.temperament) && fieldEquals(archetype, other.archetype) &&
           fieldEquals(notes, other.notes);
}

QJsonValue ArcProgressionPoint::toJson() const {
    QJsonObject o;
    if (sceneId) o.insert(QLatin1String("scene_id"), *sceneId);
    o.insert(QLatin1String("description"), description);
    o.insert(QLatin1String("change_type"), changeType);
    if (storyDay) o.insert(QLatin1String("story_day"), *storyDay);
    return o;
}

std::optional<ArcProgressionPoint> ArcProgressionPoint::fromJson(const QJsonValue& json) {
    if (!json.isObject()) return std::nullopt;
    const QJsonObject o = json.toObject();
    const QJsonValue description = o.value(QLatin1String("description"));
    const QJsonValue changeType = o.value(QLatin1String("change_type"));
    // Both texts are required: a missing key comes back undefined, which is not a string. An empty
    // string is accepted.
    if (!description.isString() || !changeType.isString()) return std::nullopt;
    ArcProgressionPoint p;
    p.description = description.toString();
    p.changeType = changeType.toString();
    if (!readOptionalInteger(o, "scene_id", p.sceneId) || !readOptionalInteger(o, "story_day", p.storyDay))
        return std::nullopt;
    return p;
}

bool ArcProgressionPoint::operator==(const ArcProgressionPoint& other) const {
    return sceneId == other.sceneId && fieldEquals(description, other.description) &&
           fieldEquals(changeType, other.changeType) && storyDay == other.storyDay;
}

QJsonValue arcToJson(const QList<ArcProgressionPoint>& arc) {
    QJsonArray a;
    for (const ArcProgressionPoint& p : arc) a.append(p.toJson());
    return a;
}

std::optional<QList<ArcProgressionPoint>> arcFromJson(const QJsonValue& json) {
    if (!json.isArray()) return std::nullopt;
    QList<ArcProgressionPoint> out;
    // An empty array gives an empty list, which callers can tell apart from the nullopt of an
    // unreadable arc.
    for (const QJsonValue& element : json.toArray()) {
        auto point = ArcProgressionPoint::fromJson(element);
        if (!point) return std::nullopt;  // one bad point loses the whole arc
        out.append(std::move(*point));
    }
    return out;
}

SqlValue TraitsColumn::encode(const QStringList& traits) const {
    return Json::encodeText(Json::fromStrings(traits));
}

QStringList TraitsColumn::decode(const Row& row, const char* column) const {
    if (row.isNull(column)) {
        row.readAsDefault(column, QStringLiteral("NULL"), encode({}));
        return {};
    }
    if (auto traits = Json::parseStrings(row.bytes(column))) return *traits;
    // Second attempt, for a list stored as Base64 of its JSON: WyJicmF2ZSJd decodes to ["brave"].
    // The plain reading cannot take such text by mistake, because a JSON list needs brackets and
    // Base64 has none.
    if (const auto bytes = SceneText::decodeBase64Strict(row.text(column)))
        if (auto traits = Json::parseStrings(*bytes)) return *traits;
    row.readAsDefault(column, QStringLiteral("not a JSON list of texts"), encode({}));
    return {};
}

RowValues Character::toRow() const {
    RowValues row = encodeRow(*this);
    // Adjusts the row already encoded, so it has to follow encodeRow().
    writeLeadImage(row, image, images);
    return row;
}

// Takes the first non-empty piece between separators and trims it: "Elves; Rangers" gives "Elves",
// and ",Elves" does too. A group made only of separators, or whose first piece is just spaces,
// gives nullopt.
std::optional<QString> Character::primaryGroup() const {
    if (!group) return std::nullopt;
    static const QRegularExpression separators(QStringLiteral("[,;/|]"));
    const QStringList pieces = group->split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    const QString first = pieces.first().trimmed();
    if (first.isEmpty()) return std::nullopt;
    return first;
}

}  // namespace quillory
