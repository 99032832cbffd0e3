/*
 * Shows the knowledge entries in a filtered list beside a pane with either the selected entry or a
 * summary of them all. The view model holds the entries and the selection; field watches redraw
 * the parts that depend on a changed field, and clicks go back to the view model. List rows pass
 * through a filter model, so a row number of the list must be mapped to the source model before a
 * record is looked up. Adding and editing go through a sheet whose callback stores the values. The
 * right pane is built anew on each refresh, keeping its scroll position and keyboard focus.
 */
#include "Views/Plot/KnowledgeMapView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "ViewModels/FieldWatch.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/HexColor.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/SelectionSync.h"
#include "Views/Components/SplitPanes.h"
#include "Views/Components/TextLines.h"
#include "Views/Plot/KnowledgeEntryDetail.h"
#include "Views/Plot/KnowledgeEntrySheet.h"
#include "Views/Plot/POVCharacterInitial.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

using Field = ThreadsArea::Field;

// The title's line, as tall as the fonts that draw its letters (a Thai or Devanagari title stands taller
// than the row's Latin font): the counts below start under it.
int titleLineHeight(const QString& title, const QFont& font) {
    // Rounded up, since a plain conversion to int would cut the line: a height of 17.2 gives 18,
    // not 17.
    return int(std::ceil(oneLineHeight(title, font)));
}

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

// The label is 2 pixels wider than the symbol (18 gives 20) and fixed, so the texts after it line
// up from row to row.
QLabel* symbolLabel(const QString& symbol, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(Icons::tinted(symbol, color).pixmap(size, size));
    label->setFixedWidth(size + 2);
    return label;
}

}  // namespace

// --- KnowledgeFilter ---

KnowledgeFilter::KnowledgeFilter(const KnowledgeEntryListModel& entries, QObject* parent)
    : QSortFilterProxyModel(parent), entries_(&entries) {
    // setSourceModel() takes a non-const pointer, hence the cast. The typed pointer is kept beside
    // it because the category is read from the record; the model's roles offer just the title. The
    // entries must outlive this filter.
    setSourceModel(const_cast<KnowledgeEntryListModel*>(&entries));
}

void KnowledgeFilter::setCategory(std::optional<KnowledgeCategory> category) {
    // Choosing the category already in force leaves the rows alone. Otherwise invalidateFilter()
    // has filterAcceptsRow() judge them again, so the new category must be stored first.
    if (category == category_) return;
    category_ = category;
    invalidateFilter();
}

bool KnowledgeFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    // With no category chosen the rows pass unread. With one chosen, a row without a record is
    // left out.
    if (!category_) return true;
    const POVKnowledgeEntry* entry = entries_->recordAt(sourceRow);
    return entry && entry->category == *category_;
}

// --- KnowledgeEntryRow ---

KnowledgeEntryRow::KnowledgeEntryRow(const KnowledgeEntryListModel& entries, const KnowledgeFilter& filter,
                                     QObject* parent)
    : QStyledItemDelegate(parent), entries_(&entries), filter_(&filter) {}

bool KnowledgeEntryRow::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    // The index counts the filtered rows and recordAt() the source rows. If source rows 0 and 2
    // pass the filter, list row 1 maps to source row 2; without the mapping the hover text would
    // be that of a hidden entry.
    const POVKnowledgeEntry* entry = entries_->recordAt(filter_->mapToSource(index).row());
    if (entry && showCutTextsOnHover(event, view, option, index, *this, {entry->title})) return true;
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// The height is the title line plus the caption line plus 23 pixels of gaps. With lines of 18 and
// 14 that makes 55, while paint() starts the title at 7 and ends the second line at 7 + 18 + 3 +
// 14 = 42. A change to the vertical steps in paint() has to be matched here.
QSize KnowledgeEntryRow::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const POVKnowledgeEntry* entry = entries_->recordAt(filter_->mapToSource(index).row());
    const int title =
        titleLineHeight(entry ? entry->title : QString(), bold(Theme::TextStyles::subheadline()));
    const QFontMetrics caption2(Theme::TextStyles::caption2());
    return {240, 4 + 6 + title + 3 + caption2.height() + 6 + 4};
}

