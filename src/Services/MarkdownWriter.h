#pragma once

#include <QByteArray>

namespace quillory {
struct ExportDocument;
}

// Writes a gathered manuscript as UTF-8 Markdown with line feeds: a header of title, author, genre and
// word count, then every chapter with the trimmed plain text of its non-empty scenes. Nothing is
// escaped and scene formatting is not carried over.
namespace quillory::MarkdownWriter {

// Throws ExportError::conversionFailed when the text has no UTF-8 form (a lone surrogate).
QByteArray write(const ExportDocument& document);

}  // namespace quillory::MarkdownWriter
