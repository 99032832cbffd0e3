/*
 * Lays out three widgets in one of two shapes: the title between the controls, or beneath them.
 * stacksAt() picks the shape from the width, and laidOut() does the arithmetic for both.
 * heightForWidth() runs laidOut() without placing anything and setGeometry() runs it with placing,
 * so the height promised and the height used come from the same code. The three widgets must stay
 * in the layout while it is measured.
 */
#include "Views/Components/TitleRow.h"

#include <QLabel>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

namespace quillory {

namespace {
constexpr int kOrdinaryWordLetters = 20;
constexpr int kReadableLetters = 20;
}  // namespace

// Walks the places where a line may break and measures the piece between each two, so "well-known
// harbour" is measured as "well-", "known" and "harbour". Spaces are trimmed before the letters
// are counted, and pieces over the limit are passed over. Gives 0 when no piece qualifies.
int widestOrdinaryWord(const QFontMetrics& metrics, const QString& text) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int widest = 0;
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
        const QString word = text.mid(from, at - from).trimmed();
        from = at;
        if (!word.isEmpty() && word.size() <= kOrdinaryWordLetters)
            widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

TitleRow::TitleRow(QWidget* leading, QLabel* title, QWidget* trailing, int spacing)
    : leading_(leading), title_(title), trailing_(trailing) {
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : {leading, static_cast<QWidget*>(title), trailing}) addWidget(widget);
}

// QLayout leaves its items to the subclass, so they are deleted here; the widgets they wrap are
// not.
TitleRow::~TitleRow() {
    while (QLayoutItem* taken = takeAt(0)) delete taken;
}

void TitleRow::addItem(QLayoutItem* item) {
    items_.append(item);
}

// Callers of a QLayout count up until they get null, so an index past the end must answer null.
QLayoutItem* TitleRow::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

// The item leaves the list and belongs to the caller from then on.
QLayoutItem* TitleRow::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// Finds items by widget and not by index, so the order in the list does not matter. The measuring
// methods use the result without a null check.
QLayoutItem* TitleRow::item(QWidget* widget) const {
    for (QLayoutItem* i : items_)
        if (i->widget() == widget) return i;
    return nullptr;
}

// With controls 40 and 60 wide and a spacing of 8, a row of 300 leaves 300 - 100 - 16 = 184. The
// result is negative when the controls alone overfill the row.
int TitleRow::titleColumn(int width) const {
    return width - item(leading_)->sizeHint().width() - item(trailing_)->sizeHint().width() - 2 * spacing();
}

bool TitleRow::stacksAt(int width) const {
    const QMargins margins = title_->contentsMargins();
    const QFontMetrics metrics = title_->fontMetrics();
    // The label's own margins come off as well, since its text wraps inside them.
    const int column = titleColumn(width) - margins.left() - margins.right();
    // A title that fits on one line stays beside the controls.
    if (metrics.horizontalAdvance(title_->text()) <= column && !title_->text().contains(u'\n')) return false;
    // Lines narrower than a score of letters read as a column of fragments.
    return column < std::max(widestOrdinaryWord(metrics, title_->text()),
                             kReadableLetters * metrics.averageCharWidth());
}

int TitleRow::controlsHeight() const {
    return std::max(item(leading_)->sizeHint().height(), item(trailing_)->sizeHint().height());
}

// Places the three (when `place`) in `rect` and gives the height they take.
int TitleRow::laidOut(const QRect& rect, bool place) const {
    QLayoutItem* lead = item(leading_);
    QLayoutItem* title = item(title_);
    QLayoutItem* trail = item(trailing_);
    const QSize leadSize = lead->sizeHint();
    const QSize trailSize = trail->sizeHint();
    const int controls = controlsHeight();
    if (stacksAt(rect.width())) {
        const int titleHeight = title->heightForWidth(rect.width());
        if (place) {
            lead->setGeometry(
                QRect(QPoint(rect.left(), rect.top() + (controls - leadSize.height()) / 2), leadSize));
            // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the true
            // edge.
            trail->setGeometry(QRect(QPoint(rect.right() + 1 - trailSize.width(),
                                            rect.top() + (controls - trailSize.height()) / 2),
                                     trailSize));
            title->setGeometry(
                QRect(rect.left(), rect.top() + controls + spacing(), rect.width(), titleHeight));
        }
        return controls + spacing() + titleHeight;
    }
    // A one-line title may stay beside the controls in a very narrow row, so the column is kept
    // from going below 0.
    const int column = std::max(0, titleColumn(rect.width()));
    const int titleHeight = title->heightForWidth(column);
    const int height = std::max(controls, titleHeight);
    if (place) {
        // All three are centred on this line: with controls 24 high and a title of 60, the row is
        // 60, the middle 30 and a control starts at 18.
        const int middle = rect.top() + height / 2;
        lead->setGeometry(QRect(QPoint(rect.left(), middle - leadSize.height() / 2), leadSize));
        title->setGeometry(
            QRect(rect.left() + leadSize.width() + spacing(), middle - titleHeight / 2, column, titleHeight));
        trail->setGeometry(
            QRect(QPoint(rect.right() + 1 - trailSize.width(), middle - trailSize.height() / 2), trailSize));
    }
    return height;
}

int TitleRow::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // The margins come off the width before measuring and go back onto the height, matching the
    // contentsRect() that setGeometry() lays out in.
    return laidOut(QRect(0, 0, width - m.left() - m.right(), 0), false) + m.top() + m.bottom();
}

QSize TitleRow::sizeHint() const {
    const int width = item(leading_)->sizeHint().width() + item(title_)->sizeHint().width() +
                      item(trailing_)->sizeHint().width() + 2 * spacing();
    return {width, heightForWidth(width)};
}

QSize TitleRow::minimumSize() const {
    // One gap and no title width: at its narrowest the row holds just the two controls, with the
    // title beneath. The title's height comes through heightForWidth().
    const int width = item(leading_)->sizeHint().width() + item(trailing_)->sizeHint().width() + spacing();
    return {width, controlsHeight()};
}

void TitleRow::setGeometry(const QRect& rect) {
    // The base class stores the rectangle that contentsRect() reads on the next line, so it has to
    // run first.
    QLayout::setGeometry(rect);
    laidOut(contentsRect(), true);
}

}  // namespace quillory
