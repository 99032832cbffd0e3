/*
 * Shows the timeline's columns a page at a time, in narrative or story-time order, with fading
 * edges and arrow buttons to turn the page. Followed field changes, showing the view, a mode
 * choice and a page turn lead into refresh(), which derives the columns from the view model,
 * rebuilds page_ from their count and pageStart_, and reuses column widgets. page_ then decides
 * the status, the column width and the overlays, so it is set before these are worked out.
 * turnTo() wraps refresh() in a slide between pictures of the old and new page. Resizes skip
 * refresh(): eventFilter() gives the present columns a new width.
 */
#include "Views/Plot/TimelineView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ViewModels/OutlineArea.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DrawingCache.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/MovingPictures.h"
#include "Views/Plot/TimelineColumnView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Field = OutlineArea::Field;

// Both are used twice, as the row layout's margins and spacing and in columnWidth()'s sum.
// Changing one use alone would make the columns miss the page's width.
constexpr int kInset = 20;
constexpr int kGap = 16;

// Registers the colour with onAppearanceChange() rather than setting it once, so the palette is
// rebuilt from the theme when the appearance changes.
void fillWith(QWidget* widget, Theme::Color color) {
    widget->setAutoFillBackground(true);
    onAppearanceChange(widget, [widget, color] {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, color);
        widget->setPalette(palette);
    });
}

// The paper fading out towards the columns, over the page's edge; lets clicks through.
class FadeBand : public QWidget {
  public:
    // A leading band is opaque at its left edge and clear at its right, a trailing one the
    // reverse.
    FadeBand(bool leading, QWidget* parent) : QWidget(parent), leading_(leading) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), 0);
        const QColor paper = Theme::Colors::paper;
        gradient.setColorAt(leading_ ? 0 : 1, paper);
        gradient.setColorAt(leading_ ? 1 : 0, withOpacity(paper, 0));
        painter.fillRect(rect(), gradient);
    }

  private:
    bool leading_;
};

// A chevron in a 44-point translucent circle with a soft shadow.
class PageButton : public QAbstractButton {
  public:
    PageButton(const QString& symbol, const QString& name, const QString& label, QWidget* parent)
        : QAbstractButton(parent), symbol_(symbol) {
        setObjectName(name);
        setAccessibleName(label);
        setToolTip(label);
        setCursor(Qt::PointingHandCursor);
        // The circle spans 4 to 48 across and 2 to 46 down. The largest shadow ring is moved down
        // 2 and grown by 3, so it spans 1 to 51 both ways and just fits in 52.
        setFixedSize(52, 52);  // the circle and its shadow
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor ink = Theme::Colors::ink.color();
        const QColor face = withOpacity(Theme::Colors::vellum, isDown() ? 0.95 : 0.85);
        // The drawing is shared through a cache, so whatever changes its look must be in the key:
        // the symbol, the ink, and the face, whose opacity differs while pressed. A new colour
        // that is left out here would show stale pictures.
        const QString key =
            QStringLiteral("timelinePageButton/%1/%2/%3").arg(symbol_).arg(ink.rgba()).arg(face.rgba());
        const qreal ratio = devicePixelRatioF();
        painter.drawPixmap(
            0, 0, cachedDrawing(key, size(), ratio, [&](QPainter& p) {
                p.setRenderHint(QPainter::Antialiasing);
                const QRectF circle(4, 2, 44, 44);
                p.setPen(Qt::NoPen);
                // Three discs at 4% opacity lie on top of each other, the largest first, so the
                // shadow is densest near the circle and thins out over its last pixels.
                for (int step = 3; step >= 1; --step) {
                    p.setBrush(withOpacity(ink, 0.04));
                    p.drawEllipse(circle.translated(0, 2).adjusted(-step, -step, step, step));
                }
                p.setBrush(face);
                p.drawEllipse(circle);
                constexpr int size = 18;
                p.drawPixmap(QPointF(circle.center().x() - size / 2.0, circle.center().y() - size / 2.0),
                             Icons::tinted(symbol_, ink).pixmap(QSize(size, size), ratio));
            }));
        // The 18-point square of the symbol, at 17, 15 in the button. It is noted outside the
        // drawing function and has to match the circle's offset and the symbol size used there.
        InkAreas::note(painter, QRectF(4 + 22 - 9, 2 + 22 - 9, 18, 18), {});
    }

