#include "ContrastCheck.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QHash>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

#include "Views/Components/InkAreas.h"
#include "Views/Style/Theme.h"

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
    rect.translate(widget->mapTo(root, QPoint(0, 0)));
    for (const QWidget* p = widget->parentWidget(); p && p != root; p = p->parentWidget())
        rect &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
    return rect & root->rect();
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
            if (!above || above->isWindow() || !above->isVisibleTo(root)) continue;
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
        if (over && !over->isWindow() && over->isVisible() && over->geometry().intersects(area)) return true;
    }
    return false;
}

std::optional<double> measured(const QImage& picture, const QRect& area) {
    const double scale = picture.devicePixelRatio();
    const QRect pixels =
        QRect(QPoint(int(area.left() * scale), int(area.top() * scale)), area.size() * scale) &
        picture.rect();
    if (pixels.width() < 2 || pixels.height() < 2) return std::nullopt;
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) ++counts[picture.pixel(x, y) | 0xff000000u];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), ground = it.key();
    // One colour only: the widget is covered or draws nothing here.
    if (counts.size() < 2) return std::nullopt;
    const double groundLight = Theme::relativeLuminance(QColor(ground));
    // The ink: the third pixel farthest in lightness from the ground, so one stray pixel is no stroke.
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
    return Theme::contrastRatio(QColor(ink), QColor(ground));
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

}  // namespace

QList<ContrastReading> contrastReadings(QWidget* root, const QImage& picture) {
    QList<ContrastReading> readings;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(root) && widget != root) continue;
        // A question in a window of its own is not in this picture.
        if (widget != root && widget->window() != root->window()) continue;
        if (!widget->isEnabled()) continue;
        // Texts and symbols painted without a widget of their own, measured like labels.
        for (const InkAreas::Area& painted : InkAreas::of(widget)) {
            const QRect shown = shownRect(widget, root, painted.rect);
            // Painted text half under an overlay or a child is measured with their colours: left out.
            if (shown.isEmpty() || covered(widget, root, shown, true) || underChild(widget, painted.rect))
                continue;
            const std::optional<double> ratio = measured(picture, shown);
            if (!ratio) continue;
            const double floor =
                painted.text.isEmpty() || painted.large ? Theme::kGlyphContrast : Theme::kBodyTextContrast;
            readings.append({describe(widget) + QStringLiteral(" (painted)"),
                             painted.text.left(40).simplified(), *ratio, floor});
        }
        QString text;
        bool symbolOnly = false;
        QRect area = widget->rect();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
            if (colourPicture(text)) continue;
            const QPixmap symbol = label->pixmap();
            if (text.isEmpty() && (symbol.isNull() || symbol.width() > 48 || symbol.height() > 48)) continue;
            symbolOnly = text.isEmpty();
            area = label->contentsRect();
            // A label laid inside a button: measured within the button's border, as the button's own text is.
            if (auto* button = qobject_cast<QAbstractButton*>(label->parentWidget()))
                area &= QRect(label->mapFrom(button, QPoint(3, 3)), button->size() - QSize(6, 6));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
            if (text.isEmpty() && button->icon().isNull()) continue;
            // A tool button showing its symbol alone keeps its text for the accessible name only.
            const auto* tool = qobject_cast<QToolButton*>(button);
            symbolOnly = text.isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
            // Inside the rounded corners and the border, where the label and symbol lie.
            area = area.adjusted(3, 3, -3, -3);
        } else {
            continue;
        }
        const QRect shown = shownRect(widget, root, area);
        // A row scrolled mostly out of its view shows a sliver of strokes, read once scrolled in.
        if (shown.height() * 2 < area.height()) continue;
        if (covered(widget, root, shown)) continue;
        const std::optional<double> ratio = measured(picture, shown);
        if (!ratio) continue;
        const double floor =
            symbolOnly || isLarge(widget->font()) ? Theme::kGlyphContrast : Theme::kBodyTextContrast;
        readings.append({describe(widget), text.left(40).simplified(), *ratio, floor});
    }
    return readings;
}

}  // namespace quillory::screens
