#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <vector>

#include "Platform/BackgroundWork.h"

using namespace quillory;

namespace {

// Qt's painting splits a tall soft-edged fill over Qt's own pool and waits for it: with every
// thread of ours held by long work, the window still paints.
TEST(BackgroundWork, APaintGoesOnWhileEveryThreadOfOursIsBusy) {
    const int threads = BackgroundWork::pool()->maxThreadCount();
    QSemaphore started;
    QSemaphore finish;
    std::vector<QFuture<void>> jobs;
    for (int i = 0; i < threads; ++i)
        jobs.push_back(BackgroundWork::run([&started, &finish] {
            started.release();
            finish.tryAcquire(1, 20000);  // a paint that waited on this job fails, never hangs
        }));
    started.acquire(threads);

    QImage page(40, 900, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawRoundedRect(QRectF(2, 2, 10, 890), 5, 5);
    }
    const bool paintedWhileBusy =
        std::none_of(jobs.begin(), jobs.end(), [](const QFuture<void>& job) { return job.isFinished(); });
    finish.release(threads);
    for (QFuture<void>& job : jobs) job.waitForFinished();

    EXPECT_TRUE(paintedWhileBusy);
    EXPECT_NE(page.pixel(7, 450), QColor(Qt::white).rgba());
}

// A whole-library check runs below everything else's priority, on its own thread: the work of the
// ordinary pool keeps its own, and the end waits for the check as for any other job.
TEST(BackgroundWork, GentleWorkRunsBelowTheOrdinaryPoolsPriority) {
    const auto niceness = [] { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); };
    const int ordinary = BackgroundWork::run(niceness).result();
    std::atomic<bool> ended = false;
    QFuture<int> gentle = BackgroundWork::runGently([&] {
        const int value = niceness();
        QThread::msleep(50);
        ended = true;
        return value;
    });
    BackgroundWork::waitForDone();
    EXPECT_TRUE(ended);
    EXPECT_GT(gentle.result(), ordinary);
    for (int i = 0; i < BackgroundWork::pool()->maxThreadCount(); ++i)
        EXPECT_EQ(BackgroundWork::run(niceness).result(), ordinary);
}

}  // namespace
