#include "Views/Snowflake/SnowflakeIntroView.h"

#include <QPushButton>

#include "ViewModels/ContentViewModel.h"

namespace quillory {

SnowflakeIntroView::SnowflakeIntroView(ContentViewModel& viewModel, QWidget* parent)
    : EmptyState(16, parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("snowflakeIntroView"));
    addSymbol(QStringLiteral("snowflake"), 48, {Theme::Colors::inkDust});
    addText(QStringLiteral("The Snowflake Method"), Theme::Typography::sectionTitle(),
            {Theme::Colors::inkDust}, QStringLiteral("emptyStateTitle"));
    addText(QStringLiteral("Design your novel from the ground up."), Theme::Typography::body(),
            {Theme::Colors::sepia}, QStringLiteral("emptyStateText"));
    // The new project is selected, so the router turns to its page; a failure shows in the bar.
    QPushButton* start = addButton(QStringLiteral("Start Brainstorming"), QMargins(12, 6, 12, 6), 8,
                                   QStringLiteral("startBrainstorming"));
    connect(start, &QPushButton::clicked, this, [this] { viewModel_->createNewSnowflakeProject(); });
}

}  // namespace quillory
