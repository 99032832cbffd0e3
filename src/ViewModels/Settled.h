#pragma once

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <utility>

namespace quillory {

// Runs `handle` with the settled future (value or error) on `context`'s thread, as
// `future.then(context, handle)` does, and drops it when `context` is gone by then: Qt 6.4's then()
// asserts on a destroyed context in a debug build instead.
template <class T, class Handle>
void whenSettled(QObject* context, QFuture<T> future, Handle handle) {
    future.then(
        [context = QPointer<QObject>(context), handle = std::move(handle)](QFuture<T> settled) mutable {
            if (!context) return;
            QMetaObject::invokeMethod(context.data(),
                                      [settled = std::move(settled), handle = std::move(handle)]() mutable {
                                          handle(std::move(settled));
                                      });
        });
}

}  // namespace quillory
