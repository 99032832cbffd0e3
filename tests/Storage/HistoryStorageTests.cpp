/*
 * Checks how the database manager keeps a scene's comments, its stored versions and the rewrite
 * cycle built on them. The fixture adds helpers to BookStorage that store versions with chosen
 * timestamps and list them by id, so that age and storing order can be tested apart. The rewrite
 * tests begin a rewrite, may edit the scene, then finish or abandon it, and look at both the scene
 * and the trail of versions left behind.
 */
#include <gtest/gtest.h>

#include <QTimeZone>
#include <algorithm>

#include "BookFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class HistoryStorage : public BookStorage {
  protected:
    // The caller sets the age, not the clock: 100 gives 00:01:40 UTC on 1 January 2024. The same
    // number is appended to the text, so versions of different ages also differ in content. The
    // scene must already be stored, since its id is dereferenced.
    SceneVersion version(const Scene& s, bool manual, qint64 secondsAfter2024) {
        SceneVersion v;
        v.sceneId = *s.id;
        v.content = s.content + QString::number(secondsAfter2024);
        v.isManualSnapshot = manual;
        v.createdAt = QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc()).addSecs(secondsAfter2024);
        return db.saveSceneVersion(v);
    }
    // Sorting makes the comparison one of membership, whatever order the lists came in; a
    // duplicate id would still show.
    QList<qint64> idsOf(const QList<SceneVersion>& versions) {
        QList<qint64> ids;
        for (const SceneVersion& v : versions) ids.append(*v.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The scene's versions in the order they were stored.
    QList<SceneVersion> history(const Scene& s) {
        QList<SceneVersion> versions = db.fetchSceneVersions(*s.id);
        // Ids stand for storing order here, because the fetch itself returns the newest first and
        // timestamps may tie.
        std::sort(versions.begin(), versions.end(), [](auto& a, auto& b) { return *a.id < *b.id; });
        return versions;
    }
};

}  // namespace

TEST_F(HistoryStorage, CommentsComeByLocationForTheirSceneAndResavesUpdateTheRow) {
    const Scene s = loneScene(words(60)), other = loneScene(words(3));
    QList<SceneComment> saved;
    // Saved out of order, so the sorted result below cannot come from insertion order. The first
    // one saved has location 40 and is therefore the last one fetched.
    for (qint64 location : {40, 5, 12}) {
        SceneComment c;
        c.sceneId = *s.id;
        c.rangeLocation = location;
        c.rangeLength = 4;
        saved.append(db.saveSceneComment(c));
    }
    // A comment on the second scene would turn up as a fourth entry if the fetch did not filter by
    // scene.
    SceneComment elsewhere;
    elsewhere.sceneId = *other.id;
    db.saveSceneComment(elsewhere);

    QList<qint64> locations;
    for (const SceneComment& c : db.fetchSceneComments(*s.id)) locations.append(c.rangeLocation);
    EXPECT_EQ(locations, QList<qint64>({5, 12, 40}));

    SceneComment edited = saved[0];
    edited.body = QStringLiteral("tighten this");
    edited.isResolved = true;
    // A stamp at the epoch lets the test see that saving sets a new one, without waiting for the
    // clock to move.
    edited.updatedAt = QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    const SceneComment stored = db.saveSceneComment(edited);
    EXPECT_EQ(stored.id, saved[0].id);
    EXPECT_GT(stored.updatedAt, edited.updatedAt);
    EXPECT_EQ(db.fetchSceneComments(*s.id).size(), 3);
    EXPECT_EQ(db.fetchSceneComments(*s.id).last(), stored);

    db.deleteSceneComment(*saved[1].id);
    // Deleting an id that is already gone must neither fail nor take another row: three comments
    // less one leaves two.
    db.deleteSceneComment(*saved[1].id);
    EXPECT_EQ(db.fetchSceneComments(*s.id).size(), 2);
}

