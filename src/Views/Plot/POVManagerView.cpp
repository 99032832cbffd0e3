/*
 * Builds a header with a segment picker above one live tab widget and keeps both in step with
 * selectedTab_. A chosen segment goes to setSelectedTab, which has makeTab build a widget and puts
 * it in place of the current one in tabArea_. Loading is separate from changing tabs: reload runs
 * when the view is shown or when the field watch sees another book. It notes the book's id in
 * loadedBookId_, which the watch compares with the current one.
 */
#include "Views/Plot/POVManagerView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ViewModels/FieldWatch.h"
#include "Views/Components/Decor.h"
#include "Views/Plot/KnowledgeMapView.h"
#include "Views/Plot/SceneOrderView.h"
#include "Views/Plot/ScreenTimeView.h"
#include "Views/Plot/TimelineSyncView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

QString icon(POVTab tab) {
    switch (tab) {
        case POVTab::screenTime:
            return QStringLiteral("chart.bar.fill");
        case POVTab::knowledge:
            return QStringLiteral("lock.shield.fill");
        case POVTab::sceneOrder:
            return QStringLiteral("list.number");
        case POVTab::timelineSync:
            return QStringLiteral("arrow.triangle.2.circlepath");
    }
    return {};
}

POVManagerView::POVManagerView(ThreadsArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("povManagerView"));
    // With auto-fill on, Qt paints the background from the palette's Window role, which is the
    // role set below.
    setAutoFillBackground(true);
    onAppearanceChange(this, [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Theme::Colors::paper);
        setPalette(palette);
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::leather, 1), 0, this);
    header->setObjectName(QStringLiteral("headerToolbar"));
    header->setFixedHeight(52);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addStretch();
    auto* title = new QLabel(QStringLiteral("POV Manager"), header);
    title->setObjectName(QStringLiteral("povManagerTitle"));
    QFont titleFont = Theme::TextStyles::title2();
    titleFont.setBold(true);
    title->setFont(titleFont);
    tintText(title, Theme::Colors::inkOnLeather);
    titles->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("Multiple points of view analysis"), header);
    subtitle->setFont(Theme::TextStyles::caption());
    tintText(subtitle, Theme::Colors::gold);
    titles->addWidget(subtitle);
    titles->addStretch();
    row->addLayout(titles);
    row->addStretch();

    tabPicker_ = new Decor::SegmentedControl(header);
    tabPicker_->setObjectName(QStringLiteral("povTabPicker"));
    tabPicker_->setAccessibleName(QStringLiteral("Tab"));
    tabPicker_->setMaximumWidth(580);
    for (POVTab tab : allCases<POVTab>()) {
        // The object name is the tab's text without spaces, so "Knowledge Map" becomes
        // povTabKnowledgeMap; changing the text changes the name too.
        tabPicker_->addSegment(toRaw(tab), QStringLiteral("povTab") + toRaw(tab).remove(u' '), icon(tab));
    }
    // The enum's value serves as the segment index, while a chosen index is looked up in allCases,
    // so the enum and its raw list must keep the same order: sceneOrder is 2 in both.
    tabPicker_->setCurrent(int(selectedTab_));
    connect(tabPicker_, &Decor::SegmentedControl::chosen, this,
            [this](int index) { setSelectedTab(allCases<POVTab>().value(index)); });
    tabPicker_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(tabPicker_, 1, Qt::AlignVCenter);
    column->addWidget(header);
    column->addWidget(Decor::divider(this));

    tabArea_ = new QVBoxLayout;
    tabArea_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(tabArea_, 1);
    tabContent_ = makeTab(selectedTab_);
    tabArea_->addWidget(tabContent_);

    // Every autosave re-assigns the book; only another book reloads.
    new FieldWatch(
        viewModel, {ThreadsArea::Field::selectedManuscript},
        [this] {
            // A hidden view can skip the change, because showEvent reloads without comparing ids.
            if (isVisible() && viewModel_.bookId() != loadedBookId_) reload();
        },
        this);
}

void POVManagerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and cause no reload.
    if (!event->spontaneous()) reload();
}

void POVManagerView::reload() {
    // Noted before the loads, so that a watch firing during them finds the ids equal and does not
    // start another reload.
    loadedBookId_ = viewModel_.bookId();
    viewModel_.loadTimeline();
    viewModel_.refreshPOVStats();
}

void POVManagerView::setSelectedTab(POVTab tab) {
    // Set ahead of the early return, so the picker matches the request even when the tab stays and
    // its widget is kept.
    tabPicker_->setCurrent(int(tab));
    if (tab == selectedTab_) return;
    selectedTab_ = tab;
    // The tab left goes with its own state; the chosen one starts afresh.
    QWidget* next = makeTab(tab);
    tabArea_->replaceWidget(tabContent_, next);
    // Taking a widget out of a layout does not delete it; it would stay a child of this view.
    delete tabContent_;
    tabContent_ = next;
}

QWidget* POVManagerView::makeTab(POVTab tab) {
    switch (tab) {
        case POVTab::screenTime:
            return new ScreenTimeView(viewModel_, this);
        case POVTab::knowledge:
            return new KnowledgeMapView(viewModel_, this);
        case POVTab::sceneOrder:
            return new SceneOrderView(viewModel_, this);
        case POVTab::timelineSync:
            return new TimelineSyncView(viewModel_.outline(), this);
    }
    // Reached only by a value outside the four cases.
    return nullptr;
}

}  // namespace quillory

#include "moc_POVManagerView.cpp"
