/*
 * Turns failures into sentences a writer can read, along two separate paths. SQLite result codes
 * are split between refusals of the library file, matched on the primary code, and changes the
 * library did not take, matched on the extended code first. Provider replies go from
 * apiErrorDescription, which strips wrapping and finds the status, to providerFailure, which looks
 * for a message in the body and otherwise falls back on a sentence for the status. On the SQLite
 * path an empty optional means that there are no words for the code here, so the caller has to
 * supply its own.
 */
#include "Platform/FailureWords.h"

#include <sqlite3.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "Platform/Graphemes.h"

namespace quillory::FailureWords {

namespace {

// Counted in user-perceived characters, not UTF-16 units, since both uses go through
// Graphemes::prefix.
constexpr qsizetype kShownLimit = 200;

// The provider's own words in an error body: {"error": {"message": …}} (OpenAI, DeepSeek, Anthropic,
// Gemini), Gemini's list of such objects, {"error": "…"} and {"message": …}. A message that is itself
// JSON is read once more.
std::optional<QString> messageIn(const QJsonValue& value, int depth = 0) {
    // Strings that hold JSON are parsed again, so nesting can continue inside quoted text; the
    // depth, raised at each step, bounds the recursion.
    if (depth > 8) return std::nullopt;
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        // Only the first entry is consulted, even when it yields nothing and a later one would.
        return list.isEmpty() ? std::nullopt : messageIn(list.first(), depth + 1);
    }
    if (value.isString()) {
        const QString text = value.toString();
        QJsonParseError parsed;
        const QJsonDocument inner = QJsonDocument::fromJson(text.toUtf8(), &parsed);
        // An ordinary sentence fails to parse and is returned as it stands below. A string that
        // does parse but holds no message gives none, so raw JSON is not passed on as the message.
        if (parsed.error == QJsonParseError::NoError && !inner.isNull())
            return messageIn(inner.isArray() ? QJsonValue(inner.array()) : QJsonValue(inner.object()),
                             depth + 1);
        return text;
    }
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    // Order matters: {"error": {"message": "Bad key"}, "message": "x"} gives "Bad key". An "error"
    // that is null or holds no message lets "message" have its turn.
    for (const QLatin1StringView key : {QLatin1StringView("error"), QLatin1StringView("message")})
        if (const QJsonValue member = object.value(key); !member.isUndefined() && !member.isNull())
            if (std::optional<QString> found = messageIn(member, depth + 1)) return found;
    return std::nullopt;
}

// One short line of plain text, or none: markup and long texts are no message to show.
std::optional<QString> plainLine(const QString& text, qsizetype limit) {
    const QString line = text.simplified();
    if (line.isEmpty() || line.contains(u'<') || line.startsWith(u'{') || line.startsWith(u'['))
        return std::nullopt;
    // Equal sizes mean that nothing was cut off. Unlike a message found in JSON, a body over the
    // limit is dropped here, not shortened.
    if (Graphemes::prefix(line, limit).size() == line.size()) return line;
    return std::nullopt;
}

std::optional<QString> statusSentence(int status) {
    switch (status) {
        case 401:
        case 403:
            return QStringLiteral("The service rejected the API key. Check the key in AI Settings.");
        case 429:
            return QStringLiteral(
                "Too many requests, or the account's usage quota is used up. Wait a moment, or check the "
                "plan with the provider.");
        case 500:
        case 502:
        case 503:
        case 504:
        case 529:
            return QStringLiteral(
                "The service is overloaded or unavailable right now. Try again in a moment.");
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<QString> refusalReason(int sqliteCode) {
    // The low byte is the primary code, so extended codes land in the same case:
    // SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR.
    switch (sqliteCode & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return QStringLiteral("it is read-only");
        case SQLITE_FULL:
            return QStringLiteral("the disk is full");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return QStringLiteral("it is damaged");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("another program is using it");
        case SQLITE_IOERR:
            return QStringLiteral("the disk reported an error");
        case SQLITE_CANTOPEN:
            return QStringLiteral("it could not be opened");
        default:
            return std::nullopt;
    }
}

std::optional<QString> refusedWrite(int sqliteCode) {
    const std::optional<QString> reason = refusalReason(sqliteCode);
    if (!reason) return std::nullopt;
    return libraryNotWritten(*reason);
}

std::optional<QString> libraryFailure(int sqliteExtendedCode) {
    // Refusals are sorted out first, so no code gets words from both this function and
    // refusedWrite.
    if (refusalReason(sqliteExtendedCode)) return std::nullopt;
    const QString lead = QStringLiteral("The change was not stored: ");
    // The whole extended code is compared here, because every constraint kind shares the primary
    // code 19; SQLITE_CONSTRAINT_UNIQUE, for one, is 2067.
    switch (sqliteExtendedCode) {
        // Returning here keeps a trigger's failure from reaching the general SQLITE_CONSTRAINT
        // sentence below.
        case SQLITE_CONSTRAINT_TRIGGER:
            return std::nullopt;
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return lead + QStringLiteral(
                              "it names something (a character, chapter or scene) that is no longer in the "
                              "library.");
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return lead + QStringLiteral("the library already holds an entry like it.");
        case SQLITE_CONSTRAINT_NOTNULL:
            return lead + QStringLiteral("a value the library needs is missing.");
        default:
            break;
    }
    // Kinds without a sentence of their own end here by primary code: a failed CHECK is 275, and
    // 275 & 0xff is 19.
    switch (sqliteExtendedCode & 0xff) {
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
            return lead + QStringLiteral("one of its values is not one the library accepts.");
        case SQLITE_TOOBIG:
            return lead + QStringLiteral("it is too large for the library.");
        case SQLITE_NOMEM:
            return lead + QStringLiteral("the computer ran out of memory.");
        default:
            // A damaged or foreign library: its own words name what is missing ("no such table: …").
            return std::nullopt;
    }
}

QString libraryNotWritten(const QString& reason) {
    static const QString lead = QStringLiteral("The library file could not be written");
    // Makes the call repeatable: a sentence built here and passed in again does not get a second
    // lead.
    if (reason.startsWith(lead)) return reason;
    if (reason.isEmpty()) return lead + u'.';
    return lead + QStringLiteral(": ") + reason + (reason.endsWith(u'.') ? QString() : QStringLiteral("."));
}

QString providerFailure(int status, const QString& body) {
    QString shown;
    QJsonParseError parsed;
    const QJsonDocument json = QJsonDocument::fromJson(body.toUtf8(), &parsed);
    if (parsed.error == QJsonParseError::NoError && !json.isNull()) {
        const std::optional<QString> message =
            messageIn(json.isArray() ? QJsonValue(json.array()) : QJsonValue(json.object()));
        // A single "<" discards the whole message, and `shown` stays empty for the fallback below.
        if (message && !message->contains(u'<')) {
            const QString line = message->simplified();
            const QString head = Graphemes::prefix(line, kShownLimit);
            shown = head.size() == line.size() ? line : head + QStringLiteral("…");
        }
    } else if (std::optional<QString> line = plainLine(body, kShownLimit)) {
        shown = *line;
    }
    // Reached with nothing to show when JSON had no message or an empty one, or when a plain body
    // was empty, too long or markup.
    if (shown.isEmpty())
        shown = statusSentence(status).value_or(QStringLiteral("The service refused the request."));
    // The status is filled in before `shown` is appended, so a "%1" in the provider's own text is
    // left alone.
    return QStringLiteral("HTTP %1: ").arg(status) + shown;
}

QString apiErrorDescription(const QString& text) {
    // The repeated group removes all leading prefixes at once, in either letter case: "API error:
    // api error: x" leaves "x".
    static const QRegularExpression prefix(QStringLiteral("^(?:API error: )+"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression http(QStringLiteral("^HTTP (\\d{3}): "));
    QString rest = text;
    rest.remove(prefix);
    // Text without a three-digit HTTP status at its start skips this step and keeps its wording.
    if (const QRegularExpressionMatch match = http.match(rest); match.hasMatch())
        rest = providerFailure(match.captured(1).toInt(), rest.mid(match.capturedLength()));
    return QStringLiteral("API error: ") + rest;
}

QString invalidResponseDescription(const QString& text) {
    static const QString unparsable = QStringLiteral("Failed to parse JSON response.");
    // Whatever follows the known parse sentence is dropped; other text is kept whole.
    return QStringLiteral("Invalid response format: ") + (text.startsWith(unparsable) ? unparsable : text);
}

QString counted(qsizetype count, const QString& singular, const QString& plural) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? singular : plural);
}

}  // namespace quillory::FailureWords
