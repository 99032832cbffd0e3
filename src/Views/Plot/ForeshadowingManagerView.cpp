#include "Views/Plot/ForeshadowingManagerView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

ForeshadowingManagerView::ForeshadowingManagerView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("foreshadowingManagerView"));
    Placeholder::fill(this, QStringLiteral("Foreshadowing"));
}

}  // namespace quillory
