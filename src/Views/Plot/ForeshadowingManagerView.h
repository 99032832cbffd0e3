#pragma once

#include <QStyledItemDelegate>
#include <QWidget>
#include <optional>

#include "Models/Foreshadowing.h"
#include "ViewModels/RecordListModel.h"
#include "ViewModels/ThreadsArea.h"
#include "Views/Components/ListDetailManager.h"

class QLabel;
class QListView;
class QVBoxLayout;

namespace quillory {

// A standard colour by name: "orange", "green", else gray (exact, case-sensitive).
QColor colorNamed(const QString& name);

using ForeshadowingListModel = RecordListModel<Foreshadowing>;
// The hints by id, each named by its text.
ForeshadowingListModel* newForeshadowingListModel(QObject* parent);

// Paints one hint of the tracker's list: text (two lines at most), category, status dot and, while
// planted without a payoff, the warning mark.
class ForeshadowingRow : public QStyledItemDelegate {
  public:
    ForeshadowingRow(const ForeshadowingListModel& model, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The text or category cut short shows whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    const ForeshadowingListModel* model_;
};

// "Chapter N: title" above the scene's title.
class SceneInfoCard : public QWidget {
    Q_OBJECT
  public:
    SceneInfoCard(const Scene& scene, const Chapter& chapter, QWidget* parent = nullptr);
};

// Paints one planted hint not yet paid off: its text (two lines at most), its category and "View", which
// hands the hint to `onSelect`. Painted rows keep a book of a thousand unpaid hints quick to show.
class UnpaidForeshadowingAlert : public QStyledItemDelegate {
  public:
    UnpaidForeshadowingAlert(const ForeshadowingListModel& model,
                             std::function<void(const Foreshadowing&)> onSelect, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The text or category cut short shows whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Where "View" lies in a row painted in `row`.
    static QRect viewButtonRect(const QRect& row);

  protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  private:
    const ForeshadowingListModel* model_;
    std::function<void(const Foreshadowing&)> onSelect_;
};

// The foreshadowing tracker of the selected manuscript.
class ForeshadowingManagerView : public ListDetailManager {
    Q_OBJECT

  public:
    explicit ForeshadowingManagerView(ThreadsArea& viewModel, QWidget* parent = nullptr);

    // The scene with that id and its chapter, from the loaded timeline.
    std::optional<ThreadsArea::TimelineItem> sceneInfo(qint64 sceneId) const;
    // The category rows of the overview: each offered category with hints, in offered order.
    static QList<QPair<QString, int>> categoryCounts(const QList<Foreshadowing>& hints);

  private:
    void load() override;
    void onBookChanged() override;
    void refreshList() override;
    void refreshRightPane() override;
    void create() override { openEditSheet(std::nullopt); }
    bool fillMenu(QMenu* menu, const QModelIndex& index) override;
    void open(const QModelIndex& index) override;
    void openEditSheet(const std::optional<Foreshadowing>& hint);
    void openPayoffSheet(const Foreshadowing& hint);
    void confirmDelete(const Foreshadowing& hint);
    QWidget* detailView(const Foreshadowing& hint);
    QWidget* alertsOverview();
    void refreshOverview();
    // The warning's list as tall as its rows at its width.
    void fitUnpaidList();
    QWidget* setupToPayoff(const Foreshadowing& hint);

    ForeshadowingListModel* model_;
    // The overview is updated in place while shown; a hint's detail is rebuilt.
    QWidget* overview_ = nullptr;
    QLabel* unpaidCount_ = nullptr;
    QWidget* unpaidBox_ = nullptr;
    ForeshadowingListModel* unpaidModel_ = nullptr;
    QListView* unpaidList_ = nullptr;
    QVBoxLayout* categories_ = nullptr;
    QList<QPair<QString, int>> shownCounts_;
};

}  // namespace quillory
