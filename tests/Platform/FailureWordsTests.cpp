/*
 * Checks the sentences a user reads when something fails. A database error is wrapped in an
 * exception_ptr and passed through the wording functions for different places: the plain text, a
 * failed store, a bar with a title, and the question asked on closing. Provider errors are built
 * through AIError's factories and read back with message(). The expected texts are spelled out in
 * tables, so rewording a message means changing its row here too.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Database/Database.h"
#include "Platform/FailureWords.h"
#include "Services/AI/AIError.h"
#include "Support/QtPrinters.h"
#include "ViewModels/ErrorText.h"
#include "ViewModels/SceneEditSession.h"

using namespace quillory;

namespace {

TEST(FailureWords, RefusedWritesSayWhyAndThatTheTypingStays) {
    // Begins with a space because it is joined straight onto the sentence before it. Only refusals
    // of the library file get it.
    const QString kept = QStringLiteral(" Nothing was stored; what you typed is still here.");
    const struct {
        int code;
        const char* sqlite;
        QString shown;
    } cases[] = {
        {SQLITE_READONLY, "attempt to write a readonly database",
         "The library file could not be written: it is read-only."},
        {SQLITE_FULL, "database or disk is full", "The library file could not be written: the disk is full."},
        {SQLITE_IOERR_WRITE, "disk I/O error",
         "The library file could not be written: the disk reported an error."},
        {SQLITE_CORRUPT, "database disk image is malformed",
         "The library file could not be written: it is damaged."},
        {SQLITE_NOTADB, "file is not a database", "The library file could not be written: it is damaged."},
        {SQLITE_BUSY, "database is locked",
         "The library file could not be written: another program is using it."},
        // Not a refusal of the file: a change the library did not take, in words, and nothing is said of
        // the typing (trying again would fail the same way).
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: chapters.id",
         "The change was not stored: the library already holds an entry like it."},
        {SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed",
         "The change was not stored: it names something (a character, chapter or scene) that is no longer "
         "in the library."},
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: scenes.title",
         "The change was not stored: a value the library needs is missing."},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: intensity",
         "The change was not stored: one of its values is not one the library accepts."},
        {SQLITE_TOOBIG, "string or blob too big",
         "The change was not stored: it is too large for the library."},
        // A damaged library's own words name what it lacks.
        {SQLITE_ERROR, "no such column: story_sort_key", "no such column: story_sort_key"},
        // A trigger's message is its author's sentence.
        {SQLITE_CONSTRAINT_TRIGGER, "refused", "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sqlite);
        const auto error =
            std::make_exception_ptr(SQLiteError(QString::fromUtf8(c.sqlite), c.code & 0xff, c.code));
        // Taken from the expected sentence, so the table needs no extra column. The opening words
        // thus decide which suffixes are expected, and changing them in the table means changing
        // them here.
        const bool refusal = c.shown.startsWith(QStringLiteral("The library file could not be written"));
        EXPECT_EQ(errorText(error), c.shown);
        EXPECT_EQ(storeFailureText(error), refusal ? c.shown + kept : c.shown);
        // For a full disk this comes to the title, a full stop, the disk sentence and then the
        // advice to try again. A constraint failure ends after its own sentence, as repeating the
        // same change would not help.
        EXPECT_EQ(
            barFailureText(QStringLiteral("Failed to rename chapter"), error),
            QStringLiteral("Failed to rename chapter. ") + c.shown +
                (refusal ? QStringLiteral(" Nothing was changed; try again once the library can be written.")
                         : QString()));
    }
}

// The kind of exception decides the ending. A failed write promises that the text stays in the
// editor and will be stored later; a form that cannot be stored as it stands warns that closing
// discards the changes. Mixing the two up would mislead someone about to close.
TEST(FailureWords, TheCloseQuestionSaysWhatIsWrongAndWhatClosingDoes) {
    const auto full =
        std::make_exception_ptr(SQLiteError("database or disk is full", SQLITE_FULL, SQLITE_FULL));
    EXPECT_EQ(
        SceneEditSession::failureText(full),
        "The library file could not be written: the disk is full. Your text is kept in the editor and will "
        "be stored when the library can be written again; Ctrl+S tries now.");
    // The error's own sentence already names the form and the reason, so it is shown unchanged and
    // only the consequence of closing is added.
    const auto blank = std::make_exception_ptr(
        FormNotStoredError("Your changes to \"Harbour\" were not stored: the name is empty."));
    EXPECT_EQ(SceneEditSession::failureText(blank),
              "Your changes to \"Harbour\" were not stored: the name is empty. Closing now discards these "
              "changes.");
}

// The provider's own message wins wherever it sits: in an error object, inside an array, as the
// error value itself, or as JSON text nested in the message. Failing that, the status chooses the
// words: 401 points to the key, 429 to the limits, 500 and 502 to an overloaded service, and 418
// gets a general refusal.
TEST(FailureWords, ProviderErrorsKeepPrefixAndStatusAndShowTheProvidersWords) {
    const QString overloaded =
        QStringLiteral("The service is overloaded or unavailable right now. Try again in a moment.");
    // Three times the length that is shown: the expected text keeps the first 200 characters and
    // adds an ellipsis.
    const QString longMessage(600, u'x');
    const struct {
        const char* name;
        // providerRefusal is given the status and the body separately. apiError has one text only,
        // so the status and any JSON must be found inside it: a body cut off in mid-JSON falls
        // back to the words for its status, and repeated "API error:" prefixes shrink to one. For
        // invalidResponse, the raw reply quoted at the end is dropped.
        AIError error;
        QString shown;
    } cases[] = {
        {"OpenAI",
         AIError::providerRefusal(
             "HTTP 429: …", 429,
             R"({"error": {"message": "You exceeded your current quota.", "type": "insufficient_quota", "code": null}})"),
         "API error: HTTP 429: You exceeded your current quota."},
        {"Anthropic",
         AIError::providerRefusal(
             "HTTP 529: …", 529,
             R"({"type": "error", "error": {"type": "overloaded_error", "message": "Overloaded"}})"),
         "API error: HTTP 529: Overloaded"},
        {"Gemini",
         AIError::providerRefusal(
             "HTTP 503: …", 503,
             R"([{"error": {"code": 503, "message": "The model is overloaded. Please try again later.", "status": "UNAVAILABLE"}}])"),
         "API error: HTTP 503: The model is overloaded. Please try again later."},
        {"DeepSeek",
         AIError::providerRefusal(
             "HTTP 402: …", 402,
             R"({"error": {"message": "Insufficient Balance", "type": "unknown_error"}})"),
         "API error: HTTP 402: Insufficient Balance"},
        {"nested JSON",
         AIError::providerRefusal(
             "HTTP 400: …", 400,
             R"({"error": {"message": "{\n \"error\": {\"code\": 400, \"message\": \"API key not valid.\"}}"}})"),
         "API error: HTTP 400: API key not valid."},
        {"message as the error",
         AIError::providerRefusal("HTTP 401: …", 401, R"({"error": "bad key '[API key]'"})"),
         "API error: HTTP 401: bad key '[API key]'"},
        {"no message, rejected key",
         AIError::providerRefusal("HTTP 401: …", 401, R"({"detail": {"code": 7}})"),
         "API error: HTTP 401: The service rejected the API key. Check the key in AI Settings."},
        {"no message, rate limit", AIError::providerRefusal("HTTP 429: …", 429, ""),
         "API error: HTTP 429: Too many requests, or the account's usage quota is used up. Wait a moment, or "
         "check the plan with the provider."},
        {"HTML",
         AIError::providerRefusal("HTTP 502: …", 502, "<html><body><h1>502 Bad Gateway</h1></body></html>"),
         "API error: HTTP 502: " + overloaded},
        {"not UTF-8", AIError::providerRefusal("HTTP 500: Unknown info", 500, QString()),
         "API error: HTTP 500: " + overloaded},
        {"huge message",
         AIError::providerRefusal("HTTP 400: …", 400, R"({"error": {"message": ")" + longMessage + "\"}}"),
         "API error: HTTP 400: " + longMessage.left(200) + "…"},
        {"huge plain body", AIError::providerRefusal("HTTP 418: …", 418, QString(5000, u'y')),
         "API error: HTTP 418: The service refused the request."},
        {"short plain body", AIError::apiError("HTTP 503: busy"), "API error: HTTP 503: busy"},
        {"body cut at 300", AIError::apiError(R"(HTTP 500: {"error": {"message": "The model is overl)"),
         "API error: HTTP 500: " + overloaded},
        {"wrapped twice", AIError::apiError("API Error: API error: HTTP 500: boom"),
         "API error: HTTP 500: boom"},
        {"wrapped reply of words", AIError::apiError("API error: HTTP 529: Overloaded"),
         "API error: HTTP 529: Overloaded"},
        {"no HTTP answer", AIError::apiError("Invalid HTTP response"), "API error: Invalid HTTP response"},
        {"unreadable reply", AIError::invalidResponse("Failed to parse JSON response. Raw text: {\"na..."),
         "Invalid response format: Failed to parse JSON response."},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure, since all rows share the one comparison below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error.message(), c.shown);
    }
}

// Only 1 takes the singular; zero goes with the plural, as in "0 items".
TEST(FailureWords, CountsSayOneInTheSingular) {
    EXPECT_EQ(FailureWords::counted(1, "item", "items"), "1 item");
    EXPECT_EQ(FailureWords::counted(0, "item", "items"), "0 items");
    EXPECT_EQ(FailureWords::counted(3, "item", "items"), "3 items");
}

}  // namespace
