/*
 * Supplies the view model's export steps as three callbacks that open Qt dialogs or the file
 * browser, so the export itself need not know about widgets.
 */
#include "App/ExportPrompts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

namespace quillory {

ContentViewModel::ExportPrompts desktopExportPrompts(QWidget* window) {
    // The callbacks may outlive the window; the guarded pointer then turns null and the dialogs
    // open without a parent.
    QPointer<QWidget> parent(window);
    ContentViewModel::ExportPrompts prompts;
    prompts.chooseFile = [parent](const QString& suggestedName) -> std::optional<QString> {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
        // Added when the typed name has no suffix: "Draft" becomes "Draft.pdf".
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.selectFile(suggestedName);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
        // An empty optional tells the caller that no file was chosen.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().constFirst();
    };
    prompts.warn = [parent](const QString& message, const QString& detail) {
        QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok, parent);
        box.setInformativeText(detail);
        box.exec();
    };
    // The file browser opens on the folder that holds the file.
    prompts.reveal = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    };
    return prompts;
}

}  // namespace quillory
