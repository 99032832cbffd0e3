#include "Views/World/WorldLoreView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

WorldLoreView::WorldLoreView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("worldLoreView"));
    Placeholder::fill(this, QStringLiteral("World Bible"));
}

}  // namespace quillory
