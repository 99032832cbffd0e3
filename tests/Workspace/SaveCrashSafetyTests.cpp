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
[[noreturn]] void saveForever(const QString& folder, qint64 sceneId, qint64 first, int reportFd) {
    Database::setDurableWritesForTesting(true);  // the application's setting
    Log::setSink([](const QString&) {});
    const auto report = [&](Report r) {
        if (::write(reportFd, &r, sizeof r) != sizeof r) std::_Exit(3);
    };
    auto library = DatabaseManager::openAt(folder);
    QDateTime clock = QDateTime::currentDateTimeUtc();
    ContentViewModel vm(*library, nullptr, [&] { return clock; });
    for (qint64 n = first;; ++n) {
        clock = clock.addSecs(301);  // every save stores a version
        report({n, false});
        if (!vm.saveSceneContent(sceneId, textOfSave(n))) std::_Exit(4);
        report({n, true});  // the posted follow-ups are left alone: the event loop is the parent's
    }
}

// Killing a saving process at any moment leaves a library that opens intact, whose scene holds the last
// completed save or the one in flight, and whose newest version matches the scene (one commit for both).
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
    QStringList allowed = {textOfSave(0)};
    qint64 next = 1;
    int killedMidSave = 0;
    QRandomGenerator random(20261213);
    for (int round = 0; round < 60; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForever(dir.path(), sceneId, next, fds[1]);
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

        auto library = DatabaseManager::openAt(dir.path());
        const QString check = library->queue().read([](Database& db) {
            return std::get<QString>(db.scalar(QStringLiteral("PRAGMA integrity_check")));
        });
        ASSERT_EQ(check, u"ok") << "round " << round;
        const std::optional<Scene> scene = library->fetchScene(sceneId);
        ASSERT_TRUE(scene);
        ASSERT_TRUE(allowed.contains(scene->content))
            << "round " << round << ": " << scene->content.toStdString();
        allowed = {scene->content};
        if (scene->content != textOfSave(0)) {
            const auto version = library->fetchLatestSceneVersion(sceneId);
            ASSERT_TRUE(version);
            EXPECT_EQ(version->content, scene->content) << "round " << round;
        }
    }
    EXPECT_GE(killedMidSave, 10);
    // Closed by its last user, the library is one file again.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("quillory.db-wal"))));
}

}  // namespace
