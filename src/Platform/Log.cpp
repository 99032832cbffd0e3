/*
 * Writes each line to standard output as UTF-8, or to a sink when one is set.
 */
#include "Platform/Log.h"

#include <QMutex>
#include <cstdio>

namespace quillory::Log {

namespace {
QMutex& mutex() {
    static QMutex m;
    return m;
}
Sink& sink() {
    static Sink s;
    return s;
}
}  // namespace

void line(const QString& text) {
    QMutexLocker lock(&mutex());
    // The sink runs under the lock, so it must not call line() or setSink().
    if (sink()) {
        sink()(text);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setSink(Sink s) {
    QMutexLocker lock(&mutex());
    sink() = std::move(s);
}

}  // namespace quillory::Log
