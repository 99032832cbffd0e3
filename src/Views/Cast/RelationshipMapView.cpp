/*
 * Builds a column with two counts and four filter controls and keeps it in step with the CastArea
 * it is given. Control runs in a loop: a click or choice calls a setter on the view model, and a
 * change to one of the followed fields runs refresh(), which reads all the shown values back. The
 * filters therefore live in the view model, and the widgets only mirror them. A new control needs
 * both halves: a connection that writes, and a followed field with a line in refresh() that reads.
 */
#include "Views/Cast/RelationshipMapView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ViewModels/CastArea.h"
#include "Views/Components/Decor.h"
#include "Views/Components/FollowFields.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

constexpr int kMargin = 16;

// Appends an icon and a text label to `column` and returns only the label, since the icon stays as
// it is. Both are made without a parent; they get one when the column is added to the widget's own
// layout.
QLabel* countRow(QVBoxLayout* column, const QString& symbol, Theme::Color color) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* icon = new QLabel;
    tintSymbol(icon, symbol, 14, color);
    row->addWidget(icon);
    auto* label = new QLabel;
    label->setFont(Theme::TextStyles::subheadline());
    row->addWidget(label, 1);
    column->addLayout(row);
    return label;
}

QCheckBox* toggle(const QString& text, const char* name) {
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(Theme::TextStyles::footnote());
    return box;
}

}  // namespace

RelationshipMapView::RelationshipMapView(CastArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("relationshipMapView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* title = new QLabel(QStringLiteral("Relationships"));
    title->setFont(Theme::TextStyles::headline());
    title->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(title);
    layout->addWidget(Decor::divider());

    auto* counts = new QVBoxLayout;
    counts->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    counts->setSpacing(8);
    characterCount_ =
        countRow(counts, QStringLiteral("person.3.fill"), Theme::Colors::glyph(Theme::SystemColors::blue));
    characterCount_->setObjectName(QStringLiteral("characterCount"));
    relationshipCount_ =
        countRow(counts, QStringLiteral("link"), Theme::Colors::glyph(Theme::SystemColors::orange));
    relationshipCount_->setObjectName(QStringLiteral("relationshipCount"));
    layout->addLayout(counts);
    layout->addWidget(Decor::divider());

    auto* filters = new QVBoxLayout;
    filters->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    filters->setSpacing(12);
    auto* heading = new QLabel(QStringLiteral("Filters"));
    heading->setFont(Theme::TextStyles::caption());
    Decor::setSecondary(heading);
    filters->addWidget(heading);
    showGroups_ = toggle(QStringLiteral("Show Groups"), "showGroups");
    filters->addWidget(showGroups_);
    group_ = new QComboBox;
    group_->setObjectName(QStringLiteral("groupFilter"));
    group_->setAccessibleName(QStringLiteral("Group"));
    group_->setFont(Theme::TextStyles::footnote());
    filters->addWidget(group_);
    conflictOnly_ = toggle(QStringLiteral("Conflict Only"), "conflictOnly");
    filters->addWidget(conflictOnly_);
    orphansOnly_ = toggle(QStringLiteral("Orphans Only"), "orphansOnly");
    filters->addWidget(orphansOnly_);
    layout->addLayout(filters);
    layout->addStretch(1);

    // `clicked` is the user's alone: showing the view model's values writes nothing back.
    connect(showGroups_, &QCheckBox::clicked, this,
            [this](bool on) { viewModel_.setRelationshipShowGroups(on); });
    connect(conflictOnly_, &QCheckBox::clicked, this,
            [this](bool on) { viewModel_.setRelationshipShowConflictOnly(on); });
    connect(orphansOnly_, &QCheckBox::clicked, this,
            [this](bool on) { viewModel_.setRelationshipShowOrphansOnly(on); });
    // `activated` comes from a choice by the user and not from setCurrentIndex(), so
    // refreshGroups() can move the selection without writing back. The "All Groups" item carries
    // no data: index 0 gives an invalid QVariant and clears the filter, while index 2 gives the
    // first group's name.
    connect(group_, &QComboBox::activated, this, [this](int index) {
        const QVariant group = group_->itemData(index);
        viewModel_.setSelectedGroupFilter(group.isValid() ? std::optional(group.toString()) : std::nullopt);
    });

    using Field = CastArea::Field;
    // Every value that refresh() reads straight from a setting or list has its field here; one
    // left out would leave its control stale until another field changed.
    followFields(
        this, viewModel_,
        {Field::characters, Field::relationships, Field::relationshipShowGroups, Field::selectedGroupFilter,
         Field::relationshipShowConflictOnly, Field::relationshipShowOrphansOnly},
        [this] { refresh(); });
    // The labels have no text and the picker no items yet, so the first values are put in here.
    refresh();
}

void RelationshipMapView::refresh() {
    characterCount_->setText(QStringLiteral("%1 Characters").arg(viewModel_.characters().size()));
    relationshipCount_->setText(QStringLiteral("%1 Relationships").arg(viewModel_.relationships().size()));
    showGroups_->setChecked(viewModel_.relationshipShowGroups());
    conflictOnly_->setChecked(viewModel_.relationshipShowConflictOnly());
    orphansOnly_->setChecked(viewModel_.relationshipShowOrphansOnly());
    refreshGroups();
    // A group filter in force keeps its picker in sight, so it never hides characters unseen.
    group_->setVisible(viewModel_.relationshipShowGroups() || viewModel_.selectedGroupFilter().has_value());
}

// Keeps the picker as "All Groups" at index 0, a separator at 1 and the groups from 2 on. The
// items are rebuilt only when the names or their order differ, so a refresh for another field
// leaves them alone.
void RelationshipMapView::refreshGroups() {
    QStringList groups = viewModel_.availableGroups();
    const std::optional<QString>& chosen = viewModel_.selectedGroupFilter();
    // A chosen group no character has any more still shows, so the filter in force is never hidden.
    if (chosen && !groups.contains(*chosen)) groups.append(*chosen);
    QStringList shown;
    for (int i = 2; i < group_->count(); ++i) shown.append(group_->itemData(i).toString());
    // The count test covers the first run: with no groups at all both lists are empty and compare
    // equal, and the picker would stay without its "All Groups" item.
    if (group_->count() < 2 || shown != groups) {
        group_->clear();
        group_->addItem(QStringLiteral("All Groups"));
        group_->insertSeparator(1);
        // The name is stored as data too, which tells a group from "All Groups" even if its text
        // were the same, and lets findData() below look it up.
        for (const QString& g : groups) group_->addItem(g, g);
    }
    // The chosen group was added to the list above if it was absent, so findData() has an item to
    // find.
    group_->setCurrentIndex(chosen ? group_->findData(*chosen) : 0);
}

}  // namespace quillory

#include "moc_RelationshipMapView.cpp"
