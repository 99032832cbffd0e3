#include "ContrastCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGraphicsEffect>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextStream>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "Support/RecordingDevice.h"
#include "Views/Components/InkAreas.h"
#include "Views/Editor/EditorPreferencesPanel.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"
#include "Views/World/FactionDetailView.h"

namespace quillory::screens {

namespace {

QString describe(const QWidget* widget) {
    QString name = widget->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) return p->objectName() + u'/' + name;
    return name;
}

// Large text: 18 px and up, or 14 px and up in bold.
bool isLarge(const QFont& font) {
    const int pixels = QFontInfo(font).pixelSize();
    return pixels >= 18 || (pixels >= 14 && font.weight() >= QFont::Bold);
}

// The part of `widget` that shows in `root`, in root coordinates.
QRect shownRect(const QWidget* widget, const QWidget* root, QRect rect) {
    if (widget == root) return rect & root->rect();
    rect.translate(widget->mapTo(root, QPoint(0, 0)));
    for (const QWidget* p = widget->parentWidget(); p && p != root; p = p->parentWidget())
        rect &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
    return rect & root->rect();
}

// The pane the keyboard's ring is drawn on: a line around the control, no cover.
bool isFocusRing(const QWidget* widget) {
    return widget->testAttribute(Qt::WA_TransparentForMouseEvents) &&
           widget->objectName() == QStringLiteral("focusRing");
}

// Whether a widget stacked above `widget` or one of its ancestors (an overlay, a viewer) covers `shown`,
// or with `partly`, any of it.
bool covered(const QWidget* widget, const QWidget* root, const QRect& shown, bool partly = false) {
    for (const QWidget* w = widget; w && w != root; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent) break;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
            if (!above || above->isWindow() || !above->isVisibleTo(root) || isFocusRing(above)) continue;
            const QRect over(above->mapTo(root, QPoint(0, 0)), above->size());
            if (partly ? over.intersects(shown) : over.contains(shown)) return true;
        }
    }
    return false;
}

// Whether a shown child of `widget` lies over any of `area` (widget coordinates).
bool underChild(const QWidget* widget, const QRect& area) {
    for (const QObject* child : widget->children()) {
        const auto* over = qobject_cast<const QWidget*>(child);
        if (over && !over->isWindow() && over->isVisible() && !isFocusRing(over) &&
            over->geometry().intersects(area))
            return true;
    }
    return false;
}

QRect toPixels(const QImage& picture, const QRect& area) {
    const double scale = picture.devicePixelRatio();
    return QRect(QPoint(int(area.left() * scale), int(area.top() * scale)), area.size() * scale) &
           picture.rect();
}

// The commonest colour among `pixels`, leaving out those in `leaveOut`; nothing when none is left.
std::optional<QRgb> commonest(const QImage& picture, const QRect& pixels, const QRect& leaveOut = QRect()) {
    QHash<QRgb, int> counts;
    const QRect inside = pixels & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (!leaveOut.contains(x, y)) ++counts[picture.pixel(x, y) | 0xff000000u];
    if (counts.isEmpty()) return std::nullopt;
    QRgb most = 0;
    int times = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > times) times = it.value(), most = it.key();
    return most;
}

double contrast(QRgb a, QRgb b) {
    return Theme::contrastRatio(QColor(a), QColor(b));
}

// The ink of `pixels` against `ground`: the third pixel farthest in lightness from it, so one stray
// pixel is no stroke. Nothing when every pixel is the ground.
std::optional<double> inkAgainst(const QImage& picture, const QRect& pixels, QRgb ground) {
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) ++counts[picture.pixel(x, y) | 0xff000000u];
    if (counts.size() < 2 && counts.contains(ground)) return std::nullopt;
    const double groundLight = Theme::relativeLuminance(QColor(ground));
    QList<std::pair<double, QRgb>> far;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        far.append({std::abs(Theme::relativeLuminance(QColor(it.key())) - groundLight), it.key()});
    std::sort(far.begin(), far.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QRgb ink = ground;
    int seen = 0;
    for (const auto& each : std::as_const(far)) {
        ink = each.second;
        seen += counts.value(ink);
        if (seen >= 3) break;
    }
    return contrast(ink, ground);
}

// The text of `pixels` drawn in `ink` against `ground`: the pixel nearest that colour, so a
// highlight under part of a line is taken for neither the text nor its ground.
double inkNear(const QImage& picture, const QRect& pixels, QRgb ground, const QColor& ink) {
    QRgb nearest = ground;
    int best = std::numeric_limits<int>::max();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const int d = (qRed(p) - ink.red()) * (qRed(p) - ink.red()) +
                          (qGreen(p) - ink.green()) * (qGreen(p) - ink.green()) +
                          (qBlue(p) - ink.blue()) * (qBlue(p) - ink.blue());
            if (d < best) best = d, nearest = p;
        }
    return contrast(nearest | 0xff000000u, ground);
}

std::optional<double> measured(const QImage& picture, const QRect& area) {
    const QRect pixels = toPixels(picture, area);
    if (pixels.width() < 2 || pixels.height() < 2) return std::nullopt;
    const std::optional<QRgb> ground = commonest(picture, pixels);
    // One colour only: the widget is covered or draws nothing here.
    if (!ground) return std::nullopt;
    return inkAgainst(picture, pixels, *ground);
}

// A text of colour emoji only: drawn in the font's own colours, which no ink choice changes.
bool colourPicture(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    for (const char32_t code : trimmed.toUcs4()) {
        const bool joiner = code == 0x200d || (code >= 0xfe00 && code <= 0xfe0f);
        if (!joiner && QChar::category(code) != QChar::Symbol_Other) return false;
    }
    return true;
}

// --- Field edges ---

// Whether `widget` takes typing in a frame of its own (the line inside a spin box or an editable combo
// box is framed by its owner, a read-only text is no field).
bool isField(const QWidget* widget) {
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) return true;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly() && !qobject_cast<const QComboBox*>(line->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(line->parentWidget());
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) return !rich->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    return false;
}

