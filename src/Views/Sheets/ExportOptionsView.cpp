/*
 * Names the export dialog and leaves its content to Placeholder::fillSheet; the view model is held
 * by pointer, not owned.
 */
#include "Views/Sheets/ExportOptionsView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

ExportOptionsView::ExportOptionsView(ContentViewModel& viewModel, QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("exportOptionsView"));
    Placeholder::fillSheet(this, QStringLiteral("Export"));
}

}  // namespace quillory
