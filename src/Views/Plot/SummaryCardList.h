#pragma once

#include <QWidget>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QLabel;
class QListView;
class QPainter;
class QRectF;
class QStyleOptionViewItem;
class QStackedWidget;

namespace quillory {

class EmptyState;

// A middle-column summary: a header with a title and "%lld total", then the records as painted cards
// on parchment, or an empty state. A clicked card is announced with its row.
class SummaryCardList : public QWidget {
    Q_OBJECT

  public:
    SummaryCardList(const QString& title, QAbstractItemModel* model, QAbstractItemDelegate* card,
                    QWidget* parent = nullptr);

    // A card's faint shadow and rounded paper face (vellum while hovered) in the row; gives the face.
    static QRectF paintCard(QPainter* painter, const QStyleOptionViewItem& option);

    EmptyState* emptyState() const { return emptyState_; }
    QListView* cards() const { return cards_; }

  Q_SIGNALS:
    void cardClicked(int row);

  private:
    void refresh();

    QAbstractItemModel* model_;
    QLabel* total_;
    QStackedWidget* body_;
    QListView* cards_;
    EmptyState* emptyState_;
};

}  // namespace quillory