// A field's edge against the ground just outside it: along each side, away from the rounded corners,
// the pixel farthest from the ground (taken 3 to 4 pixels out) among the two pixels outside the border
// and the three inside, as a median along the side, so a text touching the border is no edge. The
// best side counts (an underline is an edge); only sides shown whole with their ground are read.
// With `fixedGround`, every side is read against that colour instead.
std::optional<double> edgeContrast(const QImage& picture, const QRect& field, const QRect& room,
                                   std::optional<QRgb> fixedGround = std::nullopt) {
    const QRect pixels = toPixels(picture, field);
    const QRect around = toPixels(picture, room);
    if (pixels.width() < 16 || pixels.height() < 10) return std::nullopt;
    std::optional<double> best;
    for (int side = 0; side < 4; ++side) {
        const bool across = side < 2;  // top or bottom: the side runs across
        const int from = (across ? pixels.left() : pixels.top()) + 6;
        const int to = (across ? pixels.right() : pixels.bottom()) - 6;
        const int border = side == 0   ? pixels.top()
                           : side == 1 ? pixels.bottom()
                           : side == 2 ? pixels.left()
                                       : pixels.right();
        const int outward = side == 0 || side == 2 ? -1 : 1;
        const auto at = [&](int along, int depth) {
            return across ? QPoint(along, border + outward * depth) : QPoint(border + outward * depth, along);
        };
        // Two rows (or columns) out from the side; on the top and left sides depth runs backwards, so
        // the corners alone would make an empty rectangle.
        const QRect band =
            QRect(at(from, 3), at(to, 3)).normalized() | QRect(at(from, 4), at(to, 4)).normalized();
        const QRect line = QRect(at(from, 0), at(to, 0)).normalized();
        // A side cut off by the view (a field scrolled half out) is not read.
        if (to <= from || (!fixedGround && (!around.contains(band) || !around.contains(line)))) continue;
        const std::optional<QRgb> ground = fixedGround ? fixedGround : commonest(picture, band);
        if (!ground) continue;
        QList<double> along;
        for (int i = from; i <= to; ++i) {
            double most = 1;
            for (int depth = -2; depth <= 2; ++depth) {
                const QPoint point = at(i, -depth);
                if (picture.rect().contains(point))
                    most = std::max(most, contrast(picture.pixel(point) | 0xff000000u, *ground));
            }
            along.append(most);
        }
        std::nth_element(along.begin(), along.begin() + along.size() / 2, along.end());
        const double median = along.at(along.size() / 2);
        if (!best || median > *best) best = median;
    }
    return best;
}

// The edge of `field`, or of the box it sits in when the box draws it (a search field's rounded
// box with the magnifying glass): a parent no more than 16 pixels taller and 48 wider on each side.
std::optional<double> fieldEdge(const QImage& picture, QWidget* field, QWidget* root) {
    std::optional<double> best;
    QWidget* framed = field;
    for (int level = 0; level < 3 && framed; ++level) {
        if (framed == root) break;
        QWidget* parent = framed->parentWidget();
        const QRect placed(framed->mapTo(root, QPoint(0, 0)), framed->size());
        const QRect room = parent == root ? root->rect() : shownRect(parent, root, parent->rect());
        const QRect own(field->mapTo(root, QPoint(0, 0)), field->size());
        const QMargins around(own.left() - placed.left(), own.top() - placed.top(),
                              placed.right() - own.right(), placed.bottom() - own.bottom());
        if (std::max(around.top(), around.bottom()) > 16 || std::max(around.left(), around.right()) > 48)
            break;
        const std::optional<double> ratio = edgeContrast(picture, placed, room);
        if (ratio && (!best || *ratio > *best)) best = ratio;
        framed = parent;
    }
    return best;
}

// --- Indicators ---

// The check or radio indicator, or a switch's track, in the widget's coordinates.
QRect indicatorRect(QAbstractButton* button) {
    if (auto* toggle = qobject_cast<PreferenceSwitch*>(button)) return toggle->trackRect();
    const bool radio = qobject_cast<QRadioButton*>(button);
    if (!radio && !qobject_cast<QCheckBox*>(button)) return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
}

// The indicator's strokes and fill against the ground in a ring of two pixels around it.
std::optional<double> indicatorContrast(const QImage& picture, const QRect& indicator) {
    const QRect pixels = toPixels(picture, indicator);
    const QRect ring = toPixels(picture, indicator.adjusted(-2, -2, 2, 2));
    if (pixels.width() < 4 || ring == pixels) return std::nullopt;
    const std::optional<QRgb> ground = commonest(picture, ring, pixels);
    if (!ground) return std::nullopt;
    return inkAgainst(picture, pixels, *ground);
}

// --- The chosen segment ---
// The chosen segment's fill, or its outline, against the fill of an unchosen one.

// Another shown, unchosen choice of the same picker as the chosen `button`: a segment of a row of
// joined buttons of which one is chosen (check boxes and radio buttons carry their own indicator).
QAbstractButton* unchosenSibling(QAbstractButton* button, const QWidget* root) {
    if (!button->isCheckable() || !button->isChecked() || qobject_cast<QCheckBox*>(button) ||
        qobject_cast<QRadioButton*>(button))
        return nullptr;
    QList<QAbstractButton*> others;
    if (button->group() && button->group()->exclusive())
        others = button->group()->buttons();
    else if (button->autoExclusive() && button->parentWidget())
        others = button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    for (QAbstractButton* other : std::as_const(others))
        if (other != button && !other->isChecked() && root->isAncestorOf(other) && other->isVisibleTo(root) &&
            other->isEnabled())
            return other;
    return nullptr;
}

// The fill a segment shows, inside its rounded corners.
std::optional<QRgb> segmentFill(const QImage& picture, const QWidget* segment, const QWidget* root) {
    const QRect shown = shownRect(segment, root, segment->rect().adjusted(3, 3, -3, -3));
    if (shown.width() < 4 || shown.height() < 4) return std::nullopt;
    return commonest(picture, toPixels(picture, shown));
}

// --- Scroll bars ---

// A handle reads against its groove at twice the groove's lightness or darkness (the edge colour on
// the page is near four); a pale handle on a pale groove stays below.
constexpr double kHandleOnGroove = 2.0;

// The handle against its groove, and whether the handle stands out from the page beside the bar more
// than the groove does: a bar whose groove is the darker (in light) reads upside down.
struct BarReading {
    double handleOnGroove = 1;
    double standsOut = 1;  // the handle's contrast with the page over the groove's
};