// Draws from left to right and top to bottom: highlight, category symbol, title, then a second
// line with the two counts and the category name. Each InkAreas call repeats the rectangle, and
// for text the flags and string, of the drawing just before it, so the two must be changed
// together.
void KnowledgeEntryRow::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const POVKnowledgeEntry* entry = entries_->recordAt(filter_->mapToSource(index).row());
    // Leaving before save() keeps the painter's saved states in balance, as restore() comes only
    // at the end.
    if (!entry) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(option.rect).adjusted(6, 1, -6, -1);
    Decor::paintRowHighlight(painter, option, area);
    // The category's hue, moved where it would not read on the row.
    const QColor rowGround =
        option.state & QStyle::State_Selected
            ? paintedOver(Theme::Colors::gold.color(0.25), Theme::Colors::parchment.color())
            : Theme::Colors::parchment.color();
    // The contrast is measured against an opaque ground: for a selected row that is the gold at
    // 0.25 already blended over the parchment. The added 0.4 asks for a little more than the body
    // text's contrast. The same tone serves the symbol and the category name.
    const QColor tone =
        Theme::readableOn(colorFromHex(color(entry->category)), rowGround, Theme::kBodyTextContrast + 0.4);
    // In a row 300 wide starting at 0, area runs from 6 to 294. That puts left at 16, the symbol
    // at 17 and the text at 16 + 18 + 12 = 46, with 294 - 10 - 46 = 238 for its width.
    const int left = int(area.left()) + 10;
    const int symbol = 16;
    Icons::tinted(icon(entry->category), tone)
        .paint(painter, QRect(left + 1, int(area.center().y()) - symbol / 2, symbol, symbol));
    InkAreas::note(*painter, QRect(left + 1, int(area.center().y()) - symbol / 2, symbol, symbol), {});
    const int textLeft = left + 18 + 12;
    const int textWidth = int(area.right()) - 10 - textLeft;

    const QFont titleFont = bold(Theme::TextStyles::subheadline());
    const QFontMetrics titleMetrics(titleFont);
    const int top = int(area.top()) + 6;
    painter->setFont(titleFont);
    painter->setPen(Theme::Colors::ink.color());
    // The title is drawn on one line, so line breaks turn into spaces before it is measured and
    // cut to the width.
    QString title = entry->title;
    title.replace(u'\n', u' ');
    title = elidedText(titleMetrics, title, Qt::ElideRight, textWidth);
    // Measured from the stored title, not the shortened one, as sizeHint() does, so both arrive at
    // the same height.
    const int titleHeight = titleLineHeight(entry->title, titleFont);
    painter->drawText(QRect(textLeft, top, textWidth, titleHeight),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    InkAreas::noteText(*painter, QRect(textLeft, top, textWidth, titleHeight),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);

    const QFont caption2 = Theme::TextStyles::caption2();
    const QFontMetrics small(caption2);
    painter->setFont(caption2);
    const int lineTop = top + titleHeight + 3;
    const int lineHeight = small.height();
    int x = textLeft;
    // Draws an eye and its number at x, then moves x past them. A count of 0 draws nothing and
    // leaves x where it was, so what follows closes the gap. From x = 46 with a number 7 wide, the
    // number starts at 46 + 13 = 59 and the next item at 59 + 7 + 6 = 72. The drawing rectangle is
    // 1 pixel wider than the number, which the step does not count.
    auto count = [&](const QString& eye, const QColor& eyeColor, qsizetype n) {
        if (n == 0) return;
        Icons::tinted(eye, Theme::readableOn(eyeColor, rowGround, Theme::kGlyphContrast + 0.3))
            .paint(painter, QRect(x, lineTop + (lineHeight - 11) / 2, 11, 11));
        InkAreas::note(*painter, QRect(x, lineTop + (lineHeight - 11) / 2, 11, 11), {});
        x += 11 + 2;
        painter->setPen(
            Theme::readableOn(Theme::Colors::sepia.color(), rowGround, Theme::kBodyTextContrast + 0.4));
        const QString number = QString::number(n);
        painter->drawText(QRect(x, lineTop, small.horizontalAdvance(number) + 1, lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, number);
        InkAreas::noteText(*painter, QRect(x, lineTop, small.horizontalAdvance(number) + 1, lineHeight),
                           Qt::AlignLeft | Qt::AlignVCenter, number);
        x += small.horizontalAdvance(number) + 6;
    };
    count(QStringLiteral("eye.fill"), Theme::SystemColors::green.color(), entry->knownByCharacterIds.size());
    count(QStringLiteral("eye.slash.fill"), Theme::SystemColors::orange.color(),
          entry->unknownToCharacterIds.size());
    // count() leaves its own pen behind, so the tone is set again. The name takes what the counts
    // left of the text width; the max() keeps that from turning negative when they used it up.
    painter->setPen(tone);
    painter->drawText(QRect(x, lineTop, std::max(0, textLeft + textWidth - x), lineHeight),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, toRaw(entry->category));
    InkAreas::noteText(*painter, QRect(x, lineTop, std::max(0, textLeft + textWidth - x), lineHeight),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, toRaw(entry->category));
    painter->restore();
}

// --- KnowledgeMapView ---

KnowledgeMapView::KnowledgeMapView(ThreadsArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    // The order below matters: the models come before the list and delegate that use them, the
    // selection sync after the list, and the first refreshes last, since they reach into the
    // widgets and the sync.
    setObjectName(QStringLiteral("knowledgeMapView"));
    QSplitter* split = tabSplitter(this, QStringLiteral("knowledgeMapSplit"));

    // Left pane.
    QWidget* left = nullptr;
    QVBoxLayout* leftColumn = sidePane(split, QStringLiteral("knowledgeListPane"), 260, 380, &left);
    auto* header = new QWidget(left);
    header->setObjectName(QStringLiteral("knowledgeListHeader"));
    fillWith(header, Theme::Colors::vellum);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8, 12, 8);
    filterButton_ = new QToolButton(header);
    filterButton_->setObjectName(QStringLiteral("categoryFilter"));
    filterButton_->setPopupMode(QToolButton::InstantPopup);
    filterButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    filterButton_->setAutoRaise(true);
    filterButton_->setFont(Theme::TextStyles::caption());
    auto* menu = new QMenu(filterButton_);
    menu->setObjectName(QStringLiteral("categoryFilterMenu"));
    // No category means no filtering, which is how "All" brings the hidden entries back.
    menu->addAction(QStringLiteral("All"), this, [this] { setCategoryFilter(std::nullopt); });
    menu->addSeparator();
    for (const KnowledgeCategory category : allCases<KnowledgeCategory>())
        menu->addAction(Icons::tinted(icon(category), colorFromHex(color(category))), toRaw(category), this,
                        [this, category] { setCategoryFilter(category); });
    filterButton_->setMenu(menu);
    headerRow->addWidget(filterButton_);
    headerRow->addStretch();
    addButton_ = new QToolButton(header);
    addButton_->setObjectName(QStringLiteral("addKnowledgeEntry"));
    addButton_->setAccessibleName(QStringLiteral("Add Entry"));
    addButton_->setToolTip(QStringLiteral("Add Entry"));
    addButton_->setAutoRaise(true);
    addButton_->setIconSize({18, 18});
    // The icon is made in a given colour, so it has to be made again when the appearance changes.
    onAppearanceChange(addButton_, [this] {
        addButton_->setIcon(Icons::tinted(QStringLiteral("plus.circle.fill"),
                                          Theme::Colors::glyph(Theme::Colors::gold).color()));
    });
    connect(addButton_, &QToolButton::clicked, this, &KnowledgeMapView::openAddSheet);
    headerRow->addWidget(addButton_);
    leftColumn->addWidget(header);
    leftColumn->addWidget(Decor::divider(left));

    leftBody_ = new QStackedWidget(left);
    // The model serves the title for display and for accessibility and nothing for other roles.
    // The row delegate and the filter read the records directly, so new content in a row needs no
    // new role.
    model_ = new KnowledgeEntryListModel(
        [](const POVKnowledgeEntry& entry, int role) -> QVariant {
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return entry.title;
            return {};
        },
        KnowledgeEntryListModel::defaultKey(), this);
    filter_ = new KnowledgeFilter(*model_, this);
    list_ = new QListView(leftBody_);
    list_->setObjectName(QStringLiteral("knowledgeList"));
    list_->setModel(filter_);
    // setItemDelegate() does not take ownership, so the list is also given as the delegate's
    // parent. Both models must exist by now, because they are passed by reference.
    list_->setItemDelegate(new KnowledgeEntryRow(*model_, *filter_, list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setMouseTracking(true);
    list_->setUniformItemSizes(true);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    fillWith(list_->viewport(), Theme::Colors::vellum);
    connect(list_, &QListView::customContextMenuRequested, this, &KnowledgeMapView::showContextMenu);
    // Return or a double click on the current entry edits it, as its Edit button does.
    connect(list_, &QListView::activated, this, [this](const QModelIndex& index) {
        if (const POVKnowledgeEntry* entry = model_->recordAt(filter_->mapToSource(index).row()))
            openEditSheet(*entry);
    });
    leftBody_->addWidget(list_);

    auto* empty = new EmptyState(20, leftBody_);
    empty->setObjectName(QStringLiteral("knowledgeEmptyState"));
    empty->addSymbol(QStringLiteral("lock.shield"), 48, {Theme::Colors::sepia, 0.3});
    empty->addText(QStringLiteral("No Knowledge Entries"), Theme::TextStyles::title3(), {Theme::Colors::ink},
                   QStringLiteral("knowledgeEmptyTitle"));
    QLabel* hint = empty->addText(
        QStringLiteral("Track secrets, revelations, and clues — and which characters know them."),
        Theme::TextStyles::subheadline(), {Theme::Colors::sepia}, QStringLiteral("knowledgeEmptyHint"));
    hint->setContentsMargins(16, 0, 16, 0);
    addFirst_ = empty->addButton(QStringLiteral("Add First Entry"), {12, 4, 12, 4}, 0,
                                 QStringLiteral("addFirstKnowledgeEntry"));
    connect(addFirst_, &QPushButton::clicked, this, &KnowledgeMapView::openAddSheet);
    fillWith(empty, Theme::Colors::parchment);
    emptyState_ = empty;
    leftBody_->addWidget(emptyState_);
    leftColumn->addWidget(leftBody_, 1);

    // Right pane.
    rightPane_ = new QScrollArea(split);
    rightPane_->setObjectName(QStringLiteral("knowledgeRightPane"));
    rightPane_->setWidgetResizable(true);
    rightPane_->setFrameShape(QFrame::NoFrame);
    rightPane_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rightPane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fillWith(rightPane_->viewport(), Theme::Colors::paper);

    placePanes(split, left, rightPane_, 300);

    // Ties the list's current row to the view model's selection. The first callback gives the row
    // to show, the second stores the row picked in the list, and the last clears the selection.
    selectionSync_ = new SelectionSync(
        list_,
        [this] {
            const std::optional<POVKnowledgeEntry>& selected = viewModel_.selectedPOVKnowledgeEntry();
            if (!selected || !selected->id) return -1;
            // The record is found in the source model, then mapped to the filtered list. An entry
            // hidden by the category filter maps to an invalid index, whose row is -1, the same
            // answer as for no selection.
            const int row = model_->rowOf(*selected->id);
            return row < 0 ? -1 : filter_->mapFromSource(model_->index(row)).row();
        },
        [this](int row) {
            // The view moves its selection off a removed row by itself; that is no choice.
            if (updatingList_) return;
            // The record is copied into the view model's selection; a row without a record clears
            // it.
            const POVKnowledgeEntry* entry =
                model_->recordAt(filter_->mapToSource(filter_->index(row, 0)).row());
            viewModel_.setSelectedPOVKnowledgeEntry(entry ? std::optional(*entry) : std::nullopt);
        },
        [this] { viewModel_.setSelectedPOVKnowledgeEntry(std::nullopt); });

    // A change of the entries touches both panes, so that field appears in this watch and in the
    // next.
    new FieldWatch(
        viewModel, {Field::povKnowledgeEntries}, [this] { refreshList(); }, this);
    // Characters and scenes are watched too because the detail is built from both, and the
    // overview shows the characters' names.
    new FieldWatch(
        viewModel,
        {Field::povKnowledgeEntries, Field::selectedPOVKnowledgeEntry, Field::characters,
         Field::timelineItems},
        [this] { refreshRightPane(); }, this);
    new FieldWatch(
        viewModel, {Field::selectedPOVKnowledgeEntry}, [this] { selectionSync_->refresh(); }, this);

    new FieldWatch(
        viewModel, {Field::selectedManuscript}, [this] { refreshAddButtons(); }, this);

    // Fills the view for the state found at construction.
    refreshFilterLabel();
    refreshList();
    refreshRightPane();
    refreshAddButtons();
}

void KnowledgeMapView::refreshAddButtons() {
    // The same condition openAddSheet() checks: a manuscript must be selected and have an id.
    // While it fails, the tooltip of the disabled buttons says what to do.
    const bool hasBook = viewModel_.selectedManuscript() && viewModel_.selectedManuscript()->id;
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(addButton_), static_cast<QAbstractButton*>(addFirst_)}) {
        button->setEnabled(hasBook);
        button->setToolTip(hasBook ? QStringLiteral("Add Entry")
                                   : QStringLiteral("Select a manuscript first"));
    }
}

