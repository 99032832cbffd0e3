/*
 * Pulls JSON out of a model's reply that may wrap it in prose or code fences. Each way of cutting
 * the text is tried on its own and adds a value only if it parses, so the list may be empty or
 * hold the same value twice. parseJSON takes the first value that fits its record and throws
 * unparsableReply if none does.
 */
#include "Services/AI/AIReplyParsing.h"

#include <QRegularExpression>

#include "Models/Json.h"
#include "Platform/Graphemes.h"

namespace quillory {

namespace {

// Unicode \s, so fences padded with any kind of white space or line break still match.
const QRegularExpression& taggedFence() {
    static const QRegularExpression re(QStringLiteral("```json\\s*([\\s\\S]*?)\\s*```"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& bareFence() {
    // Also matches a fence tagged json, but the capture then starts with the tag and does not
    // parse, so it adds nothing.
    static const QRegularExpression re(QStringLiteral("```\\s*([\\s\\S]*?)\\s*```"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

void appendIfJson(QList<QJsonValue>& out, QStringView text) {
    if (std::optional<QJsonValue> value = Json::parse(text.toUtf8())) out.append(*value);
}

void appendFenceContents(QList<QJsonValue>& out, const QString& reply, const QRegularExpression& fence) {
    const QRegularExpressionMatch match = fence.match(reply);
    if (match.hasMatch() && match.capturedStart(1) >= 0) appendIfJson(out, match.capturedView(1));
}

}  // namespace

QList<QJsonValue> replyJsonCandidates(const QString& reply) {
    QList<QJsonValue> out;
    appendIfJson(out, reply);
    appendFenceContents(out, reply, taggedFence());
    appendFenceContents(out, reply, bareFence());
    const qsizetype open = reply.indexOf(u'{');
    const qsizetype close = reply.lastIndexOf(u'}');
    // Both braces are kept: in Here: {"a":1} ok they stand at 6 and 12, so 7 characters are taken.
    // A closing brace that is absent (-1) or comes before the opening one gives no span.
    if (open >= 0 && close > open) appendIfJson(out, QStringView(reply).mid(open, close - open + 1));
    return out;
}

AIError unparsableReply(const QString& reply) {
    return AIError::invalidResponse(QStringLiteral("Failed to parse JSON response. Raw text: ") +
                                    Graphemes::prefix(reply, 100) + QStringLiteral("..."));
}

}  // namespace quillory
