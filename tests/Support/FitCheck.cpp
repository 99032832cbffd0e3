#include "Support/FitCheck.h"

#include <cmath>
#include <limits>
#include <optional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QtMath>

#include "Support/RecordingDevice.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PaintedText.h"
#include "Views/Components/PanZoomCanvas.h"

namespace quillory::test {

namespace {

// The longest word of ordinary prose, in characters; longer ones are made on purpose to be long.
constexpr int kOrdinaryWord = 20;

QString describe(const QWidget* widget) {
    QString name = widget->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(widget->metaObject()->className());
    QString path = name;
    for (const QWidget* p = widget->parentWidget(); p && path.size() < 120; p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            path = p->objectName() + u'/' + path;
            break;
        }
    return path;
}

QString quoted(const QString& text) {
    QString shown = text.left(40);
    shown.replace(u'\n', u' ');
    return u'"' + shown + (text.size() > 40 ? QStringLiteral("…\"") : QStringLiteral("\""));
}

// Cut short on purpose: the shown text ends in an ellipsis and the tooltip holds more.
bool elidedOnPurpose(const QWidget* widget, const QString& shown) {
    return shown.contains(u'…') && widget->toolTip().size() > 0 && widget->toolTip() != shown;
}

QString withoutMnemonic(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The rectangle the text needs when laid out in `width`, wrapped or not.
QSize needed(const QFontMetrics& metrics, const QString& text, int width, bool wrap) {
    if (!wrap) {
        int widest = 0;
        const QStringList lines = text.split(u'\n');
        for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
        return {widest, metrics.height() * int(lines.size())};
    }
    return metrics.boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, text).size();
}

// The widest piece of `text` that a line may not break, of at most `letters` characters: a word, or a
// part of a hyphenated one.
std::optional<QString> widestOrdinaryWord(const QFontMetrics& metrics, const QString& text, int letters,
                                          int width) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
        const QString word = text.mid(from, at - from).trimmed();
        from = at;
        if (word.isEmpty() || word.size() > letters) continue;
        if (metrics.horizontalAdvance(word) > width + 1) return word;
    }
    return std::nullopt;
}

// The longest piece of `text` a line may not break.
QString longestWord(const QString& text) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QString longest;
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
        const QString word = text.mid(from, at - from).trimmed();
        from = at;
        if (word.size() > longest.size()) longest = word;
    }
    return longest;
}

std::optional<QString> labelProblem(const QLabel* label) {
    if (label->text().isEmpty() || label->pixmap().cacheKey() != 0) return std::nullopt;
    const QRect inside =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    QSize need;
    QString plain = label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(plain));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(plain);
        plain = document.toPlainText();
        if (label->wordWrap()) document.setTextWidth(inside.width());
        need = document.size().toSize();
        if (label->wordWrap()) need.setWidth(int(document.idealWidth()));
    } else if (label->wordWrap() && label->property("breaksLongWords").toBool()) {
        // Breaks a word wider than its line where the line ends, as a document does.
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document.setDefaultTextOption(option);
        document.setPlainText(plain);
        document.setTextWidth(std::max(1, inside.width()));
        need = QSize(int(document.idealWidth()), int(document.size().height()));
        // Only a word longer than any a reader meets in prose may break: an ordinary one broken
        // mid-word reads as two.
        if (const auto word = widestOrdinaryWord(label->fontMetrics(), plain, kOrdinaryWord, inside.width()))
            return QStringLiteral("text %1 breaks the word \"%2\": it needs %3 px, has %4")
                .arg(quoted(plain), *word)
                .arg(label->fontMetrics().horizontalAdvance(*word))
                .arg(inside.width());
    } else {
        need = needed(label->fontMetrics(), plain, inside.width(), label->wordWrap());
    }
    if (elidedOnPurpose(label, plain)) return std::nullopt;
    // A word no one writes in ordinary prose is a writer's or an AI's: a plain wrapping label never
    // breaks it, and grows past its column or is cut at the width it happens to have.
    if (!rich && label->wordWrap() && !label->property("breaksLongWords").toBool())
        if (const auto word = longestWord(plain); word.size() > kOrdinaryWord)
            return QStringLiteral(
                       "text %1 holds the word \"%2\" in a plain wrapping label, which never "
                       "breaks it")
                .arg(quoted(plain), quoted(word).mid(1).chopped(1));
    // One pixel of rounding either way.
    if (need.width() > inside.width() + 1)
        return QStringLiteral("text %1 needs %2 px, has %3")
            .arg(quoted(plain))
            .arg(need.width())
            .arg(inside.width());
    if (need.height() > inside.height() + 2)
        return QStringLiteral("text %1 needs %2 px high, has %3")
            .arg(quoted(plain))
            .arg(need.height())
            .arg(inside.height());
    return std::nullopt;
}

