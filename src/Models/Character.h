#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/ImageColumns.h"
#include "Models/RecordCoding.h"

namespace quillory {

// A character's role in the story; the raw text is also what is shown.
enum class CharacterRole {
    protagonist,
    antagonist,
    mainCharacter,
    supportingCharacter,
    minorCharacter,
    background
};
QUILLORY_RAW_ENUM(CharacterRole, {CharacterRole::protagonist, "Protagonist"},
                  {CharacterRole::antagonist, "Antagonist"}, {CharacterRole::mainCharacter, "Main Character"},
                  {CharacterRole::supportingCharacter, "Supporting Character"},
                  {CharacterRole::minorCharacter, "Minor Character"},
                  {CharacterRole::background, "Background"});

// Rank when characters are ordered or laid out by role, lower first. Callers rank a missing role
// themselves.
int sortOrder(CharacterRole role);

struct PersonalityProfile {
    std::optional<QString> mbti;
    std::optional<QString> enneagram;
    std::optional<QString> temperament;
    std::optional<QString> archetype;
    std::optional<QString> notes;

    QJsonValue toJson() const;
    // Absent unless an object whose known members are strings or null.
    static std::optional<PersonalityProfile> fromJson(const QJsonValue& json);
    bool operator==(const PersonalityProfile& other) const;
};

// One step of the character's change across the story.
struct ArcProgressionPoint {
    std::optional<qint64> sceneId;
    QString description;
    QString changeType;  // free text
    std::optional<qint64> storyDay;

    QJsonValue toJson() const;
    static std::optional<ArcProgressionPoint> fromJson(const QJsonValue& json);
    bool operator==(const ArcProgressionPoint& other) const;
};

// An optional sub-record kept as the JSON bytes of a BLOB; absent is written as `null`, and
// anything unreadable reads as absent.
template <class T>
struct JsonBlobColumn {
    QJsonValue (*toJson)(const T&);
    std::optional<T> (*fromJson)(const QJsonValue&);

    SqlValue encode(const std::optional<T>& value) const {
        return Json::encode(value ? toJson(*value) : QJsonValue(QJsonValue::Null));
    }
    std::optional<T> decode(const Row& row, const char* column) const {
        if (row.isNull(column)) return std::nullopt;
        const auto json = Json::parse(row.bytes(column));
        if (json && json->isNull()) return std::nullopt;
        std::optional<T> value = json ? fromJson(*json) : std::nullopt;
        if (!value) row.readAsDefault(column, QStringLiteral("unreadable JSON"), encode(std::nullopt));
        return value;
    }
};

// Traits: a JSON list, or the Base64 of one (older libraries); anything else reads as [].
struct TraitsColumn {
    SqlValue encode(const QStringList& traits) const;
    QStringList decode(const Row& row, const char* column) const;
};

struct Character {
    std::optional<qint64> id;
    QString name;
    QString description;
    std::optional<QString> image;
    QStringList images;
    QStringList traits;
    QString notes;
    std::optional<qint64> age;
    std::optional<QString> occupation;
    std::optional<QString> background;
    std::optional<PersonalityProfile> personalityProfile;
    std::optional<QString> goals;
    std::optional<QString> fears;
    std::optional<QString> secrets;
    std::optional<QString> speechPatterns;
    std::optional<QList<ArcProgressionPoint>> characterArc;
    std::optional<QMap<QString, QString>> questionnaireData;
    std::optional<QString> visualDescription;
    std::optional<QString> castingNotes;
    std::optional<CharacterRole> characterRole;
    std::optional<QString> group;  // free text; several groups separated by , ; / |
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    // The first of the groups named in `group`, trimmed; absent when that piece is blank.
    std::optional<QString> primaryGroup() const;

    static auto columns();

    static constexpr const char* tableName = "characters";
    RowValues toRow() const;
    static Character fromRow(const Row& row) { return decodeRow<Character>(row); }
    bool operator==(const Character& other) const { return recordEquals(*this, other); }
};

QJsonValue arcToJson(const QList<ArcProgressionPoint>& arc);
std::optional<QList<ArcProgressionPoint>> arcFromJson(const QJsonValue& json);

inline auto Character::columns() {
    using C = Character;
    return std::make_tuple(
        column("id", &C::id), column("name", &C::name), column("description", &C::description),
        column("image", &C::image, ImageNameColumn{}), column("images", &C::images, ImageListColumn{}),
        column("notes", &C::notes), column("age", &C::age), column("occupation", &C::occupation),
        column("background", &C::background), column("goals", &C::goals), column("fears", &C::fears),
        column("secrets", &C::secrets), column("speech_patterns", &C::speechPatterns),
        column("visual_description", &C::visualDescription), column("casting_notes", &C::castingNotes),
        column("character_role", &C::characterRole, OptionalEnumLenient<CharacterRole>{}),
        column("group", &C::group), column("created_at", &C::createdAt), column("updated_at", &C::updatedAt),
        column("traits", &C::traits, TraitsColumn{}),
        column("personality_profile", &C::personalityProfile,
               JsonBlobColumn<PersonalityProfile>{[](const PersonalityProfile& p) { return p.toJson(); },
                                                  &PersonalityProfile::fromJson}),
        column("character_arc", &C::characterArc,
               JsonBlobColumn<QList<ArcProgressionPoint>>{&arcToJson, &arcFromJson}),
        column("questionnaire_data", &C::questionnaireData,
               JsonBlobColumn<QMap<QString, QString>>{
                   [](const QMap<QString, QString>& answers) -> QJsonValue { return Json::fromMap(answers); },
                   &Json::toMap}));
}

}  // namespace quillory
