#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"

using namespace quillory;

namespace {

// The text of save number n: its length and its words change with n.
QString textOfSave(qint64 n) {
    return QStringLiteral("save %1 ").arg(n) + QString(int(n % 97), u'x');
}

struct Report {
    qint64 save;
    bool done;  // false: the save is about to start
};

// A forked child: saves the scene again and again through the whole save road (scene and totals, writing
// activity, an automatic version and its pruning every time) and reports each save before and after.
[[noreturn]] void saveForever(const QString& folder, qint64 sceneId, qint64 first, const QDateTime& start,
                              int reportFd) {
    // Disk syncs guard against power loss, not against a killed process: the test's speed is kept.
    Log::setSink([](const QString&) {});
    const auto report = [&](Report r) {
        if (::write(reportFd, &r, sizeof r) != sizeof r) std::_Exit(3);
    };
    auto library = DatabaseManager::openAt(folder);
    QDateTime clock;
    ContentViewModel vm(*library, nullptr, [&] { return clock; });
    for (qint64 n = first;; ++n) {
        clock = start.addSecs(301 * n);  // every save stores a version, across children too
        report({n, false});
        if (!vm.saveSceneContent(sceneId, textOfSave(n))) std::_Exit(4);
        report({n, true});  // the posted follow-ups are left alone: the event loop is the parent's
    }
}

// Killing a saving process at any moment leaves a library that opens intact, whose scene holds the last
// completed save or the one in flight, and whose newest version matches the scene (one commit for both).
constexpr int kRounds = 50;

TEST(SaveCrashSafety, KilledMidSaveReopensIntactWithTheLastOrInFlightSave) {
    QTemporaryDir dir;
    qint64 sceneId = 0;
    {
        auto library = DatabaseManager::openAt(dir.path());
        Manuscript m;
        m.title = QStringLiteral("Book");
        m = library->saveManuscript(m);
        Chapter c;
        c.manuscriptId = *m.id;
        c = library->saveChapter(c);
        Scene s;
        s.chapterId = *c.id;
        s.content = textOfSave(0);
        sceneId = *library->saveScene(s).id;
    }
    const QDateTime start = QDateTime::currentDateTimeUtc();
    QStringList allowed = {textOfSave(0)};
    qint64 next = 1;
    int killedMidSave = 0;
    QRandomGenerator random(20261213);
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForever(dir.path(), sceneId, next, start, fds[1]);
        }
        ::close(fds[1]);
        // Kill while opening now and then; otherwise after a random count of started saves, a random
        // fraction of a save later.
        const qint64 target = round % 10 == 0 ? -1 : next + random.bounded(3);
        QList<Report> reports;
        Report r{};
        while (target >= 0 && ::read(fds[0], &r, sizeof r) == sizeof r) {
            reports.append(r);
            if (r.save == target && !r.done) break;
        }
        QThread::usleep(random.bounded(2000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        while (::read(fds[0], &r, sizeof r) == sizeof r) reports.append(r);
        ::close(fds[0]);

        for (const Report& report : reports) {
            if (report.done)
                allowed = {textOfSave(report.save)};
            else
                allowed.append(textOfSave(report.save));
            next = std::max(next, report.save + 1);
        }
        if (!reports.isEmpty() && !reports.last().done) ++killedMidSave;

        // A plain connection, as the next start would make one: it recovers what the log holds.
        Database library(dir.filePath(QStringLiteral("quillory.db")));
        ASSERT_EQ(library.scalar(QStringLiteral("PRAGMA integrity_check")), SqlValue(QStringLiteral("ok")))
            << "round " << round;
        const SqlValue content =
            library.scalar(QStringLiteral(R"(SELECT "content" FROM "scenes" WHERE "id" = ?)"), {sceneId});
        ASSERT_TRUE(std::holds_alternative<QString>(content));
        const QString scene = std::get<QString>(content);
        ASSERT_TRUE(allowed.contains(scene)) << "round " << round << ": " << scene.toStdString();
        allowed = {scene};
        if (scene != textOfSave(0)) {
            const SqlValue version = library.scalar(
                QStringLiteral(R"(SELECT "content" FROM "scene_versions" WHERE "scene_id" = ? )"
                               R"(ORDER BY "created_at" DESC, "id" DESC LIMIT 1)"),
                {sceneId});
            EXPECT_EQ(version, SqlValue(scene)) << "round " << round;
        }
    }
    EXPECT_GE(killedMidSave, 10);  // most kills land inside a save
    // Closed by its last user, the library is one file again.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("quillory.db-wal"))));
}

}  // namespace
