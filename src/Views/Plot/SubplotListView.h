#pragma once

#include <QWidget>

#include "Views/Plot/SubplotManagerView.h"

namespace quillory {

class SummaryCardList;

// Paints one subplot of the sidebar list: dot, name, arc chip, description (two lines at most) and,
// when the subplot has a balance entry, its counts with the warning of a quiet one.
class SubplotSimpleCard : public SubplotDelegate {
  public:
    using SubplotDelegate::SubplotDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The middle column's summary of the subplots; a card click selects its subplot in the manager.
class SubplotListView : public QWidget {
    Q_OBJECT

  public:
    explicit SubplotListView(ThreadsArea& viewModel, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void load();

    ThreadsArea* viewModel_;
    SubplotListModel* model_;
    SummaryCardList* list_;
};

}  // namespace quillory
