/*
 * Checks how outline cards, world items and relationships are stored and read back, with a new
 * temporary library for each test or looped case. Most steps go through DatabaseManager; raw SQL
 * is used to plant damaged values or to see exactly what a column holds. The tests settle the
 * order of lists, what a damaged column reads as and what a save leaves alone. They also show that
 * the kinds differ on an id that is not stored: a world item is inserted under it, a relationship
 * is refused.
 */
#include <gtest/gtest.h>

#include <QTimeZone>
#include <algorithm>

#include "StorageTestRows.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Type and tension stay at the model's defaults, which the first test reads back from the table as
// "Scene" and "Medium".
OutlineItem card(qint64 manuscriptId, const QString& title, qint64 orderIndex,
                 std::optional<qint64> parentId = std::nullopt) {
    OutlineItem item;
    item.manuscriptId = manuscriptId;
    item.title = title;
    item.orderIndex = orderIndex;
    item.parentId = parentId;
    return item;
}

// Keeps the order of the list, so comparing titles checks the sorting as well as the contents.
QStringList titles(const QList<OutlineItem>& items) {
    QStringList out;
    for (const OutlineItem& i : items) out.append(i.title);
    return out;
}

// A healthy row as column values, on which a test can lay its own damage. Tags and related items
// are JSON text, so "[]" is an empty list.
RowValues worldRow() {
    return {{"name", QString("Ley lines")}, {"category", QString("Magic System")},
            {"definition", QString()},      {"content", QString()},
            {"tags", QString("[]")},        {"related_items", QString("[]")},
            {"created_at", kStoredTime},    {"updated_at", kStoredTime}};
}

// A function that returns a value cannot use ASSERT_EQ, so a wrong count is only recorded here.
// value(0) then gives a default item for an empty list instead of reading past its end.
WorldItem onlyWorldItem(DatabaseManager& db) {
    const QList<WorldItem> all = db.getAllWorldItems();
    EXPECT_EQ(all.size(), 1);
    return all.value(0);
}

}  // namespace

TEST(OutlineStorage, ItemsComeBackByOrderPerManuscriptAndDeletesAreNarrow) {
    TempLibrary lib;
    DatabaseManager& db = lib.db();
    const qint64 book = addManuscript(db, "Book");
    const qint64 other = addManuscript(db, "Other");

    // Saved first because the child needs its id, yet it has the highest order index. The cards go
    // in as 2, 0, 1 and must come back as 0, 1, 2.
    OutlineItem beat = card(book, "Midpoint", 2);
    beat.type = OutlineItemType::beat;
    beat = db.saveOutlineItem(beat);
    ASSERT_TRUE(beat.id);
    const OutlineItem child = db.saveOutlineItem(card(book, "Ambush", 0, beat.id));
    db.saveOutlineItem(card(book, "Opening", 1));
    db.saveOutlineItem(card(other, "Elsewhere", 0));
    EXPECT_EQ(titles(db.fetchOutlineItems(book)), QStringList({"Ambush", "Opening", "Midpoint"}));
    // typeof() is needed because joining a NULL with || would make the whole text NULL. It also
    // proves that a missing parent is stored as SQL NULL and not as 0.
    EXPECT_EQ(storedText(db,
                         "SELECT \"type\" || \"tension\" || typeof(\"parent_id\") FROM \"outline_items\" "
                         "WHERE \"title\" = 'Opening'"),
              "SceneMediumnull");

    // Saving the returned card again updates its row.
    beat.orderIndex = 5;
    // The save hands back the card just as it was given, and the count of 4 shows that no second
    // row was made.
    EXPECT_EQ(db.saveOutlineItem(beat), beat);
    EXPECT_EQ(rowCount(db, "outline_items"), 4);

    // Deleting a card does not delete its children, and deleting it again does nothing.
    db.deleteOutlineItem(*beat.id);
    db.deleteOutlineItem(*beat.id);
    const QList<OutlineItem> left = db.fetchOutlineItems(book);
    EXPECT_EQ(titles(left), QStringList({"Ambush", "Opening"}));
    // A card whose parent is gone reads as a top-level card.
    OutlineItem orphan = child;
    // Apart from the parent, the child must be unchanged, so the whole record is compared.
    orphan.parentId.reset();
    EXPECT_EQ(left[0], orphan);

    // The second call finds nothing to delete and must still succeed; the other manuscript's card
    // stays.
    db.deleteAllOutlineItems(book);
    db.deleteAllOutlineItems(book);
    EXPECT_TRUE(db.fetchOutlineItems(book).isEmpty());
    EXPECT_EQ(titles(db.fetchOutlineItems(other)), QStringList{"Elsewhere"});
}

