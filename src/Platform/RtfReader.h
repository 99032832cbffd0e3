#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <memory>
#include <optional>

// Reads RTF as written by the macOS text system, by RtfWriter and by common word processors.
//
// What a document holds: characters; per run font family (PostScript names such as "Georgia-Bold"
// become the family plus the face's bold/italic), point size, bold, italic, underline style,
// strike-through, foreground colour and background colour (\cb, \highlight, \chcbpat); per paragraph
// alignment, line-height multiple, first-line indent, left/right indent and spacing before/after
// (indents and spacing in points). Runs whose foreground is the AI highlight colour carry
// TextAttributes::AIGenerated. Unreadable input is never an exception: the result is empty.
//
// Characters: \par, \sect and \row start a paragraph; \line is U+2028; \page is a form feed (U+000C,
// the page break of the manuscript export); \tab and \cell are tabs; \- is dropped.
namespace quillory::RtfReader {

// The characters of the document in order, as SceneText::documentText(*read(rtf)) gives them:
// paragraphs separated by "\n" (a final paragraph break leaves a trailing "\n"); line breaks (U+2028)
// and no-break spaces stay as they are. nullopt when the bytes are not a readable RTF document: they do
// not start with "{\rtf", groups are left open (only the outermost brace may be missing), nesting goes
// deeper than 256 groups or a \bin reaches past the end.
std::optional<QString> plainText(const QByteArray& rtf);

// The formatted document, or nullptr when the bytes are not a readable RTF document (as above).
std::unique_ptr<QTextDocument> read(const QByteArray& rtf);

}  // namespace quillory::RtfReader
