#pragma once

#include <QByteArray>

#include "Services/FormattedManuscript.h"

// Writes the formatted manuscript as a Word document (Office Open XML, US Letter, 72-point margins):
// the paragraph styles live in word/styles.xml, each run carries its own face, size, underline,
// strike-through and shading. A page break is the next paragraph's "page break before"; tabs and line
// separators become <w:tab/> and <w:br/>; characters XML 1.0 cannot hold are dropped.
namespace quillory::DocxWriter {

// Throws ExportError::conversionFailed when the package cannot be written.
QByteArray write(const FormattedManuscript& manuscript);

}  // namespace quillory::DocxWriter
