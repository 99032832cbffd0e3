/*
 * Runs the hint tracker: a list of hints beside a right pane that shows either the selected hint
 * in detail or, with no selection, an overview of unpaid hints and category counts. The view model
 * holds the selection and the records; rows, "View" buttons and menus act on it, and the refresh
 * methods rebuild what is shown from it. Three parts work in pairs that must agree on sizes: each
 * delegate's sizeHint and paint, and the "View" button's drawing and its click test. Editing and
 * paying off are left to sheets, which get their own copy of the hint.
 */
#include "Views/Plot/ForeshadowingManagerView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

#include "ViewModels/FieldWatch.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/OnResize.h"
#include "Views/Components/RowRelayout.h"
#include "Views/Components/TextLines.h"
#include "Views/Components/TitleRow.h"
#include "Views/Plot/ForeshadowingEditSheet.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

using Field = ThreadsArea::Field;

// A name other than "orange" or "green", the empty one included, gives gray.
QColor colorNamed(const QString& name) {
    if (name == QLatin1String("orange")) return Theme::SystemColors::orange.color();
    if (name == QLatin1String("green")) return Theme::SystemColors::green.color();
    return Theme::SystemColors::gray.color();
}

// The roles give out the hint's text alone, for display and for assistive tools. The delegates
// take status, category and payoff from the whole record through recordAt instead.
ForeshadowingListModel* newForeshadowingListModel(QObject* parent) {
    return new ForeshadowingListModel(
        [](const Foreshadowing& hint, int role) -> QVariant {
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return hint.hintText;
            return {};
        },
        ForeshadowingListModel::defaultKey(), parent);
}

