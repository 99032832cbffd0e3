/*
 * Checks what one scene save leaves behind: the stored text and word counts, the day's writing
 * activity, the automatic versions and the counters the view model shows. Each fixture test starts
 * from a selected book with one chapter, prepares rows directly in the database, then saves
 * through the view model and compares both sides. Time comes from a clock the tests move by hand,
 * so pauses and version ages are exact. Effects posted to the event loop show up only after
 * drainEvents, while the row, its activity and its version can be read as soon as the save
 * returns.
 */
#include <sqlite3.h>

#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>

#include "Database/Persistence.h"
#include "Models/WordCount.h"
#include "Platform/SceneText.h"
#include "ViewModels/SceneTexts.h"
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Fixture with a selected book and one chapter. The book must be selected in the view model and
// not just stored, because the tests look for the activity under this book's id.
class SceneSaving : public Workspace {
  protected:
    SceneSaving() {
        book = manuscript("Book");
        ch = chapter(book, 1);
        Internals::setSelectedManuscript(vm, book);
    }

    // Writes the text straight to the database, past the view model, so the starting words are not
    // booked as written and the session counters stay at zero.
    Scene sceneWithText(const QString& content) {
        Scene s = scene(ch, nextOrder++);
        s.content = content;
        return db.saveScene(s);
    }

    // The day row of the selected book: written, revised, seconds; nothing when there is none.
    std::optional<std::tuple<qint64, qint64, qint64>> todayRow() {
        // The day is taken from the test clock, not the system time, so the row is found whatever
        // day the tests run.
        const QList<WritingSession> rows = db.queue().read([&](Database& d) {
            return fetchAll<WritingSession>(d, QStringLiteral(R"(WHERE "date" = ? AND "manuscript_id" = ?)"),
                                            {WritingSession::dayString(clock), *book.id});
        });
        if (rows.isEmpty()) return std::nullopt;
        return std::make_tuple(rows[0].wordsWritten, rows[0].wordsRevised, rows[0].durationSeconds);
    }

    qint64 versionCount(qint64 sceneId, bool manual) {
        qint64 n = 0;
        // The comparison adds 1 for each version of the wanted kind and 0 for the others.
        for (const SceneVersion& v : db.fetchSceneVersions(sceneId)) n += v.isManualSnapshot == manual;
        return n;
    }

    // Stores a version with a chosen creation time, which lets a test place versions in the past
    // or even ahead of the clock without saving a scene.
    void addVersion(qint64 sceneId, const QString& content, bool manual, const QDateTime& at) {
        SceneVersion v;
        v.sceneId = sceneId;
        v.content = content;
        v.isManualSnapshot = manual;
        v.createdAt = at;
        db.saveSceneVersion(v);
    }

    Manuscript book;
    Chapter ch;
    // Gives each scene of the chapter its own position, so list order follows creation order.
    qint64 nextOrder = 1;
};

}  // namespace

// The prefix is case-sensitive: in lower case the whole string is ordinary text and counts as one
// word. With the upper-case prefix, content that cannot be decoded to RTF gives empty text and 0
// words instead of an error. Plain text keeps its blank lines and line ends exactly.
TEST(SceneText, DecodingAndCountingFollowOneRule) {
    const QString rtf = QStringLiteral(R"({\rtf1\ansi {\b Bold} words here\par})");
    const struct {
        QString stored;
        QString plain;
        qint64 count;
    } cases[] = {
        {QStringLiteral("rtf_base64:e30="), QStringLiteral("rtf_base64:e30="), 1},
        {QStringLiteral("RTF_BASE64:e3\nJ0Zg=="), QString(), 0},
        {QStringLiteral("RTF_BASE64:!!!"), QString(), 0},
        {QStringLiteral("RTF_BASE64:") + QString::fromLatin1(QByteArray("not rtf at all").toBase64()),
         QString(), 0},
        {QStringLiteral("RTF_BASE64:") + QString::fromLatin1(rtf.toLatin1().toBase64()),
         QStringLiteral("Bold words here\n"), 3},
        {QStringLiteral("\n\nword\r\n"), QStringLiteral("\n\nword\r\n"), 1},
        {QStringLiteral("  \t \t "), QStringLiteral("  \t \t "), 0},
        {QStringLiteral("one  two\n\nthree"), QStringLiteral("one  two\n\nthree"), 3},
    };
    for (const auto& c : cases) {
        const QString plain = decodePlainText(c.stored);
        EXPECT_EQ(plain, c.plain) << c.stored.toStdString();
        // Words are counted in the decoded text, so RTF markup and Base64 never add to the count.
        EXPECT_EQ(wordCount(plain), c.count) << c.stored.toStdString();
    }
}

