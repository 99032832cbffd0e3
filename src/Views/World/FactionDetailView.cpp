#include "Views/World/FactionDetailView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

FactionDetailView::FactionDetailView(ContentViewModel& viewModel, Faction faction, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), faction_(std::move(faction)) {
    setObjectName(QStringLiteral("factionDetailView"));
    Placeholder::fill(this, QStringLiteral("Faction"));
}

void FactionDetailView::setFaction(Faction faction) {
    faction_ = std::move(faction);
}

}  // namespace quillory
