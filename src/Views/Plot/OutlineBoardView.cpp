#include "Views/Plot/OutlineBoardView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

OutlineBoardView::OutlineBoardView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("outlineBoardView"));
    Placeholder::fill(this, QStringLiteral("Plot Board"));
}

}  // namespace quillory
