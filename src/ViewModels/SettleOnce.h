#pragma once

#include <QFuture>
#include <QPromise>
#include <exception>
#include <memory>
#include <optional>

#include "Platform/QuilloryError.h"
#include "ViewModels/Settled.h"

namespace quillory {

// A request that ended without an answer: the service or the workspace went away first.
class RequestAbandonedError : public QuilloryError {
  public:
    RequestAbandonedError() : QuilloryError(QStringLiteral("The request ended without an answer.")) {}
};

// A request the workspace did not send because what it needs is missing (no scene selected, …).
class RequestNotSentError : public QuilloryError {
  public:
    using QuilloryError::QuilloryError;
};

// The one outcome of a workspace request: a value or an error, never both, never twice, never
// none — dropped unsettled, it settles with RequestAbandonedError — so a screen's busy state always
// ends. Shared by the reply handlers that may settle it.
template <class T>
class SettleOnce {
  public:
    SettleOnce() { promise_.start(); }
    ~SettleOnce() { fail(std::make_exception_ptr(RequestAbandonedError())); }
    SettleOnce(const SettleOnce&) = delete;
    SettleOnce& operator=(const SettleOnce&) = delete;

    QFuture<T> future() { return promise_.future(); }
    void succeed(T value) {
        if (settled_) return;
        promise_.addResult(std::move(value));
        finish();
    }
    void fail(std::exception_ptr error) {
        if (settled_) return;
        promise_.setException(std::move(error));
        finish();
    }

  private:
    void finish() {
        settled_ = true;
        promise_.finish();
    }
    QPromise<T> promise_;
    bool settled_ = false;
};

// A future already failed with RequestNotSentError(text).
template <class T>
QFuture<T> notSent(const QString& text) {
    return QtFuture::makeExceptionalFuture<T>(std::make_exception_ptr(RequestNotSentError(text)));
}

// A future that settles with `work`'s outcome on `context`'s thread, after `onValue(value)` or
// `onError()` (inside the catch block of the error) has run there; abandoned when `context` goes first.
// Lets the owner of an operation finish it (reload, record the failure) whether or not the caller is
// still there to hear the outcome.
template <class T, class OnValue, class OnError>
QFuture<T> relayOn(QObject* context, QFuture<T> work, OnValue onValue, OnError onError) {
    auto outcome = std::make_shared<SettleOnce<T>>();
    QFuture<T> relayed = outcome->future();
    whenSettled(
        context, std::move(work),
        [outcome, onValue = std::move(onValue), onError = std::move(onError)](QFuture<T> settled) mutable {
            std::optional<T> value;
            try {
                value = settled.result();
            } catch (...) {
                onError();
                outcome->fail(std::current_exception());
                return;
            }
            onValue(*value);
            outcome->succeed(std::move(*value));
        });
    return relayed;
}

}  // namespace quillory
