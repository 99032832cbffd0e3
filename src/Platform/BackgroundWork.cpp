#include "Platform/BackgroundWork.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>

namespace quillory::BackgroundWork {

namespace {
Q_GLOBAL_STATIC(QThreadPool, backgroundPool)
Q_GLOBAL_STATIC(QThreadPool, gentleBackgroundPool)

void waitAtTheEnd() {
    static const bool waitedForAtTheEnd = [] {
        qAddPostRoutine(&waitForDone);
        return true;
    }();
    (void)waitedForAtTheEnd;
}
}  // namespace

QThreadPool* pool() {
    waitAtTheEnd();
    return backgroundPool();
}

QThreadPool* gentlePool() {
    waitAtTheEnd();
    return gentleBackgroundPool();
}

void lowerThisThreadsPriority() {
    // A thread's own nice value (Linux keeps one per thread); raising it needs no right.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

void waitForDone() {
    if (backgroundPool.exists()) backgroundPool()->waitForDone();
    if (gentleBackgroundPool.exists()) gentleBackgroundPool()->waitForDone();
}

}  // namespace quillory::BackgroundWork