namespace {

constexpr int kInset = 16;

// A planted hint that already has a payoff scene does not count as unpaid, nor does a hint of
// another status. The row's warning mark and the narrower text beside it both depend on this test.
bool isUnpaid(const Foreshadowing& hint) {
    return hint.status == ForeshadowingStatus::planted && !hint.payoffSceneId;
}

QLabel* label(const QString& text, const QFont& font, Theme::Color color, QWidget* parent,
              double opacity = 1) {
    return tintedLabel(text, font, color, parent, opacity);
}

// Works on a copy, so the caller's font keeps its weight.
QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

QLabel* heading(const QString& text, QWidget* parent) {
    return label(text, Theme::TextStyles::headline(), Theme::Colors::sepia, parent);
}

// A text on a rounded box of a colour at an opacity.
QWidget* boxed(QWidget* content, Theme::Color fill, double opacity, QMargins inset, int radius,
               QWidget* parent) {
    auto* box = new Decor::RoundedPanel(Decor::RoundedPanel::tint(fill, opacity), radius, parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(inset);
    // The box takes ownership whatever parent the content came with, so callers may create the
    // content with none.
    content->setParent(box);
    layout->addWidget(content);
    return box;
}

// A label whose text is white on the status colour.
class StatusBadge : public QWidget {
  public:
    StatusBadge(ForeshadowingStatus status, QWidget* parent) : QWidget(parent), status_(status) {
        setObjectName(QStringLiteral("statusBadge"));
        // Set on the widget because sizeHint reads font() and the painter starts out with the
        // widget's font; both then use the same letters.
        setFont(bold(Theme::TextStyles::caption()));
        // The text is painted rather than held in a label, so assistive tools need it given here.
        setAccessibleName(displayName(status));
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Leaves 8 pixels at each side and 4 above and below: a text of 40 by 15 gives a badge of
        // 56 by 23.
        return {metrics.horizontalAdvance(displayName(status_)) + 16, metrics.height() + 8};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor fill = colorNamed(color(status_));
        painter.setBrush(fill);
        painter.drawRoundedRect(rect(), 4, 4);
        painter.setPen(Theme::Colors::labelOn(fill));
        painter.drawText(rect(), Qt::AlignCenter, displayName(status_));
        InkAreas::noteText(painter, rect(), Qt::AlignCenter, displayName(status_));
    }

  private:
    ForeshadowingStatus status_;
};

}  // namespace

// --- Row ---

ForeshadowingRow::ForeshadowingRow(const ForeshadowingListModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(&model) {}

// The hint is cut after two lines and may be hidden in part; the hover helper gets it together
// with the category, and the standard handling runs if it declines.
bool ForeshadowingRow::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    const Foreshadowing* hint = model_->recordAt(index);
    if (hint && showCutTextsOnHover(event, view, option, index, *this, {hint->hintText, hint->category}))
        return true;
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

namespace {
// Lines enough for any category a writer types: the row sets it no line limit.
constexpr int kCategoryLines = 1000;

// The room of a row's texts, in a row of `rowWidth`: beside the status dot and the warning.
qreal rowTextRoom(const Foreshadowing& hint, qreal rowWidth) {
    // Matches the positions in paint. A row of 300 loses 8 for the area's side insets, 10 on the
    // left, 18 from the dot to the right edge and 8 of gap, leaving 256; an unpaid hint loses 20
    // more for its mark, leaving 236.
    return rowWidth - 8 - 10 - 18 - (isUnpaid(hint) ? 20 : 0) - 8;
}
}  // namespace

QSize ForeshadowingRow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QFont headlineFont = Theme::TextStyles::headline();
    const QFont captionFont = Theme::TextStyles::caption();
    const int headlineLines = 2 * QFontMetrics(headlineFont).lineSpacing();
    const int captionLine = QFontMetrics(captionFont).height();
    const Foreshadowing* hint = model_->recordAt(index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Without a view the option's own rectangle gives the width.
    const int width = view ? view->viewport()->width() : option.rect.width();
    // Two lines of hint and one of category at least (an empty category still keeps its line), and the
    // lines as painted: a Thai or Devanagari line stands taller than a Latin one.
    qreal texts = headlineLines + 4 + captionLine;
    // With no record or no width yet, the least height stands, as there is nothing to wrap
    // against.
    if (hint && width > 0) {
        const qreal room = rowTextRoom(*hint, width);
        texts =
            std::max<qreal>(headlineLines, textLinesHeight(hint->hintText, headlineFont, room, 2)) + 4 +
            std::max<qreal>(captionLine, textLinesHeight(hint->category, captionFont, room, kCategoryLines));
    }
    // The width is a fixed 200; the height is what is worked out. With a headline spacing of 20
    // and a caption of 15, the least texts take 40 + 4 + 15 = 59 and the row 75. The 8 at the top
    // is paint's inset of 1 plus 7.
    return {200, 8 + int(std::ceil(texts)) + 8};
}

void ForeshadowingRow::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const Foreshadowing* hint = model_->recordAt(index);
    if (!hint) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(option.rect).adjusted(4, 1, -4, -1);
    Decor::paintRowHighlight(painter, option, area);
    const bool warn = isUnpaid(*hint);
    // The left edge of the status dot. In a row of 300 the area ends at 296, so the dot starts at
    // 278, or at 258 when the warning mark needs its 20.
    const qreal right = area.right() - 10 - 8 - (warn ? 20 : 0);
    const qreal left = area.left() + 10;
    painter->setPen(Theme::Colors::ink.color());
    const QFont headline = Theme::TextStyles::headline();
    // The used height places the category directly below, so it follows a one-line hint closely
    // and a two-line one further down.
    const qreal used =
        drawTextLines(painter, {left, area.top() + 7}, right - left - 8, hint->hintText, headline, 2);
    // The colour behind the texts is worked out here, because the category's and the mark's
    // colours are chosen for their contrast with it and a selected row has a different ground.
    const QColor rowGround =
        option.state & QStyle::State_Selected
            ? paintedOver(Theme::Colors::gold.color(0.25), Theme::Colors::parchment.color())
            : Theme::Colors::parchment.color();
    painter->setPen(
        Theme::readableOn(Theme::Colors::sepia.color(), rowGround, Theme::kBodyTextContrast + 0.4));
    // The width comes from the same function that sizeHint measures with; a different one could
    // wrap into more lines than the row has room for.
    drawTextLines(painter, {left, area.top() + 7 + used + 4}, rowTextRoom(*hint, option.rect.width()),
                  hint->category, Theme::TextStyles::caption(), kCategoryLines);
    const qreal middle = area.center().y();
    painter->setPen(Qt::NoPen);
    painter->setBrush(colorNamed(color(hint->status)));
    painter->drawEllipse(QRectF(right, middle - 4, 8, 8));
    if (warn) {
        const QIcon mark = Icons::tinted(
            QStringLiteral("exclamationmark.triangle.fill"),
            Theme::readableOn(Theme::SystemColors::orange.color(), rowGround, Theme::kGlyphContrast + 0.3));
        // The dot ends at right + 8 and the mark starts 6 further on. It ends at right + 28, which
        // keeps 10 free before the area's edge.
        mark.paint(painter, QRect(int(right + 14), int(middle - 7), 14, 14));
        InkAreas::note(*painter, QRect(int(right + 14), int(middle - 7), 14, 14), {});
    }
    painter->restore();
}

// --- Scene card and unpaid warning ---

SceneInfoCard::SceneInfoCard(const Scene& scene, const Chapter& chapter, QWidget* parent) : QWidget(parent) {
    // The scene and chapter are read into labels here once; the card does not follow later changes
    // to them, so a new one is built with each detail page.
    setObjectName(QStringLiteral("sceneInfoCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::vellum, 1), 8, this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* chapterLine = paragraphLabel(tr("Chapter %1: %2").arg(chapter.chapterOrder).arg(chapter.title),
                                       bold(Theme::TextStyles::subheadline()), Theme::Colors::ink, 1, panel);
    chapterLine->setObjectName(QStringLiteral("sceneInfoChapter"));
    column->addWidget(chapterLine);
    auto* sceneLine = paragraphLabel(sceneDisplayTitle(scene), Theme::TextStyles::caption(),
                                     Theme::Colors::sepia, 1, panel);
    sceneLine->setObjectName(QStringLiteral("sceneInfoScene"));
    column->addWidget(sceneLine);
    outer->addWidget(panel);
}

namespace {

constexpr int kAlertInsetX = 12;
constexpr int kAlertInsetY = 10;
// The space between two warning rows.
constexpr int kAlertGap = 12;

// Shared by sizeHint and paint, so that the measured lines are the drawn ones.
QFont alertHintFont() {
    return bold(Theme::TextStyles::subheadline());
}

// The application's default font. The button's size is measured with it and its text drawn in it,
// so both have to come from here.
QFont viewButtonFont() {
    return QFont();
}

}  // namespace

UnpaidForeshadowingAlert::UnpaidForeshadowingAlert(const ForeshadowingListModel& model,
                                                   std::function<void(const Foreshadowing&)> onSelect,
                                                   QObject* parent)
    : QStyledItemDelegate(parent), model_(&model), onSelect_(std::move(onSelect)) {}

bool UnpaidForeshadowingAlert::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                         const QStyleOptionViewItem& option, const QModelIndex& index) {
    const Foreshadowing* hint = model_->recordAt(index);
    if (hint && showCutTextsOnHover(event, view, option, index, *this, {hint->hintText, hint->category}))
        return true;
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

namespace {
// The room of a warning row's texts, in a row of `rowWidth`: up to the "View" button.
qreal alertTextRoom(int rowWidth) {
    // The height of 100 is arbitrary, as the button's horizontal place does not depend on it. With
    // a button 56 wide in a row of 300, the button starts at 232 and the texts get 232 - 8 - 12 =
    // 212.
    const QRect button = UnpaidForeshadowingAlert::viewButtonRect(QRect(0, 0, rowWidth, 100));
    // At least 1, so a row narrower than its button still gives a positive width to wrap to.
    return std::max<qreal>(1, button.left() - 8 - kAlertInsetX);
}
}  // namespace

QSize UnpaidForeshadowingAlert::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The list is fitted to all its rows: each font is made and measured once per row, not per use.
    const QFont hintFont = alertHintFont();
    const QFont captionFont = Theme::TextStyles::caption();
    const qreal hintLines = 2 * QFontMetricsF(hintFont).lineSpacing();
    const qreal captionLine = QFontMetricsF(captionFont).height();
    const Foreshadowing* item = model_->recordAt(index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    // Room for two lines of hint and one of category at least, and for the lines as painted: a Thai or
    // Devanagari hint stands taller than a Latin one and would push its category out of the row.
    qreal texts = hintLines + 4 + captionLine;
    // Without a record or a width the least height is kept.
    if (item && width > 0) {
        const qreal room = alertTextRoom(width);
        texts = std::max(hintLines, textLinesHeight(item->hintText, hintFont, room, 2)) + 4 +
                std::max(captionLine, textLinesHeight(item->category, captionFont, room, kCategoryLines));
    }
    // Each row carries the gap below its panel. With texts of 59 the height is 20 + 59 + 12 = 91,
    // of which the panel takes 79.
    return {200, 2 * kAlertInsetY + int(std::ceil(texts)) + kAlertGap};
}

// The one source of the button's place: paint draws it there, editorEvent tests clicks against it
// and alertTextRoom stops the texts before it.
QRect UnpaidForeshadowingAlert::viewButtonRect(const QRect& row) {
    const QFont font = viewButtonFont();
    const QSize size(qRound(oneLineAdvance(tr("View"), font)) + 26, QFontMetrics(font).height() + 12);
    // Centred on the panel, not on the row: the gap below is taken off first, so a row of 91 at
    // top 0 gives 39.
    const int middle = row.top() + (row.height() - kAlertGap) / 2;
    // QRect::right() is the last pixel inside, hence the + 1. In a row of 300 a button of 56
    // covers 232 to 287 and leaves 12 pixels free.
    return {row.right() - kAlertInsetX - size.width() + 1, middle - size.height() / 2, size.width(),
            size.height()};
}

void UnpaidForeshadowingAlert::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const Foreshadowing* hint = model_->recordAt(index);
    if (!hint) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Ending the panel short of the row's bottom is what makes the space between two warnings
    // visible.
    const QRectF panel = QRectF(option.rect).adjusted(0, 0, 0, -kAlertGap);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Theme::Colors::paper.color());
    painter->drawRoundedRect(panel, 8, 8);

