#include "Views/Editor/WritingStatsView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

WritingStatsView::WritingStatsView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("writingStatsView"));
    Placeholder::fill(this, QStringLiteral("Writing Stats"));
}

}  // namespace quillory