std::optional<QString> buttonProblem(const QAbstractButton* button) {
    const QString text = withoutMnemonic(button->text());
    if (text.isEmpty()) return std::nullopt;
    if (auto* tool = qobject_cast<const QToolButton*>(button))
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return std::nullopt;
    if (elidedOnPurpose(button, text)) return std::nullopt;
    int need = button->fontMetrics().horizontalAdvance(text);
    if (!button->icon().isNull()) need += button->iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        QStyleOption option;
        option.initFrom(button);
        need += button->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, button) + 4;
    } else if (qobject_cast<const QPushButton*>(button) || qobject_cast<const QToolButton*>(button)) {
        need += 4;  // the least a frame leaves
    }
    if (need > button->width() + 1)
        return QStringLiteral("text %1 needs %2 px, has %3").arg(quoted(text)).arg(need).arg(button->width());
    return std::nullopt;
}

std::optional<QString> lineEditProblem(const QLineEdit* edit) {
    if (!edit->text().isEmpty() || edit->placeholderText().isEmpty()) return std::nullopt;
    const QMargins margins = edit->textMargins();
    // Qt's own frame and side margins around the text.
    const int room = edit->width() - margins.left() - margins.right() - 2 * 2 - 2 * 2;
    int reserved = 0;
    for (QObject* child : edit->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisible()) reserved += w->width();
    const int need = edit->fontMetrics().horizontalAdvance(edit->placeholderText());
    if (need > room - reserved + 1)
        return QStringLiteral("placeholder %1 needs %2 px, has %3")
            .arg(quoted(edit->placeholderText()))
            .arg(need)
            .arg(room - reserved);
    return std::nullopt;
}

std::optional<QString> comboProblem(const QComboBox* combo) {
    if (combo->isEditable() || combo->currentText().isEmpty()) return std::nullopt;
    // A picker that cuts its choice short itself ("…") and shows it whole on hover.
    if (combo->property("elidesChoice").toBool() && combo->toolTip() == combo->currentText())
        return std::nullopt;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = combo->hasFrame();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    int need = combo->fontMetrics().horizontalAdvance(combo->currentText());
    if (!combo->itemIcon(combo->currentIndex()).isNull()) need += combo->iconSize().width() + 4;
    if (need > field.width() + 1)
        return QStringLiteral("choice %1 needs %2 px, has %3")
            .arg(quoted(combo->currentText()))
            .arg(need)
            .arg(field.width());
    return std::nullopt;
}

std::optional<QString> paintedProblem(const PaintedText* text) {
    if (!text->isElided() || !text->toolTip().isEmpty()) return std::nullopt;
    return QStringLiteral("text %1 cut short without a tooltip").arg(quoted(text->text()));
}

// The scroll area `viewport` belongs to, when it is one.
const QAbstractScrollArea* scrollAreaOf(const QWidget* viewport) {
    auto* area = qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget());
    return area && area->viewport() == viewport ? area : nullptr;
}

// Whether the part of `rect` (in `ancestor`'s coordinates) that `ancestor` cuts off can still be
// reached: scrolled into view by a scroll bar the writer sees.
bool reachable(const QWidget* ancestor, const QRect& rect) {
    const QAbstractScrollArea* area = scrollAreaOf(ancestor);
    if (!area) return false;
    const QRect inside = ancestor->rect();
    const bool cutAcross = rect.left() < inside.left() || rect.right() > inside.right();
    const bool cutDown = rect.top() < inside.top() || rect.bottom() > inside.bottom();
    return (!cutAcross || area->horizontalScrollBar()->isVisible()) &&
           (!cutDown || area->verticalScrollBar()->isVisible());
}