  private:
    QString symbol_;
};

}  // namespace

TimelineView::TimelineView(OutlineArea& viewModel, QWidget* parent) : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("timelineView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header: symbol, title, mode picker and the status.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("timelineHeader"));
    fillWith(header, Theme::Colors::parchment);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 12, 20, 12);
    headerRow->setSpacing(16);
    headerRow->addWidget(
        new Decor::SymbolView(QStringLiteral("calendar.day.timeline.left"), Theme::Colors::gold, 18, header));
    auto* title = new QLabel(QStringLiteral("Timeline"), header);
    title->setFont(Theme::serifFont(15, QFont::DemiBold));
    tintText(title, Theme::Colors::ink);
    headerRow->addWidget(title);
    auto* rule = new QFrame(header);
    rule->setFrameShape(QFrame::VLine);
    rule->setFixedHeight(20);
    headerRow->addWidget(rule);
    modePicker_ = new Decor::SegmentedControl(header);
    modePicker_->setObjectName(QStringLiteral("timelineMode"));
    modePicker_->setAccessibleName(QStringLiteral("Mode"));
    // The picker speaks in indexes, which are turned into modes and back through
    // allCases<TimelineMode>(). Segments must therefore be added in the order of that list.
    modePicker_->addSegment(toRaw(TimelineMode::narrative), QStringLiteral("narrativeOrder"));
    modePicker_->addSegment(toRaw(TimelineMode::storyTime), QStringLiteral("storyTime"));
    modePicker_->setFixedWidth(260);
    modePicker_->setCurrent(0);
    connect(modePicker_, &Decor::SegmentedControl::chosen, this,
            [this](int index) { setTimelineMode(allCases<TimelineMode>().value(index)); });
    headerRow->addWidget(modePicker_);
    headerRow->addStretch();
    status_ = new QLabel(header);
    status_->setObjectName(QStringLiteral("timelineStatus"));
    // Keeps QLabel from guessing at rich text, so markup characters in the status are shown as
    // they are.
    status_->setTextFormat(Qt::PlainText);
    headerRow->addWidget(status_);
    onAppearanceChange(status_, [this] { colorStatus(); });
    layout->addWidget(header);
    layout->addWidget(Decor::divider(this));

    body_ = new QStackedWidget(this);
    fillWith(body_, Theme::Colors::paper);
    layout->addWidget(body_, 1);

    auto* empty = new EmptyState(12, body_);
    empty->setObjectName(QStringLiteral("timelineEmptyState"));
    empty->addSymbol(QStringLiteral("calendar.day.timeline.left"), 48, {Theme::Colors::sepia, 0.2});
    empty->addText(QStringLiteral("No scenes yet"), Theme::Typography::sectionTitle(),
                   {Theme::Colors::sepia, 0.5}, QStringLiteral("timelineEmptyTitle"));
    QLabel* message = empty->addText(
        QStringLiteral("Add scenes to your chapters to see them on the timeline."), Theme::Typography::body(),
        {Theme::Colors::sepia, 0.4}, QStringLiteral("timelineEmptyMessage"));
    message->setMaximumWidth(300);
    empty->layout()->setAlignment(message, Qt::AlignHCenter);
    emptyState_ = empty;
    body_->addWidget(emptyState_);

    grid_ = new QWidget(body_);
    grid_->setObjectName(QStringLiteral("timelineGrid"));
    grid_->installEventFilter(this);
    scroll_ = new QScrollArea(grid_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
    // Its layout is in place before that call, as QScrollArea requires.
    row_ = new QWidget;
    row_->setAutoFillBackground(false);
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(kInset, kInset, kInset, kInset);
    rowLayout_->setSpacing(kGap);
    rowLayout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setWidget(row_);
    // The vertical scroll bar comes and goes with the columns' height and takes its width from them.
    scroll_->viewport()->installEventFilter(this);
    // The turn plays on the viewport, while the bands and buttons are children of grid_. They are
    // thus not part of the grabbed pictures and stay put while the page slides.
    turn_ = new MovingPictures(scroll_->viewport());
    leadingBand_ = new FadeBand(true, grid_);
    trailingBand_ = new FadeBand(false, grid_);
    previousButton_ = new PageButton(QStringLiteral("chevron.left"), QStringLiteral("previousPage"),
                                     QStringLiteral("Previous"), grid_);
    nextButton_ = new PageButton(QStringLiteral("chevron.right"), QStringLiteral("nextPage"),
                                 QStringLiteral("Next"), grid_);
    connect(previousButton_, &QAbstractButton::clicked, this, &TimelineView::showPreviousPage);
    connect(nextButton_, &QAbstractButton::clicked, this, &TimelineView::showNextPage);
    body_->addWidget(grid_);
    // The keyboard also moves while the view is taken down: asked through its widget self, it answers as
    // what it still is.
    QWidget* const self = this;
    // Moving the keyboard focus into, out of or within the columns can change which fade has to
    // lift. During ~QWidget the object is no longer a TimelineView, so the cast gives null and no
    // member is touched.
    connect(qApp, &QApplication::focusChanged, this, [self](QWidget* was, QWidget* now) {
        auto* view = qobject_cast<TimelineView*>(self);
        if (view && ((was && view->scroll_->isAncestorOf(was)) || (now && view->scroll_->isAncestorOf(now))))
            view->placeOverlays();
    });

    followFields(this, viewModel, {Field::timelineItems, Field::characters}, [this] { refresh(); });
    refresh();
}

