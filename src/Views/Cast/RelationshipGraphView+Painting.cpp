#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/CharacterNodeView.h"
#include "Views/Cast/FocusChart.h"
#include "Views/Cast/Graph/NodeHoverEases.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/Motion.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

// How the graph is drawn: the faction outlines, the role rings, the lines and the nodes.
namespace quillory {

using namespace Graph;

namespace {

const QStringList ringLabels = {QStringLiteral("Core"), QStringLiteral("Main"), QStringLiteral("Supporting"),
                                QStringLiteral("Minor"), QStringLiteral("Background")};

void drawCentredText(QPainter& painter, QPointF centre, const QString& text, const QFont& font) {
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, 240);
    const double width = metrics.horizontalAdvance(shown);
    const QPointF baseline(centre.x() - width / 2, centre.y() + (metrics.ascent() - metrics.descent()) / 2);
    painter.drawText(baseline, shown);
    InkAreas::note(painter, QRectF(baseline.x(), baseline.y() - metrics.ascent(), width, metrics.height()),
                   shown);
}

}  // namespace

void RelationshipGraphView::paintGraph(QPainter& painter) const {
    const QColor background = canvas_->palette().color(QPalette::Base);
    const QRectF shown(QPointF(), viewport_.size);
    if (!press_ || !press_->panning) {
        panPicture_ = {};
        painter.fillRect(shown.toAlignedRect().united(painter.viewport()), background);
        paintScene(painter, background);
        return;
    }
    const QPointF moved = viewport_.pan - panPicture_.pan;
    if (panPicture_.image.isNull() || panPicture_.zoom != viewport_.zoom ||
        panPicture_.size != viewport_.size || panPicture_.background != background.rgba() ||
        !panPicture_.area.translated(moved).contains(shown)) {
        // A quarter of the view around it on every side: most drags stay within one picture.
        const double dx = shown.width() / 4, dy = shown.height() / 4;
        const QRectF area = shown.adjusted(-dx, -dy, dx, dy);
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        QImage image((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(background);
        QPainter picture(&image);
        picture.translate(-area.topLeft());
        paintScene(picture, background);
        picture.end();
        panPicture_ = {std::move(image), area,           viewport_.pan,
                       viewport_.zoom,   viewport_.size, background.rgba()};
    }
    painter.fillRect(shown.toAlignedRect().united(painter.viewport()), background);
    painter.drawImage(panPicture_.area.topLeft() + viewport_.pan - panPicture_.pan, panPicture_.image);
}

void RelationshipGraphView::paintScene(QPainter& painter, const QColor& background) const {
    // Colours are flattened onto the background: the raster engine draws translucent ones many times
    // slower, and a cast of hundreds has as many lines.
    const QList<Character>& characters = viewModel_.characters();
    if (characters.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(viewport_.transform(), true);

    // Faction outlines.
    for (const GroupCluster& cluster : clusters_) {
        const QColor color = cluster.color.isValid() ? cluster.color : Theme::SystemColors::gray.color();
        painter.setBrush(paintedOver(withOpacity(color, 0.07), background));
        QPen outline(paintedOver(withOpacity(color, 0.3), background), 1.5, Qt::SolidLine, Qt::FlatCap,
                     Qt::MiterJoin);
        outline.setDashPattern({6 / 1.5, 5 / 1.5});
        painter.setPen(outline);
        painter.drawEllipse(cluster.center, cluster.radius, cluster.radius);
        painter.setPen(
            Theme::Colors::ownOrTextOn(withOpacity(color, 0.85), background, Theme::kBodyTextContrast));
        drawCentredText(painter, {cluster.center.x(), cluster.center.y() - cluster.radius - 14}, cluster.name,
                        Theme::serifFont(12, QFont::DemiBold));
    }

    // Role rings.
    const QSizeF plane = planeFor(viewport_.size);
    const QPointF centre(plane.width() / 2, plane.height() / 2);
    painter.setBrush(Qt::NoBrush);
    for (qsizetype i = 0; i < ringRadii_.size(); ++i) {
        const double r = ringRadii_[i];
        if (r <= 10) continue;
        QPen ring(paintedOver(Theme::SystemColors::secondary.color(0.1), background), 1, Qt::SolidLine,
                  Qt::FlatCap, Qt::MiterJoin);
        ring.setDashPattern({5, 7});
        painter.setPen(ring);
        painter.drawEllipse(centre, r, r);
        if (i < ringLabels.size()) {
            // Bold: at the graph's zoom the label is a few pixels high, and thin strokes never reach their
            // colour.
            painter.setPen(Theme::readableOn(paintedOver(Theme::SystemColors::secondary.color(), background),
                                             background, Theme::kBodyTextContrast * 2.2));
            drawCentredText(painter, {centre.x(), centre.y() - r - 11}, ringLabels[i],
                            Theme::systemFont(9, QFont::Bold));
        }
    }

    // Relationship lines, each with its dot, one-sided ones with an arrow. While everything moves they
    // are drawn without smoothing their edges: a long wide smoothed line costs the raster engine
    // several times a plain one, and hundreds of them do not fit in a frame; the picture at rest is
    // smoothed again.
    painter.setRenderHint(QPainter::Antialiasing, !isMoving());
    for (const EdgeLine& line : lines_) {
        const bool hovered = hoveredPair_ == line.key;
        const QColor color =
            paintedOver(withOpacity(line.color, hovered ? 1.0 : line.endOpacity * 0.6), background);
        // Round caps send every line down the raster engine's general path filler, many times slower
        // than its line rasterizer; a solid line's ends lie under the nodes, and a square cap reaches
        // as far as a round one, so dashes keep their lengths.
        QPen pen(color, line.width, Qt::SolidLine, line.dash.isEmpty() ? Qt::FlatCap : Qt::SquareCap,
                 Qt::MiterJoin);
        pen.setMiterLimit(10);
        if (!line.dash.isEmpty()) {
            // Qt measures dashes in pen widths.
            QVector<qreal> pattern;
            for (qreal d : line.dash) pattern.append(d / line.width);
            pen.setDashPattern(pattern);
        }
        painter.setPen(pen);
        painter.drawLine(line.from, line.to);
        if (line.arrow) {
            const Arrow arrow = arrowOn(line.from, line.to);
            painter.setPen(QPen(color, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QPolygonF{arrow.wingA, arrow.tip, arrow.wingB});
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const double dot = hovered ? 5 : 4;
        painter.drawEllipse(line.middle(), dot, dot);
        painter.setBrush(Qt::NoBrush);
    }

    painter.setRenderHint(QPainter::Antialiasing);

    // Nodes, the hovered one on top.
    const GraphVisibility visibility(
        characters, viewModel_.relationships(),
        {viewModel_.selectedGroupFilter(), viewModel_.relationshipShowOrphansOnly(), false});
    const bool factionColours = viewModel_.relationshipShowGroups();
    const Character* hovered = nullptr;
    // While the zoom moves, every node is copied from its picture at the zoom the move began at.
    const double stretch = viewMotion_->isRunning() && zoomFrom_ > 0 ? viewport_.zoom / zoomFrom_ : 1;
    const auto drawNode = [&](const Character& c) {
        const QPointF at = positions_.value(*c.id);
        std::optional<QColor> colour;
        if (factionColours) colour = FocusChart::factionColor(c);
        painter.setOpacity(visibility.opacityForNode(*c.id));
        // The disc that hides the lines' ends comes with the node's kept picture.
        CharacterNodeView::paint(painter, at, c, nodeHover_->amount(*c.id), colour, PortraitCache::shared(),
                                 true, background, stretch);
    };
    for (const Character& c : characters) {
        if (!c.id || !positions_.contains(*c.id) || !visibility.isNodeVisible(*c.id)) continue;
        if (hoveredNode_ == c.id) {
            hovered = &c;
            continue;
        }
        drawNode(c);
    }
    if (hovered) drawNode(*hovered);
    painter.restore();
}

void RelationshipGraphView::updateNode(qint64 characterId) {
    const auto at = positions_.constFind(characterId);
    if (at == positions_.cend()) return;
    // The grown ring above the centre, the name's two lines below it.
    const double z = viewport_.zoom;
    const double reach = CharacterNodeView::avatarSize / 2.0 * CharacterNodeView::hoverScale + 4;
    const double below = CharacterNodeView::nodeSize().height() - CharacterNodeView::hoverMargin -
                         CharacterNodeView::avatarSize / 2.0 + 2;
    const QPointF centre = viewport_.viewPoint(*at);
    const double halfWidth = std::max(reach, CharacterNodeView::nameWidth / 2.0 + 2) * z;
    canvas_->update(QRectF(centre.x() - halfWidth, centre.y() - reach * z, 2 * halfWidth, (reach + below) * z)
                        .toAlignedRect()
                        .adjusted(-1, -1, 1, 1));
}

}  // namespace quillory