std::optional<BarReading> barReading(const QImage& picture, QScrollBar* bar, const QWidget* root) {
    if (bar->maximum() <= bar->minimum()) return std::nullopt;
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    QStyle* style = bar->style();
    const QRect slider =
        style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QRect groove =
        style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    const bool vertical = bar->orientation() == Qt::Vertical;
    // A strip along the middle of the bar, where a thin handle lies too.
    const int middle = vertical ? bar->width() / 2 : bar->height() / 2;
    const auto strip = [&](int from, int to) {
        return vertical ? QRect(middle - 1, from, 3, to - from + 1)
                        : QRect(from, middle - 1, to - from + 1, 3);
    };
    const int start = vertical ? slider.top() : slider.left();
    const int end = vertical ? slider.bottom() : slider.right();
    const int grooveStart = vertical ? groove.top() : groove.left();
    const int grooveEnd = vertical ? groove.bottom() : groove.right();
    if (end - start < 12) return std::nullopt;
    const QRect handleStrip = strip(start + 5, end - 5);
    const QRect grooveStrip = start - grooveStart >= grooveEnd - end ? strip(grooveStart + 1, start - 3)
                                                                     : strip(end + 3, grooveEnd - 1);
    if ((vertical ? grooveStrip.height() : grooveStrip.width()) < 4) return std::nullopt;
    const auto fill = [&](const QRect& area) -> std::optional<QRgb> {
        const QRect shown = shownRect(bar, root, area);
        if (shown != QRect(bar->mapTo(root, area.topLeft()), area.size())) return std::nullopt;
        return commonest(picture, toPixels(picture, shown));
    };
    const std::optional<QRgb> handle = fill(handleStrip);
    const std::optional<QRgb> track = fill(grooveStrip);
    // The page beside the bar, on the side of the content, within the view the bar scrolls.
    const QRect handleShown(bar->mapTo(root, handleStrip.topLeft()), handleStrip.size());
    const QPoint barAt = bar->mapTo(root, QPoint(0, 0));
    const QRect pageBand = vertical ? QRect(barAt.x() - 5, handleShown.top(), 3, handleShown.height())
                                    : QRect(handleShown.left(), barAt.y() - 5, handleShown.width(), 3);
    QWidget* view = bar->parentWidget();
    while (view && view != root && !qobject_cast<QAbstractScrollArea*>(view)) view = view->parentWidget();
    if (!view) return std::nullopt;
    const QRect viewShown = shownRect(view, root, view->rect());
    if (!viewShown.contains(pageBand)) return std::nullopt;
    const std::optional<QRgb> page = commonest(picture, toPixels(picture, pageBand));
    if (!handle || !track || !page) return std::nullopt;
    return BarReading{contrast(*handle, *track), contrast(*handle, *page) / contrast(*track, *page)};
}

// --- Disabled controls ---

// A disabled control reads as disabled when its text or symbol, or its fill, is drawn fainter than
// the same control drawn enabled: contrast at most two thirds of the enabled one's, a step a reader
// sees side by side (dust against ink on parchment is a fourth). The text compares with the enabled
// text or with the 3:1 every enabled control reaches, whichever is higher, so a control that its own
// state already fades (a send arrow with nothing to send) reads as disabled too.
constexpr double kDisabledFainter = 1.5;

// The contrast of the control's text in `area` (root coordinates) drawn once more with it enabled.
// The control's fill (inside its rounded corners) against the ground in a ring of three pixels
// around it; `whole` in the picture's coordinates. 1 when it has no fill of its own.
double fillContrast(const QImage& picture, const QRect& whole) {
    const QRect inside = toPixels(picture, whole.adjusted(3, 3, -3, -3));
    const QRect ring = toPixels(picture, whole.adjusted(-3, -3, 3, 3));
    const std::optional<QRgb> fill = commonest(picture, inside);
    const std::optional<QRgb> ground = commonest(picture, ring, toPixels(picture, whole));
    return fill && ground && inside.width() > 2 && inside.height() > 2 ? contrast(*fill, *ground) : 1;
}

struct Look {
    double text = 1;  // the text or symbol against its ground
    double fill = 1;  // the fill against the ground around the control
};

// The control's look in `picture`, `text` and `whole` (the text's area and the control) in its
// coordinates.
std::optional<Look> lookOf(const QImage& picture, const QRect& text, const QRect& whole) {
    const std::optional<double> ratio = measured(picture, text);
    if (!ratio) return std::nullopt;
    return Look{*ratio, fillContrast(picture, whole)};
}

// The same look drawn once more with the control enabled.
std::optional<Look> enabledLook(QWidget* root, QWidget* control, const QRect& text, const QRect& whole) {
    QList<QWidget*> disabled;
    for (QWidget* w = control; w; w = w == root ? nullptr : w->parentWidget())
        if (w->testAttribute(Qt::WA_ForceDisabled)) disabled.prepend(w);
    if (disabled.isEmpty()) return std::nullopt;
    const QRect area = whole.adjusted(-3, -3, 3, 3) & root->rect();
    for (QWidget* w : std::as_const(disabled)) w->setEnabled(true);
    const QImage drawn = root->grab(area).toImage();
    for (auto it = disabled.crbegin(); it != disabled.crend(); ++it) (*it)->setEnabled(false);
    return lookOf(drawn, text.translated(-area.topLeft()), whole.translated(-area.topLeft()));
}

// The text of a label or button and the area it is drawn in, when it shows one; `symbolOnly` when
// it shows a symbol alone.
std::optional<QRect> textArea(QWidget* widget, QString& text, bool& symbolOnly) {
    QRect area = widget->rect();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
        if (colourPicture(text)) return std::nullopt;
        const QPixmap symbol = label->pixmap();
        if (text.isEmpty() && (symbol.isNull() || symbol.width() > 48 || symbol.height() > 48))
            return std::nullopt;
        symbolOnly = text.isEmpty();
        area = label->contentsRect();
        // A label laid inside a button: measured within the button's border, as the button's own text is.
        if (auto* button = qobject_cast<QAbstractButton*>(label->parentWidget()))
            area &= QRect(label->mapFrom(button, QPoint(3, 3)), button->size() - QSize(6, 6));
        return area;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
        if (text.isEmpty() && button->icon().isNull()) return std::nullopt;
        // A tool button showing its symbol alone keeps its text for the accessible name only.
        const auto* tool = qobject_cast<QToolButton*>(button);
        symbolOnly = text.isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
        // Inside the rounded corners and the border, where the label and symbol lie.
        return area.adjusted(3, 3, -3, -3);
    }
    return std::nullopt;
}

// --- Documents ---

// Every shown line of the document of a rich or plain text view, in the view's viewport coordinates,
// with whether it is drawn large (its first character's font).
struct DocumentLine {
    QRect rect;
    QString text;
    bool large = false;
    QColor ink;  // the colour its text is drawn in
};

