#pragma once

#include <QWidget>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QLabel;
class QListView;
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
