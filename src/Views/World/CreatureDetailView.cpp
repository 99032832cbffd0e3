#include "Views/World/CreatureDetailView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

CreatureDetailView::CreatureDetailView(ContentViewModel& viewModel, Creature creature, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), creature_(std::move(creature)) {
    setObjectName(QStringLiteral("creatureDetailView"));
    Placeholder::fill(this, QStringLiteral("Creature"));
}

void CreatureDetailView::setCreature(Creature creature) {
    creature_ = std::move(creature);
}

}  // namespace quillory