TEST_F(HistoryStorage, PruningDeletesOnlyTheOldestSurplusAutomaticVersions) {
    const Scene s = loneScene(words(5)), other = loneScene(words(5));
    QList<SceneVersion> snapshots;
    // Their stamps, 0 to 2 seconds, lie before the automatic ones at 100 to 149, so pruning by age
    // alone would take these first.
    for (int i = 0; i < 3; ++i) snapshots.append(version(s, true, i));  // older than every automatic one
    QList<SceneVersion> automatic;
    db.writeTransaction([&](Database&) {  // one commit for all fifty
        for (int i = 0; i < 50; ++i) automatic.append(version(s, false, 100 + i));
    });
    QList<SceneVersion> othersVersions{version(other, false, 1), version(other, true, 2),
                                       version(other, false, 3)};

    // With exactly 50 automatic versions nothing is surplus, and the 3 snapshots do not count
    // towards the limit: 50 + 3 = 53.
    db.pruneOldAutoSaves(*s.id, 50);
    EXPECT_EQ(db.fetchSceneVersions(*s.id).size(), 53);

    // The 51st automatic version pushes out the one stamped 100, which is why automatic.mid(1) is
    // expected to remain.
    automatic.append(version(s, false, 1000));
    db.pruneOldAutoSaves(*s.id, 50);
    const QList<SceneVersion> left = db.fetchSceneVersions(*s.id);
    EXPECT_EQ(idsOf(left), idsOf(snapshots + automatic.mid(1)));
    EXPECT_EQ(left.first(), automatic.last());  // newest first
    // Of versions stamped in one millisecond, the one stored last is the newest and stays.
    const SceneVersion twin = version(s, false, 1000);
    EXPECT_EQ(db.fetchSceneVersions(*s.id).first(), twin);
    EXPECT_EQ(db.fetchLatestSceneVersion(*s.id), twin);
    // The twin makes 51 again, so the version stamped 101 goes: 49 from automatic.mid(2) and the
    // twin make 50.
    db.pruneOldAutoSaves(*s.id, 50);
    EXPECT_EQ(idsOf(db.fetchSceneVersions(*s.id)), idsOf(snapshots + automatic.mid(2) + QList{twin}));
    EXPECT_EQ(idsOf(db.fetchSceneVersions(*other.id)), idsOf(othersVersions));

    db.pruneOldAutoSaves(*other.id, -1);  // counts as 0: every automatic version goes
    EXPECT_EQ(idsOf(db.fetchSceneVersions(*other.id)), QList<qint64>{*othersVersions[1].id});
    EXPECT_EQ(db.fetchLatestSceneVersion(*other.id), othersVersions[1]);
    // An id that belongs to no scene gives an empty optional, not an error.
    EXPECT_EQ(db.fetchLatestSceneVersion(*other.id + 100), std::nullopt);
}

TEST_F(HistoryStorage, SavedVersionsAreInsertedAsGiven) {
    const Scene s = loneScene(words(5));
    SceneVersion v;
    v.sceneId = *s.id;
    v.content = QStringLiteral("RTF_BASE64:e1xydGYxfQ==");
    v.wordCount = 41;
    v.label = QStringLiteral("Before the fight");
    v.isManualSnapshot = true;
    const SceneVersion saved = db.saveSceneVersion(v);
    ASSERT_TRUE(saved.id);
    EXPECT_EQ(db.fetchSceneVersion(*saved.id), saved);
    // The returned record now carries its id, so storing it again collides with the existing row.
    // Comments differ: saving one again updates it.
    EXPECT_THROW(db.saveSceneVersion(saved), SQLiteError);  // never an update
}

