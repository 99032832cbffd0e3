#pragma once

#include <QByteArray>
#include <QString>

#include "Services/ExportDocument.h"
#include "Services/ExportError.h"

namespace quillory {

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
