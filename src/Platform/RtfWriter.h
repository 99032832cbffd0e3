#pragma once

#include <QByteArray>
#include <QTextDocument>

// Writes a document as 7-bit RTF that RtfReader, the macOS text system, LibreOffice and pandoc read:
// "{\rtf1\ansi\ansicpg1252", a font table, a colour table whose first entry is the automatic colour,
// every character outside printable ASCII as \uN with \uc0 (characters beyond the BMP as their two
// surrogates), \par between paragraphs, \line for U+2028, \tab, \page for a form feed.
// Properties written: those RtfReader reads (fonts resolve against the document's default font).
// Never written: TextAttributes::AIGenerated, and whatever a display flag of TextAttributes covers
// (comment backgrounds, spelling underlines, the editor's own foreground colours).
namespace quillory::RtfWriter {

QByteArray write(const QTextDocument& document);

}  // namespace quillory::RtfWriter