// The part of `widget` the writer can see, in `root`'s coordinates: its rectangle cut by every ancestor.
QRect shownRect(const QWidget* widget, const QWidget* root) {
    QRect rect = widget->rect();
    const QWidget* child = widget;
    for (const QWidget* p = widget->parentWidget(); p && child != root; child = p, p = p->parentWidget()) {
        rect.translate(child->pos());
        rect &= p->rect();
        if (rect.isEmpty()) return {};
    }
    return rect;
}

// A control or a text the writer reads or acts on; what lies under or over it must not hide it.
bool isLeaf(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().isEmpty() && label->pixmap().cacheKey() == 0;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const PaintedText*>(widget) ||
           widget->inherits("QAbstractSpinBox");
}

bool isAncestor(const QWidget* ancestor, const QWidget* widget) {
    for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (p == ancestor) return true;
    return false;
}

// Two controls or texts drawn over each other: one hides part of the other, or catches its clicks.
QStringList overlapProblems(QWidget* root, const QList<QWidget*>& shown) {
    // A picture shown over the whole window hides what lies under it on purpose.
    const QWidget* overlay = nullptr;
    for (const QWidget* widget : shown)
        if (widget->inherits("quillory::FullscreenImageOverlay")) overlay = widget;
    QList<std::pair<const QWidget*, QRect>> leaves;
    for (const QWidget* widget : shown)
        if (isLeaf(widget) && (!overlay || isAncestor(overlay, widget)))
            if (const QRect rect = shownRect(widget, root); rect.width() > 2 && rect.height() > 2)
                leaves.append({widget, rect});
    QStringList problems;
    for (qsizetype i = 0; i < leaves.size(); ++i)
        for (qsizetype j = i + 1; j < leaves.size(); ++j) {
            const QRect both = leaves[i].second & leaves[j].second;
            if (both.width() <= 2 || both.height() <= 2) continue;
            if (isAncestor(leaves[i].first, leaves[j].first) || isAncestor(leaves[j].first, leaves[i].first))
                continue;
            problems.append(
                describe(leaves[i].first) + QStringLiteral(" and ") + describe(leaves[j].first) +
                QStringLiteral(" lie over each other (%1×%2 px)").arg(both.width()).arg(both.height()));
        }
    return problems;
}

// A page that grew wider than its column: the writer would have to scroll sideways to reach its end.
// Boards meant to scroll across say so with the property "scrollsAcross".
std::optional<QString> widePageProblem(const QScrollArea* area) {
    if (!area->widgetResizable() || !area->widget() || !area->horizontalScrollBar()->isVisible())
        return std::nullopt;
    if (area->property("scrollsAcross").toBool()) return std::nullopt;
    return QStringLiteral("page %1 px wide in a %2-px column")
        .arg(area->widget()->width())
        .arg(area->viewport()->width());
}

// The field that takes the keyboard lies outside the scroll area that holds it: the writer types blind.
std::optional<QString> focusProblem(QWidget* root) {
    QWidget* focus = root->window()->focusWidget();
    if (!focus || !focus->isVisible() || !(focus == root || isAncestor(root, focus))) return std::nullopt;
    const bool field = qobject_cast<QLineEdit*>(focus) || focus->inherits("QTextEdit") ||
                       focus->inherits("QPlainTextEdit") || focus->inherits("QAbstractSpinBox");
    if (!field) return std::nullopt;
    for (QWidget* p = focus->parentWidget(); p && p != root; p = p->parentWidget()) {
        const QAbstractScrollArea* area = scrollAreaOf(p);
        if (!area) continue;
        const QRect field(focus->mapTo(p, QPoint(0, 0)), focus->size());
        // A tall field is in view while the part around its caret shows; its top is enough to ask.
        const QRect needed = field.intersected(QRect(field.topLeft(), QSize(field.width(), 24)));
        if (!p->rect().contains(needed))
            return describe(focus) + QStringLiteral(" takes the keyboard outside the visible part of ") +
                   describe(p);
    }
    return std::nullopt;
}

