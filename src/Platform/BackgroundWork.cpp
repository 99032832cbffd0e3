#include "Platform/BackgroundWork.h"

#include <QCoreApplication>

namespace quillory::BackgroundWork {

namespace {
Q_GLOBAL_STATIC(QThreadPool, backgroundPool)
}  // namespace

QThreadPool* pool() {
    static const bool waitedForAtTheEnd = [] {
        qAddPostRoutine(&waitForDone);
        return true;
    }();
    (void)waitedForAtTheEnd;
    return backgroundPool();
}

void waitForDone() {
    if (backgroundPool.exists()) backgroundPool()->waitForDone();
}

}  // namespace quillory::BackgroundWork