template <typename View>
QList<DocumentLine> documentLines(View* view) {
    QList<DocumentLine> lines;
    QTextDocument* document = view->document();
    const QRect port = view->viewport()->rect();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!block.isVisible() || !layout || layout->lineCount() == 0) continue;
        QTextCursor start(block);
        const QRect first = view->cursorRect(start);
        if (first.top() > port.bottom()) break;
        // The layout's origin in the viewport, from where its first line's cursor is drawn.
        const QTextLine top = layout->lineAt(0);
        const QPointF origin(first.left() - top.cursorToX(0), first.top() - top.y());
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QString text = block.text()
                                     .mid(line.textStart(), line.textLength())
                                     .trimmed()
                                     .remove(QChar::ObjectReplacementCharacter);
            if (text.isEmpty() || line.naturalTextWidth() < 2) continue;
            const QRect rect = line.naturalTextRect().translated(origin).toAlignedRect() & port;
            if (rect.height() * 2 < line.height()) continue;
            // Selected text is drawn in the selection's own text colour on the selection: a line the
            // selection crosses is read piece by piece, each on its own ground.
            const QTextCursor selection = view->textCursor();
            const int lineStart = block.position() + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            QList<int> cuts{lineStart};
            if (selection.hasSelection())
                for (int cut : {selection.selectionStart(), selection.selectionEnd()})
                    if (cut > lineStart && cut < lineEnd) cuts.append(cut);
            cuts.append(lineEnd);
            for (qsizetype piece = 0; piece + 1 < cuts.size(); ++piece) {
                const int from = cuts[piece];
                const int to = cuts[piece + 1];
                const QString words = block.text()
                                          .mid(from - block.position(), to - from)
                                          .trimmed()
                                          .remove(QChar::ObjectReplacementCharacter);
                if (words.isEmpty()) continue;
                QRect part = rect;
                if (cuts.size() > 2) {
                    const qreal left = origin.x() + line.cursorToX(from - block.position());
                    const qreal right = origin.x() + line.cursorToX(to - block.position());
                    part = QRectF(QPointF(std::min(left, right), rect.top()),
                                  QPointF(std::max(left, right), rect.bottom() + 1))
                               .toAlignedRect() &
                           rect;
                    if (part.width() < 4) continue;
                }
                QTextCursor at(block);
                at.setPosition(from + 1);
                const QTextCharFormat format = at.charFormat();
                const bool selected = selection.hasSelection() && from >= selection.selectionStart() &&
                                      to <= selection.selectionEnd();
                const QColor ink = selected ? view->palette().color(QPalette::HighlightedText)
                                   : format.foreground().style() != Qt::NoBrush
                                       ? format.foreground().color()
                                       : view->palette().color(QPalette::Text);
                lines.append({part, cuts.size() > 2 ? words : text, isLarge(format.font()), ink});
            }
        }
    }
    return lines;
}

// --- Placeholders and hints ---

// A hint reads as one when typed text in the same field stands out from the ground at least this
// many times more than the hint does: the step that tells a disabled control from an enabled one,
// so an empty field is never taken for a filled one.
constexpr double kHintFainter = 1.5;

// Where the field's hint shows while it is empty, in its coordinates: its placeholder, or a label
// laid in it as a hint (a hint wrapped onto several lines). Nothing when it shows none.
std::optional<QRect> hintArea(QWidget* widget, QString& hint) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        if (!line->text().isEmpty()) return std::nullopt;
        for (QLabel* label : line->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->isVisibleTo(line) && !label->text().isEmpty()) {
                hint = label->text();
                return line->hasFocus() ? label->geometry().adjusted(4, 0, 0, 0) : label->geometry();
            }
        if (line->placeholderText().isEmpty()) return std::nullopt;
        hint = line->placeholderText();
        // The line the text sits on, inside the frame and clear of the field's own buttons.
        const QMargins margins = line->textMargins();
        const int lineHeight = line->fontMetrics().height();
        QRect band(3 + margins.left(), (line->height() - lineHeight) / 2,
                   line->width() - 6 - margins.left() - margins.right(), lineHeight);
        for (QWidget* side : line->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!side->isVisibleTo(line) || !side->geometry().intersects(band)) continue;
            if (side->geometry().center().x() < band.center().x())
                band.setLeft(side->geometry().right() + 1);
            else
                band.setRight(side->geometry().left() - 1);
        }
        const int width = std::min(band.width(), line->fontMetrics().horizontalAdvance(hint) + 4);
        const Qt::Alignment align = QStyle::visualAlignment(line->layoutDirection(), line->alignment());
        QRect area = band;
        area.setWidth(width);
        if (align & Qt::AlignHCenter) area.moveLeft(band.center().x() - width / 2);
        if (align & Qt::AlignRight) area.moveRight(band.right());
        // The text cursor blinks in full ink where typing starts: the hint is read beside it.
        if (line->hasFocus() && !(align & (Qt::AlignHCenter | Qt::AlignRight))) area.setLeft(area.left() + 4);
        return area & line->rect();
    }
    QWidget* port = nullptr;
    if (auto* rich = qobject_cast<QTextEdit*>(widget); rich && rich->document()->isEmpty())
        hint = rich->placeholderText(), port = rich->viewport();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget); plain && plain->document()->isEmpty())
        hint = plain->placeholderText(), port = plain->viewport();
    if (!port || hint.isEmpty()) return std::nullopt;
    QRect area(port->mapTo(widget, QPoint(0, 0)), port->size());
    // Beside the text cursor, which blinks in full ink where typing starts.
    if (widget->hasFocus()) area.setLeft(area.left() + 8);
    return area;
}

// Whether `label` is the hint another field lays over itself.
bool isHintLabel(const QWidget* label) {
    return qobject_cast<const QLabel*>(label) && qobject_cast<const QLineEdit*>(label->parentWidget());
}

// --- What the paint engine was asked to draw ---

// One text item, symbol, fill or outlined shape drawn while `root` was rendered once more, in root
// coordinates, in the order drawn.
struct Drawn {
    enum Kind { text, symbol, fill } kind = text;
    const QWidget* by = nullptr;  // the widget whose painting drew it
    QRect rect;                   // as shown: cut by the clip
    QRect whole;                  // as drawn
    QPainterPath shape;           // a fill's outline
    QString words;
    QColor ink;  // a text's pen, a shape's fill (or its outline when it has none)
    bool large = false;
    bool opaque = false;        // a fill that hides what lies under it
    bool filled = false;        // a fill or a picture, seen through or not
    bool mostlyOpaque = false;  // a fill at half its strength or more: a panel, not a tint
};

