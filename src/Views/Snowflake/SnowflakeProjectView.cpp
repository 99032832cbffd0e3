#include "Views/Snowflake/SnowflakeProjectView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

SnowflakeProjectView::SnowflakeProjectView(ContentViewModel& viewModel, SnowflakeProject project,
                                           QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), project_(std::move(project)) {
    setObjectName(QStringLiteral("snowflakeProjectView"));
    Placeholder::fill(this, QStringLiteral("Snowflake Project"));
}

void SnowflakeProjectView::setProject(SnowflakeProject project) {
    project_ = std::move(project);
}

}  // namespace quillory