// A save books only the difference in word count: growth as written, shrinkage as revised. Ten
// words cut to four book 0 written and 6 revised. Undecodable text counts as 0 words, so replacing
// three words with it books 3 revised, yet the text itself is stored as given.
TEST_F(SceneSaving, BooksTheNetChangeOfEachSave) {
    const struct {
        const char* name;
        QString before;
        QString after;
        qint64 written;
        qint64 revised;
        qint64 storedCount;
    } cases[] = {
        {"new empty scene", QString(), numberedWords(5), 5, 0, 5},
        {"ten words to four", numberedWords(10), numberedWords(4), 0, 6, 4},
        {"undecodable text", numberedWords(3), QStringLiteral("RTF_BASE64:!!!"), 0, 3, 0},
    };
    qint64 written = 0, revised = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene s = sceneWithText(c.before);
        EXPECT_TRUE(vm.saveSceneContent(*s.id, c.after));
        drainEvents();
        // The counters run on across scenes, so the expected values are running totals: after the
        // third case, 5 written and 0 + 6 + 3 = 9 revised.
        written += c.written;
        revised += c.revised;
        EXPECT_EQ(db.fetchScene(*s.id)->content, c.after);
        EXPECT_EQ(db.fetchScene(*s.id)->wordCount, c.storedCount);
        EXPECT_EQ(vm.editor().sessionWordsWritten(), written);
        EXPECT_EQ(vm.editor().sessionWordsRevised(), revised);
        EXPECT_EQ(vm.editor().todayWordsWritten(), written);
        EXPECT_EQ(vm.editor().todayWordsRevised(), revised);
        EXPECT_EQ(todayRow(), std::make_tuple(written, revised, qint64(0)));
    }
}

// The scene with its totals, the day's activity and the automatic version go to disk in one commit; a
// step that cannot be stored (activity, version) is left out and the save stands.
TEST_F(SceneSaving, OneCommitPerSaveAndAFailingStepLeavesTheSaveStanding) {
    const Scene s = sceneWithText(QString());
    int commits = 0;
    db.queue().read([&](Database& d) {
        // The hook counts commits on the connection the queue hands out. It returns 0 to let each
        // commit go ahead; any other value would make SQLite roll it back. It holds a pointer to a
        // local variable, so it has to be removed before the test returns.
        sqlite3_commit_hook(
            d.sqlite().getHandle(),
            [](void* count) {
                ++*static_cast<int*>(count);
                return 0;
            },
            &commits);
    });
    EXPECT_TRUE(vm.saveSceneContent(*s.id, numberedWords(3)));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(versionCount(*s.id, false), 1);
    EXPECT_EQ(todayRow(), std::make_tuple(qint64(3), qint64(0), qint64(0)));

    refuseWrites("writing_sessions");
    refuseWrites("scene_versions");
    // Moves past the 300 s version interval, so a new version is due and its absence can only come
    // from the refused write.
    clock = clock.addSecs(400);
    // Reset after the refusals are set up, so that only commits of the next save are counted.
    commits = 0;
    EXPECT_TRUE(vm.saveSceneContent(*s.id, numberedWords(7)));
    drainEvents();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(db.fetchScene(*s.id)->content, numberedWords(7));
    EXPECT_EQ(db.fetchManuscript(*book.id)->currentWordCount, 7);
    EXPECT_EQ(versionCount(*s.id, false), 1);
    // The day row stays at 3 because the second save's 4 words could not be stored, while the
    // session counter below reaches 3 + 4 = 7.
    EXPECT_EQ(todayRow(), std::make_tuple(qint64(3), qint64(0), qint64(0)));
    EXPECT_EQ(vm.editor().sessionWordsWritten(), 7);  // the run's own counters still count the save
    EXPECT_FALSE(vm.error());
    db.queue().read(
        [](Database& d) { return sqlite3_commit_hook(d.sqlite().getHandle(), nullptr, nullptr); });
}

// No events are drained between the three saves, so the comparison must not depend on posted
// follow-ups. From 2 words, 6, 9 and 7 give 4 + 3 = 7 written and 2 revised.
TEST_F(SceneSaving, LaterSavesCompareWithThePreviousSaveOfTheRun) {
    const Scene s = sceneWithText(numberedWords(2));
    vm.saveSceneContent(*s.id, numberedWords(6));  // +4 against the stored count
    vm.saveSceneContent(*s.id, numberedWords(9));  // +3 against the previous save
    vm.saveSceneContent(*s.id, numberedWords(7));  // -2
    drainEvents();
    EXPECT_EQ(vm.editor().sessionWordsWritten(), 7);
    EXPECT_EQ(vm.editor().sessionWordsRevised(), 2);
    EXPECT_EQ(todayRow(), std::make_tuple(qint64(7), qint64(2), qint64(0)));
}