// A spontaneous show comes from the window system, such as a window being restored, and needs no
// reload. On a show by the program the items are loaded first, so that refresh() derives its
// columns from them.
void TimelineView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    viewModel_.loadTimeline();
    refresh();
}

void TimelineView::setTimelineMode(TimelineMode mode) {
    modePicker_->setCurrent(int(allCases<TimelineMode>().indexOf(mode)));
    mode_ = mode;
    // A page start is an index into one mode's columns and means nothing in the other's, so a
    // change of mode goes back to the first page.
    pageStart_ = 0;
    refresh();
}

void TimelineView::showPreviousPage() {
    turnTo(page_.previousStart());
}

void TimelineView::showNextPage() {
    turnTo(page_.nextStart());
}

// Order matters: the old page is pictured before refresh() replaces its columns, and the new one
// after. With reduced motion, or a page that is hidden or has no width, the columns are just
// swapped.
void TimelineView::turnTo(int start) {
    if (start == pageStart_) return;
    QWidget* page = scroll_->viewport();
    const bool moving = !Motion::reduced() && page->isVisible() && page->width() > 0;
    QList<MovingPictures::Piece> pieces;
    if (moving) {
        // A turn midway goes on from the pictures as they stand.
        if (turn_->isPlaying()) {
            pieces = turn_->current();
        } else {
            const QRectF whole(QPointF(), page->size());
            pieces.append({page->grab(), whole, whole});
        }
        // Ends a running turn only after its pictures have been taken over, and before the columns
        // change under it.
        turn_->finish();
    }
    const int direction = start > pageStart_ ? 1 : -1;
    pageStart_ = start;
    refresh();
    if (!moving) return;
    // Gives the new columns their places now instead of on a later pass of the event loop, so that
    // the grab below pictures the finished page.
    rowLayout_->activate();
    // Going forward on a page 900 wide, the old picture moves from 0 to -900 and the new one from
    // 900 to 0. Going back, the signs are reversed.
    const QPointF shift(direction * page->width(), 0);
    for (MovingPictures::Piece& old : pieces) old.to = old.from.translated(-shift);
    const QRectF whole(QPointF(), page->size());
    pieces.append({page->grab(), whole.translated(shift), whole});
    turn_->setBackground(Theme::Colors::paper.color());
    turn_->play(pieces, Motion::easeInOut(0.2));
}

