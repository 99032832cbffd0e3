#include "Views/Cast/RelationshipGraphView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

RelationshipGraphView::RelationshipGraphView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("relationshipGraphView"));
    Placeholder::fill(this, QStringLiteral("Relationships"));
}

}  // namespace quillory
