#pragma once

#include <QAbstractItemDelegate>

#include "Models/Location.h"
#include "ViewModels/RecordListModel.h"

class QPainter;

namespace quillory {

class PortraitCache;

// A type's symbol drawn in one colour at `size` points, kept in the pixmap cache.
void drawSymbol(QPainter* painter, const QRectF& box, const QString& symbol, const QColor& color, int size);

// The gallery's cards: one row per listed location, keyed by id.
class LocationRowModel : public RecordListModel<Location> {
  public:
    static constexpr int cardKind = 1;
    explicit LocationRowModel(QObject* parent = nullptr);
    const Location* locationAt(const QModelIndex& index) const { return recordAt(index); }
};

// A location's card: its lead picture (or a gradient with the type's symbol) above the name, the type
// badge, two lines of description and "On Map" for a placed location. Hovered, only the outline turns
// gold. Names and descriptions are drawn as plain text, elided.
class LocationCard : public QAbstractItemDelegate {
    Q_OBJECT
  public:
    static constexpr int imageHeight = 180;
    // At least 130; more where the fonts need it to hold a two-line name, the type badge, two lines of
    // description and "On Map" at once.
    static int infoHeight();
    static int cardHeight() { return imageHeight + infoHeight(); }
    static constexpr double cornerRadius = 14;

    LocationCard(const LocationRowModel& rows, PortraitCache& pictures, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A text cut short shows whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    void paintCard(QPainter* painter, const QRect& rect, const Location& location, bool hovered,
                   bool focused) const;
    // The picture a card shows: the first of `images`, or `image` when that list is empty.
    static QString leadPicture(const Location& location);

  private:
    const LocationRowModel& rows_;
    PortraitCache& pictures_;
};

}  // namespace quillory
