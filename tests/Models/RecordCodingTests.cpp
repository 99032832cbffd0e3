/*
 * Pins down the stored form of record fields, first each conversion alone and then the whole path
 * through a database. Timestamps, JSON text and enum raw text are checked as plain conversions;
 * Sample then carries such fields through an insert, a look at the raw row in SQL, and a fetch
 * back into an equal value. The RecordCoding tests each build a TempLibrary from
 * samplesMigrator(), so the names in Sample's column list and in the CREATE TABLE text have to
 * agree. Damaged cells are written with raw SQL, past the typed insert.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "Database/DatabaseManager.h"
#include "Models/RecordCoding.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

enum class Mood { calm, stormy };
}  // namespace
namespace quillory {
// The stored text is capitalised while the enumerators are not, so a conversion that used the
// enumerator's name instead of this table would fail the tests. The unnamed namespace is closed
// and reopened around the macro because it is used inside quillory.
QUILLORY_RAW_ENUM(Mood, {Mood::calm, "Calm"}, {Mood::stormy, "Stormy"});
}
namespace {

struct Sample {
    std::optional<qint64> id;
    QString name;
    Mood mood = Mood::calm;
    std::optional<QString> note;
    QStringList tags;
    QMap<QString, QString> links;
    bool flag = false;
    // Each Sample built without a time reads the clock, and on a pinned clock that read moves it
    // on.
    QDateTime createdAt = Timestamp::now();

    // Pairs each SQL column with the member it fills. The two names may differ, as created_at and
    // createdAt do; the SQL one must match the table made in samplesMigrator().
    static auto columns() {
        return std::make_tuple(column("id", &Sample::id), column("name", &Sample::name),
                               column("mood", &Sample::mood), column("note", &Sample::note),
                               column("tags", &Sample::tags), column("links", &Sample::links),
                               column("flag", &Sample::flag), column("created_at", &Sample::createdAt));
    }
    QUILLORY_RECORD(Sample, "samples")
};

DatabaseMigrator samplesMigrator() {
    DatabaseMigrator m;
    m.registerMigration("samples", [](Database& db) {
        // No column is declared NOT NULL and none has a CHECK, so the decoding test can put NULL
        // or nonsense into a row and leave the refusal to the reading code.
        db.execute(
            "CREATE TABLE \"samples\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"name\" TEXT, \"mood\" "
            "TEXT, "
            "\"note\" TEXT, \"tags\" TEXT, \"links\" TEXT, \"flag\" BOOLEAN, \"created_at\" DATETIME)");
    });
    return m;
}

}  // namespace

TEST(Timestamp, FormatIsUtcWithMilliseconds) {
    // The offset moves the date as well as the hour: 23:30 on 9 March at UTC-5 is 04:30 on 10
    // March in UTC, so a format that kept the local date would fail.
    const QTimeZone west(-5 * 3600);  // five hours behind UTC
    struct Case {
        QDateTime instant;
        QString stored;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 9), QTime(23, 30, 0, 5), west), "2024-03-10 04:30:00.005"},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc()), "1999-12-31 23:59:59.999"},
        {QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone(3600)), "2024-01-02 02:04:05.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Timestamp::format(c.instant), c.stored);
}

// Parts left out count as zero and the text is taken as UTC. The fraction is a decimal one, so
// ".5" means 500 ms and not 5. A date that does not exist, a one-digit hour or a point with no
// digits after it gives nullopt rather than a nearby guess.
TEST(Timestamp, ParsesStoredAndShorterForms) {
    const QTimeZone utc = QTimeZone::utc();
    struct Case {
        QString text;
        std::optional<QDateTime> instant;
    } cases[] = {
        {"2024-03-10 04:30:00.005", QDateTime(QDate(2024, 3, 10), QTime(4, 30, 0, 5), utc)},
        {"2024-03-10 04:30:07", QDateTime(QDate(2024, 3, 10), QTime(4, 30, 7), utc)},
        {"2024-03-10 04:30", QDateTime(QDate(2024, 3, 10), QTime(4, 30), utc)},
        {"2024-03-10", QDateTime(QDate(2024, 3, 10), QTime(0, 0), utc)},
        {"2024-03-10T04:30:00.5", QDateTime(QDate(2024, 3, 10), QTime(4, 30, 0, 500), utc)},
        {"2024-02-30", std::nullopt},
        {"yesterday", std::nullopt},
        {"2024-03-10 04:30:00.", std::nullopt},
        {"2024-03-10 4:30", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = Timestamp::parse(c.text);
        // Has to be an ASSERT: the comparison below dereferences c.instant whenever parsing
        // succeeded, which is only valid once both sides are known to agree.
        ASSERT_EQ(parsed.has_value(), c.instant.has_value()) << c.text.toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.instant->toMSecsSinceEpoch()) << c.text.toStdString();
        }
    }
}

// A pinned clock reads the same times in the same order on any machine, still one apart so records
// made in a row keep their order; unpinned, it is the system's again.
TEST(Timestamp, PinnedClockMovesOnlyAsItIsRead) {
    // The first read gives the pinned instant itself and each later one a millisecond more:
    // 10:00:00.000, then .001, then .002 for the Scene, whose createdAt takes its default from the
    // same clock.
    const QDateTime start(QDate(2024, 3, 10), QTime(10, 0), QTimeZone::utc());
    Timestamp::pin(start);
    const QDateTime first = Timestamp::now();
    const QDateTime second = Timestamp::now();
    Scene scene;
    // The pin outlasts the test unless it is lifted, so it is dropped as soon as the pinned reads
    // are done and before the results are compared.
    Timestamp::pin(std::nullopt);
    EXPECT_EQ(first, start);
    EXPECT_EQ(first.msecsTo(second), 1);
    EXPECT_EQ(second.msecsTo(scene.createdAt), 1);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    EXPECT_LE(before.msecsTo(Timestamp::now()), 1000);
    EXPECT_GE(before.msecsTo(Timestamp::now()), 0);
}

// The exact bytes matter here, not just equal meaning: "/" is written as "\/", keys come out
// sorted, control characters are escaped, and é stays as its two UTF-8 bytes. The large id is 2^53
// + 1, which a double cannot hold, so it survives only if ids are kept as integers.
TEST(Json, StandardForm) {
    struct Case {
        QJsonValue value;
        QByteArray text;
    } cases[] = {
        {Json::fromStrings({}), "[]"},
        {Json::fromMap({}), "{}"},
        {Json::fromStrings({"a/b", "x"}), "[\"a\\/b\",\"x\"]"},
        {Json::fromMap({{"b", "2"}, {"a", "1"}}), "{\"a\":\"1\",\"b\":\"2\"}"},
        {Json::fromStrings({"é \"q\" \\ \n\t\x01"}), "[\"\xC3\xA9 \\\"q\\\" \\\\ \\n\\t\\u0001\"]"},
        {Json::fromIds({1, 9007199254740993LL}), "[1,9007199254740993]"},
        {QJsonValue(2.5), "2.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Json::encode(c.value), c.text);

    EXPECT_EQ(Json::parseStrings("[\"a\\/b\"]"), QStringList{"a/b"});
    // Parsing is all or nothing: one element of the wrong type, or a second array after the first,
    // yields no list at all instead of the part that could be read.
    EXPECT_FALSE(Json::parseStrings("[1]"));
    EXPECT_FALSE(Json::parseStrings("brave, kind"));
    EXPECT_FALSE(Json::parseStrings("[\"a\"],[\"b\"]"));
    EXPECT_EQ(Json::parseIds("[3,4]"), (QList<qint64>{3, 4}));
    EXPECT_FALSE(Json::parseIds("[1.5]"));
}

TEST(Enumerations, ExactRawTextMatch) {
    EXPECT_EQ(toRaw(Mood::stormy), "Stormy");
    EXPECT_EQ(fromRaw<Mood>(u"Calm"), Mood::calm);
    for (const char* bad : {"calm", "Calm ", " Calm", "CALM", ""})
        EXPECT_FALSE(fromRaw<Mood>(QString(bad))) << bad;
    EXPECT_EQ(allCases<Mood>(), (QList<Mood>{Mood::calm, Mood::stormy}));
}

TEST(RecordCoding, RoundTripAndDecodingFailures) {
    TempLibrary lib(samplesMigrator());
    auto& db = lib.db();
    Sample s;
    s.name = "Caf\u00e9";
    s.mood = Mood::stormy;
    s.tags = {"a/b", ""};
    s.links = {{"b", "2"}, {"a", "1"}};
    s.flag = true;
    s.createdAt = QDateTime(QDate(2024, 3, 9), QTime(23, 30, 0, 5), QTimeZone(-5 * 3600));
    // The result is assigned back because it carries the id the database gave; s.id is still empty
    // before this, and the fetch below dereferences it.
    s = db.writeTransaction([&](Database& d) { return insertOrUpdate(d, s); });

    db.queue().read([&](Database& d) {
        // Reads the cells without Sample's decoding, so an encoding mistake that decoding happened
        // to undo would still show. typeof tells a real NULL in "note" from an empty text.
        auto stmt = d.prepare(
            "SELECT \"tags\", \"links\", \"created_at\", \"flag\", typeof(\"note\") FROM \"samples\"");
        ASSERT_TRUE(stmt->executeStep());
        EXPECT_STREQ(stmt->getColumn(0).getText(), "[\"a\\/b\",\"\"]");
        EXPECT_STREQ(stmt->getColumn(1).getText(), "{\"a\":\"1\",\"b\":\"2\"}");
        EXPECT_STREQ(stmt->getColumn(2).getText(), "2024-03-10 04:30:00.005");
        EXPECT_EQ(stmt->getColumn(3).getInt(), 1);
        EXPECT_STREQ(stmt->getColumn(4).getText(), "null");
    });
    const auto back = db.queue().read([&](Database& d) { return fetchOne<Sample>(d, *s.id); });
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);

    // Canonically equivalent spellings are equal; sub-millisecond precision is not kept.
    Sample decomposed = s;
    decomposed.name = "Cafe\u0301";
    EXPECT_EQ(decomposed, s);
    Sample finer = s;
    // A single millisecond is enough to make two records differ, so equality is as fine as the
    // stored text.
    finer.createdAt = s.createdAt.addMSecs(1);
    EXPECT_FALSE(finer == s);

    struct Bad {
        const char* assignment;
        const char* column;
    } bad[] = {
        {"\"mood\" = 'stormy'", "mood"},           {"\"tags\" = NULL", "tags"}, {"\"tags\" = 'a, b'", "tags"},
        {"\"created_at\" = 'soon'", "created_at"}, {"\"name\" = NULL", "name"},
    };
    for (const Bad& b : bad) {
        // Emptying the table first leaves one row, so the UPDATE needs no WHERE and damages just
        // the column under test; the others keep the good values from s.
        db.writeTransaction([&](Database& d) {
            d.execute("DELETE FROM \"samples\"");
            insert(d, s);
            d.execute(QString("UPDATE \"samples\" SET ") + b.assignment);
        });
        // Read as the field's default, noted in the log with its column.
        LogCapture log;
        // The damaged row must still be returned: one unreadable cell costs its own field, not the
        // record.
        EXPECT_EQ(db.queue().read([&](Database& d) { return fetchAll<Sample>(d); }).size(), 1)
            << b.assignment;
        EXPECT_TRUE(log.contains(QStringLiteral("Read \"%1\"").arg(QLatin1String(b.column)))) << b.assignment;
    }
}

TEST(RecordCoding, ShortTimestampsNumbersAndMissingColumns) {
    TempLibrary lib(samplesMigrator());
    auto& db = lib.db();
    // "note" is left out and becomes NULL. The flag 7 checks that a nonzero number reads as true,
    // and created_at is given once as SQLite's own text and once as a number.
    db.writeTransaction([](Database& d) {
        d.execute(
            "INSERT INTO \"samples\" (\"name\", \"mood\", \"tags\", \"links\", \"flag\", \"created_at\") "
            "VALUES "
            "('a', 'Calm', '[]', '{}', 7, CURRENT_TIMESTAMP), ('b', 'Calm', '[]', '{}', 0, 86400.5)");
    });
    const auto rows = db.queue().read([](Database& d) { return fetchAll<Sample>(d, "ORDER BY \"id\""); });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].flag);
    // CURRENT_TIMESTAMP is UTC text with whole seconds, so the milliseconds read as zero.
    EXPECT_EQ(rows[0].createdAt.time().msec(), 0);
    EXPECT_LT(qAbs(rows[0].createdAt.secsTo(QDateTime::currentDateTimeUtc())), 60);
    // A number is read as seconds since the epoch: 86400.5 becomes 86,400,500 ms, half a second
    // into 2 January 1970.
    EXPECT_EQ(rows[1].createdAt.toMSecsSinceEpoch(), 86400500);
    EXPECT_FALSE(rows[1].note);

    // A missing optional column reads as absent.
    const auto partial = db.queue().read([](Database& d) {
        // The query names its columns and omits "note", so the decoder meets a row without that
        // column, which is a different case from the NULL checked above.
        return Persistence::fetchRows<Sample>(d,
                                              "SELECT \"id\", \"name\", \"mood\", \"tags\", \"links\", "
                                              "\"flag\", \"created_at\" FROM \"samples\"");
    });
    EXPECT_FALSE(partial[0].note);
}