// --- Painted texts ---

// A text item, a small picture or a box (a filled or outlined shape) the paint engine was asked to draw
// while `root` was rendered once more, in root coordinates, in the order drawn.
struct Drawn {
    enum Kind { text, picture, box } kind = text;
    bool round = false;  // a box drawn as an ellipse: a ring, a disc, a cluster's outline
    bool hides = true;   // hides what lies under it: all but a box drawn in outline alone
    const QWidget* by = nullptr;
    QRectF whole;  // as drawn
    QRect shown;   // cut by the clip
    QString words;
    QFont font;
    QColor ink;
    double scale = 1;
    double baseline = 0;  // a text's, in root coordinates
};

class TextRecorder : public QPaintEngine {
  public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        if (item.text().trimmed().isEmpty()) return;
        Drawn text{
            Drawn::text, false, true, nullptr, {}, {}, item.text(), item.font(), painter()->pen().color(), 1};
        text.scale = std::sqrt(std::abs(state->transform().determinant()));
        text.baseline = state->transform().map(at).y();
        add(std::move(text),
            QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
    }
    void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override { picture(rect); }
    void drawImage(const QRectF& rect, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        picture(rect);
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) box(rects[i]);
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) box(QRectF(rects[i]));
    }
    void drawEllipse(const QRectF& rect) override { box(rect, true); }
    void drawEllipse(const QRect& rect) override { box(QRectF(rect), true); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (mode != PolylineMode) box(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        if (mode != PolylineMode) box(QPolygon(QList<QPoint>(points, points + count)).boundingRect());
    }
    void drawPath(const QPainterPath& path) override { box(path.boundingRect()); }
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}

    QList<Drawn> drawn;

  private:
    void picture(const QRectF& rect) {
        const QRectF shown = state->transform().mapRect(rect);
        Drawn item;
        item.kind = shown.width() <= 48 && shown.height() <= 48 ? Drawn::picture : Drawn::box;
        add(std::move(item), rect);
    }
    void box(const QRectF& rect, bool round = false) {
        const QBrush brush = painter()->brush();
        const bool filled = brush.style() != Qt::NoBrush && brush.color().alpha() > 0;
        if (!filled && painter()->pen().style() == Qt::NoPen) return;
        Drawn item;
        item.kind = Drawn::box;
        item.round = round;
        item.hides = filled;
        add(std::move(item), rect);
    }
    void add(Drawn item, const QRectF& local) {
        item.by = dynamic_cast<const QWidget*>(painter()->device());
        if (!item.by) return;
        const QTransform& transform = state->transform();
        item.whole = transform.mapRect(local);
        QRect clip = item.whole.toAlignedRect();
        if (!systemClip().isEmpty()) clip &= systemClip().boundingRect();
        if (painter()->hasClipping() && !clip.isEmpty())
            clip = (transform.map(painter()->clipRegion()) & clip).boundingRect();
        item.shown = clip;
        drawn.append(std::move(item));
    }
};

// Everything `root` draws, with the runs of one text (a word in another script, drawn in its own font's
// run) joined into one text.
QList<Drawn> recordDrawing(QWidget* root) {
    RecordingDevice<TextRecorder> device(root->size());
    root->render(&device, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    QList<Drawn> joined;
    for (Drawn& item : device.engine().drawn) {
        if (!joined.isEmpty() && item.kind == Drawn::text) {
            Drawn& last = joined.last();
            if (last.kind == Drawn::text && last.by == item.by && last.ink == item.ink &&
                std::abs(last.whole.bottom() - item.whole.bottom()) < 4 &&
                std::abs(last.whole.right() - item.whole.left()) < 1) {
                last.words += item.words;
                last.whole |= item.whole;
                last.shown |= item.shown;
                continue;
            }
        }
        joined.append(std::move(item));
    }
    return joined;
}

QString plainTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// The tooltip window showing now, if any.
QLabel* shownTip() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel")) return qobject_cast<QLabel*>(top);
    return nullptr;
}