TEST(OutlineStorage, EnumerationTextsAreExact) {
    // "beat" and "HIGH" differ from accepted texts only in case, while "Act" is no accepted type
    // at all.
    const std::pair<const char*, const char*> damaged[] = {
        {"type", "beat"}, {"tension", "HIGH"}, {"type", "Act"}};
    for (const auto& [column, text] : damaged) {
        SCOPED_TRACE(text);
        TempLibrary lib;
        const qint64 book = addManuscript(lib.db(), "Book");
        insertRawRow(lib.db(), "outline_items",
                     {{"manuscript_id", book},
                      {"title", QString("x")},
                      {"synopsis", QString()},
                      {"type", QString("Beat")},
                      {"tension", QString("High")},
                      {"order_index", qint64(0)}});
        // Shows that the exact text is accepted before any damage is done.
        ASSERT_EQ(lib.db().fetchOutlineItems(book).value(0).type, OutlineItemType::beat);
        lib.db().writeTransaction([&](Database& d) {
            // A column name cannot be bound as a parameter, so it is quoted into the statement;
            // the value is bound.
            d.execute("UPDATE \"outline_items\" SET " + Database::quoted(column) + " = ?", {QString(text)});
        });
        // Capturing starts after the damage is written, so the line looked for comes from this
        // fetch. The row itself must still be returned.
        LogCapture log;
        EXPECT_EQ(lib.db().fetchOutlineItems(book).size(), 1);
        EXPECT_TRUE(log.contains(QStringLiteral("Read \"%1\"").arg(QLatin1String(column))));
    }
}

TEST(WorldStorage, DamagedColumnsReadAsFallbacksAndAreNeverWrittenOver) {
    struct Case {
        const char* what;
        std::initializer_list<ColumnValue> row;
        WorldCategory category;
        QStringList tags;
        QStringList related;
        QString storedAfterSave;  // category, tags and related_items after a save that changed none
    };
    // Each case gives what the damaged row reads as and what the table holds after a save. In the
    // tags case, "\/" is JSON's escaped slash and reads as "a/b"; the stored text must keep its
    // backslash, which shows that an unchanged list is not written out anew. An object is valid
    // JSON but no list, so it reads as empty.
    const Case cases[] = {
        {"unknown category", {{"category", QString("Lore")}}, WorldCategory::other, {}, {}, "Lore [] []"},
        {"category in lower case",
         {{"category", QString("magic system")}},
         WorldCategory::other,
         {},
         {},
         "magic system [] []"},
        {"NULL tags", {{"tags", SqlValue()}}, WorldCategory::magicSystem, {}, {}, "Magic System NULL []"},
        {"related items not JSON, tags fine",
         {{"related_items", QString("Ley, Mana")}, {"tags", QString(R"(["a\/b"])")}},
         WorldCategory::magicSystem,
         {"a/b"},
         {},
         R"(Magic System ["a\/b"] Ley, Mana)"},
        {"related items an object",
         {{"related_items", QString(R"({"a":"b"})")}, {"category", QString("History/Timeline")}},
         WorldCategory::history,
         {},
         {},
         R"(History/Timeline [] {"a":"b"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempLibrary lib;
        // Only the columns named by the case replace those of the healthy row.
        insertRawRow(lib.db(), "world_items", worldRow(), c.row);
        const WorldItem read = onlyWorldItem(lib.db());
        EXPECT_EQ(read.category, c.category);
        EXPECT_EQ(read.tags, c.tags);
        EXPECT_EQ(read.relatedItems, c.related);
        // The record now holds fallbacks, so a save that wrote every field would replace "Lore"
        // with the fallback category and the damaged lists with empty ones.
        lib.db().saveWorldItem(read);
        // Only tags needs ifnull(), as no case stores NULL in the other two columns.
        EXPECT_EQ(
            storedText(
                lib.db(),
                "SELECT \"category\" || ' ' || ifnull(\"tags\", 'NULL') || ' ' || \"related_items\" FROM "
                "\"world_items\""),
            c.storedAfterSave);
    }
}

TEST(WorldStorage, SaveInsertsUnknownIdsAndDeleteNeedsAnId) {
    TempLibrary lib;
    DatabaseManager& db = lib.db();
    WorldItem item;
    item.name = "Guild of Lamps";
    item.category = WorldCategory::faction;
    item.definition = "New Faction/Group";
    item.tags = {"b", "a"};
    item.relatedItems = {"Lamplighters"};
    // Old stamps make it visible that a save renews updatedAt and keeps createdAt.
    item.createdAt = item.updatedAt = QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc());

    // The table is empty, so 42 matches no row, and the save must insert under that very id.
    item.id = 42;
    const WorldItem saved = db.saveWorldItem(item);
    EXPECT_EQ(saved.id, 42);
    EXPECT_GT(saved.updatedAt, item.updatedAt);
    EXPECT_EQ(saved.createdAt, item.createdAt);
    EXPECT_EQ(onlyWorldItem(db), saved);
    db.saveWorldItem(saved);
    EXPECT_EQ(rowCount(db, "world_items"), 1);

    // Equal in all but the id, yet it must delete nothing: rows are matched by id and not by
    // content.
    WorldItem withoutId = saved;
    withoutId.id.reset();
    db.deleteWorldItem(withoutId);
    EXPECT_EQ(rowCount(db, "world_items"), 1);
    db.deleteWorldItem(saved);
    db.deleteWorldItem(saved);
    EXPECT_TRUE(db.getAllWorldItems().isEmpty());
}