// A paint engine that draws nothing and keeps every text item, every small pixmap or image (a
// symbol) and every shape and larger picture it is asked for, each with the widget that painted it.
class RecordingEngine : public QPaintEngine {
  public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QString words = item.text();
        if (words.trimmed().isEmpty() || !visibleInk()) return;
        const QRectF local(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QTransform& transform = state->transform();
        const double scale = std::sqrt(std::abs(transform.determinant()));
        const double pixels = QFontInfo(item.font()).pixelSize() * scale;
        QColor ink = painter()->pen().color();
        ink.setAlphaF(float(ink.alphaF() * painter()->opacity()));
        add({Drawn::text,
             nullptr,
             {},
             {},
             {},
             words,
             ink,
             pixels >= 18 || (pixels >= 14 && item.font().weight() >= QFont::Bold)},
            local);
    }

    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
        // Only a small picture, a symbol, is looked into.
        const QRectF shown = state->transform().mapRect(rect);
        const bool small = shown.width() <= 48 && shown.height() <= 48;
        drawnPicture(rect, pixmap.hasAlphaChannel(), small ? pixmap.toImage() : QImage(),
                     source.toAlignedRect());
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override {
        drawnPicture(rect, image.hasAlphaChannel(), image, source.toAlignedRect());
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}

    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            drawPath(path);
        }
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) drawRects(std::array{QRectF(rects[i])}.data(), 1);
    }
    void drawEllipse(const QRectF& rect) override {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
    }
    void drawEllipse(const QRect& rect) override { drawEllipse(QRectF(rect)); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (mode == PolylineMode) return;
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        drawPath(path);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QList<QPointF> each;
        for (int i = 0; i < count; ++i) each.append(points[i]);
        drawPolygon(each.constData(), count, mode);
    }
    // A shape filled or outlined: kept as a part of a meter, and as a cover when its fill is opaque.
    void drawPath(const QPainterPath& path) override {
        const QBrush brush = painter()->brush();
        const bool filled = brush.style() == Qt::SolidPattern && brush.color().alpha() > 0;
        if (!filled && painter()->pen().style() == Qt::NoPen) return;
        const QPainter::CompositionMode mode = painter()->compositionMode();
        Drawn shape{Drawn::fill,
                    nullptr,
                    {},
                    {},
                    state->transform().map(path),
                    {},
                    filled ? brush.color() : painter()->pen().color(),
                    false};
        shape.filled = filled;
        shape.mostlyOpaque = filled && brush.color().alphaF() * painter()->opacity() >= 0.5;
        shape.opaque =
            filled && brush.color().alpha() == 255 && painter()->opacity() >= 1 &&
            (mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source);
        add(std::move(shape), path.boundingRect());
    }
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}

    QList<Drawn> drawn;

  private:
    // A painting faded to a trace on purpose (a node a filter sets aside) reads as out of play.
    bool visibleInk() const {
        const QPen pen = painter()->pen();
        return pen.style() != Qt::NoPen && pen.color().alpha() > 0 && painter()->opacity() >= 0.5;
    }

    // Small pictures are symbols; a larger one without see-through parts covers what lies under it.
    void drawnPicture(const QRectF& rect, bool seeThrough, const QImage& image, const QRect& source) {
        if (painter()->opacity() < 0.5) return;
        const QRectF shown = state->transform().mapRect(rect);
        if (shown.width() <= 48 && shown.height() <= 48) {
            // A shadow or a glow is a faint wash, no symbol: a symbol has strokes of full ink.
            if (seeThrough && !hasStrokes(image, source)) return;
            add({Drawn::symbol, nullptr, {}, {}, {}, {}, {}, false}, rect);
        } else {
            QPainterPath path;
            path.addRect(rect);
            add({Drawn::fill,
                 nullptr,
                 {},
                 {},
                 state->transform().map(path),
                 {},
                 {},
                 false,
                 !seeThrough && painter()->opacity() >= 1,
                 true},
                rect);
        }
    }

    static bool hasStrokes(const QImage& image, const QRect& source) {
        const QRect part = source & image.rect();
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (qAlpha(image.pixel(x, y)) >= 128) return true;
        return false;
    }

    void add(Drawn item, const QRectF& local) {
        item.by = dynamic_cast<const QWidget*>(painter()->device());
        if (!item.by) return;
        const QTransform& transform = state->transform();
        item.whole = transform.mapRect(local).toAlignedRect();
        QRect clip = item.whole;
        if (!systemClip().isEmpty()) clip &= systemClip().boundingRect();
        // A clip that leaves out part of a line (the selected words, drawn again in their own ink) is
        // read as the shown part.
        if (painter()->hasClipping() && !clip.isEmpty())
            clip = (transform.map(painter()->clipRegion()) & clip).boundingRect();
        item.rect = clip;
        if (item.rect.isEmpty()) return;
        drawn.append(std::move(item));
    }
};

// Text items drawn one after another on one line in one ink by one painting (a word in small capitals,
// a run in another script) read as one text.
QList<Drawn> joinedRuns(QList<Drawn> drawn) {
    // A disabled menu item's etching, the same words drawn a pixel down and right in a light shade
    // before the words themselves, is no text to read.
    for (qsizetype i = drawn.size() - 1; i > 0; --i) {
        const Drawn& etch = drawn.at(i - 1);
        const Drawn& words = drawn.at(i);
        if (etch.kind == Drawn::text && words.kind == Drawn::text && etch.by == words.by &&
            etch.words == words.words && etch.whole.topLeft() - words.whole.topLeft() == QPoint(1, 1))
            drawn.removeAt(i - 1);
    }
    QList<Drawn> joined;
    for (Drawn& item : drawn) {
        if (!joined.isEmpty()) {
            Drawn& last = joined.last();
            const QRect both = last.whole & item.whole.adjusted(-3, 0, 3, 0);
            if (item.kind == Drawn::text && last.kind == Drawn::text && last.by == item.by &&
                last.ink == item.ink && both.width() > 0 &&
                both.height() * 2 >= std::min(last.whole.height(), item.whole.height())) {
                last.words += item.words;
                last.whole |= item.whole;
                last.rect |= item.rect;
                last.large = last.large && item.large;
                continue;
            }
        }
        joined.append(std::move(item));
    }
    return joined;
}

// Everything `root` and its children draw, in the order drawn, with any painted picture of itself
// drawn afresh (recording() holds while the check runs).
// An effect (focus mode's fading chrome) draws its widgets into a picture of its own first, where the
// engine cannot tell who drew what: recorded without it, each item where it lies, and measured in the
// grab, which shows it as the effect draws it.
QList<Drawn> recordDrawing(QWidget* root) {
    QList<QGraphicsEffect*> effects;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* widget : std::as_const(all))
        if (QGraphicsEffect* effect = widget->graphicsEffect(); effect && effect->isEnabled()) {
            effect->setEnabled(false);
            effects.append(effect);
        }
    test::RecordingDevice<RecordingEngine> device(root->size());
    root->render(&device, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    for (QGraphicsEffect* effect : std::as_const(effects)) effect->setEnabled(true);
    return joinedRuns(std::move(device.engine().drawn));
}