// The opening methods make each sheet a direct child of this view, so a search of the direct
// children finds it. Both call this first, which keeps a second sheet from opening over a visible
// one.
KnowledgeEntrySheet* KnowledgeMapView::sheet() const {
    // A closed sheet lingers until its deferred deletion.
    for (KnowledgeEntrySheet* sheet :
         findChildren<KnowledgeEntrySheet*>(QString(), Qt::FindDirectChildrenOnly))
        if (sheet->isVisible()) return sheet;
    return nullptr;
}

// The filter is set first because the label reads the category back from it. The selection is
// synced last, since the same entry may now sit on another row: source row 2 becomes list row 0
// when the two rows before it are hidden.
void KnowledgeMapView::setCategoryFilter(std::optional<KnowledgeCategory> category) {
    filter_->setCategory(category);
    refreshFilterLabel();
    selectionSync_->refresh();
}

void KnowledgeMapView::refreshFilterLabel() {
    const std::optional<KnowledgeCategory> category = filter_->category();
    filterButton_->setText(category ? toRaw(*category) : QStringLiteral("All Categories"));
    const QString symbol = category ? icon(*category) : QStringLiteral("line.3.horizontal.decrease.circle");
    onAppearanceChange(filterButton_, [this, symbol] {
        filterButton_->setIcon(Icons::tinted(symbol, Theme::Colors::sepia.color()));
        QPalette palette = filterButton_->palette();
        palette.setColor(QPalette::ButtonText, Theme::Colors::sepia.color());
        filterButton_->setPalette(palette);
    });
}