TEST_F(SceneSaving, UnchangedTextIsStoredButNotBooked) {
    const Scene s = sceneWithText(numberedWords(3));
    // An old stamp makes the write visible: the text is the same afterwards, so only a newer
    // update time shows that the row was stored.
    stamp("scenes", *s.id, kOldStamp);
    vm.startWritingTimer();
    // With the writing clock running, 30 s would be countable, but a save without a change adds no
    // time.
    clock = clock.addSecs(30);
    EXPECT_TRUE(vm.saveSceneContent(*s.id, numberedWords(3)));
    drainEvents();
    EXPECT_NE(db.fetchScene(*s.id)->updatedAt, *Timestamp::parse(kOldStamp));
    EXPECT_EQ(todayRow(), std::nullopt);
    EXPECT_EQ(vm.currentSessionSeconds(), 0);
    EXPECT_EQ(versionCount(*s.id, false), 1);  // the version rule still runs
}

// The baseline may move only when a save succeeds. Had the refused save moved it to 5, the retry
// would compare 5 with 5 and book nothing.
TEST_F(SceneSaving, FailedSaveBooksNothingAndKeepsTheBaseline) {
    const Scene s = sceneWithText(QString());
    refuseWrites("scenes");
    LogCapture log;
    EXPECT_FALSE(vm.saveSceneContent(*s.id, numberedWords(5)));
    drainEvents();
    EXPECT_TRUE(vm.error());
    EXPECT_TRUE(log.contains(QStringLiteral("❌ Failed to save scene: ")));
    EXPECT_EQ(vm.editor().sessionWordsWritten(), 0);
    EXPECT_EQ(todayRow(), std::nullopt);
    EXPECT_EQ(versionCount(*s.id, false), 0);

    allowWrites("scenes");
    EXPECT_TRUE(vm.saveSceneContent(*s.id, numberedWords(5)));
    drainEvents();
    EXPECT_EQ(vm.editor().sessionWordsWritten(), 5);  // measured from the stored 0, not from the lost save
}

// A scene that is no longer stored returns false like a failed save, but sets no error and logs
// nothing.
TEST_F(SceneSaving, MissingSceneIsDroppedSilently) {
    LogCapture log;
    EXPECT_FALSE(vm.saveSceneContent(999, numberedWords(3)));
    drainEvents();
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_FALSE(vm.error());
}

TEST_F(SceneSaving, LateSaveOfALeftSceneKeepsTheEditorOnTheNewOne) {
    const Scene a = sceneWithText(numberedWords(1));
    const Scene b = sceneWithText(numberedWords(1));
    // Loads the chapter's list so the test can see the late save reach it; scene a was created
    // first and is therefore at index 0.
    vm.refreshScenes(*ch.id);
    Internals::setSelectedChapter(vm, ch);
    Internals::setSelectedScene(vm, b);
    LogCapture log;
    vm.saveSceneContent(*a.id, numberedWords(5));
    drainEvents();
    EXPECT_EQ(vm.selectedScene()->id, b.id);
    EXPECT_EQ(vm.scenes(*ch.id).at(0).content, numberedWords(5));
    EXPECT_TRUE(log.contains(QStringLiteral("✅ Scene saved: 5 words")));
    // The chapter and book totals shown come from the store.
    EXPECT_EQ(vm.selectedChapter()->wordCount, 6);
    // 5 words in a plus 1 in b.
    EXPECT_EQ(vm.selectedManuscript()->currentWordCount, 6);

    vm.saveSceneContent(*b.id, numberedWords(2));
    drainEvents();
    EXPECT_EQ(vm.selectedScene()->content, numberedWords(2));
}

// A pause of up to 120 s counts in full and a longer one not at all. The limit applies before
// rounding down to whole seconds: 120.5 s gives 0, not 120, while 59.9 s gives 59. A clock that
// stands still or goes backwards adds nothing.
TEST_F(SceneSaving, WritingClockCountsOnlyShortPauses) {
    const struct {
        qint64 gapMs;
        qint64 counted;
    } cases[] = {{120000, 120}, {120500, 0}, {0, 0}, {-5000, 0}, {59900, 59}, {1, 0}};
    qint64 total = 0;
    for (const auto& c : cases) {
        vm.startWritingTimer();
        clock = clock.addMSecs(c.gapMs);
        vm.pauseWritingTimer();
        total += c.counted;
        EXPECT_EQ(vm.currentSessionSeconds(), total) << c.gapMs;
    }
    // Without a running clock a pause counts nothing.
    clock = clock.addSecs(10);
    vm.pauseWritingTimer();
    EXPECT_EQ(vm.currentSessionSeconds(), total);
}

