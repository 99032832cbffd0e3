#pragma once

#include <QByteArray>

#include "Services/FormattedManuscript.h"

// Lays the formatted manuscript out on US Letter pages (612 × 792 points) with a 468 × 648 text area
// 72 points from every edge, and draws each page itself: no page numbers, headers or margins of the
// platform's print path.
namespace quillory::PdfWriter {

// Throws ExportError::pdfGenerationFailed when the PDF cannot be drawn.
QByteArray write(const FormattedManuscript& manuscript);

}  // namespace quillory::PdfWriter
