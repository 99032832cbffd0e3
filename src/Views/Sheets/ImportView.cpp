/*
 * Names the import dialog and leaves its content to Placeholder::fillSheet; the view model pointer
 * does not own its target.
 */
#include "Views/Sheets/ImportView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

ImportView::ImportView(ContentViewModel& viewModel, QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("importView"));
    Placeholder::fillSheet(this, QStringLiteral("Import Library"));
}

}  // namespace quillory