    const QRect button = viewButtonRect(option.rect);
    const qreal left = panel.left() + kAlertInsetX;
    const qreal width = alertTextRoom(option.rect.width());
    painter->setPen(Theme::Colors::ink.color());
    const qreal used =
        drawTextLines(painter, {left, panel.top() + kAlertInsetY}, width, hint->hintText, alertHintFont(), 2);
    painter->setPen(Theme::Colors::sepia.color());
    drawTextLines(painter, {left, panel.top() + kAlertInsetY + used + 4}, width, hint->category,
                  Theme::TextStyles::caption(), kCategoryLines);

    // "View" in the bordered style.
    const bool hovered = option.state & QStyle::State_MouseOver;
    const QColor sepia = Theme::Colors::sepia.color();
    painter->setPen(QPen(Theme::Colors::sepia.color(0.35), 1));
    // The hover state belongs to the whole row, so the button darkens wherever in the row the
    // pointer is.
    painter->setBrush(Theme::Colors::sepia.color(hovered ? 0.16 : 0.08));
    // The half-pixel inset puts the 1 pixel border on whole pixels, which keeps it sharp under
    // antialiasing.
    painter->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter->setFont(viewButtonFont());
    painter->setPen(sepia);
    painter->drawText(button, Qt::AlignCenter, tr("View"));
    InkAreas::noteText(*painter, button, Qt::AlignCenter, tr("View"));
    painter->restore();
}

