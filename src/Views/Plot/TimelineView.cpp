#include "Views/Plot/TimelineView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

TimelineView::TimelineView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("timelineView"));
    Placeholder::fill(this, QStringLiteral("Timeline"));
}

}  // namespace quillory
