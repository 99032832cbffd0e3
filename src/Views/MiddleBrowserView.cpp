/*
 * Fills the column with a "Browser" placeholder and keeps a plain pointer to the caller's view
 * model, without owning it.
 */
#include "Views/MiddleBrowserView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

MiddleBrowserView::MiddleBrowserView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("middleBrowserView"));
    Placeholder::fill(this, QStringLiteral("Browser"));
}

}  // namespace quillory
