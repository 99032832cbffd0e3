#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ViewModels/CastArea.h"
#include "Views/Cast/CharacterNodeView.h"
#include "Views/Cast/FocusChart.h"
#include "Views/Cast/Graph/NodeHoverEases.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Components/Decor.h"
#include "Views/Components/ElidedText.h"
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
    const QString shown = elidedText(metrics, text, Qt::ElideRight, 240);
    const double width = metrics.horizontalAdvance(shown);
    const QPointF baseline(centre.x() - width / 2, centre.y() + (metrics.ascent() - metrics.descent()) / 2);
    painter.drawText(baseline, shown);
    InkAreas::note(painter, QRectF(baseline.x(), baseline.y() - metrics.ascent(), width, metrics.height()),
                   shown);
}

// The part of the plane a view shows.
QRectF shownPart(const PanZoom& view) {
    return QRectF(view.modelPoint(QPointF()), view.modelPoint(QPointF(view.size.width(), view.size.height())))
        .normalized();
}

// How far past a line's ends what is drawn for it reaches: the widest cap, the dot and the arrow.
constexpr double lineReach = 16;

// The part of the segment from `a` to `b` within `area`, as distances from `a` (Liang and Barsky);
// none when it misses.
std::optional<std::pair<double, double>> partWithin(QPointF a, QPointF b, const QRectF& area) {
    const double length = QLineF(a, b).length();
    double t0 = 0, t1 = 1;
    const QPointF d = b - a;
    const double p[] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[] = {a.x() - area.left(), area.right() - a.x(), a.y() - area.top(), area.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return std::nullopt;
    return std::pair{t0 * length, t1 * length};
}

// A dashed line's dashes within `area` as plain segments, their square caps included, for one stroke
// of them all: Qt's dasher measures every dash again, and a cast of hundreds has tens of thousands of
// dashes. Where the caps close the gaps the line is one segment.
void appendDashes(const EdgeLine& line, const QRectF& area, QVector<QLineF>& out) {
    const double length = QLineF(line.from, line.to).length();
    const auto part = partWithin(line.from, line.to, area);
    if (length <= 0 || !part) return;
    const QPointF unit = (line.to - line.from) / length;
    const double cap = line.width / 2;
    const auto segment = [&](double from, double to) {
        out.append(QLineF(line.from + unit * (from - cap), line.from + unit * (to + cap)));
    };
    bool gapsShow = false;
    for (qsizetype i = 1; i < line.dash.size(); i += 2) gapsShow = gapsShow || line.dash[i] > line.width;
    double period = 0;
    for (qreal d : line.dash) period += d;
    if (!gapsShow || period <= 0) return segment(0, length);
    const double end = std::min(length, part->second + cap);
    // Whole periods before the part are skipped: the dashes keep their places along the line.
    for (double at = std::floor(std::max(0.0, part->first - cap) / period) * period; at < end;) {
        for (qsizetype i = 0; i < line.dash.size() && at < end; ++i) {
            if (i % 2 == 0) segment(at, std::min(at + line.dash[i], length));
            at += line.dash[i];
        }
    }
}

}  // namespace

void RelationshipGraphView::paintGraph(QPainter& painter) const {
    const QColor background = canvas_->palette().color(QPalette::Base);
    const QRectF shown(QPointF(), viewport_.size);
    if (!press_ || !press_->panning) {
        panPicture_ = {};
        painter.fillRect(shown.toAlignedRect().united(painter.viewport()), background);
        paintScene(painter, background, shown);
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
        paintScene(picture, background, area);
        picture.end();
        panPicture_ = {std::move(image), area,           viewport_.pan,
                       viewport_.zoom,   viewport_.size, background.rgba()};
    }
    painter.fillRect(shown.toAlignedRect().united(painter.viewport()), background);
    painter.drawImage(panPicture_.area.topLeft() + viewport_.pan - panPicture_.pan, panPicture_.image);
}