void KnowledgeMapView::refreshList() {
    // While the records are replaced the list may move its current row. The flag makes the sync's
    // pick callback ignore that, so the selection in the view model is not overwritten by it.
    updatingList_ = true;
    model_->setRecords(viewModel_.povKnowledgeEntries());
    updatingList_ = false;
    list_->viewport()->update();
    // Judged by the stored entries, not by the filtered rows: a category without entries shows a
    // blank list, not the invitation to add a first one.
    leftBody_->setCurrentWidget(viewModel_.povKnowledgeEntries().isEmpty() ? emptyState_
                                                                           : static_cast<QWidget*>(list_));
    selectionSync_->refresh();
}

void KnowledgeMapView::refreshRightPane() {
    const std::optional<POVKnowledgeEntry>& selected = viewModel_.selectedPOVKnowledgeEntry();
    // Read before the old page is taken out, as the scroll bar's value belongs to that page.
    const int scroll = rightPane_->verticalScrollBar()->value();
    QWidget* page = nullptr;
    // The Edit callback carries a copy of the entry, while the awareness callback passes on just
    // the character and the choice; toggleAwareness() looks up the selection at the time of the
    // click.
    if (selected) {
        page = new KnowledgeEntryDetail(
            *selected, viewModel_.characters(), viewModel_.timelineItems(),
            [this, entry = *selected] { openEditSheet(entry); },
            [this](qint64 characterId, Awareness choice) { toggleAwareness(characterId, choice); });
    } else {
        page = overview();
    }
    // A control of the page built anew keeps the keyboard it held (a "Knows" pressed for one character
    // after another): it would otherwise go back to the list.
    QWidget* held = QApplication::focusWidget();
    // Only focus inside the old page is remembered. With focus elsewhere, or on a control without
    // an object name, the name stays empty and focus is not touched. The match works by name, so a
    // control must keep the same name from one build to the next.
    const QString heldName = held && rightPane_->widget() && rightPane_->widget()->isAncestorOf(held)
                                 ? held->objectName()
                                 : QString();
    // takeWidget() hands the page to the caller, so it is deleted here. If held was on that page
    // it points to nothing from now on, which is why its name was copied beforehand.
    delete rightPane_->takeWidget();
    rightPane_->setWidget(page);
    // The scroll bar limits the value to its range, so an old position beyond the end of a shorter
    // page does no harm.
    rightPane_->verticalScrollBar()->setValue(scroll);
    if (!heldName.isEmpty())
        if (QWidget* same = page->findChild<QWidget*>(heldName)) same->setFocus(Qt::OtherFocusReason);
}