// What the widget shows on hover at `pos`, asked as the application asks it. A tip is dropped at once
// before and after: a hidden one lingers a while, and would be read as the next one.
QString toolTipAt(QWidget* widget, const QPoint& pos) {
    delete shownTip();
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    QLabel* tip = shownTip();
    const QString text = tip ? tip->text() : QString();
    delete tip;
    return text;
}

// The item view whose viewport `widget` is.
const QAbstractItemView* itemViewOf(const QWidget* widget) {
    auto* view = qobject_cast<const QAbstractItemView*>(widget->parentWidget());
    return view && view->viewport() == widget ? view : nullptr;
}

// The wholes a text cut short with "…" may stand for: those the elision kept, or the item's text
// under it in an item view.
QStringList wholesOf(const Drawn& item, const QPoint& at) {
    QStringList wholes = quillory::wholesOf(item.words);
    if (const QAbstractItemView* view = itemViewOf(item.by); view && wholes.isEmpty()) {
        const QString data = view->indexAt(at).data(Qt::DisplayRole).toString();
        const QString before = item.words.left(item.words.indexOf(u'…')).trimmed();
        // Drawn as the item holds it, "…" and all (a search snippet's own marks), it is not cut.
        if (!shownOnOneLine(data).contains(shownOnOneLine(item.words)) &&
            shownOnOneLine(data).startsWith(shownOnOneLine(before)))
            wholes.append(data);
    }
    return wholes;
}

// Whether `box` (drawn by `item`'s widget) is the text's own: a card or a row's ground, drawn around
// it alone. A ground, ring or cluster behind a canvas's many nodes is no one text's room, nor is a round
// shape, which gives a line no width of its own.
bool ownBox(const QList<Drawn>& drawn, qsizetype at, const Drawn& box) {
    if (box.round) return false;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const Drawn& other = drawn.at(i);
        if (i != at && other.kind == Drawn::text && other.by == box.by &&
            box.whole.contains(other.whole.center()))
            return false;
    }
    return true;
}

// The room a text cut short had to its right where it lies in a room of its own, in `root`'s
// coordinates: up to the next thing drawn on its line by the same widget, or the right edge of the
// item view's cell, the label or the box of its own drawn around it, less the inset it keeps on its
// left there (at most 16 px). A text drawn on a canvas (a graph's name under its node, in a column of
// its own) has no such room: none is said, and it is judged by the width it was cut to alone.
std::optional<double> roomBeside(const QList<Drawn>& drawn, qsizetype at, const QWidget* root) {
    const Drawn& item = drawn.at(at);
    const QPoint origin = item.by->mapTo(root, QPoint(0, 0));
    double left = origin.x();
    double right = origin.x() + item.by->width();
    bool bounded = qobject_cast<const QLabel*>(item.by) || qobject_cast<const PaintedText*>(item.by);
    if (const QAbstractItemView* view = itemViewOf(item.by)) {
        const QPoint inside = item.by->mapFrom(root, item.whole.center().toPoint());
        const QRect cell = view->visualRect(view->indexAt(inside)).translated(origin);
        if (cell.isValid())
            left = cell.left(), right = std::min<double>(right, cell.right() + 1), bounded = true;
    }
    const bool given = bounded;
    const QPointF start(item.whole.left() + 1, item.whole.center().y());
    double smallest = std::numeric_limits<double>::max();
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const Drawn& other = drawn.at(i);
        if (i == at || other.by != item.by) continue;
        const double overlap = std::min(other.whole.bottom(), item.whole.bottom()) -
                               std::max(other.whole.top(), item.whole.top());
        if (other.kind == Drawn::box && i < at && other.whole.contains(start)) {
            const double area = other.whole.width() * other.whole.height();
            // The box drawn around the text, not the page under everything.
            if (area < smallest && (given || ownBox(drawn, at, other))) {
                smallest = area;
                bounded = true;
                left = std::max(left, other.whole.left());
                right = std::min(right, other.whole.right());
            }
        } else if (overlap * 2 >= std::min(other.whole.height(), item.whole.height()) &&
                   other.whole.left() > item.whole.left() + 1) {
            right = std::min(right, other.whole.left());
        }
    }
    if (!bounded) return std::nullopt;
    const double inset = std::clamp(item.whole.left() - left, 4.0, 16.0);
    return right - inset - item.whole.left();
}

