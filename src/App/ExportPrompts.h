#pragma once

#include "ViewModels/ContentViewModel.h"

class QWidget;

namespace quillory {

// The save panel, warning alert and file reveal of the one-step PDF export, as desktop dialogs over
// `window`.
ContentViewModel::ExportPrompts desktopExportPrompts(QWidget* window);

}  // namespace quillory
