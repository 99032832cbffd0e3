/*
 * Builds the page offered while no plan is open: a symbol, two texts, a start button and a list of
 * stored plans. Data comes from the planner: refresh() takes a copy of its projects, sorts it and
 * hands it to the list model, once at construction and again when the field watch reports a
 * change. Control goes back only as calls on the planner, where starting creates a project and
 * choosing a row sets the selected id. The page does not record which plan was chosen.
 */
#include "Views/Snowflake/SnowflakeIntroView.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ViewModels/FieldWatch.h"
#include "ViewModels/SnowflakePlanner.h"
#include "Views/Components/Decor.h"
#include "Views/Snowflake/SnowflakeStepParts.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

// A plan's row: its title (or "Untitled") over "Step N of 10".
class ProjectRowDelegate : public SnowflakeParts::TwoLineRowDelegate {
  public:
    using TwoLineRowDelegate::TwoLineRowDelegate;

    // Reads the record itself instead of the model's display text, because the two lines differ in
    // font and colour. The cast holds only while the list's model is the RecordListModel itself; a
    // proxy model put in between would make it undefined behaviour. An index without a record
    // gives no lines.
    std::optional<std::pair<SnowflakeParts::RowLine, SnowflakeParts::RowLine>> lines(
        const QModelIndex& index) const override {
        const auto* model = static_cast<const RecordListModel<SnowflakeProject>*>(index.model());
        const SnowflakeProject* project = model->recordAt(index);
        if (!project) return std::nullopt;
        return std::pair<SnowflakeParts::RowLine, SnowflakeParts::RowLine>{
            {project->title.isEmpty() ? QStringLiteral("Untitled") : project->title,
             Theme::Typography::body(), Theme::Colors::ink},
            {QStringLiteral("Step %1 of 10").arg(project->currentStep), Theme::Typography::caption(),
             Theme::Colors::text(Theme::Colors::inkDust)}};
    }
    // Measures the same lines() result, so the height follows the title and fonts. refresh()
    // depends on this through sizeHintForRow().
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const auto row = lines(index);
        return row ? SnowflakeParts::twoLineRowSize(row->first, row->second, 320) : QSize();
    }
};

}  // namespace

SnowflakeIntroView::SnowflakeIntroView(SnowflakePlanner& viewModel, QWidget* parent)
    : EmptyState(16, parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("snowflakeIntroView"));
    addSymbol(QStringLiteral("snowflake"), 48, {Theme::Colors::inkDust});
    addText(QStringLiteral("The Snowflake Method"), Theme::Typography::sectionTitle(),
            {Theme::Colors::text(Theme::Colors::inkDust)}, QStringLiteral("emptyStateTitle"));
    addText(QStringLiteral("Design your novel from the ground up."), Theme::Typography::body(),
            {Theme::Colors::sepia}, QStringLiteral("emptyStateText"));
    // The new project is selected, so the router turns to its page; a failure shows in the bar.
    QPushButton* start = addButton(QStringLiteral("Start Brainstorming"), QMargins(12, 6, 12, 6), 8,
                                   QStringLiteral("startBrainstorming"));
    connect(start, &QPushButton::clicked, this, [this] { viewModel_->createNewSnowflakeProject(); });

    listTitle_ = tintedLabel(QStringLiteral("Your Plans"), Theme::Typography::caption(),
                             Theme::Colors::text(Theme::Colors::inkDust), this);
    addWidget(listTitle_);
    projects_ = new RecordListModel<SnowflakeProject>(
        [](const SnowflakeProject& p, int role) -> QVariant {
            // One string serves display and screen readers: an empty title at step 3 reads
            // "Untitled, Step 3 of 10".
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
                return QString((p.title.isEmpty() ? QStringLiteral("Untitled") : p.title) +
                               QStringLiteral(", Step %1 of 10").arg(p.currentStep));
            return {};
        },
        RecordListModel<SnowflakeProject>::defaultKey(), this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("snowflakeProjects"));
    list_->setAccessibleName(QStringLiteral("Your Plans"));
    // A view owns neither its model nor its delegate, so the model is parented to the page and the
    // delegate to the list.
    list_->setModel(projects_);
    list_->setItemDelegate(new ProjectRowDelegate(list_));
    list_->setFixedWidth(340);
    list_->setFrameShape(QFrame::NoFrame);
    // Rows act like buttons and keep no highlight, but the current index still moves with the
    // arrow keys, which is what Return acts on.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setCursor(Qt::PointingHandCursor);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    addWidget(list_);
    // A click or Return on the current plan opens it.
    for (auto signal : {&QListView::clicked, &QListView::activated})
        connect(list_, signal, this, [this](const QModelIndex& index) {
            if (const SnowflakeProject* project = projects_->recordAt(index))
                viewModel_->setSelectedSnowflakeProjectId(project->id);
        });
    new FieldWatch(
        viewModel, {SnowflakePlanner::Field::snowflakeProjects}, [this] { refresh(); }, this);
    // The first fill comes last because refresh() uses the title, the model and the list.
    refresh();
}

void SnowflakeIntroView::refresh() {
    QList<SnowflakeProject> projects = viewModel_->snowflakeProjects();
    // Sorts a local copy, leaving the planner's order alone. Plans with equal times keep that
    // order, so they do not swap places between refreshes.
    std::stable_sort(
        projects.begin(), projects.end(),
        [](const SnowflakeProject& a, const SnowflakeProject& b) { return a.updatedAt > b.updatedAt; });
    projects_->setRecords(projects);
    listTitle_->setVisible(!projects.isEmpty());
    list_->setVisible(!projects.isEmpty());
    int height = 4;
    // The list grows with its rows up to six, then scrolls. With rows 40 high, two plans give 4 +
    // 80 = 84 and ten give 4 + 240 = 244. The records must already be in the model, since the view
    // asks it for each row's size.
    for (int row = 0; row < std::min<int>(int(projects.size()), 6); ++row)
        height += list_->sizeHintForRow(row);
    list_->setFixedHeight(height);
}

}  // namespace quillory

#include "moc_SnowflakeIntroView.cpp"