QList<TimelineColumnView*> TimelineView::visibleColumns() const {
    QList<TimelineColumnView*> ordered;
    // Read from the layout, as the columns_ hash has no order. Layout items without a column
    // widget are skipped.
    for (int i = 0; i < rowLayout_->count(); ++i)
        if (auto* column = qobject_cast<TimelineColumnView*>(rowLayout_->itemAt(i)->widget()))
            ordered.append(column);
    return ordered;
}

// The visible columns share the width between the insets.
int TimelineView::columnWidth(int visible) const {
    // At least 1, so that an empty page does not divide by zero below.
    const int k = std::clamp(visible, 1, TimelinePage::pageSize);
    // The viewport's width already leaves out a visible vertical scroll bar. The grid stands in
    // while the viewport has no width yet.
    const int width = scroll_->viewport()->width() > 0 ? scroll_->viewport()->width() : grid_->width();
    // For k = 2 and a width of 1000 this is (1000 - 40 - 16) / 2 = 472. At a width of 200 the
    // share would be 72, so the floor of 120 applies.
    return std::max(120, (width - 2 * kInset - kGap * (k - 1)) / k);
}

void TimelineView::refresh() {
    // New columns from the book: pictures of the old ones would show what is gone.
    turn_->finish();
    const QList<OutlineArea::TimelineItem>& items = viewModel_.timelineItems();
    const QList<TimelineColumn> columns = deriveColumns(items, mode_);
    page_ = TimelinePage{int(columns.size()), pageStart_};

    status_->setText(timelineStatusText(page_, items));
    // Paging means more columns than fit on one page. The result is kept in statusShowsPage_,
    // because colorStatus() also runs on an appearance change, when nothing is derived anew.
    const bool paging = page_.columnCount > TimelinePage::pageSize;
    status_->setFont(paging ? Theme::systemFont(12, QFont::Medium) : Theme::Typography::caption());
    if (paging != statusShowsPage_) {
        statusShowsPage_ = paging;
        colorStatus();
    }

    body_->setCurrentWidget(items.isEmpty() ? emptyState_ : grid_);

    const int visible = page_.visibleCount();
    const int width = columnWidth(visible);
    // As with cards: a chapter keeps its column, and columns off the page take the new chapters.
    QHash<qint64, TimelineColumnView*> previous = std::move(columns_);
    columns_.clear();
    QList<TimelineColumnView*> ordered(visible, nullptr);
    // take() gives null for a chapter that had no column, which marks the slot to be filled below.
    // What stays in previous is then free for reuse. Going from chapters 1, 2, 3 to 3, 4, 5,
    // chapter 3 keeps its widget and the other two serve 4 and 5.
    for (int i = 0; i < visible; ++i) ordered[i] = previous.take(columns[page_.pageStart + i].id);
    QList<TimelineColumnView*> spare = previous.values();
    for (int i = 0; i < visible; ++i) {
        const TimelineColumn& column = columns[page_.pageStart + i];
        // A reference into ordered, so a widget made or reused here also fills its slot for the
        // layout loop below.
        TimelineColumnView*& view = ordered[i];
        if (!view && spare.isEmpty()) {
            view = new TimelineColumnView(viewModel_, column, mode_, width, row_);
        } else {
            if (!view) view = spare.takeLast();
            view->setColumn(column, mode_, width);
            // Reused widgets leave the layout here and new ones have not entered it yet. Together
            // with the deletion below this empties the row, so that inserting at 0, 1, 2 gives the
            // page's order.
            rowLayout_->removeWidget(view);
        }
        columns_.insert(column.id, view);
    }
    // Deleting a widget also takes it out of its layout at once. One deleted later would still
    // hold a place and shift the indexes used next.
    for (TimelineColumnView* gone : std::as_const(spare)) delete gone;
    for (int i = 0; i < ordered.size(); ++i) {
        rowLayout_->insertWidget(i, ordered[i], 0, Qt::AlignTop);
        // A child created under a parent that is already visible stays hidden until it is shown.
        ordered[i]->show();
    }
    placeOverlays();
}