TEST(WorldStorage, AFailedReadGivesAnEmptyListAndALogLine) {
    TempLibrary lib;
    insertRawRow(lib.db(), "world_items", worldRow());
    // Renaming the table makes the query fail while the library stays open. The row was put in
    // first, so an empty list cannot simply mean an empty table.
    lib.db().writeTransaction(
        [](Database& d) { d.execute(R"(ALTER TABLE "world_items" RENAME TO "world_items_away")"); });
    LogCapture log;
    EXPECT_TRUE(lib.db().getAllWorldItems().isEmpty());
    // ASSERT stops the test here if no line was logged, before lines[0] is read.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith("❌ Failed to load world items: ")) << log.lines[0].toStdString();
    // With the underscore this is the table's name, which the prefix "world items" does not
    // contain, so the cause of the failure must be in the line too.
    EXPECT_TRUE(log.lines[0].contains("world_items"));
}

TEST(RelationshipStorage, InsertOrUpdateFailsOnUnknownIds) {
    TempLibrary lib;
    DatabaseManager& db = lib.db();
    Relationship r;
    r.characterAId = addCharacter(db, "A");
    r.characterBId = addCharacter(db, "B");
    // Type and status are held as raw text, so the enumerators are converted first.
    r.relationshipType = toRaw(RelationshipType::mentor);
    r.status = toRaw(RelationshipStatus::oneSided);
    r.tags = {"b", "a"};
    r.updatedAt = QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc());

    Relationship unknown = r;
    // An id that matches no row is an error here, and the empty list below shows that nothing was
    // inserted on the way.
    unknown.id = 99;
    EXPECT_THROW(db.saveRelationship(unknown), RecordNotFoundError);
    EXPECT_TRUE(db.fetchRelationships().isEmpty());

    const Relationship saved = db.saveRelationship(r);
    ASSERT_TRUE(saved.id);
    EXPECT_GT(saved.updatedAt, r.updatedAt);
    Relationship changed = saved;
    changed.intensity = 9;
    // The returned record is kept because saving renews updatedAt. Comparing with a list of one
    // shows both the new values and that the row was updated, not added.
    changed = db.saveRelationship(changed);
    EXPECT_EQ(db.fetchRelationships(), QList<Relationship>{changed});

    db.deleteRelationship(*saved.id);
    db.deleteRelationship(*saved.id);
    EXPECT_TRUE(db.fetchRelationships().isEmpty());
}
