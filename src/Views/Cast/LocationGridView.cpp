#include "Views/Cast/LocationGridView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

LocationGridView::LocationGridView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("locationGridView"));
    Placeholder::fill(this, QStringLiteral("Locations"));
}

}  // namespace quillory
