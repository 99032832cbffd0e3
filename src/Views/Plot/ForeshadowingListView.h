#pragma once

#include <QStyledItemDelegate>
#include <QWidget>

#include "Views/Plot/ForeshadowingManagerView.h"

namespace quillory {

class ThreadsArea;
class SummaryCardList;

// Paints one hint of the sidebar list: status dot, text, status chip, category and, while unpaid,
// "Not yet paid off". The category wraps; a text cut short shows whole on hover.
class ForeshadowingSimpleCard : public QStyledItemDelegate {
  public:
    ForeshadowingSimpleCard(const ForeshadowingListModel& model, QObject* parent);
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const ForeshadowingListModel* model_;
};

// The middle column's summary of the selected manuscript's hints; a card click opens the hint in
// the tracker.
class ForeshadowingListView : public QWidget {
    Q_OBJECT

  public:
    explicit ForeshadowingListView(ThreadsArea& viewModel, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void load();

    ThreadsArea* viewModel_;
    ForeshadowingListModel* model_;
    SummaryCardList* list_;
};

}  // namespace quillory