TEST_F(SceneSaving, ChangedSavesCarryTheTimeBetweenThem) {
    const Scene s = sceneWithText(QString());
    vm.saveSceneContent(*s.id, numberedWords(1));  // first mark only
    drainEvents();
    clock = clock.addSecs(40);
    // The added full stop leaves the count at 1, so no words are booked. The text still differs,
    // which is enough for the 40 s since the previous save to count.
    vm.saveSceneContent(*s.id, numberedWords(1) + QStringLiteral("."));  // formatting-like change: 0 words
    drainEvents();
    EXPECT_EQ(todayRow(), std::make_tuple(qint64(1), qint64(0), qint64(40)));
    EXPECT_EQ(vm.currentSessionSeconds(), 40);
}

TEST_F(SceneSaving, AutomaticVersionsAtMostEveryFiveMinutes) {
    const Scene s = sceneWithText(QString());
    const qint64 id = *s.id;
    vm.saveSceneContent(id, numberedWords(1));
    EXPECT_EQ(versionCount(id, false), 1);
    // One second short of the interval; the save itself goes through, but no version is made of
    // it.
    clock = clock.addSecs(299);
    vm.saveSceneContent(id, numberedWords(2));
    EXPECT_EQ(versionCount(id, false), 1);
    // Exactly 300 s after the last automatic version is old enough.
    clock = clock.addSecs(1);
    vm.saveSceneContent(id, numberedWords(3));
    EXPECT_EQ(versionCount(id, false), 2);
    EXPECT_EQ(db.fetchLatestSceneVersion(id)->content, numberedWords(3));
    EXPECT_EQ(db.fetchLatestSceneVersion(id)->wordCount, 3);

    // The same text as the newest version is never copied, whatever its age.
    clock = clock.addSecs(3600);
    vm.saveSceneContent(id, numberedWords(3));
    EXPECT_EQ(versionCount(id, false), 2);

    // A manual snapshot never blocks.
    addVersion(id, QStringLiteral("snap"), true, clock.addSecs(-1));
    // The snapshot is only 1 s old, but age is measured from the newest automatic version, by now
    // 3600 s old.
    vm.saveSceneContent(id, numberedWords(4));
    EXPECT_EQ(versionCount(id, false), 3);

    // A newest automatic version dated in the future blocks until it is 300 s old.
    addVersion(id, QStringLiteral("future"), false, clock.addSecs(100));
    // The version dated 100 s ahead is now 299 s old, so it still blocks.
    clock = clock.addSecs(399);
    vm.saveSceneContent(id, numberedWords(5));
    EXPECT_EQ(db.fetchLatestSceneVersion(id)->content, QStringLiteral("future"));
    clock = clock.addSecs(1);
    vm.saveSceneContent(id, numberedWords(6));
    EXPECT_EQ(db.fetchLatestSceneVersion(id)->content, numberedWords(6));
}

TEST_F(SceneSaving, OnlyTheNewestFiftyAutomaticVersionsStay) {
    const Scene s = sceneWithText(QString());
    const qint64 id = *s.id;
    // All fifty are far older than 300 s, so the save below adds a fifty-first and pruning must
    // drop exactly one, the oldest.
    for (int i = 0; i < 50; ++i)
        addVersion(id, QStringLiteral("auto %1").arg(i), false, clock.addSecs(-10000 + i));
    // Older than every automatic version, so it would be the first to go if snapshots were pruned
    // or counted toward the fifty.
    addVersion(id, QStringLiteral("snapshot old"), true, clock.addSecs(-20000));
    addVersion(id, QStringLiteral("snapshot"), true, clock.addSecs(-5000));
    vm.saveSceneContent(id, numberedWords(1));
    EXPECT_EQ(versionCount(id, false), 50);
    EXPECT_EQ(versionCount(id, true), 2);
    QStringList autos;
    for (const SceneVersion& v : db.fetchSceneVersions(id))
        if (!v.isManualSnapshot) autos.append(v.content);
    EXPECT_FALSE(autos.contains(QStringLiteral("auto 0")));
    EXPECT_TRUE(autos.contains(QStringLiteral("auto 1")));
}

// The encoded document must reach both the scene and its version unchanged, while the words are
// counted from its decoded text: four, across the change from bold to normal.
TEST_F(SceneSaving, FormattedSceneIsStoredExactlyAsGiven) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Dark and stormy "), bold);
    cursor.insertText(QStringLiteral("night"));
    const QString stored = SceneText::encode(doc);
    const Scene s = sceneWithText(QString());
    vm.saveSceneContent(*s.id, stored);
    drainEvents();
    EXPECT_EQ(db.fetchScene(*s.id)->content, stored);
    EXPECT_EQ(vm.editor().sessionWordsWritten(), 4);
    EXPECT_EQ(db.fetchLatestSceneVersion(*s.id)->content, stored);
}
