/*
 * Draws one bar per outline item, its height set by the item's tension, with two labels over the
 * bottom edge. setItems stores the list that painting, tool tips and the accessible description
 * all read. Painting and hit testing both go through barWidth and barRect, so what is drawn and
 * what answers the pointer stay in step. Nothing is cached: each paint works the bars out again
 * from the current widget size.
 */
#include "Views/Plot/TensionGraph.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "Views/Components/InkAreas.h"
#include "Views/Plot/PlotCard.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Part of the step from one bar to the next, bar + kGap, which barRect, the paint loop and the
// tool tip all use.
constexpr qreal kGap = 3;

}  // namespace

TensionGraph::TensionGraph(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tensionGraph"));
    setAccessibleName(QStringLiteral("Tension"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(24);
}

void TensionGraph::setItems(const QList<OutlineItem>& items) {
    // An equal list costs no repaint.
    if (items == items_) return;
    items_ = items;
    setAccessibleDescription(countText());
    update();
}

// The break for extreme leads to the final return, which also gives a value outside the enum the
// full height.
qreal TensionGraph::tensionFraction(TensionLevel level) {
    switch (level) {
        case TensionLevel::low:
            return 0.25;
        case TensionLevel::medium:
            return 0.5;
        case TensionLevel::high:
            return 0.75;
        case TensionLevel::extreme:
            break;
    }
    return 1.0;
}

// Five beats in 100 points give (100 - 12) / 5 = 17.6 each. Fifty would come out negative and get
// 4, so the row then runs past the right edge. A count of 0 is taken as 1 to avoid dividing by
// zero.
qreal TensionGraph::barWidth(qreal width, qsizetype count) {
    const qreal n = qreal(std::max<qsizetype>(count, 1));
    return std::max<qreal>(4, (width - kGap * (n - 1)) / n);
}

// The index must be valid, as at() asserts on it. In a widget 80 high, a medium bar is 40 high and
// starts at y 40.
QRectF TensionGraph::barRect(qsizetype index) const {
    const qreal bar = barWidth(width(), items_.size());
    const qreal height = tensionFraction(items_.at(index).tension) * this->height();
    return {index * (bar + kGap), this->height() - height, bar, height};
}

QString TensionGraph::countText() const {
    return QStringLiteral("%1 beats").arg(items_.size());
}

void TensionGraph::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal bar = barWidth(width(), items_.size());
    // QRect::right() is the last pixel inside, hence the 1 added.
    const qreal clipLeft = event->rect().left(), clipRight = event->rect().right() + 1;
    // Only the bars in the repainted area; past the right edge there is nothing to see.
    const qsizetype first = std::max<qsizetype>(0, qsizetype((clipLeft - bar) / (bar + kGap)));
    // With 17.6-point bars and a repaint from x 50, first is (50 - 17.6) / 20.6, cut to 1.
    for (qsizetype i = first; i < items_.size(); ++i) {
        const QRectF rect = barRect(i);
        if (rect.left() > clipRight) break;
        painter.setBrush(tensionColor(items_[i].tension));
        // The radius stops at half the width, so a 4-point bar gets 2.
        painter.drawRoundedRect(rect, std::min<qreal>(3, bar / 2), std::min<qreal>(3, bar / 2));
    }
    const QFont font = Theme::systemFont(9);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const QRectF line(0, height() - metrics.height(), width(), metrics.height());
    // Nine-pixel labels draw fainter than their colour: held higher than the floor.
    // The labels lie over the bars on a plate of the graph's ground, so a bar never takes their contrast.
    const QColor plate = Theme::Colors::vellum.color();
    for (const auto& [align, text] : {std::pair{Qt::AlignLeft, QStringLiteral("Tension \u2192")},
                                      std::pair{Qt::AlignRight, countText()}}) {
        const qreal advance = metrics.horizontalAdvance(text) + 4;
        // The plate is cut to the widget below, for when the text is wider than the graph.
        const QRectF taken(align == Qt::AlignLeft ? 0 : width() - advance, line.top(), advance,
                           line.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(plate);
        painter.drawRoundedRect(taken & QRectF(rect()), 3, 3);
        painter.setPen(Theme::readableOn(Theme::Colors::text(Theme::Colors::inkDust), plate,
                                         Theme::kBodyTextContrast * 2));
        painter.drawText(line, align | Qt::AlignVCenter, text);
    }
    InkAreas::noteText(painter, line, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tension \u2192"));
    InkAreas::noteText(painter, line, Qt::AlignRight | Qt::AlignVCenter, countText());
}

bool TensionGraph::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const qreal bar = barWidth(width(), items_.size());
        // A point in a gap gives the bar to its left, so barRect must still confirm the hit.
        const qsizetype index = qsizetype(help->pos().x() / (bar + kGap));
        if (index >= 0 && index < items_.size() && barRect(index).contains(help->pos())) {
            const OutlineItem& item = items_[index];
            QToolTip::showText(help->globalPos(),
                               item.title + QStringLiteral(" \u2014 ") + toRaw(item.tension), this,
                               barRect(index).toRect());
        } else {
            QToolTip::hideText();
            // The event is marked unhandled, yet true is returned so that QWidget does not process
            // it again.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace quillory

#include "moc_TensionGraph.cpp"
