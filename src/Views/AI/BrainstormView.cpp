#include "Views/AI/BrainstormView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

BrainstormView::BrainstormView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("brainstormView"));
    Placeholder::fill(this, QStringLiteral("Brainstorming Partner"));
}

}  // namespace quillory
