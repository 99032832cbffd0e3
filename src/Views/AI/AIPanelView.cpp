#include "Views/AI/AIPanelView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

AIPanelView::AIPanelView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("aIPanelView"));
    Placeholder::fill(this, QStringLiteral("AI Assistant"));
}

}  // namespace quillory
