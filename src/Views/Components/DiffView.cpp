/*
 * Shows two texts side by side as one list of rows, the old text on the left and the new on the
 * right. Setting the texts computes the rows and hands them to a list model; a delegate then
 * measures each row at the list's width and paints its two cells, reading the rows straight from
 * the model. Measuring and painting go through the same layout helper, font, margins and cell
 * width, and must keep doing so or lines would be cut off. A separate header widget splits its
 * width by the same rule, so its titles stand over the cells.
 */
#include "Views/Components/DiffView.h"

#include <QAbstractListModel>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "Views/Components/Decor.h"
#include "Views/Components/InkAreas.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Both margins count twice in a cell: rowHeight adds them to the text it measures and paintCell
// places the text by them, so the two must use the same values.
constexpr int kCellMarginX = 8;
constexpr int kCellMarginY = 3;
constexpr int kSeparator = 1;

QTextOption wrapping() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The text laid out in lines of `width`; returns the height the lines take (one line for no text).
qreal layOut(QTextLayout& layout, qreal width) {
    layout.setTextOption(wrapping());
    const qreal lineHeight = QFontMetricsF(layout.font()).lineSpacing();
    qreal height = 0;
    layout.beginLayout();
    // createLine returns an invalid line once the text is used up. A line breaks only when its
    // width is set, so its height is added after that.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return std::max(height, lineHeight);
}

// The width of the left cell, once the separator is taken off. An odd pixel goes to the right
// cell: a row of 800 gives (800 - 1) / 2 = 399 on the left, 1 for the separator and 400 on the
// right. A row narrower than the separator gives 0, not a negative width.
int cellWidthOf(int rowWidth) {
    return std::max(0, (rowWidth - kSeparator) / 2);
}

// A changed line in the variant of its colour that reads as text on the cell's tint (`surface`).
QColor textColor(SideBySideRow::Kind kind, bool left, const QColor& surface) {
    if (kind == SideBySideRow::Kind::removed && left)
        return Theme::readableOn(Theme::Colors::text(Theme::SystemColors::red), surface,
                                 Theme::kBodyTextContrast);
    if (kind == SideBySideRow::Kind::added && !left)
        return Theme::readableOn(Theme::Colors::text(Theme::SystemColors::green), surface,
                                 Theme::kBodyTextContrast);
    return Theme::SystemColors::primary.color();
}

// The side that holds a changed line gets its red or green tint, and the opposite side a fainter
// grey, which marks the gap where no line stands.
QColor cellBackground(SideBySideRow::Kind kind, bool left) {
    switch (kind) {
        case SideBySideRow::Kind::unchanged:
            return Qt::transparent;
        case SideBySideRow::Kind::removed:
            return left ? Theme::SystemColors::red.color(0.08) : Theme::SystemColors::secondary.color(0.04);
        case SideBySideRow::Kind::added:
            return left ? Theme::SystemColors::secondary.color(0.04) : Theme::SystemColors::green.color(0.08);
    }
    return Qt::transparent;
}

// The side of a row on which its line does not exist shows nothing.
bool cellShowsText(SideBySideRow::Kind kind, bool left) {
    return !(kind == SideBySideRow::Kind::added && left) && !(kind == SideBySideRow::Kind::removed && !left);
}

}  // namespace

class DiffRowModel : public QAbstractListModel {
  public:
    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat list: only the invisible root has rows, so an index asked for its children has
        // none.
        return parent.isValid() ? 0 : int(rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::AccessibleTextRole && role != Qt::DisplayRole) return {};
        const SideBySideRow& row = rows.at(index.row());
        return QString(row.leftText + QStringLiteral(" | ") + row.rightText);
    }
    // The reset makes attached views drop their current line and measure again, so rows are
    // replaced here and not by writing to the list directly.
    void setRows(QList<SideBySideRow> list) {
        beginResetModel();
        rows = std::move(list);
        endResetModel();
    }

    QList<SideBySideRow> rows;
};

namespace {

class DiffRowDelegate : public QStyledItemDelegate {
  public:
    DiffRowDelegate(const DiffRowModel& model, QListView& list) : model_(model), list_(list) {}

