#include "Views/World/MagicSystemDetailView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

MagicSystemDetailView::MagicSystemDetailView(ContentViewModel& viewModel, MagicSystem system, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), system_(std::move(system)) {
    setObjectName(QStringLiteral("magicSystemDetailView"));
    Placeholder::fill(this, QStringLiteral("Magic System"));
}

void MagicSystemDetailView::setSystem(MagicSystem system) {
    system_ = std::move(system);
}

}  // namespace quillory
