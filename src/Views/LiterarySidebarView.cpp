/*
 * Sets up the sidebar column, which for now shows only a placeholder and keeps a view model
 * pointer.
 */
#include "Views/LiterarySidebarView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

LiterarySidebarView::LiterarySidebarView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("literarySidebarView"));
    Placeholder::fill(this, QStringLiteral("Library"));
}

}  // namespace quillory
