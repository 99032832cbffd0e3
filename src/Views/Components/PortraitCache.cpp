/*
 * Serves decoded pictures from memory and reads absent ones on a small thread pool. A request that
 * finds nothing marks its key pending and returns a null image; the result returns as a queued
 * call to finish, which files it as an image or a miss and announces the name. The three tables
 * are touched only on the cache's own thread, so they need no lock.
 */
#include "Views/Components/PortraitCache.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "Platform/ImageStore.h"
#include "ViewModels/Settled.h"

namespace quillory {

namespace {
// Misses are only names; the table is emptied rather than left to grow with dangling names.
constexpr qsizetype kMaxMisses = 4096;
}  // namespace

PortraitCache::PortraitCache(qint64 maxBytes, QObject* parent) : QObject(parent) {
    // Costs are counted in bytes, matching the cost finish gives each image.
    images_.setMaxCost(qsizetype(maxBytes));
    pool_.setMaxThreadCount(2);
}

PortraitCache::~PortraitCache() {
    pool_.waitForDone();
}

PortraitCache& PortraitCache::shared() {
    static PortraitCache* instance = nullptr;
    if (!instance) {
        instance = new PortraitCache(defaultMaxBytes, QCoreApplication::instance());
        // The cache dies with the application object; clearing the pointer lets a later call build
        // a new one.
        QObject::connect(instance, &QObject::destroyed, [] { instance = nullptr; });
    }
    return *instance;
}

QString PortraitCache::keyOf(const QString& name, const QSize& size) {
    // The picture a.png at 200 × 160 gets the key a.png@200x160, so each size is decoded and kept
    // separately.
    return name + u'@' + QString::number(size.width()) + u'x' + QString::number(size.height());
}

QImage PortraitCache::portrait(const QString& name, const QSize& size) {
    if (name.isEmpty() || size.isEmpty()) return {};
    const QString key = keyOf(name, size);
    if (const QImage* hit = images_.object(key)) return *hit;
    // Repeated paints during a decode end here and do not start a second one.
    if (pending_.contains(key)) return {};
    // Read before the decode starts: if the store changes meanwhile, a miss is filed under the
    // earlier count and the next request tries again.
    const quint64 storeChange = ImageStore::changeCount();
    if (const auto miss = misses_.constFind(key); miss != misses_.cend()) {
        if (*miss == storeChange) return {};
        misses_.erase(miss);
    }
    pending_.insert(key);
    ++decodes_;
    // Kept after this call returns, also when the decode was done before it did: the caller gets a
    // null picture now and portraitReady later, never inside its own paint.
    whenSettled(this, QtConcurrent::run(&pool_, &ImageStore::readPicture, name, size),
                [this, key, name, storeChange](QFuture<QImage> done) {
                    QMetaObject::invokeMethod(
                        this,
                        [this, key, name, storeChange, image = done.result()] {
                            finish(key, name, image, storeChange);
                        },
                        Qt::QueuedConnection);
                });
    return {};
}

bool PortraitCache::isMissing(const QString& name, const QSize& size) const {
    const auto miss = misses_.constFind(keyOf(name, size));
    return miss != misses_.cend() && *miss == ImageStore::changeCount();
}

void PortraitCache::finish(const QString& key, const QString& name, const QImage& image,
                           quint64 storeChange) {
    // Pending is cleared and the result filed before the signal, so a slot that asks again finds
    // the outcome.
    pending_.remove(key);
    if (image.isNull()) {
        if (misses_.size() >= kMaxMisses) misses_.clear();
        misses_.insert(key, storeChange);
    } else {
        images_.insert(key, new QImage(image), qsizetype(image.sizeInBytes()));
    }
    // Sent after a failure too, so views can repaint and check isMissing.
    Q_EMIT portraitReady(name);
}

bool PortraitCache::waitForIdle(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!pending_.isEmpty()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Gives the workers up to 10 ms instead of spinning; pending_ itself empties only through
        // the queued calls that processEvents delivers.
        pool_.waitForDone(10);
    }
    return true;
}

}  // namespace quillory

#include "moc_PortraitCache.cpp"
