#include "Views/Plot/POVManagerView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

POVManagerView::POVManagerView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("povManagerView"));
    Placeholder::fill(this, QStringLiteral("POV Manager"));
}

}  // namespace quillory
