#pragma once

#include <QString>
#include <optional>

// The one mapping from a failure's cause to the words a writer reads: a write the library file
// refused (by SQLite's result code) and a provider's error reply (by HTTP status and body).
namespace quillory::FailureWords {

// Why the library refused: "the disk is full", …; none for a code that is no refusal.
std::optional<QString> refusalReason(int sqliteCode);
// "The library file could not be written: <why>." for a refusal, else none.
std::optional<QString> refusedWrite(int sqliteCode);
// A failure of the library that is no refusal of its file, in words: a change it did not take and why
// ("it names something that is no longer in the library"), never SQLite's own; none for a refusal and
// for a trigger's message, which is its author's sentence, and for a library that lacks a table or
// column, whose own words name it.
std::optional<QString> libraryFailure(int sqliteExtendedCode);
// `reason` (a sentence or SQLite's words) as the sentence that the library file could not be
// written; left as it is when it already says so.
QString libraryNotWritten(const QString& reason);

// What follows "API error: " for a provider that answered `status` with `body`: "HTTP <status>: "
// and the provider's own message where the body carries one, else a plain sentence; never markup,
// never more than a short line.
QString providerFailure(int status, const QString& body);
// The description of an API error carrying `text`: one "API error: " prefix, however often the text
// was wrapped, and a provider reply ("HTTP <status>: <body>") in words.
QString apiErrorDescription(const QString& text);
// The description of a reply that was not the record asked for, without the reply's raw text.
QString invalidResponseDescription(const QString& text);

// "1 item", "2 items".
QString counted(qsizetype count, const QString& singular, const QString& plural);

}  // namespace quillory::FailureWords