void RelationshipGraphView::paintScene(QPainter& painter, const QColor& background,
                                       const QRectF& area) const {
    // Colours are flattened onto the background: the raster engine draws translucent ones many times
    // slower, and a cast of hundreds has as many lines.
    const QList<Character>& characters = viewModel_.characters();
    if (characters.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QTransform base = painter.transform();
    const QRectF shown =
        QRectF(viewport_.modelPoint(area.topLeft()), viewport_.modelPoint(area.bottomRight())).normalized();
    painter.setTransform(viewport_.transform(), true);

    if (isMoving()) {
        // While a zoom step moves, what lies under the nodes is copied from a picture made as it began.
        if (!viewMotion_->isRunning() || layoutMotion_->isRunning() || InkAreas::recording() ||
            !drawGroundPicture(painter, background))
            paintGround(painter, background, shown);
        prepareRestingGround(painter, background);
    } else if (area != QRectF(QPointF(), viewport_.size) ||  // the kept picture covers the view only
               !drawRestingGround(painter, base, background)) {
        paintGround(painter, background, shown);
    }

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
    paintCurrent(painter);
}

void RelationshipGraphView::paintCurrent(QPainter& painter) const {
    if (!currentNode_ || !canvas_->hasFocus() || !shownNodes().contains(*currentNode_)) return;
    const QPointF at = viewport_.viewPoint(positions_.value(*currentNode_));
    // Around the avatar as hovered it grows, a little apart from the outer edge of its own ring, which
    // is drawn 3 wide (4 hovered) at the graph's zoom.
    const double hover = nodeHover_->amount(*currentNode_);
    const double grown = 1 + (CharacterNodeView::hoverScale - 1) * hover;
    const double r = (CharacterNodeView::avatarSize / 2.0 + (1.5 + 0.5 * hover)) * grown * viewport_.zoom + 4;
    Decor::paintCurrentRing(&painter, QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), r);
}

void RelationshipGraphView::paintGround(QPainter& painter, const QColor& background,
                                        const QRectF& shown) const {
    paintBackdrop(painter, background);
    paintLines(painter, background, lines_, 0, lines_.size(), isMoving(), shown);
}

void RelationshipGraphView::paintBackdrop(QPainter& painter, const QColor& background) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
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

    painter.restore();
}

void RelationshipGraphView::paintLines(QPainter& painter, const QColor& background,
                                       const QList<EdgeLine>& lines, qsizetype from, qsizetype to,
                                       bool moving, const QRectF& shown) const {
    // Relationship lines, each with its dot, one-sided ones with an arrow. While everything moves they
    // are drawn without smoothing their edges: a long wide smoothed line costs the raster engine
    // several times a plain one, and hundreds of them do not fit in a frame; their dashes are then cut
    // here. The picture at rest is smoothed and dashed by Qt again.
    painter.save();
    QVector<QLineF> dashes;
    painter.setRenderHint(QPainter::Antialiasing, !moving);
    // Lines that do not cross the area shown are left out.
    const QRectF area = shown.adjusted(-lineReach, -lineReach, lineReach, lineReach);
    for (qsizetype i = from; i < to; ++i) {
        const EdgeLine& line = lines[i];
        if (!partWithin(line.from, line.to, area)) continue;
        const bool hovered = hoveredPair_ == line.key;
        const QColor color =
            paintedOver(withOpacity(line.color, hovered ? 1.0 : line.endOpacity * 0.6), background);
        // Round caps send every line down the raster engine's general path filler, many times slower
        // than its line rasterizer; a solid line's ends lie under the nodes, and a square cap reaches
        // as far as a round one, so dashes keep their lengths.
        QPen pen(color, line.width, Qt::SolidLine, line.dash.isEmpty() ? Qt::FlatCap : Qt::SquareCap,
                 Qt::MiterJoin);
        pen.setMiterLimit(10);
        if (!line.dash.isEmpty() && moving) {
            dashes.clear();
            appendDashes(line, area, dashes);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLines(dashes);
        } else {
            if (!line.dash.isEmpty()) {
                // Qt measures dashes in pen widths.
                QVector<qreal> pattern;
                for (qreal d : line.dash) pattern.append(d / line.width);
                pen.setDashPattern(pattern);
            }
            painter.setPen(pen);
            painter.drawLine(line.from, line.to);
        }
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

    painter.restore();
}

bool RelationshipGraphView::drawGroundPicture(QPainter& painter, const QColor& background) const {
    const auto shownAt = [this](double zoom, QPointF pan) {
        PanZoom at = viewport_;
        at.zoom = zoom;
        at.pan = pan;
        return shownPart(at);
    };
    const QRectF shown = shownAt(viewport_.zoom, viewport_.pan);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    GroundPicture& kept = groundPicture_;
    if (kept.image.isNull() || kept.zoomFrom != zoomFrom_ || kept.zoomTo != zoomTo_ ||
        kept.panFrom != panFrom_ || kept.panTo != panTo_ || kept.size != viewport_.size ||
        kept.background != background.rgba() || kept.hoveredPair != hoveredPair_ ||
        !kept.area.contains(shown)) {
        // Zoom and pan each move along a straight line, so every view on the way lies within the views
        // at both ends.
        const QRectF area = shownAt(zoomFrom_, panFrom_).united(shownAt(zoomTo_, panTo_)).united(shown);
        const QSizeF pixels = area.size() * zoomFrom_ * ratio;
        // A fit from far in would need a picture of many screens: it is drawn as it goes.
        if (pixels.width() * pixels.height() >
            2.5 * viewport_.size.width() * viewport_.size.height() * ratio * ratio)
            return false;
        QImage image(pixels.toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(background);
        QPainter picture(&image);
        picture.scale(zoomFrom_, zoomFrom_);
        picture.translate(-area.topLeft());
        paintGround(picture, background, area);
        picture.end();
        kept = {std::move(image), area,           zoomFrom_,         zoomTo_,     panFrom_,
                panTo_,           viewport_.size, background.rgba(), hoveredPair_};
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QRectF(kept.area.topLeft(), QSizeF(kept.image.size()) / ratio / kept.zoomFrom),
                      kept.image);
    painter.restore();
    return true;
}

namespace {

bool sameLines(const QList<EdgeLine>& a, const QList<EdgeLine>& b) {
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const EdgeLine& x, const EdgeLine& y) {
        return x.key == y.key && x.from == y.from && x.to == y.to && x.color == y.color &&
               x.endOpacity == y.endOpacity && x.width == y.width && x.dash == y.dash && x.arrow == y.arrow;
    });
}

bool sameClusters(const QList<GroupCluster>& a, const QList<GroupCluster>& b) {
    return std::equal(
        a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const GroupCluster& x, const GroupCluster& y) {
            return x.name == y.name && x.center == y.center && x.radius == y.radius && x.color == y.color;
        });
}

}  // namespace