// The widest of a cut text's wholes as drawn, in `root`'s pixels.
double neededFor(const Drawn& item, const QStringList& wholes) {
    double need = 0;
    for (const QString& each : wholes)
        need = std::max(need, QFontMetricsF(item.font).horizontalAdvance(shownOnOneLine(each)) * item.scale);
    return need;
}

// The need and the column (the width it was cut to) of a cut text, in `root`'s pixels, where every cut
// behind it fits its whole in its column as drawn: it was measured in another font or at another scale
// than it is drawn in. None where any cut does not fit, or its width is unknown.
std::optional<std::pair<double, double>> fitsItsColumn(const Drawn& item) {
    const QList<Cut> cuts = cutsOf(item.words);
    if (cuts.isEmpty()) return std::nullopt;
    double need = 0;
    double column = std::numeric_limits<double>::max();
    for (const Cut& cut : cuts) {
        if (!cut.width) return std::nullopt;
        const double whole = neededFor(item, {cut.whole});
        if (whole > *cut.width * item.scale - 1) return std::nullopt;
        need = std::max(need, whole);
        column = std::min(column, *cut.width * item.scale);
    }
    return std::pair(need, column);
}

// A text painted in a row of a list or on a card of a grid stands inside its row or card, the whole
// height of the fonts that draw it, and on no other line of it.
std::optional<QString> rowProblem(const QList<Drawn>& drawn, qsizetype at, const QWidget* root) {
    const Drawn& item = drawn.at(at);
    const auto* view = qobject_cast<const QListView*>(itemViewOf(item.by));
    if (!view) return std::nullopt;
    const QPoint origin = item.by->mapTo(root, QPoint(0, 0));
    const QModelIndex index = view->indexAt(item.by->mapFrom(root, item.whole.center().toPoint()));
    if (!index.isValid()) return std::nullopt;
    const QRectF cell = QRectF(view->visualRect(index).translated(origin));
    if (item.whole.top() < cell.top() - 1 || item.whole.bottom() > cell.bottom() + 1)
        return QStringLiteral("stands at %1–%2, past its row at %3–%4")
            .arg(qFloor(item.whole.top()))
            .arg(qCeil(item.whole.bottom()))
            .arg(qFloor(cell.top()))
            .arg(qCeil(cell.bottom()));
    for (qsizetype i = at + 1; i < drawn.size(); ++i) {
        const Drawn& other = drawn.at(i);
        if (other.kind != Drawn::text || other.by != item.by ||
            std::abs(other.baseline - item.baseline) < 2 || !cell.contains(other.whole.center()))
            continue;
        const QRectF both = other.whole & item.whole;
        if (both.width() > 1 && both.height() > 1)
            return QStringLiteral("stands on the line of %1").arg(quoted(other.words));
    }
    return std::nullopt;
}

// What each widget drawn while recording drew, by the first and last index of its items and the
// rectangle they cover together, in the order the widgets were drawn.
struct DrawnBy {
    const QWidget* by;
    qsizetype first;
    qsizetype last;
    QRect covers;
};

QList<DrawnBy> drawnByWidget(const QList<Drawn>& drawn) {
    QList<DrawnBy> widgets;
    QHash<const QWidget*, qsizetype> at;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const Drawn& item = drawn.at(i);
        if (!item.hides || item.shown.isEmpty()) continue;
        auto found = at.find(item.by);
        if (found == at.end()) {
            found = at.insert(item.by, widgets.size());
            widgets.append({item.by, i, i, item.shown});
        }
        DrawnBy& widget = widgets[*found];
        widget.last = i;
        widget.covers |= item.shown;
    }
    return widgets;
}

// A picture shown over the whole window, which hides what lies under it on purpose.
bool shownOverEverything(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->inherits("quillory::FullscreenImageOverlay")) return true;
    return false;
}

