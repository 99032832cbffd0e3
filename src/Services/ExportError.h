#pragma once

#include <QString>

#include "Platform/QuilloryError.h"

namespace quillory {

// Why an export failed; its text is what the user reads.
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

}  // namespace quillory