// Whether a fill drawn after `item` lies over it, over its middle or over either end of its line:
// an opaque one; any fill or picture of the same painting (a selection drawn over a line, which
// draws the line again; a portrait over the initials it stands in for); any fill of an overlay
// stacked above; a child's panel at half strength or more (a legend floating over a graph). A child
// that leaves its ground see-through, or tints it faintly, keeps the text in view, and measured.
bool coveredLater(const QList<Drawn>& drawn, qsizetype item) {
    const QRectF r = drawn.at(item).rect;
    const QWidget* by = drawn.at(item).by;
    const std::array points{r.center(), QPointF(r.left() + r.width() / 6, r.center().y()),
                            QPointF(r.right() - r.width() / 6, r.center().y())};
    for (qsizetype i = item + 1; i < drawn.size(); ++i) {
        const Drawn& over = drawn.at(i);
        if (!(over.opaque || over.mostlyOpaque ||
              (over.filled && (over.by == by || !by->isAncestorOf(over.by)))) ||
            !over.rect.intersects(drawn.at(item).rect))
            continue;
        for (const QPointF& point : points)
            if (over.rect.contains(point.toPoint()) && over.shape.contains(point)) return true;
    }
    return false;
}

// Whether `widget`'s own reading already measures what it draws: a label's or button's text or
// symbol, a document view's lines and hint, an empty field's placeholder.
bool readElsewhere(const QWidget* widget) {
    // Qt's own, drawn by the style; one of this application's paints itself and is read here too.
    const bool qtOwn = !QByteArray(widget->metaObject()->className()).contains("::");
    if (qtOwn && (qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget)))
        return true;
    if (const QWidget* parent = widget->parentWidget();
        parent && (qobject_cast<const QTextEdit*>(parent) || qobject_cast<const QPlainTextEdit*>(parent)))
        return true;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return line->text().isEmpty();
    return false;
}

// --- Control parts ---

// The ground around a control: the commonest colour in a ring of three pixels outside it.
std::optional<QRgb> groundAround(const QImage& picture, const QRect& placed) {
    return commonest(picture, toPixels(picture, placed.adjusted(-3, -3, 3, 3)), toPixels(picture, placed));
}

// A slider's handle, and its groove on each side of the handle, against the ground around the slider.
void readSlider(QList<ContrastReading>& readings, const QImage& picture, QSlider* slider, QWidget* root,
                const QString& name) {
    const QRect placed(slider->mapTo(root, QPoint(0, 0)), slider->size());
    if (shownRect(slider, root, slider->rect()) != placed || covered(slider, root, placed, true)) return;
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.upsideDown = slider->orientation() == Qt::Horizontal
                            ? slider->invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !slider->invertedAppearance();
    option.tickPosition = slider->tickPosition();
    if (slider->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    QStyle* style = slider->style();
    const QRect handle = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    const QRect groove = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
    const std::optional<QRgb> ground = groundAround(picture, placed);
    if (!ground) return;
    const auto read = [&](const QRect& part, const QString& what) {
        const QRect pixels = toPixels(picture, part.translated(placed.topLeft()));
        if (pixels.width() < 4 || pixels.height() < 4) return;
        readings.append({name, what, inkAgainst(picture, pixels, *ground).value_or(1), Theme::kGlyphContrast,
                         QStringLiteral("control part")});
    };
    read(handle, QStringLiteral("slider handle"));
    const bool horizontal = slider->orientation() == Qt::Horizontal;
    const QRect before =
        horizontal ? QRect(QPoint(groove.left(), groove.top()), QPoint(handle.left() - 2, groove.bottom()))
                   : QRect(QPoint(groove.left(), groove.top()), QPoint(groove.right(), handle.top() - 2));
    const QRect after = horizontal ? QRect(QPoint(handle.right() + 2, groove.top()), groove.bottomRight())
                                   : QRect(QPoint(groove.left(), handle.bottom() + 2), groove.bottomRight());
    for (const QRect& side : {before, after})
        if ((horizontal ? side.width() : side.height()) >= 8) read(side, QStringLiteral("slider groove"));
}

// A meter drawn as parts (a rating bar's segments): each part against the ground around the meter, by
// its fill or its outline, and the inside of a part of one colour against one of the other (a filled
// segment against an empty one), which tells the rating.
void readMeter(QList<ContrastReading>& readings, const QImage& picture, const QWidget* meter,
               const QList<Drawn>& drawn, const QWidget* root, const QString& name) {
    const QRect placed(meter->mapTo(root, QPoint(0, 0)), meter->size());
    if (shownRect(meter, root, meter->rect()) != placed || covered(meter, root, placed, true)) return;
    const std::optional<QRgb> ground = groundAround(picture, placed);
    if (!ground) return;
    QList<std::pair<QColor, QRect>> firstOf;  // one part of each colour
    for (const Drawn& part : drawn) {
        if (part.by != meter || part.kind != Drawn::fill || part.rect != part.whole) continue;
        const QRect pixels = toPixels(picture, part.rect.adjusted(-1, -1, 1, 1));
        if (pixels.width() < 4 || pixels.height() < 4) continue;
        readings.append({name, QStringLiteral("part"), inkAgainst(picture, pixels, *ground).value_or(1),
                         Theme::kGlyphContrast, QStringLiteral("control part")});
        if (std::none_of(firstOf.cbegin(), firstOf.cend(),
                         [&](const auto& seen) { return seen.first == part.ink; }))
            firstOf.append({part.ink, part.rect});
    }
    if (firstOf.size() != 2) return;
    const auto fillOf = [&](const QRect& part) {
        return commonest(picture, toPixels(picture, part.adjusted(2, 2, -2, -2)));
    };
    const std::optional<QRgb> first = fillOf(firstOf.at(0).second);
    const std::optional<QRgb> second = fillOf(firstOf.at(1).second);
    if (!first || !second) return;
    const double apart = contrast(*first, *second);
    readings.append({name, QStringLiteral("filled against empty"), apart, Theme::kGlyphContrast,
                     QStringLiteral("control part")});
}
}  // namespace