// The button is painted, not a widget, so its click is recognised here: a left release inside its
// rectangle. Other events, and releases elsewhere in the row, go to the base class.
bool UnpaidForeshadowingAlert::editorEvent(QEvent* event, QAbstractItemModel* model,
                                           const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Foreshadowing* hint = model_->recordAt(index);
        if (hint && mouse->button() == Qt::LeftButton &&
            viewButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // The handler set in alertsOverview selects this hint, for which refreshRightPane
            // shows the detail in place of the overview, so the row is not read after the call.
            onSelect_(*hint);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// --- Manager ---

ForeshadowingManagerView::ForeshadowingManagerView(ThreadsArea& viewModel, QWidget* parent)
    : ListDetailManager(
          viewModel,
          {QStringLiteral("foreshadowingManagerView"), tr("Foreshadowing Tracker"), tr("Plant Hint"),
           QStringLiteral("plantHint"), QStringLiteral("arrow.triangle.branch"), tr("No Foreshadowing Yet"),
           tr("Track hints you plant in early scenes and ensure they pay off later"), tr("Plant First Hint"),
           QStringLiteral("plantFirstHint"), QStringLiteral("foreshadowingList"),
           QStringLiteral("foreshadowingRightPane"), QStringLiteral("foreshadowingMenu")},
          parent) {
    model_ = newForeshadowingListModel(this);
    // The three callbacks read, set and clear the selection in the view model. With decltype(auto)
    // the first passes on the accessor's own return type, so a reference is not turned into a
    // copy.
    setList(
        model_, [this]() -> decltype(auto) { return viewModel_->selectedForeshadowing(); },
        [this](const Foreshadowing& hint) { viewModel_->selectForeshadowing(hint); },
        [this] { viewModel_->selectForeshadowing(std::nullopt); });
    list()->setItemDelegate(new ForeshadowingRow(*model_, list()));
    // A long category wraps, so rows differ in height and follow the list's width.
    list()->setUniformItemSizes(false);
    list()->setResizeMode(QListView::Adjust);
    relayoutRowsOnWidth(list());
    // The set names the four fields the right pane's pages read: the hints for the category
    // counts, the unpaid ones for the warnings, the selection for the detail and the timeline for
    // the scene cards.
    follow(Field::foreshadowing,
           {Field::foreshadowing, Field::unpaidForeshadowing, Field::selectedForeshadowing,
            Field::timelineItems},
           Field::selectedForeshadowing);
}

// The timeline is needed as well as the hints, because the detail finds its scenes and chapters
// there and the sheets offer its scenes.
void ForeshadowingManagerView::load() {
    viewModel_->loadForeshadowing();
    viewModel_->loadTimeline();
}

void ForeshadowingManagerView::onBookChanged() {
    // Cleared before loading, so that a hint of the previous manuscript does not stay selected
    // beside the new one's list.
    viewModel_->selectForeshadowing(std::nullopt);
    load();
}

void ForeshadowingManagerView::refreshList() {
    showRecords(model_, viewModel_->foreshadowing());
}

// Searches the timeline in order and returns a copy, which stays valid if the timeline is loaded
// again. An id that is not in it gives nothing, and callers use that to tell a missing scene.
std::optional<ThreadsArea::TimelineItem> ForeshadowingManagerView::sceneInfo(qint64 sceneId) const {
    for (const ThreadsArea::TimelineItem& item : viewModel_->timelineItems())
        if (item.scene.id == sceneId) return item;
    return std::nullopt;
}

// Rows follow the order of the offered categories and leave out those without hints. The names are
// compared exactly, so a hint with a category of its own is in none of the rows.
QList<QPair<QString, int>> ForeshadowingManagerView::categoryCounts(const QList<Foreshadowing>& hints) {
    QList<QPair<QString, int>> rows;
    for (const Foreshadowing::Category category : allCases<Foreshadowing::Category>()) {
        const QString name = toRaw(category);
        const auto count = std::count_if(hints.begin(), hints.end(),
                                         [&](const Foreshadowing& hint) { return hint.category == name; });
        if (count > 0) rows.append({name, int(count)});
    }
    return rows;
}

void ForeshadowingManagerView::refreshRightPane() {
    showPage([this]() -> QWidget* {
        const std::optional<Foreshadowing>& selected = viewModel_->selectedForeshadowing();
        if (selected) {
            // The detail is about to take the overview's place in the pane. Dropping the pointer
            // first makes the next visit without a selection build a new page instead of using the
            // replaced one.
            if (rightPane()->widget() == overview_) overview_ = nullptr;
            return pagePanel(Theme::Colors::paper, detailView(*selected));
        }
        // Kept while it is shown; built again after a detail, since put aside it would miss a change of
        // appearance.
        if (!overview_) {
            // A new page has no category rows yet. With the old counts kept, refreshOverview would
            // find them unchanged and leave the section empty.
            shownCounts_.clear();
            overview_ = alertsOverview();
        }
        // Runs for a kept page too, as this is the step that brings new records into it.
        refreshOverview();
        return overview_;
    });
}

// Builds the whole page for one hint from scratch. Where a scene cannot be found in the timeline
// the page still stands, with a bare heading for the setup or a substitute for the payoff.
QWidget* ForeshadowingManagerView::detailView(const Foreshadowing& hint) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("foreshadowingDetail"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(20);

    // A word too long for the pane breaks, so the badge and "Edit" keep their room; where the title's
    // column would break an ordinary word, the title goes beneath them.
    auto* title =
        paragraphLabel(hint.hintText, bold(Theme::TextStyles::title()), Theme::Colors::ink, 1, page);
    title->setObjectName(QStringLiteral("detailHintText"));
    auto* edit = new QPushButton(tr("Edit"), page);
    edit->setObjectName(QStringLiteral("editHint"));
    styleBorderedButton(edit, Theme::Colors::sepia);
    // The hint is captured by value: the parameter refers to the view model's selection, which can
    // change while the page is up.
    connect(edit, &QPushButton::clicked, this, [this, hint] { openEditSheet(hint); });
    column->addLayout(new TitleRow(new StatusBadge(hint.status, page), title, edit));

    auto* rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    column->addWidget(rule);

    // A scene card takes the whole width: held to its own, its wrapped lines would get the height
    // they need at the whole width, and be cut.
    auto section = [&](const QString& name, QWidget* content) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(8);
        stack->addWidget(heading(name, page));
        // Missing content leaves the heading on its own, as when the setup scene is not in the
        // timeline.
        if (content)
            stack->addWidget(content, 0,
                             qobject_cast<SceneInfoCard*>(content) ? Qt::Alignment() : Qt::AlignLeft);
        column->addLayout(stack);
    };
    // Made without a parent, since boxed gives it one.
    auto* category = label(hint.category, Theme::TextStyles::body(), Theme::Colors::ink, nullptr);
    category->setObjectName(QStringLiteral("detailCategory"));
    section(tr("Category"), boxed(category, Theme::Colors::gold, 0.2, {12, 6, 12, 6}, 8, page));

    auto card = [&](qint64 sceneId) -> QWidget* {
        const auto info = sceneInfo(sceneId);
        if (!info) return nullptr;
        auto* c = new SceneInfoCard(info->scene, info->chapter, page);
        c->setMinimumWidth(240);
        return c;
    };
    section(tr("Setup Scene"), card(hint.setupSceneId));

    // There are three outcomes: a card for a payoff scene that is found, a note for one that is
    // set but not found, and neither for a hint without a payoff scene. The last two share the
    // substitute built below.
    QWidget* payoff = hint.payoffSceneId ? card(*hint.payoffSceneId) : nullptr;
    if (payoff) {
        payoff->setObjectName(QStringLiteral("payoffSceneCard"));
    } else {
        auto* stack = new QWidget(page);
        auto* stackColumn = new QVBoxLayout(stack);
        stackColumn->setContentsMargins(0, 0, 0, 0);
        if (hint.payoffSceneId) {
            auto* gone = label(tr("Payoff scene no longer exists"), Theme::TextStyles::body(),
                               Theme::Colors::sepia, stack);
            gone->setObjectName(QStringLiteral("payoffSceneGone"));
            stackColumn->addWidget(gone);
        }
        // A payoff scene that is gone offers the button whatever the status, so another scene can
        // be chosen. Without a payoff scene, a planted hint gets the button and other statuses the
        // plain text.
        if (hint.status == ForeshadowingStatus::planted || hint.payoffSceneId) {
            auto* mark = new QPushButton(tr("Mark as Paid Off…"), stack);
            mark->setObjectName(QStringLiteral("markAsPaidOff"));
            // The icon is tinted with a colour taken at that moment, so style and icon are set
            // again together when the appearance changes.
            onAppearanceChange(mark, [mark] {
                styleProminentButton(mark, Theme::Colors::gold);
                mark->setIcon(
                    Icons::tinted(QStringLiteral("checkmark.circle"), prominentLabel(Theme::Colors::gold)));
            });
            connect(mark, &QPushButton::clicked, this, [this, hint] { openPayoffSheet(hint); });
            stackColumn->addWidget(mark, 0, Qt::AlignLeft);
        } else {
            QFont italic = Theme::TextStyles::body();
            italic.setItalic(true);
            auto* none = label(tr("Not yet paid off"), italic, Theme::Colors::sepia, stack);
            none->setObjectName(QStringLiteral("notYetPaidOff"));
            stackColumn->addWidget(none);
        }
        payoff = stack;
    }
    section(tr("Payoff Scene"), payoff);

    // Nothing is added unless both scenes are found in the timeline.
    if (QWidget* extra = setupToPayoff(hint)) column->addWidget(extra);

    if (!hint.notes.isEmpty()) {
        auto* notes = paragraphLabel(hint.notes, Theme::TextStyles::body(), Theme::Colors::ink, 1, nullptr);
        notes->setObjectName(QStringLiteral("detailNotes"));
        auto* stack = new QVBoxLayout;
        stack->setSpacing(8);
        stack->addWidget(heading(tr("Notes"), page));
        stack->addWidget(boxed(notes, Theme::Colors::vellum, 1, {12, 12, 12, 12}, 8, page));
        column->addLayout(stack);
    }
    return page;
}

// Measures the distance between the two scenes by their places in the timeline. Returns null
// without a payoff scene or when either scene is not found, and the caller then leaves the section
// out.
QWidget* ForeshadowingManagerView::setupToPayoff(const Foreshadowing& hint) {
    if (!hint.payoffSceneId) return nullptr;
    const QList<ThreadsArea::TimelineItem>& items = viewModel_->timelineItems();
    int setup = -1;
    int payoff = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].scene.id == hint.setupSceneId) setup = i;
        if (items[i].scene.id == hint.payoffSceneId) payoff = i;
    }
    if (setup < 0 || payoff < 0) return nullptr;
    // Both end scenes are left out: with setup at 2 and payoff at 5, the words of scenes 3 and 4
    // are added. Taking the smaller and larger place makes a reversed pair count the same, and
    // neighbours give 0.
    qint64 wordsBetween = 0;
    for (int i = std::min(setup, payoff) + 1; i < std::max(setup, payoff); ++i)
        wordsBetween += items[i].scene.wordCount;

    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("setupToPayoff"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(heading(tr("Setup to Payoff"), box));
    auto* figures = new QHBoxLayout;
    figures->setSpacing(28);
    const QLocale locale;
    auto figure = [&](const QString& caption, const QString& value, const QString& name) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(2);
        stack->addWidget(label(caption, Theme::TextStyles::caption(), Theme::Colors::sepia, box));
        auto* v = label(value, bold(Theme::TextStyles::body()), Theme::Colors::ink, box);
        v->setObjectName(name);
        stack->addWidget(v);
        figures->addLayout(stack);
    };
    // The sign is kept: places 2 and 5 give 3, and the reverse gives -3, which goes with the note
    // below.
    figure(tr("Scenes later"), locale.toString(payoff - setup), QStringLiteral("scenesLater"));
    // The difference of the chapters' order numbers, so two scenes in the same chapter give 0.
    figure(tr("Chapters later"),
           locale.toString(items[payoff].chapter.chapterOrder - items[setup].chapter.chapterOrder),
           QStringLiteral("chaptersLater"));
    figure(tr("Words between"), locale.toString(wordsBetween), QStringLiteral("wordsBetween"));
    figures->addStretch();
    column->addLayout(figures);
    // Setup and payoff in the same scene give a distance of 0 and no note.
    if (payoff < setup) {
        auto* note = new QWidget;
        auto* row = new QHBoxLayout(note);
        row->setContentsMargins(0, 0, 0, 0);
        auto* symbol = new QLabel(note);
        tintSymbol(symbol, QStringLiteral("exclamationmark.triangle.fill"), 14,
                   Theme::Colors::glyph(Theme::SystemColors::orange));
        row->addWidget(symbol);
        auto* text = label(tr("The payoff comes before its setup in reading order."),
                           Theme::TextStyles::caption(), Theme::Colors::ink, note);
        text->setObjectName(QStringLiteral("payoffBeforeSetup"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addWidget(boxed(note, Theme::SystemColors::orange, 0.12, {10, 8, 10, 8}, 8, box));
    }
    return box;
}

// Builds the empty frame of the overview and stores the pointers that refreshOverview and
// fitUnpaidList work through, so it has to run before them. Counts, warnings and category rows are
// filled in afterwards.
QWidget* ForeshadowingManagerView::alertsOverview() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("foreshadowingOverview"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(20);
    column->addWidget(
        label(tr("Foreshadowing Status"), bold(Theme::TextStyles::title2()), Theme::Colors::ink, page));

    auto* warning = new QWidget;
    auto* stack = new QVBoxLayout(warning);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    auto* symbol = new QLabel(warning);
    tintSymbol(symbol, QStringLiteral("exclamationmark.triangle.fill"), 16,
               Theme::Colors::glyph(Theme::SystemColors::orange));
    titleRow->addWidget(symbol);
    titleRow->addWidget(label(tr("Unpaid Hints"), Theme::TextStyles::headline(),
                              Theme::Colors::text(Theme::SystemColors::orange), warning));
    titleRow->addStretch();
    stack->addLayout(titleRow);
    unpaidCount_ = label(QString(), Theme::TextStyles::caption(), Theme::Colors::sepia, warning);
    unpaidCount_->setObjectName(QStringLiteral("unpaidCount"));
    stack->addWidget(unpaidCount_);

    // All rows at their full height inside the pane, which does the scrolling.
    unpaidModel_ = newForeshadowingListModel(this);
    unpaidList_ = new QListView(warning);
    unpaidList_->setObjectName(QStringLiteral("unpaidHints"));
    unpaidList_->setModel(unpaidModel_);
    // The callback serves the painted "View" button; opening a row in another way goes through the
    // activated signal below.
    unpaidList_->setItemDelegate(new UnpaidForeshadowingAlert(
        *unpaidModel_, [this](const Foreshadowing& hint) { viewModel_->selectForeshadowing(hint); },
        unpaidList_));
    // A long category wraps: rows differ in height and follow the list's width, which sets its height.
    // Rows are measured on the viewport, which takes its new width only after the list's own resize.
    unpaidList_->setResizeMode(QListView::Adjust);
    relayoutRowsOnWidth(unpaidList_);
    // Rows wrap by width alone: the height the fitting itself sets asks for no second fitting.
    new OnResize(unpaidList_->viewport(), [this, width = -1]() mutable {
        // The remembered width starts at -1, which no viewport has, so the first resize does fit
        // the rows.
        if (unpaidList_->viewport()->width() == width) return;
        width = unpaidList_->viewport()->width();
        fitUnpaidList();
    });
    // The selection lives in the view model, and choosing a warning leads away from this page, so
    // no row is kept marked.
    unpaidList_->setSelectionMode(QAbstractItemView::NoSelection);
    unpaidList_->setFrameShape(QFrame::NoFrame);
    unpaidList_->setMouseTracking(true);
    unpaidList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    unpaidList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the style sheet below, this lets the orange tint of the surrounding box show between
    // the panels.
    unpaidList_->viewport()->setAutoFillBackground(false);
    unpaidList_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Covers opening a row by keyboard or by the platform's activating click, beside the button.
    connect(unpaidList_, &QListView::activated, this, [this](const QModelIndex& index) {
        if (const Foreshadowing* hint = unpaidModel_->recordAt(index)) viewModel_->selectForeshadowing(*hint);
    });
    stack->addWidget(unpaidList_);
    unpaidBox_ = boxed(warning, Theme::SystemColors::orange, 0.1, {12, 12, 12, 12}, 8, page);
    column->addWidget(unpaidBox_);

    auto* categoriesBox = new QWidget(page);
    categories_ = new QVBoxLayout(categoriesBox);
    categories_->setContentsMargins(0, 0, 0, 0);
    categories_->setSpacing(12);
    // The heading is item 0 of this layout; refreshOverview relies on that when it clears the rows
    // after it.
    categories_->addWidget(heading(tr("By Category"), categoriesBox));
    column->addWidget(categoriesBox);
    return pagePanel(Theme::Colors::parchment, page, this);
}

void ForeshadowingManagerView::refreshOverview() {
    const QList<Foreshadowing>& unpaid = viewModel_->unpaidForeshadowing();
    // With no unpaid hints the whole warning box disappears, heading included.
    unpaidBox_->setVisible(!unpaid.isEmpty());
    unpaidCount_->setText(tr("%1 hint(s) have been planted but not yet paid off").arg(unpaid.size()));
    unpaidModel_->setRecords(unpaid);
    // Needed here because new records can change the height at an unchanged width, which the
    // resize watcher ignores. It follows setRecords, since the height is summed over the new rows.
    fitUnpaidList();

    const QList<QPair<QString, int>> counts = categoryCounts(viewModel_->foreshadowing());
    // Equal counts keep the rows already there, which spares rebuilding their widgets at each
    // refresh.
    if (counts == shownCounts_) return;
    shownCounts_ = counts;
    // Items are taken from place 1 until the heading is left alone: with three rows the layout
    // goes from 4 items to 1.
    QWidget* box = categories_->parentWidget();
    while (categories_->count() > 1) delete categories_->takeAt(1)->widget();
    for (const auto& [name, count] : counts) {
        auto* row = new QWidget(box);
        row->setObjectName(QStringLiteral("categoryRow"));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(kInset, 0, kInset, 0);
        rowLayout->addWidget(label(name, Theme::TextStyles::body(), Theme::Colors::ink, row));
        rowLayout->addStretch();
        auto* number = label(QString::number(count), Theme::TextStyles::body(), Theme::Colors::ink, nullptr);
        rowLayout->addWidget(boxed(number, Theme::Colors::gold, 0.2, {8, 4, 8, 4}, 4, row));
        // The row consists of two separate labels, so name and number are joined for assistive
        // tools.
        row->setAccessibleName(QStringLiteral("%1 %2").arg(name).arg(count));
        categories_->addWidget(row);
    }
}

// Adds up the heights the delegate gives at the present width, so the list needs no scrolling of
// its own.
void ForeshadowingManagerView::fitUnpaidList() {
    int height = 0;
    for (int row = 0; row < unpaidModel_->rowCount(); ++row)
        height += unpaidList_->sizeHintForIndex(unpaidModel_->index(row, 0)).height();
    // Each row ends in a gap, and the last one's is cut off: two rows of 91 give 182 - 12 = 170.
    // An empty list would come to -12, hence the floor of 0.
    unpaidList_->setFixedHeight(std::max(0, height - kAlertGap));
}

bool ForeshadowingManagerView::fillMenu(QMenu* menu, const QModelIndex& index) {
    const Foreshadowing* row = model_->recordAt(index);
    if (!row) return false;
    // The actions run later, when the model's record behind the pointer may have been replaced, so
    // they capture this copy.
    const Foreshadowing hint = *row;
    menu->addAction(tr("Edit"), this, [this, hint] { openEditSheet(hint); });
    // Paying off and abandoning are offered for planted hints alone; editing and deleting do not
    // depend on the status.
    if (hint.status == ForeshadowingStatus::planted) {
        menu->addAction(tr("Mark Paid Off…"), this, [this, hint] { openPayoffSheet(hint); });
        menu->addAction(tr("Mark Abandoned"), this,
                        [this, hint] { viewModel_->markForeshadowingAbandoned(hint); });
    }
    menu->addSeparator();
    menu->addAction(tr("Delete"), this, [this, hint] { confirmDelete(hint); });
    return true;
}

void ForeshadowingManagerView::open(const QModelIndex& index) {
    if (const Foreshadowing* hint = model_->recordAt(index)) openEditSheet(*hint);
}

void ForeshadowingManagerView::openEditSheet(const std::optional<Foreshadowing>& hint) {
    // A new hint has to belong to a stored manuscript, so none is opened without one. An existing
    // hint opens regardless.
    if (!hint && !hasStoredBook()) return;
    openSheet(new ForeshadowingEditSheet(*viewModel_, hint, this));
}

void ForeshadowingManagerView::openPayoffSheet(const Foreshadowing& hint) {
    openSheet(new ForeshadowingPayoffSheet(*viewModel_, hint, this));
}

void ForeshadowingManagerView::confirmDelete(const Foreshadowing& hint) {
    const QString ask = tr("Delete \"%1\"?").arg(hint.hintText);
    // The view model pointer and the hint are captured by value, so the answer does not depend on
    // the row still being in the list.
    askToDelete(this, ask, ask, tr("This cannot be undone."), QStringLiteral("deleteHintQuestion"),
                [vm = viewModel_, hint] { vm->deleteForeshadowing(hint); });
}

}  // namespace quillory

#include "moc_ForeshadowingManagerView.cpp"
