#pragma once

#include <QStyledItemDelegate>
#include <QWidget>

#include "ViewModels/RecordListModel.h"
#include "Views/Plot/POVAnalysis.h"

class QListView;
class QStackedWidget;
class QVBoxLayout;

namespace quillory {

class ThreadsArea;

using SceneOrderModel = RecordListModel<SceneOrderRow>;

// Paints one scene of the scene-order list: its position in the book, the point-of-view badge (a
// question mark without a known character), title, chapter and character, words, the conflict mark
// and the run mark, on the row's tint.
class SceneOrderRowDelegate : public QStyledItemDelegate {
  public:
    SceneOrderRowDelegate(const SceneOrderModel& model, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The title, chapter or name cut short shows whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    const SceneOrderModel& model_;
};

// Every scene of the book in reading order with its point of view, runs of one viewpoint marked,
// beside the advice and a legend. Changes nothing and loads nothing; Return on a row opens its scene.
class SceneOrderView : public QWidget {
    Q_OBJECT

  public:
    explicit SceneOrderView(ThreadsArea& viewModel, QWidget* parent = nullptr);

    const SceneOrderModel& rows() const { return *model_; }
    QStringList shownSuggestions() const { return shownSuggestions_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();

    ThreadsArea& viewModel_;
    SceneOrderModel* model_;
    QStringList shownSuggestions_;
    QVBoxLayout* suggestionsColumn_;
    QStackedWidget* body_;
    QListView* list_;
    QWidget* emptyState_;
};

}  // namespace quillory