void RelationshipGraphView::prepareRestingGround(const QPainter& painter, const QColor& background) const {
    if (InkAreas::recording() || (press_ && press_->dragging)) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    PanZoom view = viewport_;
    if (viewMotion_->isRunning()) {
        view.zoom = zoomTo_;
        view.pan = panTo_;
    }
    RestingGround& rest = resting_;
    if (rest.image.isNull() || rest.view.zoom != view.zoom || rest.view.pan != view.pan ||
        rest.view.size != view.size || rest.ratio != ratio || rest.background != background.rgba() ||
        rest.hoveredPair != hoveredPair_ || rest.revision != restingRevision_) {
        rest = {};
        rest.image = QImage((view.size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        rest.image.setDevicePixelRatio(ratio);
        rest.image.fill(background);
        rest.view = view;
        rest.ratio = ratio;
        rest.background = background.rgba();
        rest.hoveredPair = hoveredPair_;
        rest.revision = restingRevision_;
        rest.lines = layoutMotion_->isRunning() ? linesAt(layoutTo_) : lines_;
        rest.clusters = clusters_;
        rest.ringRadii = ringRadii_;
        // Shared among the motion's frames (at 60 Hz), the last one left for copying.
        rest.framesLeft = std::max(1, motionMs_ / 16 - 1);
    }
    if (rest.drawn >= rest.lines.size()) return;
    const qsizetype share = (rest.lines.size() - std::max<qsizetype>(rest.drawn, 0)) / rest.framesLeft + 1;
    rest.framesLeft = std::max(1, rest.framesLeft - 1);
    drawRestingStep(background, share);
}

void RelationshipGraphView::drawRestingStep(const QColor& background, qsizetype lines) const {
    RestingGround& rest = resting_;
    QPainter picture(&rest.image);
    picture.setTransform(rest.view.transform());
    if (rest.drawn < 0) {
        paintBackdrop(picture, background);
        rest.drawn = 0;
    }
    const qsizetype next = std::min(rest.drawn + lines, rest.lines.size());
    paintLines(picture, background, rest.lines, rest.drawn, next, false, shownPart(rest.view));
    rest.drawn = next;
}

bool RelationshipGraphView::drawRestingGround(QPainter& painter, const QTransform& base,
                                              const QColor& background) const {
    RestingGround& rest = resting_;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Copied pixel for pixel, or not at all.
    const bool whole = base.type() <= QTransform::TxTranslate &&
                       base.dx() * ratio == std::round(base.dx() * ratio) &&
                       base.dy() * ratio == std::round(base.dy() * ratio);
    if (rest.image.isNull() || InkAreas::recording() || !whole || rest.view.zoom != viewport_.zoom ||
        rest.view.pan != viewport_.pan || rest.view.size != viewport_.size || rest.ratio != ratio ||
        rest.background != background.rgba() || rest.hoveredPair != hoveredPair_ ||
        rest.revision != restingRevision_ || rest.ringRadii != ringRadii_ ||
        !sameClusters(rest.clusters, clusters_) || !sameLines(rest.lines, lines_))
        return false;
    if (rest.drawn < rest.lines.size()) drawRestingStep(background, rest.lines.size());
    painter.save();
    painter.setTransform(base);
    painter.drawImage(QPointF(), rest.image);
    painter.restore();
    return true;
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
