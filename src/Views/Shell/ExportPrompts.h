#pragma once

#include <optional>

#include "ViewModels/ContentViewModel.h"

class QFileDialog;
class QWidget;

namespace quillory {

// Sets up `dialog` as an export's save panel, opening on the writer's documents folder.
void prepareExportDialog(QFileDialog& dialog, const QString& suggestedName, ExportFormat format);
// The save panel of an export over `window`: the suggested name, the format's one filter and suffix,
// new folders allowed, the confirm button "Export". Nothing when cancelled.
std::optional<QString> chooseExportFile(QWidget* window, const QString& suggestedName, ExportFormat format);
// Shows a written export in the file browser.
void revealExportedFile(const QString& path);

// The save panel, warning alert and file reveal of the one-step PDF export, as desktop dialogs over
// `window`.
ContentViewModel::ExportPrompts desktopExportPrompts(QWidget* window);

}  // namespace quillory