    // The width comes from the viewport, not from the option, so a row is measured at the width it
    // has on screen and its lines wrap where paint will wrap them.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int width = list_.viewport()->width();
        return {width, DiffView::rowHeight(model_.rows.at(index.row()), cellWidthOf(width))};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const SideBySideRow& row = model_.rows.at(index.row());
        const QRect r = option.rect;
        const int cell = cellWidthOf(r.width());
        painter->save();
        // The cells stop one pixel short of the row's bottom, leaving that pixel to the divider;
        // rowHeight adds it for this.
        const QRect left(r.left(), r.top(), cell, r.height() - 1);
        const QRect right(r.left() + cell + kSeparator, r.top(), r.width() - cell - kSeparator,
                          r.height() - 1);
        // The colour under the tints, needed to choose a text colour that reads on the blend of
        // both.
        const QColor base = list_.viewport()->palette().color(list_.viewport()->backgroundRole());
        paintCell(painter, left, row, true, base);
        painter->fillRect(QRect(left.right() + 1, r.top(), kSeparator, r.height() - 1),
                          Theme::SystemColors::secondary.color(0.2));
        paintCell(painter, right, row, false, base);
        // The divider under each row, as a list draws it.
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1),
                          Theme::SystemColors::secondary.color(0.3 * 0.4));
        // The line the arrows are on while the differences are read by keyboard.
        Decor::paintCurrentRing(painter, option, QRectF(r).adjusted(1, 0, -1, -1), 4);
        painter->restore();
    }

  private:
    static void paintCell(QPainter* painter, const QRect& rect, const SideBySideRow& row, bool left,
                          const QColor& base) {
        const QColor background = cellBackground(row.kind, left);
        // The tint is filled before the checks for text, so a side without a line still shows its
        // grey.
        if (background.alpha() > 0) painter->fillRect(rect, background);
        if (!cellShowsText(row.kind, left)) return;
        const QString& text = left ? row.leftText : row.rightText;
        if (text.isEmpty()) return;
        QTextLayout layout(text, DiffView::cellFont(), painter->device());
        layOut(layout, rect.width() - 2 * kCellMarginX);
        painter->setPen(textColor(row.kind, left, paintedOver(background, base)));
        layout.draw(painter, QPointF(rect.left() + kCellMarginX, rect.top() + kCellMarginY));
    }

    const DiffRowModel& model_;
    QListView& list_;
};

// Read as a page is: Page Down and Page Up turn a whole page, the current line keeping its place on it.
class DiffRows : public QListView {
  protected:
    // Plain Page Up and Page Down, also from the keypad, are handled here; with Shift, Ctrl or
    // another modifier they go to the list's own handling, as other keys do.
    void keyPressEvent(QKeyEvent* event) override {
        const bool down = event->key() == Qt::Key_PageDown;
        if ((!down && event->key() != Qt::Key_PageUp) || (event->modifiers() & ~Qt::KeypadModifier)) {
            QListView::keyPressEvent(event);
            return;
        }
        const QModelIndex at = currentIndex();
        // Taken before scrolling, since visualRect moves with the scroll position. A current line
        // above the view counts as its top edge and one below as its last pixel; with no current
        // line the top is used.
        const int offset = at.isValid() ? std::clamp(visualRect(at).top(), 0, viewport()->height() - 1) : 0;
        verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                                : QAbstractSlider::SliderPageStepSub);
        // The row now at the old height becomes current: a line that stood at 120 pixels hands
        // over to the one covering 120 after the turn. Below the last row there is no index, and
        // the current line stays.
        const QModelIndex to = indexAt(QPoint(1, offset));
        if (to.isValid()) selectionModel()->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
    }
};

}  // namespace

