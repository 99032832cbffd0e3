/*
 * Chooses the writer for an export format, saves the finished bytes and holds the texts of the
 * export errors. exportAs() only produces bytes and writeFile() only stores them, so a failed
 * rendering never touches the disk.
 */
#include "Services/ExportService.h"

#include <QSaveFile>

#include "Models/CaseTexts.h"
#include "Services/DocxWriter.h"
#include "Services/FormattedManuscript.h"
#include "Services/MarkdownWriter.h"
#include "Services/PdfWriter.h"

namespace quillory {

QString fileExtension(ExportFormat format) {
    // The texts stand in the order of the enum: docx, pdf, markdown. A new format needs its entry
    // at the same position here and in systemImage().
    return caseText(format, {"docx", "pdf", "md"});
}

QString systemImage(ExportFormat format) {
    return caseText(format, {"doc.richtext", "doc.text", "doc.plaintext"});
}

ExportError ExportError::conversionFailed(const QString& detail) {
    return ExportError(Kind::conversionFailed, u"Export failed: " + detail);
}

ExportError ExportError::noContent() {
    return ExportError(Kind::noContent, QStringLiteral("The manuscript has no content to export."));
}

ExportError ExportError::pdfGenerationFailed() {
    return ExportError(Kind::pdfGenerationFailed,
                       QStringLiteral("Failed to generate the PDF. Please try again."));
}

ExportError ExportError::writeFailed(const QString& systemMessage) {
    return ExportError(Kind::writeFailed, systemMessage);
}

ExportService& ExportService::shared() {
    static ExportService instance;
    return instance;
}

QByteArray ExportService::exportAs(const ExportDocument& document, ExportFormat format) const {
    // Markdown is written straight from the document, so it skips the costly decoding and layout
    // of scenes that Word and PDF share.
    if (format == ExportFormat::markdown) return MarkdownWriter::write(document);
    const FormattedManuscript manuscript = FormattedManuscript::build(document);
    if (manuscript.isEmpty()) throw ExportError::noContent();
    return format == ExportFormat::docx ? DocxWriter::write(manuscript) : PdfWriter::write(manuscript);
}

void ExportService::writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // The steps run in order and stop at the first failure; commit() is what replaces the old
    // file, so it is reached only after a complete write.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // Taken before cancelling, so that it is still the message of the step that failed.
        const QString message = file.errorString();
        file.cancelWriting();
        throw ExportError::writeFailed(message);
    }
}

}  // namespace quillory
