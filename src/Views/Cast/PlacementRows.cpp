/*
 * Lists locations in two groups, those still to be put on the map and those already on it. The
 * groups are flattened into one list in which headers are rows of their own, so the model and the
 * delegate both branch on `header`. The delegate reads whole records from the model by index
 * instead of asking for roles, and paints each row itself.
 */
#include "Views/Cast/PlacementRows.h"

#include <QPainter>

#include "Views/Cast/LocationCard.h"
#include "Views/Cast/MapGeometry.h"
#include "Views/Cast/MapPins.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Headers are upper-cased here as in paint, so the accessible text matches what is drawn.
QVariant rowData(const PlacementRow& row, int role) {
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return row.header ? row.title.toUpper() : row.location.name;
        default:
            return {};
    }
}

}  // namespace

// Keeps the given order within each group and leaves out the header of an empty one. With A and C
// placed and B not, the rows are "Not On Map", B, "On Map", A, C.
QList<PlacementRow> placementRows(const QList<Location>& locations) {
    QList<PlacementRow> waiting, placed;
    for (const Location& l : locations)
        (MapGeometry::isPlaced(l) ? placed : waiting)
            .append(PlacementRow{false, {}, l, MapGeometry::isPlaced(l)});
    QList<PlacementRow> rows;
    if (!waiting.isEmpty()) rows << PlacementRow{true, QStringLiteral("Not On Map"), {}, false} << waiting;
    if (!placed.isEmpty()) rows << PlacementRow{true, QStringLiteral("On Map"), {}, true} << placed;
    return rows;
}

PlacementRowModel::PlacementRowModel(QObject* parent)
    : RecordListModel(
          rowData, [](const PlacementRow& r) { return std::optional<QString>(r.key()); }, parent) {}

Qt::ItemFlags PlacementRowModel::flags(const QModelIndex& index) const {
    const PlacementRow* row = recordAt(index);
    if (!row) return Qt::NoItemFlags;
    // Headers stay enabled but cannot be selected.
    return row->header ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

PlacementRowDelegate::PlacementRowDelegate(const PlacementRowModel& rows,
                                           const std::optional<qint64>& selected, QObject* parent)
    : QAbstractItemDelegate(parent), rows_(rows), selected_(selected) {}

QSize PlacementRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const PlacementRow* row = rows_.recordAt(index);
    return {option.rect.width(), row && row->header ? 30 : 38};
}

bool PlacementRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    // The name is simplified just as paint does it, so the hover text and the drawn text start
    // from the same string.
    const PlacementRow* row = rows_.recordAt(index);
    if (row && showCutTextsOnHover(event, view, option, index, *this, {row->location.name.simplified()}))
        return true;
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

void PlacementRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const PlacementRow* row = rows_.recordAt(index);
    if (!row) return;
    // The view paints its rows with one painter, so both ways out after this line must restore it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r(option.rect);
    if (row->header) {
        QFont font = Theme::systemFont(10, QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        painter->setFont(font);
        painter->setPen(Theme::Colors::text(Theme::Colors::sepia).color());
        // Of a header's 30 pixels, 12 above and 4 below are left free, which leaves 14 for the
        // text. The noteText call must keep the same rectangle, flags and string as the drawing.
        painter->drawText(r.adjusted(12, 12, -12, -4), Qt::AlignLeft | Qt::AlignVCenter,
                          row->title.toUpper());
        InkAreas::noteText(*painter, r.adjusted(12, 12, -12, -4), Qt::AlignLeft | Qt::AlignVCenter,
                           row->title.toUpper());
        painter->restore();
        return;
    }
    // The id is tested first, so a location without one is not marked as selected.
    const bool selected = row->location.id && selected_ == row->location.id;
    if (selected) painter->fillRect(r, Theme::Colors::gold.color(0.1));
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Theme::Colors::gold.color(), 1));
        // The half-pixel inset puts the 1-pixel pen on whole pixels inside the row, which keeps
        // the antialiased frame sharp.
        painter->drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const QColor color = pinColor(row->location);
    const QRectF dot(r.left() + 12, r.center().y() - 12, 24, 24);
    // The disc gets the 15 % tint, while glyphOnTint below takes the full colour because it works
    // out the tint over the ground itself.
    QColor fill = color;
    fill.setAlphaF(0.15f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawEllipse(dot);
    drawSymbol(
        painter, dot,
        row->location.locationType ? icon(*row->location.locationType) : QStringLiteral("location.fill"),
        glyphOnTint(color, Theme::Colors::parchment.color()), 10);
    // A placed row gives up 21 more pixels for the check mark and its gap. In a row 300 wide
    // starting at 0, the disc ends at 36 and the name runs from 44 to 267, or to 288 when not
    // placed.
    const double right = r.right() - 12 - (row->placed ? 13 + 8 : 0);
    const QFont body = Theme::Typography::body();
    painter->setFont(body);
    painter->setPen(Theme::Colors::ink.color());
    // Simplifying folds line breaks and runs of spaces into single spaces, as the name has one
    // line. The width must match the rectangle it is drawn in.
    const QString name = elidedText(QFontMetricsF(body), row->location.name.simplified(), Qt::ElideRight,
                                    right - dot.right() - 8);
    painter->drawText(QRectF(dot.right() + 8, r.top(), right - dot.right() - 8, r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    InkAreas::noteText(*painter, QRectF(dot.right() + 8, r.top(), right - dot.right() - 8, r.height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    if (row->placed)
        drawSymbol(painter, QRectF(r.right() - 12 - 13, r.center().y() - 6.5, 13, 13),
                   QStringLiteral("checkmark.circle.fill"),
                   Theme::readableOn(Theme::Colors::gold.color(), Theme::Colors::parchment.color(),
                                     Theme::kGlyphContrast * 1.25),
                   13);
    // The divider starts level with the disc and runs to the right edge; a selected row has its
    // fill instead.
    if (!selected) {
        painter->setPen(QPen(Theme::Colors::sepia.color(0.15), 1));
        painter->drawLine(QPointF(r.left() + 12, r.bottom() - 0.5), QPointF(r.right(), r.bottom() - 0.5));
    }
    painter->restore();
}

}  // namespace quillory