void TimelineView::colorStatus() {
    QPalette palette = status_->palette();
    palette.setColor(QPalette::WindowText, statusShowsPage_
                                               ? Theme::Colors::sepia.color()
                                               : Theme::Colors::text(Theme::Colors::inkDust).color());
    status_->setPalette(palette);
}

// grid_ has no layout, so its children are placed by hand here. It has to run again whenever the
// grid's size, page_ or the keyboard focus changes.
void TimelineView::placeOverlays() {
    scroll_->setGeometry(grid_->rect());
    // As wide as a column of a full page, so a partial page's wider columns are not all faded.
    const int bandWidth = columnWidth(TimelinePage::pageSize) + kInset;
    const int height = grid_->height();
    leadingBand_->setGeometry(0, 0, bandWidth, height);
    trailingBand_->setGeometry(grid_->width() - bandWidth, 0, bandWidth, height);
    // The circle sits 4 in from either side of its widget. Taking that off here, and adding it on
    // the right, puts the circle itself 12 from the page's edge.
    previousButton_->move(12 - 4, (height - previousButton_->height()) / 2);
    nextButton_->move(grid_->width() - 12 - nextButton_->width() + 4, (height - nextButton_->height()) / 2);
    // A card beneath a fade holding the keyboard is shown whole: the fade lifts while it does.
    const QWidget* focused = QApplication::focusWidget();
    // Compares in the grid's coordinates, which the bands' geometry already uses. mapTo() needs
    // grid_ to be an ancestor of the focused widget, which the isAncestorOf() test before it
    // ensures.
    const auto overFocus = [&](const QWidget* band) {
        return focused && scroll_->isAncestorOf(focused) &&
               band->geometry().intersects(QRect(focused->mapTo(grid_, QPoint(0, 0)), focused->size()));
    };
    leadingBand_->setVisible(page_.hasPrevious() && !overFocus(leadingBand_));
    previousButton_->setVisible(page_.hasPrevious());
    trailingBand_->setVisible(page_.hasNext() && !overFocus(trailingBand_));
    nextButton_->setVisible(page_.hasNext());
    // Raised in this order, the buttons end up above the bands, and the four of them above the
    // scroll area.
    for (QWidget* overlay :
         std::initializer_list<QWidget*>{leadingBand_, trailingBand_, previousButton_, nextButton_})
        overlay->raise();
}

bool TimelineView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::Resize) {
        // The grid already has its new size when this event arrives. The scroll area follows
        // first, because columnWidth() reads the width of its viewport.
        scroll_->setGeometry(grid_->rect());
        const int width = columnWidth(page_.visibleCount());
        for (TimelineColumnView* view : std::as_const(columns_))
            view->setColumn(view->column(), mode_, width);
        placeOverlays();
    } else if (auto* area = qobject_cast<QScrollArea*>(watched->parent());
               area && area->viewport() == watched && event->type() == QEvent::Resize) {
        // Reached when the viewport changes size, also with the grid unchanged, as when the scroll
        // bar appears. The overlays depend on the grid's size and are not placed again here.
        const int width = columnWidth(page_.visibleCount());
        for (TimelineColumnView* view : std::as_const(columns_))
            view->setColumn(view->column(), mode_, width);
    }
    // The base class returns false, so the watched widget still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillory

#include "moc_TimelineView.cpp"