// A widget stacked above the text (a floating toolbar over a canvas's hover card, a sibling laid over
// it) that draws over it: the writer cannot read it there, nor reach it by moving the pointer.
std::optional<QString> coverProblem(const QList<Drawn>& drawn, const QList<DrawnBy>& widgets, qsizetype at,
                                    const QWidget* root) {
    const Drawn& item = drawn.at(at);
    // A canvas's own content is reached by panning it out from under its toolbars, and a list's or a
    // document's by scrolling it out from under a header pinned over it.
    if (dynamic_cast<const PanZoomCanvas*>(item.by)) return std::nullopt;
    const QAbstractScrollArea* scrolled = scrollAreaOf(item.by);
    // Where the text lies inside its widget's visible part, whether drawn there or not.
    const QRect lies = item.whole.toAlignedRect() & shownRect(item.by, root);
    if (lies.width() <= 2 || lies.height() <= 2) return std::nullopt;
    const int enough = std::max(3, lies.height() / 3);
    for (const DrawnBy& widget : widgets) {
        // A layer the pointer passes through is a hover card or a mark laid over on purpose; an editor
        // open in a list's row takes the row's place.
        if (widget.last <= at || widget.by == item.by || isAncestor(widget.by, item.by) ||
            widget.by->testAttribute(Qt::WA_TransparentForMouseEvents) ||
            (itemViewOf(item.by) && isAncestor(item.by, widget.by)) ||
            (scrolled && isAncestor(scrolled, widget.by)) || shownOverEverything(widget.by))
            continue;
        const QRect both = widget.covers & lies;
        if (both.width() <= 2 || both.height() < enough) continue;
        for (qsizetype i = std::max(widget.first, at + 1); i <= widget.last; ++i) {
            const Drawn& other = drawn.at(i);
            if (other.by != widget.by || !other.hides) continue;
            const QRect over = other.shown & lies;
            if (over.width() > 2 && over.height() >= enough)
                return QStringLiteral("lies under %1 (%2×%3 px)")
                    .arg(describe(widget.by))
                    .arg(over.width())
                    .arg(over.height());
        }
    }
    return std::nullopt;
}

QStringList paintedProblems(QWidget* root) {
    // Kept pictures of painted cards are drawn afresh while recording, so that their texts are seen,
    // and the wholes of the texts cut short are kept until read.
    const bool wasRecording = InkAreas::recording();
    if (!wasRecording) InkAreas::setRecording(true);
    const auto restore = qScopeGuard([wasRecording] {
        if (!wasRecording) InkAreas::setRecording(false);
    });
    QElapsedTimer clock;
    clock.start();
    const QList<Drawn> drawn = recordDrawing(root);
    PaintedTally& tally = paintedTally();
    const auto timed = qScopeGuard([&] { tally.nanoseconds += clock.nsecsElapsed(); });
    const QList<DrawnBy> widgets = drawnByWidget(drawn);
    QStringList problems;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const Drawn& item = drawn.at(i);
        if (item.kind != Drawn::text || !item.by->isVisible()) continue;
        // What a widget stacked above hides, the toolkit leaves out of the text's clip.
        if (std::optional<QString> problem = coverProblem(drawn, widgets, i, root))
            problems.append(describe(item.by) + QStringLiteral(": painted text %1 ").arg(quoted(item.words)) +
                            *problem);
        if (item.shown.isEmpty()) continue;
        ++tally.read;
        if (std::optional<QString> problem = rowProblem(drawn, i, root))
            problems.append(describe(item.by) + QStringLiteral(": painted text %1 ").arg(quoted(item.words)) +
                            *problem);
        if (!item.words.contains(u'…')) continue;
        auto* by = const_cast<QWidget*>(item.by);
        const QPoint at = by->mapFrom(root, item.shown.center());
        const QStringList wholes = wholesOf(item, at);
        if (wholes.isEmpty()) {
            ++tally.unknownWhole;
            continue;
        }
        ++tally.elided;
        // Mostly out of its view (scrolled, cut by an edge): read once shown.
        if (item.shown.width() * 2 < item.whole.width()) continue;
        const QString tip = shownOnOneLine(plainTip(toolTipAt(by, at)));
        // A text drawn in capitals may show as written.
        const bool whole = std::any_of(wholes.cbegin(), wholes.cend(), [&](const QString& each) {
            return tip.contains(shownOnOneLine(each), Qt::CaseInsensitive);
        });
        if (!whole) {
            problems.append(
                describe(item.by) +
                QStringLiteral(": painted text %1 cut short, and its hover shows %2 (the whole: %3)")
                    .arg(quoted(item.words), tip.isEmpty() ? QStringLiteral("nothing") : quoted(tip),
                         quoted(wholes.first())));
            continue;
        }
        const double need = neededFor(item, wholes);
        const std::optional<double> room = roomBeside(drawn, i, root);
        if (room && need <= *room - 1)
            problems.append(
                describe(item.by) +
                QStringLiteral(": painted text %1 cut short, though its whole needs %2 px and has %3")
                    .arg(quoted(item.words))
                    .arg(qCeil(need))
                    .arg(int(*room)));
        else if (const auto fits = fitsItsColumn(item))
            problems.append(
                describe(item.by) +
                QStringLiteral(
                    ": painted text %1 cut short, though its whole needs %2 px and its column has %3")
                    .arg(quoted(item.words))
                    .arg(qCeil(fits->first))
                    .arg(int(fits->second)));
    }
    return problems;
}

}  // namespace

