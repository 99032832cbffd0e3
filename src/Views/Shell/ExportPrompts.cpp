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
    // On the heap, owned by the window it opens over: the export sheet may be closed and deleted
    // while the panel's loop runs, taking the panel with it.
    QPointer<QFileDialog> dialog = new QFileDialog(window);
    prepareExportDialog(*dialog, suggestedName, format);
    const int answer = dialog->exec();
    if (!dialog) return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    delete dialog;
    if (answer != QDialog::Accepted || chosen.isEmpty()) return std::nullopt;
    return chosen.constFirst();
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
        QPointer<QMessageBox> box =
            new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::Ok, parent);
        box->setInformativeText(detail);
        box->exec();
        delete box;
    };
    prompts.reveal = revealExportedFile;
    return prompts;
}

}  // namespace quillory