// Returns a page without a parent; the scroll area becomes its owner in refreshRightPane(). The
// figures come from the view model's full list, so the category filter does not change them.
QWidget* KnowledgeMapView::overview() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("knowledgeOverview"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 20, 0, 32);
    column->setSpacing(20);
    QLabel* heading = tintedLabel(QStringLiteral("Information Asymmetry"), bold(Theme::TextStyles::title2()),
                                  Theme::Colors::ink, page);
    heading->setContentsMargins(20, 0, 20, 0);
    column->addWidget(heading);

    const QList<POVKnowledgeEntry>& entries = viewModel_.povKnowledgeEntries();
    for (const auto& [category, count] : knowledgeCategoryCounts(entries)) {
        auto* row = new QWidget(page);
        row->setObjectName(QStringLiteral("categoryCount"));
        // Gives the row one accessible name joining the two texts, the category followed by its
        // count.
        row->setAccessibleName(QStringLiteral("%1 %2").arg(toRaw(category)).arg(count));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(20, 0, 20, 0);
        rowLayout->setSpacing(12);
        rowLayout->addWidget(symbolLabel(icon(category), colorFromHex(color(category)), 18, row));
        rowLayout->addWidget(
            tintedLabel(toRaw(category), Theme::TextStyles::subheadline(), Theme::Colors::ink, row));
        rowLayout->addStretch();
        rowLayout->addWidget(tintedLabel(QString::number(count), bold(Theme::TextStyles::subheadline()),
                                         Theme::Colors::sepia, row));
        column->addWidget(row);
    }
    // The page's column has no side margins, so the divider sits in a widget of its own that
    // insets it by 20 like the rows.
    auto* rule = new QWidget(page);
    auto* ruleRow = new QHBoxLayout(rule);
    ruleRow->setContentsMargins(20, 0, 20, 0);
    ruleRow->addWidget(Decor::divider(rule));
    column->addWidget(rule);

    const QList<KeptInTheDark> dark = keptInTheDark(entries, viewModel_.characters());
    // With nobody to list, the section is left out together with its title.
    if (!dark.isEmpty()) {
        auto* section = new QWidget(page);
        section->setObjectName(QStringLiteral("keptInTheDark"));
        auto* stack = new QVBoxLayout(section);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(12);
        QLabel* title = tintedLabel(QStringLiteral("Most Kept In The Dark"), Theme::TextStyles::headline(),
                                    Theme::Colors::sepia, section);
        title->setContentsMargins(20, 0, 20, 0);
        stack->addWidget(title);
        for (const KeptInTheDark& kept : dark) {
            auto* row = new QWidget(section);
            row->setObjectName(QStringLiteral("keptInTheDarkRow"));
            // Both values go into one arg() call, which fills the places in a single pass: a
            // character named "%2" keeps that name and does not swallow the count.
            row->setAccessibleName(
                QStringLiteral("%1: %2").arg(kept.character.name, secretCount(kept.secrets)));
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(20, 0, 20, 0);
            rowLayout->setSpacing(12);
            rowLayout->addWidget(new POVCharacterInitial(kept.character.name, 28, row));
            // A name longer than the pane wraps, breaking a long word, so the count stays in view.
            rowLayout->addWidget(paragraphLabel(kept.character.name, Theme::TextStyles::subheadline(),
                                                Theme::Colors::ink, 1, row),
                                 1);
            rowLayout->addWidget(tintedLabel(secretCount(kept.secrets), Theme::TextStyles::caption(),
                                             Theme::Colors::sepia, row));
            stack->addWidget(row);
        }
        column->addWidget(section);
    }
    // Takes up the spare height, so the rows stay together at the top of a tall pane.
    column->addStretch();
    return page;
}