TEST_F(HistoryStorage, RewriteLifecycleFromRevisionOne) {
    const QString original = words(10), rewritten = words(4);
    enum class Ending { finish, abandon, editThenAbandon };
    struct Case {
        const char* name;
        Ending ending;
        QStringList labels;
        qint64 revision;
        QString content;
    };
    // Labels are listed in storing order. Finishing adds a version for the new draft, while
    // abandoning adds one only if the text was changed, and puts the scene back to revision 1 with
    // its original text.
    const Case cases[] = {
        {"finish", Ending::finish, {"Draft 1 — original", "Draft 2 — rewrite"}, 2, original},
        {"abandon unchanged", Ending::abandon, {"Draft 1 — original"}, 1, original},
        {"abandon after an edit",
         Ending::editThenAbandon,
         {"Draft 1 — original", "Draft 2 — abandoned"},
         1,
         original},
    };
    for (const Case& c : cases) {
        const Scene s = loneScene(original);
        const auto [begun, baseline] = db.beginRewrite(*s.id);
        EXPECT_EQ(begun.revisionNumber, 2) << c.name;
        EXPECT_EQ(begun.rewriteBaselineVersionId, baseline.id) << c.name;
        EXPECT_EQ(db.fetchScene(*s.id), begun) << c.name;
        EXPECT_EQ(db.fetchSceneVersion(*baseline.id), baseline) << c.name;
        // The baseline holds the text from before the rewrite under the old revision number. Being
        // a manual snapshot, it is not among the versions that pruning deletes.
        EXPECT_EQ(std::tuple(baseline.content, baseline.wordCount, baseline.revisionNumber,
                             baseline.isManualSnapshot),
                  std::tuple(original, qint64(10), qint64(1), true))
            << c.name;

        Scene end;
        if (c.ending == Ending::finish) {
            end = db.finishRewrite(*s.id);
        } else {
            if (c.ending == Ending::editThenAbandon) {
                // The edit starts from begun, which carries revision 2 and the baseline's id, and
                // not from the older s.
                Scene edited = begun;
                edited.content = rewritten;
                db.saveScene(edited);
            }
            end = db.abandonRewrite(*s.id);
        }
        EXPECT_EQ(db.fetchScene(*s.id), end) << c.name;
        EXPECT_FALSE(end.isRewriting()) << c.name;
        EXPECT_EQ(end.revisionNumber, c.revision) << c.name;
        EXPECT_EQ(end.content, c.content) << c.name;
        // This holds after the edit too: the count falls to 4 with the rewritten text and must
        // return to 10 with the original.
        EXPECT_EQ(end.wordCount, 10) << c.name;

        QStringList labels;
        for (const SceneVersion& v : history(s)) {
            labels.append(v.label.value_or("(none)"));
            EXPECT_TRUE(v.isManualSnapshot);
            // The revision is read out of the label: "Draft 2 — abandoned" splits at its spaces
            // into four parts, and part 1 is "2".
            EXPECT_EQ(v.revisionNumber, v.label->split(u' ')[1].toLongLong()) << c.name;
        }
        EXPECT_EQ(labels, c.labels) << c.name;
        // The abandoned text is not lost: it stays as the last version, with its own word count.
        if (c.ending == Ending::editThenAbandon) {
            EXPECT_EQ(history(s).last().content, rewritten);
            EXPECT_EQ(history(s).last().wordCount, 4);
        }
    }
}

TEST_F(HistoryStorage, AbandoningWithoutItsBaselineOnlyClearsTheMark) {
    const Scene s = loneScene(words(3));
    const auto [begun, baseline] = db.beginRewrite(*s.id);
    execute(R"(DELETE FROM "scene_versions" WHERE "id" = ?)", {*baseline.id});
    // A known old stamp shows whether the next call touches the scene's modification time.
    execute(R"(UPDATE "scenes" SET "updated_at" = ?)", {kOldStamp});
    const Scene end = db.abandonRewrite(*s.id);
    EXPECT_FALSE(end.isRewriting());
    // With no baseline to return to, the text cannot be restored, so the revision stays at 2 and
    // the stamp is left alone.
    EXPECT_EQ(end.revisionNumber, 2);
    EXPECT_EQ(stampOf("scenes", *s.id), kOldStamp);

    // A rewrite begun at revision 1 and marked back to 1 is not lowered below it.
    db.beginRewrite(*s.id);
    // Set directly in the table, so that one step down from here would give 0.
    execute(R"(UPDATE "scenes" SET "revision_number" = 1)");
    EXPECT_EQ(db.abandonRewrite(*s.id).revisionNumber, 1);
}

TEST_F(HistoryStorage, RewritingAnUnknownSceneFailsAndWritesNothing) {
    // No scene is made in this test, so id 7 is unknown to all three operations.
    const std::function<void()> operations[] = {[&] { db.beginRewrite(7); }, [&] { db.finishRewrite(7); },
                                                [&] { db.abandonRewrite(7); }};
    for (const auto& operation : operations) {
        try {
            operation();
            // Records a missing exception without ending the loop, so the remaining operations
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Scene 7 could not be found."));
        }
    }
    // A failed begin must not leave a baseline behind for a scene that does not exist.
    EXPECT_EQ(numberOf(R"(SELECT COUNT(*) FROM "scene_versions")"), 0);
}
