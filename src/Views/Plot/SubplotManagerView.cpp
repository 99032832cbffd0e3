#include "Views/Plot/SubplotManagerView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

SubplotManagerView::SubplotManagerView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("subplotManagerView"));
    Placeholder::fill(this, QStringLiteral("Subplots"));
}

}  // namespace quillory
