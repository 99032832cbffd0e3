#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "Models/Chapter.h"
#include "Models/Enumerations.h"
#include "Models/Manuscript.h"
#include "Models/Scene.h"
#include "Platform/QuilloryError.h"

namespace quillory {

// The raw value is also the title the user sees.
enum class ExportFormat { docx, pdf, markdown };

QUILLORY_RAW_ENUM(ExportFormat, {ExportFormat::docx, QStringLiteral("Word Document (.docx)")},
                  {ExportFormat::pdf, QStringLiteral("PDF Document")},
                  {ExportFormat::markdown, QStringLiteral("Markdown / Plain Text")});

QString fileExtension(ExportFormat format);
// The symbol name the export sheet shows beside the format.
QString systemImage(ExportFormat format);

struct ExportChapter {
    Chapter chapter;
    QList<Scene> scenes;  // in reading order

    bool operator==(const ExportChapter&) const = default;
};

// One manuscript gathered for export. Only the title, genre and word count of the manuscript, the
// chapter titles and the scene contents are printed.
struct ExportDocument {
    Manuscript manuscript;
    QList<ExportChapter> chapters;  // in reading order
    QString authorName;

    bool operator==(const ExportDocument&) const = default;
};

class ExportError : public QuilloryError {
  public:
    enum class Kind { conversionFailed, noContent, pdfGenerationFailed, writeFailed };

    static ExportError conversionFailed(const QString& detail);
    static ExportError noContent();
    static ExportError pdfGenerationFailed();
    // The file could not be written; the text is the system's.
    static ExportError writeFailed(const QString& systemMessage);
    Kind kind() const { return kind_; }

  private:
    ExportError(Kind kind, const QString& text) : QuilloryError(text), kind_(kind) {}
    Kind kind_;
};

// Renders a gathered manuscript as the bytes of a Word, PDF or Markdown file. Word and PDF share one
// formatted manuscript (title page, chapters, scenes in Times New Roman 12 on US Letter); Markdown is
// written from the scenes' plain text. Keeps no state: any thread may export once the application
// object exists (text layout reads its fonts).
class ExportService {
  public:
    static ExportService& shared();

    // Throws ExportError.
    QByteArray exportAs(const ExportDocument& document, ExportFormat format) const;

    // Writes the whole file under a temporary name and then puts it in place, so a failure leaves any
    // earlier file of that name untouched. Throws ExportError::writeFailed.
    static void writeFile(const QString& path, const QByteArray& bytes);

  private:
    ExportService() = default;
};

}  // namespace quillory
