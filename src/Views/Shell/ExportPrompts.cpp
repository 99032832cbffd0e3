#include "Views/Shell/ExportPrompts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

#include "Models/CaseTexts.h"
#include "Views/Components/StartingFolder.h"

namespace quillory {

void prepareExportDialog(QFileDialog& dialog, const QString& suggestedName, ExportFormat format) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(caseText(format, {"Word Document (*.docx)", "PDF (*.pdf)", "Markdown (*.md)"}));
    dialog.setDefaultSuffix(fileExtension(format));
    dialog.setDirectory(startingFolder());
    dialog.selectFile(suggestedName);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
}

std::optional<QString> chooseExportFile(QWidget* window, const QString& suggestedName, ExportFormat format) {
    QFileDialog dialog(window);
    prepareExportDialog(dialog, suggestedName, format);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// The file browser opens on the folder that holds the file.
void revealExportedFile(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

ContentViewModel::ExportPrompts desktopExportPrompts(QWidget* window) {
    QPointer<QWidget> parent(window);
    ContentViewModel::ExportPrompts prompts;
    prompts.chooseFile = [parent](const QString& suggestedName) {
        return chooseExportFile(parent, suggestedName, ExportFormat::pdf);
    };
    prompts.warn = [parent](const QString& message, const QString& detail) {
        QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok, parent);
        box.setInformativeText(detail);
        box.exec();
    };
    prompts.reveal = revealExportedFile;
    return prompts;
}

}  // namespace quillory