// Builds a changed copy of the selected entry and asks the view model to store it; the selection
// itself is not edited here. With nothing selected the call does nothing.
void KnowledgeMapView::toggleAwareness(qint64 characterId, Awareness choice) {
    const std::optional<POVKnowledgeEntry>& selected = viewModel_.selectedPOVKnowledgeEntry();
    if (!selected) return;
    // On failure the view model keeps the stored entry, and the detail is drawn from it again once
    // the pressed button's click has finished (the redraw deletes it).
    if (!viewModel_.updatePOVKnowledgeEntry(withAwareness(*selected, characterId, choice)))
        QMetaObject::invokeMethod(this, &KnowledgeMapView::refreshRightPane, Qt::QueuedConnection);
}

void KnowledgeMapView::openAddSheet() {
    const std::optional<Manuscript>& book = viewModel_.selectedManuscript();
    // Checked here as well as by the disabled buttons, because this method is public. It must also
    // precede the local variable below, whose name hides sheet().
    if (!book || !book->id || sheet()) return;
    // The sheet reports title, notes, category and scene, while the create call takes the category
    // before the notes. The result tells the sheet whether an entry came back.
    auto* sheet = new KnowledgeEntrySheet(
        viewModel_, std::nullopt,
        [this](const QString& title, const QString& notes, KnowledgeCategory category,
               std::optional<qint64> scene) {
            return viewModel_.createPOVKnowledgeEntry(title, category, notes, scene).has_value();
        },
        this);
    // open() returns at once, so the sheet outlives this call and deletes itself when closed. Its
    // callback may use this view, which is its parent.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void KnowledgeMapView::openEditSheet(const POVKnowledgeEntry& entry) {
    if (sheet()) return;
    auto* sheet = new KnowledgeEntrySheet(
        viewModel_, entry,
        [this, id = entry.id](const QString& title, const QString& notes, KnowledgeCategory category,
                              std::optional<qint64> scene) {
            // The awareness lists as stored now, not as when the sheet opened.
            POVKnowledgeEntry edited;
            // An entry deleted while its sheet was open is no longer found. The callback then
            // reports false, so the sheet treats it as a failed save and nothing is written.
            bool found = false;
            for (const POVKnowledgeEntry& e : viewModel_.povKnowledgeEntries())
                if (e.id == id) {
                    edited = e;
                    found = true;
                }
            if (!found) return false;
            // The form's four values replace those of the fresh copy, and the rest of the entry
            // stays as stored.
            edited.title = title;
            edited.notes = notes;
            edited.category = category;
            edited.sceneId = scene;
            return viewModel_.updatePOVKnowledgeEntry(edited).has_value();
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// The delete callback holds its own copy of the entry and a pointer to the view model, so it does
// not depend on the caller's reference.
void KnowledgeMapView::confirmDelete(const POVKnowledgeEntry& entry) {
    const QString ask = QStringLiteral("Delete \"%1\"?").arg(entry.title);
    askToDelete(this, ask, ask, QStringLiteral("This cannot be undone."),
                QStringLiteral("deleteKnowledgeQuestion"),
                [vm = &viewModel_, entry] { vm->deletePOVKnowledgeEntry(entry); });
}

void KnowledgeMapView::showContextMenu(const QPoint& position) {
    // The position is in the coordinates of the list's viewport, which indexAt() expects and which
    // popup() below needs turned into global ones. A click under the last row gives an invalid
    // index and opens no menu.
    const QModelIndex index = filter_->mapToSource(list_->indexAt(position));
    const POVKnowledgeEntry* row = model_->recordAt(index.row());
    if (!index.isValid() || !row) return;
    // Copied because popup() does not wait: the model's records may be replaced before an action
    // is chosen, and a pointer into them would no longer hold.
    const POVKnowledgeEntry entry = *row;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("knowledgeEntryMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Edit"), this, [this, entry] { openEditSheet(entry); });
    menu->addAction(QStringLiteral("Delete"), this, [this, entry] { confirmDelete(entry); });
    menu->popup(list_->viewport()->mapToGlobal(position));
}

}  // namespace quillory

#include "moc_KnowledgeMapView.cpp"