PaintedTally& paintedTally() {
    static PaintedTally tally;
    return tally;
}

QStringList fitProblems(QWidget* root) {
    return fitProblemsBesidesPaintedText(root) + paintedTextProblems(root);
}

QStringList paintedTextProblems(QWidget* root) {
    return paintedProblems(root);
}

QStringList fitProblemsBesidesPaintedText(QWidget* root) {
    QStringList problems;
    QList<QWidget*> shown;
    QSet<const QWidget*> cutOff;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->isVisible() || widget->window() != root->window()) continue;
        shown.append(widget);
        // Inside a cut-off widget: said once, for the outermost.
        bool inside = false;
        for (const QWidget* p = widget->parentWidget(); p && p != root; p = p->parentWidget())
            if (cutOff.contains(p)) inside = true;
        if (inside) continue;
        // Scroll bars and the parts of compound controls are the toolkit's own.
        if (qobject_cast<QScrollBar*>(widget)) continue;
        if (widget->parentWidget() && (qobject_cast<QLineEdit*>(widget->parentWidget()) ||
                                       widget->parentWidget()->inherits("QComboBox") ||
                                       widget->parentWidget()->inherits("QAbstractSpinBox")))
            continue;

        std::optional<QString> problem;
        if (auto* label = qobject_cast<QLabel*>(widget))
            problem = labelProblem(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            problem = buttonProblem(button);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            problem = lineEditProblem(edit);
        else if (auto* painted = qobject_cast<PaintedText*>(widget))
            problem = paintedProblem(painted);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            problem = comboProblem(combo);
        else if (auto* page = qobject_cast<QScrollArea*>(widget))
            problem = widePageProblem(page);
        if (problem) problems.append(describe(widget) + QStringLiteral(": ") + *problem);

        if (widget->width() <= 0 || widget->height() <= 0) continue;
        QRect rect = widget->rect();
        const QWidget* child = widget;
        for (const QWidget* p = widget->parentWidget(); p && child != root;
             child = p, p = p->parentWidget()) {
            rect.translate(child->pos());
            const QRect clipped = rect & p->rect();
            if (clipped == rect) continue;
            if (reachable(p, rect) || p->property("sliding").toBool()) break;
            problems.append(describe(widget) + QStringLiteral(": cut off by %1 (%2×%3 of %4×%5 shown)")
                                                   .arg(describe(p))
                                                   .arg(clipped.width())
                                                   .arg(clipped.height())
                                                   .arg(rect.width())
                                                   .arg(rect.height()));
            cutOff.insert(widget);
            break;
        }
    }
    problems.append(overlapProblems(root, shown));
    if (auto problem = focusProblem(root)) problems.append(*problem);
    return problems;
}

}  // namespace quillory::test