QList<ContrastReading> contrastReadings(QWidget* root, const QImage& picture) {
    QList<ContrastReading> readings;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    // The grab's notes, kept before the drawing is recorded once more (which notes again).
    QHash<const QWidget*, QList<InkAreas::Area>> notes;
    for (const QWidget* widget : std::as_const(widgets))
        if (QList<InkAreas::Area> of = InkAreas::of(widget); !of.isEmpty())
            notes.insert(widget, std::move(of));
    const QList<Drawn> drawn = recordDrawing(root);
    // A note is measured from what the engine drew in it; one where the engine drew no text or
    // symbol (a symbol drawn as strokes) is measured as noted.
    QHash<const QWidget*, QSet<qsizetype>> matched;
    const auto noteOf = [&](const Drawn& item) -> std::optional<qsizetype> {
        const auto found = notes.constFind(item.by);
        if (found == notes.cend()) return std::nullopt;
        const QPoint centre = item.by->mapFrom(root, item.whole.center());
        for (qsizetype i = 0; i < found->size(); ++i)
            if (found->at(i).rect.contains(centre)) return i;
        return std::nullopt;
    };
    for (const Drawn& item : drawn)
        if (item.kind != Drawn::fill)
            if (const std::optional<qsizetype> note = noteOf(item)) matched[item.by].insert(*note);
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const Drawn& item = drawn.at(i);
        if (item.kind == Drawn::fill || !item.by->isEnabled() || item.by->window() != root->window() ||
            readElsewhere(item.by))
            continue;
        const QRect shown = item.rect & root->rect();
        // Mostly out of its view (scrolled, cut by an edge): read once shown.
        if (shown.height() * 2 < item.whole.height() || shown.width() < 3 || coveredLater(drawn, i) ||
            covered(item.by, root, shown))
            continue;
        const QString measure = noteOf(item) ? QStringLiteral("painted") : QStringLiteral("recorded");
        const QRect pixels = toPixels(picture, shown);
        if (item.kind == Drawn::symbol) {
            if (const std::optional<double> ratio = measured(picture, shown)) {
                if (qEnvironmentVariableIsSet("QUILLORY_SCREENS_DRAWN"))
                    QTextStream(stderr)
                        << "drawn symbol " << describe(item.by) << " at " << shown.x() << ',' << shown.y()
                        << ' ' << shown.width() << 'x' << shown.height() << ": " << *ratio << '\n';
                readings.append({describe(item.by), QString(), *ratio, Theme::kGlyphContrast, measure});
            }
            continue;
        }
        if (colourPicture(item.words) || pixels.width() < 2 || pixels.height() < 2) continue;
        std::optional<QRgb> ground = commonest(picture, pixels);
        // Large letters on a shaded ground cover more of their box than any one shade: the ground is
        // then read around them.
        if (ground && contrast(paintedOver(item.ink, QColor(*ground)).rgb(), *ground) < 1.1)
            ground = commonest(picture, toPixels(picture, shown.adjusted(-2, -2, 2, 2)), pixels);
        if (!ground) continue;
        // A separator of punctuation alone ("·") is no word to read: counted as exempt by design.
        const bool separator = std::none_of(item.words.cbegin(), item.words.cend(),
                                            [](QChar c) { return c.isLetterOrNumber(); });
        if (qEnvironmentVariableIsSet("QUILLORY_SCREENS_DRAWN"))
            QTextStream(stderr) << "drawn " << describe(item.by) << " \"" << item.words << "\" at "
                                << shown.x() << ',' << shown.y() << ' ' << shown.width() << 'x'
                                << shown.height() << " ink " << item.ink.name(QColor::HexArgb) << " on "
                                << QColor(*ground).name() << '\n';
        readings.append({describe(item.by), item.words.left(40).simplified(),
                         inkNear(picture, pixels, *ground, paintedOver(item.ink, QColor(*ground))),
                         separator    ? 0
                         : item.large ? Theme::kGlyphContrast
                                      : Theme::kBodyTextContrast,
                         measure});
    }
    QList<std::pair<QWidget*, QRect>> disabled;
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(root) && widget != root) continue;
        // A question in a window of its own is not in this picture.
        if (widget != root && widget->window() != root->window()) continue;
        const QRect whole = shownRect(widget, root, widget->rect());
        if (!widget->isEnabled()) {
            QString text;
            bool symbolOnly = false;
            if (const std::optional<QRect> area = textArea(widget, text, symbolOnly)) {
                const QRect shown = shownRect(widget, root, *area);
                if (shown.height() * 2 >= area->height() && !covered(widget, root, shown))
                    disabled.append({widget, shown});
            }
            continue;
        }
        // Texts and symbols painted without a widget of their own, measured like labels.
        const QList<InkAreas::Area> noted = notes.value(widget);
        const QSet<qsizetype> read = matched.value(widget);
        for (qsizetype i = 0; i < noted.size(); ++i) {
            if (read.contains(i)) continue;
            const InkAreas::Area& painted = noted.at(i);
            const QRect shown = shownRect(widget, root, painted.rect);
            // Painted text half under an overlay or a child is measured with their colours: left out; so is
            // text scrolled mostly out of view, read once scrolled in.
            if (shown.isEmpty() || shown.height() * 2 < painted.rect.height() ||
                covered(widget, root, shown, true) || underChild(widget, painted.rect))
                continue;
            // Scrolled mostly out of its view, it is read once scrolled in, as a label is.
            if (shown.height() * 2 < painted.rect.height()) continue;
            const std::optional<double> ratio = measured(picture, shown);
            if (!ratio) continue;
            // A separator of punctuation alone ("·") is no word to read: counted as exempt by design.
            const bool separator =
                !painted.text.isEmpty() && std::none_of(painted.text.cbegin(), painted.text.cend(),
                                                        [](QChar c) { return c.isLetterOrNumber(); });
            const double floor = separator                                 ? 0
                                 : painted.text.isEmpty() || painted.large ? Theme::kGlyphContrast
                                                                           : Theme::kBodyTextContrast;
            readings.append({describe(widget), painted.text.left(40).simplified(), *ratio, floor,
                             QStringLiteral("painted")});
        }
        // Each shown line of a document, against the ground it is drawn on.
        const auto readDocument = [&](const QList<DocumentLine>& lines, QWidget* port) {
            for (const DocumentLine& line : lines) {
                const QRect shown = shownRect(port, root, line.rect);
                // A line mostly out of its view (scrolled, or cut by the window's edge) is read once shown.
                if (shown.height() * 2 < line.rect.height() || shown.width() * 2 < line.rect.width() ||
                    covered(port, root, shown, true) || underChild(port, line.rect))
                    continue;
                // A separator line of punctuation alone ("#", "* * *") is no word to read.
                const bool separator = std::none_of(line.text.cbegin(), line.text.cend(),
                                                    [](QChar c) { return c.isLetterOrNumber(); });
                const QRect pixels = toPixels(picture, shown);
                const std::optional<QRgb> ground =
                    pixels.width() >= 2 && pixels.height() >= 2 ? commonest(picture, pixels) : std::nullopt;
                if (ground)
                    readings.append({describe(widget), line.text.left(40).simplified(),
                                     inkNear(picture, pixels, *ground, line.ink),
                                     separator    ? 0
                                     : line.large ? Theme::kGlyphContrast
                                                  : Theme::kBodyTextContrast,
                                     QStringLiteral("document")});
            }
        };
        if (auto* rich = qobject_cast<QTextEdit*>(widget))
            readDocument(documentLines(rich), rich->viewport());
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            readDocument(documentLines(plain), plain->viewport());
        // A hint at the body floor, and fainter than what is typed there (its text colour).
        if (QString hint; const std::optional<QRect> area = hintArea(widget, hint)) {
            const QRect shown = shownRect(widget, root, *area);
            const QRect pixels = toPixels(picture, shown);
            const std::optional<QRgb> ground =
                pixels.width() >= 2 && pixels.height() >= 2 ? commonest(picture, pixels) : std::nullopt;
            if (ground && shown.height() * 2 >= area->height() && !covered(widget, root, shown, true)) {
                if (const std::optional<double> ratio = inkAgainst(picture, pixels, *ground)) {
                    readings.append({describe(widget), hint.left(40).simplified(), *ratio,
                                     Theme::kBodyTextContrast, QStringLiteral("placeholder")});
                    const QColor typed = widget->palette().color(QPalette::Text);
                    readings.append({describe(widget), hint.left(40).simplified(),
                                     contrast(paintedOver(typed, QColor(*ground)).rgb(), *ground) / *ratio,
                                     kHintFainter, QStringLiteral("hint")});
                }
            }
        }
        // A field scrolled mostly out of its view is read once scrolled in, as a row of text is.
        if (isField(widget) && whole.height() * 2 >= widget->height() &&
            !covered(widget, root, whole, true)) {
            // A field drawn without an edge by design says so; the figures count it.
            if (widget->property("edgeless").toBool()) {
                readings.append({describe(widget), QString(), 0, 0, QStringLiteral("field edge")});
            } else if (const auto ratio = fieldEdge(picture, widget, root)) {
                readings.append({describe(widget), QStringLiteral("edge"), *ratio, Theme::kGlyphContrast,
                                 QStringLiteral("field edge")});
            }
        }
        if (auto* slider = qobject_cast<QSlider*>(widget))
            readSlider(readings, picture, slider, root, describe(widget));
        if (qobject_cast<RatingBar*>(widget))
            readMeter(readings, picture, widget, drawn, root, describe(widget));
        // A bar under an overlay (a picture viewer) is dimmed with the page and not for use: left out.
        if (auto* bar = qobject_cast<QScrollBar*>(widget);
            bar && !covered(bar, root, shownRect(bar, root, bar->rect()), true)) {
            if (const std::optional<BarReading> reading = barReading(picture, bar, root)) {
                if (reading->standsOut < 1)
                    readings.append({describe(widget),
                                     QStringLiteral("handle nearer the page than its groove"),
                                     reading->standsOut, 1, QStringLiteral("scroll bar")});
                else
                    readings.append({describe(widget), QStringLiteral("handle on groove"),
                                     reading->handleOnGroove, kHandleOnGroove, QStringLiteral("scroll bar")});
            }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            const QRect indicator = indicatorRect(button);
            if (!indicator.isEmpty()) {
                const QRect shown = shownRect(widget, root, indicator);
                if (shown.size() == indicator.size() && !covered(widget, root, shown, true))
                    if (const auto ratio = indicatorContrast(picture, shown))
                        readings.append({describe(widget), button->text().left(40).simplified(), *ratio,
                                         Theme::kGlyphContrast, QStringLiteral("indicator")});
            }
            if (QAbstractButton* other = unchosenSibling(button, root)) {
                const auto chosen = segmentFill(picture, button, root);
                const auto unchosen = segmentFill(picture, other, root);
                if (chosen && unchosen) {
                    // Told apart by its fill or by its outline.
                    const QRect placed(button->mapTo(root, QPoint(0, 0)), button->size());
                    const double outline = edgeContrast(picture, placed, QRect(), unchosen).value_or(1);
                    readings.append({describe(widget), button->text().left(40).simplified(),
                                     std::max(contrast(*chosen, *unchosen), outline), Theme::kGlyphContrast,
                                     QStringLiteral("chosen segment")});
                }
            }
        }
        if (isHintLabel(widget)) continue;
        QString text;
        bool symbolOnly = false;
        const std::optional<QRect> area = textArea(widget, text, symbolOnly);
        if (!area) continue;
        const QRect shown = shownRect(widget, root, *area);
        // A row scrolled mostly out of its view shows a sliver of strokes, read once scrolled in.
        if (shown.height() * 2 < area->height()) continue;
        if (covered(widget, root, shown)) continue;
        const std::optional<double> ratio = measured(picture, shown);
        if (!ratio) continue;
        const double floor =
            symbolOnly || isLarge(widget->font()) ? Theme::kGlyphContrast : Theme::kBodyTextContrast;
        readings.append(
            {describe(widget), text.left(40).simplified(), *ratio, floor, QStringLiteral("text")});
    }
    // Drawn again enabled last: the painted notes of the pictures above are read by then.
    for (const auto& [widget, shown] : std::as_const(disabled)) {
        QString text;
        bool symbolOnly = false;
        textArea(widget, text, symbolOnly);
        const QRect whole = shownRect(widget, root, widget->rect());
        const std::optional<Look> asDisabled = lookOf(picture, shown, whole);
        if (!asDisabled) continue;
        // A control busy with the work it names ("Exporting…") reads as busy: its text is a status,
        // measured as a text.
        if (text.trimmed().endsWith(u'…') || text.trimmed().endsWith(QStringLiteral("..."))) {
            readings.append({describe(widget), text.left(40).simplified(), 0, 0, QStringLiteral("disabled")});
            readings.append({describe(widget), text.left(40).simplified(), asDisabled->text,
                             isLarge(widget->font()) ? Theme::kGlyphContrast : Theme::kBodyTextContrast,
                             QStringLiteral("text")});
            continue;
        }
        const std::optional<Look> asEnabled = enabledLook(root, widget, shown, whole);
        if (!asEnabled) continue;
        const double textFaded = std::max(asEnabled->text, Theme::kGlyphContrast) / asDisabled->text;
        const double fillFaded = asEnabled->fill / asDisabled->fill;
        readings.append({describe(widget), text.left(40).simplified(), std::max(textFaded, fillFaded),
                         kDisabledFainter, QStringLiteral("disabled")});
    }
    return readings;
}

}  // namespace quillory::screens
