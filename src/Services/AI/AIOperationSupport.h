#pragma once

#include <QFuture>
#include <QString>
#include <exception>
#include <utility>

#include "Platform/QuilloryError.h"
#include "Services/AI/AIService.h"

// Bookkeeping the AI operations share: the service's busy flag and what a failure leaves behind.

namespace quillory {

// Sets the service's isProcessing, then starts the request; clears the flag when the request settles,
// whichever way. The flag is shared, not counted: the first request to settle clears it.
template <class Start>
auto whileProcessing(AIService& service, Start&& start) -> decltype(start()) {
    using Future = decltype(start());
    service.setIsProcessing(true);
    Future reply = std::forward<Start>(start)();
    return reply.then(&service, [&service](Future settled) {
        service.setIsProcessing(false);
        return settled.result();
    });
}

// Calls `handle` with the user text of a failure of `reply` (on the service's thread). The failure then
// travels on unchanged, unless `handle` throws another error in its place.
template <class T, class Handler>
QFuture<T> onFailure(AIService& service, QFuture<T> reply, Handler handle) {
    return reply.then(&service, [handle = std::move(handle)](QFuture<T> settled) -> T {
        try {
            return settled.result();
        } catch (const std::exception& e) {
            handle(errorText(e));
            throw;
        }
    });
}

// A failure of `reply`, whatever it was, becomes AIError::apiError(prefix + its text), and that text is
// kept in the service's lastError.
template <class T>
QFuture<T> failingAsApiError(AIService& service, QFuture<T> reply, const QString& prefix = {}) {
    return onFailure(service, std::move(reply), [&service, prefix](const QString& text) {
        const QString message = prefix + text;
        service.setLastError(message);
        throw AIError::apiError(message);
    });
}

}  // namespace quillory
