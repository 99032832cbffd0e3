/*
 * Checks how characters, locations, subplots and relationships are stored and read back, with most
 * weight on columns that hold damaged or unexpected values. Such rows are inserted raw, as a valid
 * base row plus a few replaced columns, and then read through the normal fetches. Round trips go
 * through the manager's saves and compare the returned record with a fresh read or with the stored
 * text. The first tests need no library: they cover image file names, the primary group, and the
 * ranks and raw texts of enumerations.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTimeZone>
#include <algorithm>
#include <functional>

#include "Models/Relationship.h"
#include "Platform/AppPaths.h"
#include "Platform/ImageStore.h"
#include "StorageTestRows.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A valid row for raw inserts. A test replaces or adds the columns it is about, so a difference in
// what is read comes from those.
RowValues characterRow() {
    return {{"name", QString("Ada")},
            {"description", QString()},
            {"notes", QString()},
            {"created_at", kStoredTime},
            {"updated_at", kStoredTime}};
}

RowValues locationRow() {
    return {{"name", QString("Harbour")},
            {"description", QString()},
            {"notes", QString()},
            {"created_at", kStoredTime},
            {"updated_at", kStoredTime}};
}

// Needs a library with a single character. A wrong count is recorded but does not stop the test,
// and value(0) then gives a default character for an empty list where an index would be out of
// range.
Character onlyCharacter(DatabaseManager& db) {
    const QList<Character> all = db.fetchCharacters();
    EXPECT_EQ(all.size(), 1);
    return all.value(0);
}

QString base64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

}  // namespace

TEST(ImageStore, AcceptsOnlyBareFileNames) {
    // Refused are names with a separator of either kind, the two folder names, an empty name and
    // one with a NUL inside. The NUL is joined on as a QChar because a plain literal would end
    // there.
    const QString rejected[] = {"../x.jpg", "a/b.jpg", "a\\b.jpg", "/etc/passwd",
                                "..",       ".",       "",         QString("a") + QChar(0) + "b.jpg"};
    for (const QString& name : rejected) {
        EXPECT_FALSE(ImageStore::safeFileName(name)) << name.toStdString();
        EXPECT_FALSE(ImageStore::pathFor(name)) << name.toStdString();
    }
    // Dots at the start are fine as long as the name is not just "." or "..", and letters outside
    // ASCII are allowed.
    const QString accepted[] = {"3F2A….jpg", "3F2A9C1E-7B4D-4E0A-9F61-2C8D5B7A1E03.jpg", "world_map_7.jpg",
                                "..hidden.jpg", "café.png"};
    for (const QString& name : accepted) {
        EXPECT_EQ(ImageStore::safeFileName(name), name);
        // The path is the image folder plus the unchanged name. It comes back although the test
        // creates no such file, so it does not promise that one exists.
        EXPECT_EQ(ImageStore::pathFor(name), QDir(AppPaths::imagesFolder()).filePath(name));
    }
}

TEST(Character, PrimaryGroupIsTheFirstPieceTrimmed) {
    // Commas, slashes, semicolons and bars all separate. An empty first piece is passed over, so
    // ",Rebels" gives "Rebels", but a piece of blanks counts as the first one and trims to
    // nothing, so " , Rebels" gives none. Blanks inside a name stay, as in "Night Watch".
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        {"Rebels", "Rebels"},
        {" Rebels / Empire ", "Rebels"},
        {",Rebels", "Rebels"},
        {" , Rebels", std::nullopt},  // a blank first piece is not skipped
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"Rebels;Empire|Guild", "Rebels"},
        {"\n Night Watch \t| Crown", "Night Watch"},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [group, primary] : cases) {
        Character c;
        c.group = group;
        EXPECT_EQ(c.primaryGroup(), primary) << group.value_or("<absent>").toStdString();
    }
}

TEST(StoryEnumerations, DisplayRanks) {
    QList<LocationType> types = allCases<LocationType>();
    // A stable sort keeps types of equal rank in the order allCases lists them, so the expected
    // list does not depend on the sort's own choices.
    std::stable_sort(types.begin(), types.end(),
                     [](LocationType a, LocationType b) { return sortOrder(a) < sortOrder(b); });
    QStringList byRank;
    for (LocationType t : types) byRank.append(toRaw(t));
    EXPECT_EQ(byRank, QStringList({"City", "Region", "Town", "Landmark", "Building", "Village", "Wilderness",
                                   "Other"}));

    QList<CharacterRole> roles = allCases<CharacterRole>();
    // Reversed first so that the check means something: if two roles shared a rank, the stable
    // sort would leave them in reversed order and the comparison would fail.
    std::reverse(roles.begin(), roles.end());
    std::stable_sort(roles.begin(), roles.end(),
                     [](CharacterRole a, CharacterRole b) { return sortOrder(a) < sortOrder(b); });
    EXPECT_EQ(roles, allCases<CharacterRole>());

    // Raw texts are exact: case and hyphen matter.
    EXPECT_EQ(fromRaw<RelationshipStatus>(u"One-Sided"), RelationshipStatus::oneSided);
    EXPECT_FALSE(fromRaw<RelationshipStatus>(u"One-sided"));
    EXPECT_FALSE(fromRaw<RelationshipType>(u"friend"));
    // A line style has to be one or the other, so no status may ask for both dashes and dots.
    for (RelationshipStatus s : allCases<RelationshipStatus>()) EXPECT_FALSE(isDashed(s) && isDotted(s));
}

TEST(CharacterStorage, DamagedOrOlderColumnsReadLeniently) {
    // The columns to replace in the base row and the check to run on the character read from it.
    // The list refers to storage that lives as long as the cases array, so a Case must not be
    // copied out to outlive it.
    struct Case {
        const char* what;
        std::initializer_list<ColumnValue> row;
        std::function<void(const Character&)> check;
    };
    // Damage costs the field it is in, never the row. NULL images mean there is no list, so the
    // single image stands in for it. Structured columns are read whole or not at all: one arc
    // point without its change type, or with a scene id of 1.5, loses the entire arc, and one
    // answer that is not text loses the questionnaire.
    const Case cases[] = {
        {"images NULL falls back to image",
         {{"images", SqlValue()}, {"image", QString("a.jpg")}},
         [](const Character& c) { EXPECT_EQ(c.images, QStringList{"a.jpg"}); }},
        {"an empty images list is kept",
         {{"images", QString("[]")}, {"image", QString("a.jpg")}},
         [](const Character& c) {
             // A stored empty list is a valid answer and wins over the fallback, while the single
             // image is still read for itself.
             EXPECT_TRUE(c.images.isEmpty());
             EXPECT_EQ(c.image, "a.jpg");
         }},
        {"damaged images with an empty image",
         {{"images", QString("a.jpg, b.jpg")}, {"image", QString()}},
         [](const Character& c) { EXPECT_TRUE(c.images.isEmpty()); }},
        {"names that leave the image folder are no images",
         {{"images", QString(R"(["..\/x.jpg","b.jpg","..","a\\b.jpg"])")}, {"image", QString("../x.jpg")}},
         [](const Character& c) {
             // The first name is written with an escaped slash, so it can be judged only after the
             // JSON is parsed. Of the four names just "b.jpg" is a bare file name, and the single
             // image is dropped by the same rule.
             EXPECT_EQ(c.images, QStringList{"b.jpg"});
             EXPECT_FALSE(c.image);
         }},
        {"an unsafe image is no fallback",
         {{"images", SqlValue()}, {"image", QString("/etc/passwd")}},
         [](const Character& c) { EXPECT_TRUE(c.images.isEmpty()); }},
        {"traits as Base64 of a JSON list",
         {{"traits", base64(R"(["brave","kind"])")}},
         [](const Character& c) {
             // Traits may be Base64 around a JSON list as well as plain JSON text. The decoding is
             // strict: in the cases below a line break inside the Base64, or an object in place of
             // the list, gives no traits.
             EXPECT_EQ(c.traits, QStringList({"brave", "kind"}));
         }},
        {"traits as plain words",
         {{"traits", QString("brave, kind")}},
         [](const Character& c) { EXPECT_TRUE(c.traits.isEmpty()); }},
        {"traits as Base64 with a line break",
         {{"traits", base64(R"(["brave","kind"])").insert(8, '\n')}},
         [](const Character& c) { EXPECT_TRUE(c.traits.isEmpty()); }},
        {"traits as Base64 of something else",
         {{"traits", base64(R"({"a":"b"})")}},
         [](const Character& c) { EXPECT_TRUE(c.traits.isEmpty()); }},
        {"profile keeps known members and ignores others",
         {{"personality_profile", QByteArray(R"({"mbti":"INTJ","zodiac":"Leo","notes":null})")}},
         [](const Character& c) {
             // A null member reads the same as a missing one, and a member the profile does not
             // know is ignored, so neither costs the profile its other values. A failed ASSERT
             // here leaves just this lambda.
             ASSERT_TRUE(c.personalityProfile);
             EXPECT_EQ(c.personalityProfile->mbti, "INTJ");
             EXPECT_FALSE(c.personalityProfile->notes);
             EXPECT_FALSE(c.personalityProfile->archetype);
         }},
        {"profile with a wrong-typed member is absent",
         {{"personality_profile", QByteArray(R"({"mbti":5,"archetype":"Sage"})")},
          {"traits", QString(R"(["x"])")}},
         [](const Character& c) {
             // One member of the wrong type drops the whole profile, even the valid archetype
             // beside it, but the traits in their own column are still read.
             EXPECT_FALSE(c.personalityProfile);
             EXPECT_EQ(c.traits, QStringList{"x"});
         }},
        {"an arc point without change_type loses the arc",
         {{"character_arc", QByteArray(R"([{"description":"a","change_type":"b"},{"description":"c"}])")}},
         [](const Character& c) { EXPECT_FALSE(c.characterArc); }},
        {"an arc point with a fractional scene id loses the arc",
         {{"character_arc", QByteArray(R"([{"description":"a","change_type":"b","scene_id":1.5}])")}},
         [](const Character& c) { EXPECT_FALSE(c.characterArc); }},
        {"questionnaire stored as text",
         {{"questionnaire_data", QString(R"({"Fear?":"Fire"})")}},
         [](const Character& c) {
             // The column is normally a blob, yet the same JSON stored as text is read as well.
             EXPECT_EQ(c.questionnaireData, (QMap<QString, QString>{{"Fear?", "Fire"}}));
         }},
        {"questionnaire with a non-text answer",
         {{"questionnaire_data", QByteArray(R"({"Age?":40})")}},
         [](const Character& c) { EXPECT_FALSE(c.questionnaireData); }},
        {"unknown roles read as none",
         {{"character_role", QString("protagonist")}},
         [](const Character& c) { EXPECT_FALSE(c.characterRole); }},
        {"known role", {{"character_role", QString("Main Character")}}, [](const Character& c) {
             // The stored text is the full "Main Character"; a word that is not a raw text, like
             // "protagonist" above, reads as no role.
             EXPECT_EQ(c.characterRole, CharacterRole::mainCharacter);
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new library for each case, since onlyCharacter expects a single row.
        TempLibrary lib;
        insertRawRow(lib.db(), "characters", characterRow(), c.row);
        c.check(onlyCharacter(lib.db()));
    }
}

TEST(CharacterStorage, EveryFieldSurvivesASaveAndAbsentSubRecordsAreJsonNull) {
    TempLibrary lib;
    Character full;
    full.name = "Ada";
    full.description = "Engineer";
    // Differs from the first of the images on purpose, to show which of the two the row keeps.
    full.image = "c.jpg";
    full.images = {"a.jpg", "b.jpg"};
    full.traits = {"brave", "a/b"};
    full.notes = "n";
    full.age = 36;
    full.occupation = "Countess";
    // One member is left out, and one arc point below has neither scene id nor the last number, so
    // the round trip covers absent values inside the sub-records too.
    full.personalityProfile = PersonalityProfile{"INTJ", std::nullopt, "Melancholic", "Sage", "quiet"};
    full.goals = "engine";
    full.characterArc = QList<ArcProgressionPoint>{{7, "doubts", "internal", 3},
                                                   {std::nullopt, "resolves", "growth", std::nullopt}};
    full.questionnaireData = QMap<QString, QString>{{"Fear?", "Fire"}, {"Hope?", "Peace"}};
    full.characterRole = CharacterRole::antagonist;
    full.group = "Rebels / Empire";
    const Character saved = lib.db().saveCharacter(full);
    ASSERT_TRUE(saved.id);

    // The row's `image` is the lead of `images`, so that is what the record reads back.
    Character expected = saved;
    expected.image = "a.jpg";
    EXPECT_EQ(onlyCharacter(lib.db()), expected);
    const QString where = " FROM \"characters\" WHERE \"id\" = ?";
    // The list is stored as JSON text with its slash escaped as \/, and the comparison is exact,
    // so a writer that leaves the slash bare would fail here.
    EXPECT_EQ(storedText(lib.db(), "SELECT \"traits\"" + where, {*saved.id}), R"(["brave","a\/b"])");
    // The type is asked for because text with the same characters would read back equally well and
    // hide the change.
    EXPECT_EQ(storedText(lib.db(), "SELECT typeof(\"character_arc\")" + where, {*saved.id}), "blob");

    Character bare;
    bare.name = "Bo";
    const qint64 id = *lib.db().saveCharacter(bare).id;
    for (const char* column : {"personality_profile", "character_arc", "questionnaire_data"}) {
        const QString c = Database::quoted(column);
        // The hex digits spell "null" in ASCII: 6E, 75, 6C, 6C. An absent sub-record is thus a
        // four-byte blob of JSON and not an SQL NULL, for which hex would give an empty text.
        EXPECT_EQ(storedText(lib.db(), "SELECT typeof(" + c + ") || ':' || hex(" + c + ")" + where, {id}),
                  "blob:6E756C6C")
            << column;
    }
    const auto all = lib.db().fetchCharacters();
    // The library holds two characters by now, so the bare one is looked up by id and no order is
    // assumed.
    const auto it = std::find_if(all.begin(), all.end(), [&](const Character& c) { return c.id == id; });
    ASSERT_NE(it, all.end());
    // The JSON null written above has to come back as absent, not as an empty profile, arc or
    // questionnaire.
    EXPECT_FALSE(it->personalityProfile || it->characterArc || it->questionnaireData);
    EXPECT_EQ(storedText(lib.db(), "SELECT \"images\"" + where, {id}), "[]");
}

TEST(CharacterStorage, FallbackImageIsWrittenBackAsTheList) {
    TempLibrary lib;
    insertRawRow(lib.db(), "characters", characterRow(),
                 {{"images", SqlValue()}, {"image", QString("a.jpg")}});
    // Reading fills the list from the single image, and saving writes that list out. After one
    // load and save the row no longer needs the fallback.
    const Character saved = lib.db().saveCharacter(onlyCharacter(lib.db()));
    EXPECT_EQ(storedText(lib.db(), "SELECT \"images\" FROM \"characters\" WHERE \"id\" = ?", {*saved.id}),
              R"(["a.jpg"])");
}

TEST(LocationStorage, DamagedColumnsReadLenientlyAndCoordinatesRoundTrip) {
    TempLibrary lib;
    // "city" fails by its case and "Castle" is no known type, so both locations must still be
    // read, but without a type.
    insertRawRow(lib.db(), "locations", locationRow(),
                 {{"location_type", QString("city")}, {"images", SqlValue()}, {"image", QString("a.jpg")}});
    insertRawRow(lib.db(), "locations", locationRow(), {{"location_type", QString("Castle")}});
    // Has to run before the saves below, because the corner location does have a type.
    for (const Location& l : lib.db().fetchLocations()) EXPECT_FALSE(l.locationType);

    Location corner;
    corner.name = "Corner";
    corner.locationType = LocationType::region;
    // Zero is a real coordinate and must not be taken for a missing one. The other location sets
    // just one of the two, so each coordinate has to be stored on its own.
    corner.mapX = 0;
    corner.mapY = 1;
    Location half;
    half.name = "Half";
    half.mapX = 0.5;
    // No list of images is given here, so the save must keep the single image and not clear it
    // from the empty list.
    half.image = "keep.jpg";
    for (const Location& l : {corner, half}) {
        const Location saved = lib.db().saveLocation(l);
        const QList<Location> all = lib.db().fetchLocations();
        const auto read =
            std::find_if(all.begin(), all.end(), [&](const Location& x) { return x.id == saved.id; });
        ASSERT_NE(read, all.end());
        // Compares the whole record, so the coordinates 0, 1 and 0.5 have to come back exactly and
        // the unset one as absent.
        EXPECT_EQ(*read, saved);
    }
    EXPECT_EQ(storedText(lib.db(), "SELECT \"image\" FROM \"locations\" WHERE \"name\" = 'Half'"),
              "keep.jpg");
    // An unset coordinate is stored as SQL NULL, which keeps it apart from 0.
    EXPECT_EQ(storedText(lib.db(), "SELECT typeof(\"map_y\") FROM \"locations\" WHERE \"name\" = 'Half'"),
              "null");
}

namespace {

// An unsaved subplot: it has no id yet, and the manuscript must already exist in the library it is
// saved to.
Subplot subplotOf(qint64 manuscriptId, const QString& name) {
    Subplot s;
    s.manuscriptId = manuscriptId;
    s.name = name;
    s.color = "#3366CC";
    return s;
}

}  // namespace

TEST(CastStorage, SavesStampUpdatedAtAndOnlyCharactersComeBackAfterDeletion) {
    TempLibrary lib;
    DatabaseManager& db = lib.db();
    const qint64 book = addManuscript(db, "Book");
    // Far enough back that a stamp set by the save is surely later, while a creation time that was
    // kept is exactly equal.
    const QDateTime old = QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc());

    Character character;
    character.name = "Ada";
    character.createdAt = character.updatedAt = old;
    Location location;
    location.name = "Harbour";
    location.createdAt = location.updatedAt = old;
    Subplot subplot = subplotOf(book, "Heist");
    subplot.createdAt = subplot.updatedAt = old;

    // The returned records replace the originals, because they carry the ids that the later saves
    // depend on.
    character = db.saveCharacter(character);
    location = db.saveLocation(location);
    subplot = db.saveSubplot(subplot);
    // The records are of three types, so the fields to check are copied into tuples of one type
    // and can share a loop.
    for (const auto& [id, updatedAt, createdAt] :
         {std::tuple{character.id, character.updatedAt, character.createdAt},
          std::tuple{location.id, location.updatedAt, location.createdAt},
          std::tuple{subplot.id, subplot.updatedAt, subplot.createdAt}}) {
        EXPECT_TRUE(id);
        // The save sets a new update time over the one in the record, but keeps the creation time
        // it was given.
        EXPECT_GT(updatedAt, old);
        EXPECT_EQ(createdAt, old);
    }
    // Saving the returned records again updates their rows.
    db.saveCharacter(character);
    db.saveLocation(location);
    db.saveSubplot(subplot);
    // One row of each kind remains, so the second saves updated and did not insert.
    EXPECT_EQ(db.fetchCharacters(), QList<Character>{onlyCharacter(db)});
    EXPECT_EQ(rowCount(db, "locations"), 1);
    EXPECT_EQ(rowCount(db, "subplots"), 1);

    // Deletes the rows behind the records' backs: the three variables still hold their ids.
    db.writeTransaction([](Database& d) {
        d.execute("DELETE FROM \"characters\"");
        d.execute("DELETE FROM \"locations\"");
        d.execute("DELETE FROM \"subplots\"");
    });
    // A character whose row is gone is inserted again under its old id. A location or subplot in
    // the same state is refused, and the counts below show that nothing was written.
    EXPECT_EQ(db.saveCharacter(character).id, character.id);
    EXPECT_EQ(onlyCharacter(db).id, character.id);
    EXPECT_THROW(db.saveLocation(location), RecordNotFoundError);
    EXPECT_THROW(db.saveSubplot(subplot), RecordNotFoundError);
    EXPECT_EQ(rowCount(db, "locations"), 0);
    EXPECT_EQ(rowCount(db, "subplots"), 0);
}

TEST(SubplotStorage, ListsReadLenientlyAndFetchFiltersByManuscript) {
    TempLibrary lib;
    DatabaseManager& db = lib.db();
    const qint64 book = addManuscript(db, "Book");
    const qint64 other = addManuscript(db, "Other");
    const qint64 empty = addManuscript(db, "Empty");
    // Belongs to the first manuscript unless a case replaces that column, as the arc position
    // cases do.
    const RowValues base = {{"manuscript_id", book},
                            {"name", QString("x")},
                            {"description", QString()},
                            {"color", QString("#000000")},
                            {"arc_position", QString("Setup")},
                            {"character_ids", QString("[]")},
                            {"priority", qint64(3)},
                            {"tags", QString("[]")},
                            {"created_at", kStoredTime},
                            {"updated_at", kStoredTime}};
    // Just a JSON list of whole numbers is accepted, and its order is kept. One bad element
    // empties the whole list: [1,"2"] gives nothing, not 1. A number in the column, a JSON null or
    // an empty text also reads as no ids.
    const std::pair<SqlValue, QList<qint64>> idCases[] = {
        {QString("[3,1,2]"), {3, 1, 2}}, {QString(""), {}}, {QString("null"), {}},
        {QString(R"([1,"2"])"), {}},     {qint64(5), {}},   {QString("[1.5]"), {}},
    };
    for (const auto& [stored, expected] : idCases) {
        // The rows pile up in one manuscript, so each case finds its own by the id of its insert.
        const qint64 id = insertRawRow(db, "subplots", base, {{"character_ids", stored}});
        const auto read = db.fetchSubplots(book);
        const auto it = std::find_if(read.begin(), read.end(), [&](const Subplot& s) { return s.id == id; });
        ASSERT_NE(it, read.end());
        EXPECT_EQ(it->characterIds, expected);
    }
    // The match is exact, so "climax" in lower case falls back to setup just as the unknown
    // "Finale" does.
    const std::pair<QString, ArcPosition> positions[] = {
        {"Climax", ArcPosition::climax}, {"climax", ArcPosition::setup}, {"Finale", ArcPosition::setup}};
    for (const auto& [stored, expected] : positions) {
        const qint64 id =
            insertRawRow(db, "subplots", base,
                         {{"manuscript_id", other}, {"arc_position", stored}, {"tags", QString("not json")}});
        const auto read = db.fetchSubplots(other);
        const auto it = std::find_if(read.begin(), read.end(), [&](const Subplot& s) { return s.id == id; });
        ASSERT_NE(it, read.end());
        EXPECT_EQ(it->arcPosition, expected);
        // Tags that are not JSON read as none without disturbing the arc position read from the
        // same row.
        EXPECT_TRUE(it->tags.isEmpty());
    }
    // No damaged row is lost: six in the first manuscript and, with the three of the other, nine
    // when no manuscript is given.
    EXPECT_EQ(db.fetchSubplots(book).size(), std::size(idCases));
    EXPECT_EQ(db.fetchSubplots(std::nullopt).size(), std::size(idCases) + std::size(positions));
    EXPECT_TRUE(db.fetchSubplots(empty).isEmpty());

    Subplot tagged = subplotOf(empty, "Tagged");
    tagged.tags = {"a/b"};
    const Subplot saved = db.saveSubplot(tagged);
    // Checks three columns at once: the tags with their escaped slash, an empty id list stored as
    // [], and an unset target count. That last one goes through typeof, because joining a NULL
    // would turn the whole result into NULL.
    EXPECT_EQ(storedText(db,
                         "SELECT \"tags\" || \"character_ids\" || typeof(\"target_scene_count\") FROM "
                         "\"subplots\" WHERE \"id\" = ?",
                         {*saved.id}),
              R"(["a\/b"][]null)");
    EXPECT_EQ(db.fetchSubplots(empty), QList<Subplot>{saved});

    db.deleteSubplot(*saved.id);
    db.deleteSubplot(*saved.id);  // a second delete is silent
    EXPECT_TRUE(db.fetchSubplots(empty).isEmpty());
}

TEST(RelationshipCoding, TypeAndStatusTextsReadBackAsStoredAndNullTagsAsNone) {
    TempLibrary lib;
    DatabaseManager& db = lib.db();
    const qint64 idA = addCharacter(db, "A");
    const qint64 idB = addCharacter(db, "B");
    // Neither "friend" nor "One-sided" is a raw text of its enumeration, as the display rank test
    // shows, so they reveal whether a relationship keeps the stored words or converts them.
    const RowValues base = {
        {"character_a_id", idA},     {"character_b_id", idB},    {"relationship_type", QString("friend")},
        {"description", QString()},  {"tags", QString("[]")},    {"status", QString("One-sided")},
        {"created_at", kStoredTime}, {"updated_at", kStoredTime}};
    insertRawRow(db, "relationships", base);
    const auto read = db.queue().read([](Database& d) { return fetchAll<Relationship>(d); });
    ASSERT_EQ(read.size(), 1);
    // The record holds the text itself, so a type or status that no enumeration knows is not lost
    // on reading.
    EXPECT_EQ(read[0].relationshipType, "friend");
    EXPECT_EQ(read[0].status, "One-sided");
    EXPECT_TRUE(read[0].tags.isEmpty());
    EXPECT_EQ(read[0].intensity, 5);  // the schema's default

    // NULL tags, which the schema allows, read as none: the row and its neighbour both show.
    insertRawRow(db, "relationships", base, {{"tags", SqlValue()}});
    const auto both = db.queue().read([](Database& d) { return fetchAll<Relationship>(d); });
    ASSERT_EQ(both.size(), 2);
    EXPECT_TRUE(both[1].tags.isEmpty());
}