DiffView::DiffView(QWidget* parent) : QWidget(parent), model_(new DiffRowModel) {
    setObjectName(QStringLiteral("diffView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    model_->setParent(this);
    list_ = new DiffRows;
    list_->setObjectName(QStringLiteral("diffRows"));
    list_->setAccessibleName(QStringLiteral("Differences"));
    list_->setModel(model_);
    list_->setItemDelegate(new DiffRowDelegate(*model_, *list_));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setProperty(kReadOnlyList, true);
    // The differences are read, not chosen: Tab stops at them, as the version list's Return does, and
    // their arrows and Page Down then scroll them line by line.
    list_->setFocusPolicy(Qt::StrongFocus);
    // A wrapped line can make a row taller than the view; scrolling by pixels lets its every part
    // be reached, where scrolling by rows would jump past it.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the viewport's width, and with it where lines wrap and
    // how tall rows are.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Rows are as tall as their wrapped lines at the width the list has.
    list_->setResizeMode(QListView::Adjust);
    list_->setFrameShape(QFrame::NoFrame);
    // With neither the list nor its viewport filling itself, unchanged cells, which have no tint,
    // show what lies behind.
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    column->addWidget(list_, 1);

    capNote_ =
        tintedLabel(QStringLiteral("Only the first %1 lines are compared.").arg(kDiffLineCap),
                    Theme::TextStyles::caption(), Theme::Colors::text(Theme::Colors::inkDust), nullptr);
    capNote_->setObjectName(QStringLiteral("diffCapNote"));
    capNote_->setContentsMargins(kCellMarginX, 6, kCellMarginX, 6);
    capNote_->hide();
    column->addWidget(capNote_);
}

DiffView::~DiffView() = default;

void DiffView::setTexts(const QString& oldText, const QString& newText) {
    model_->setRows(computeDiff(oldText, newText));
    capNote_->setVisible(diffIsCapped(oldText, newText));
}

QListView* DiffView::rowsView() const {
    return list_;
}

// Refers to the model's own list, so the next setTexts changes what the caller sees through it.
const QList<SideBySideRow>& DiffView::rows() const {
    return model_->rows;
}

// Uses the width the bar asks for, not its present one, so the answer holds before the list has
// been laid out.
int DiffView::scrollBarWidth() const {
    return list_->verticalScrollBar()->sizeHint().width();
}

QFont DiffView::cellFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    return font;
}

// The taller side decides, as both cells share the row. With lines of 15 pixels, two on the left
// and one on the right give 30 + 2 * 3 + 1 = 37, the last pixel being the divider's. A cell
// narrower than its margins is measured at width 1, and an empty text still takes one line.
int DiffView::rowHeight(const SideBySideRow& row, int cellWidth) {
    const qreal width = std::max(1, cellWidth - 2 * kCellMarginX);
    qreal height = 0;
    for (const QString* text : {&row.leftText, &row.rightText}) {
        QTextLayout layout(*text, cellFont());
        height = std::max(height, layOut(layout, width));
    }
    return int(std::ceil(height)) + 2 * kCellMarginY + 1;
}

DiffColumnHeader::DiffColumnHeader(const QString& leftTitle, const QString& rightTitle, QWidget* parent)
    : QWidget(parent), leftTitle_(leftTitle), rightTitle_(rightTitle) {
    setObjectName(QStringLiteral("diffColumnHeader"));
    setAccessibleName(leftTitle + QStringLiteral(" | ") + rightTitle);
    QFont font = Theme::TextStyles::caption();
    font.setWeight(QFont::Medium);
    // Set on the widget so that sizeHint measures with the same font the painter starts with.
    setFont(font);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DiffColumnHeader::sizeHint() const {
    return {200, fontMetrics().height() + 12};
}

// The inset is the strip at the right end that the rows below don't reach, such as a scroll bar's
// width.
void DiffColumnHeader::setTrailingInset(int inset) {
    trailingInset_ = inset;
    update();
}

void DiffColumnHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The inset comes off before the split, so the separator meets that of the rows. At width 815
    // with an inset of 15 the left cell is 399 wide; the right tint runs from 400 to the edge,
    // while its title is centred in the first 400 pixels of that.
    const int cell = cellWidthOf(width() - trailingInset_);
    const QRect left(0, 0, cell, height());
    const QRect right(cell + kSeparator, 0, width() - cell - kSeparator, height());
    painter.fillRect(left, Theme::SystemColors::red.color(0.05));
    painter.fillRect(right, Theme::SystemColors::green.color(0.05));
    painter.fillRect(QRect(cell, 0, kSeparator, height()), Theme::SystemColors::secondary.color(0.2));
    painter.setPen(Theme::SystemColors::secondary.color());
    painter.drawText(left, Qt::AlignCenter, leftTitle_);
    painter.drawText(right.adjusted(0, 0, -trailingInset_, 0), Qt::AlignCenter, rightTitle_);
    // These take the same rectangles, alignment and titles as the drawText calls above; a change
    // to one pair belongs in the other.
    InkAreas::noteText(painter, left, Qt::AlignCenter, leftTitle_);
    InkAreas::noteText(painter, right.adjusted(0, 0, -trailingInset_, 0), Qt::AlignCenter, rightTitle_);
}

}  // namespace quillory

#include "moc_DiffView.cpp"
