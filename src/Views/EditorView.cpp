/*
 * Sets up the detail column, which for now shows only a placeholder and keeps its view model.
 */
#include "Views/EditorView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

EditorView::EditorView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("editorView"));
    Placeholder::fill(this, QStringLiteral("Detail"));
}

}  // namespace quillory
