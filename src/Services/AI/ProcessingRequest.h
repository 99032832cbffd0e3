#pragma once

#include <QFuture>
#include <QString>
#include <exception>
#include <utility>

#include "Models/Character.h"
#include "Platform/Graphemes.h"
#include "Platform/QuilloryError.h"
#include "Services/AI/AIService.h"

// Shared by the service's operations that raise the processing flag around one request.
namespace quillory::processing {

// Sends the prompt with isProcessing raised. The flag is lowered before `handle` sees the settled
// reply, whether the request succeeded or failed; `reply.result()` rethrows the request's error.
template <class Handle>
auto send(AIService& service, const QString& prompt, Handle handle) {
    service.setIsProcessing(true);
    return service.generate(prompt).then(&service,
                                         [&service, handle = std::move(handle)](QFuture<QString> reply) {
                                             service.setIsProcessing(false);
                                             return handle(reply);
                                         });
}

// The reply as received; the request's error passes on unchanged.
inline QString replyText(QFuture<QString> reply) {
    return reply.result();
}

// For operations that report failures themselves: keeps prefix + the user text of `error` in the
// service's lastError and throws AIError::apiError carrying that same text.
[[noreturn]] inline void failAsApiError(AIService& service, const std::exception& error,
                                        const QString& prefix = {}) {
    const QString message = prefix + errorText(error);
    service.setLastError(message);
    throw AIError::apiError(message);
}

// `text` whole when it has at most `limit` user-perceived characters, else its first `limit` of
// them directly followed by `marker`.
inline QString capped(const QString& text, qsizetype limit, const QString& marker) {
    const QString head = Graphemes::prefix(text, limit);
    return head.size() == text.size() ? text : head + marker;
}

// A character's role as prompts name it.
inline QString roleText(const Character& character) {
    return character.characterRole ? toRaw(*character.characterRole) : QStringLiteral("Unknown");
}

}  // namespace quillory::processing
