#pragma once

#include <QFuture>
#include <QString>
#include <utility>

#include "Models/Character.h"
#include "Platform/Graphemes.h"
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
