#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include "Services/AI/AIError.h"
#include "Services/AI/JsonRecord.h"

namespace quillory {

// The JSON values a model's reply may carry, in the order they are tried: the whole text, the first
// ```json fence, the first bare ``` fence, then the span from the first "{" to the last "}".
// Texts that are not JSON are left out.
QList<QJsonValue> replyJsonCandidates(const QString& reply);

// AIError::invalidResponse naming the start of the reply that no candidate could decode.
AIError unparsableReply(const QString& reply);

// Decodes a model's reply as the record T, forgiving prose and fences around the object.
template <JsonRecord T>
T parseJSON(const QString& reply) {
    for (const QJsonValue& candidate : replyJsonCandidates(reply))
        if (std::optional<T> record = decodeJson<T>(candidate)) return *std::move(record);
    throw unparsableReply(reply);
}

}  // namespace quillory
