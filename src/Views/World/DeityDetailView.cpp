#include "Views/World/DeityDetailView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

DeityDetailView::DeityDetailView(ContentViewModel& viewModel, Deity deity, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), deity_(std::move(deity)) {
    setObjectName(QStringLiteral("deityDetailView"));
    Placeholder::fill(this, QStringLiteral("Deity"));
}

void DeityDetailView::setDeity(Deity deity) {
    deity_ = std::move(deity);
}

}  // namespace quillory
