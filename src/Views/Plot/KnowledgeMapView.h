#pragma once

#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QWidget>
#include <optional>

#include "Models/POVKnowledgeEntry.h"
#include "ViewModels/RecordListModel.h"
#include "ViewModels/ThreadsArea.h"
#include "Views/Plot/POVAnalysis.h"

class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace quillory {

class SelectionSync;
class KnowledgeEntrySheet;

using KnowledgeEntryListModel = RecordListModel<POVKnowledgeEntry>;

// The entries of one category, or all of them, in list order.
class KnowledgeFilter : public QSortFilterProxyModel {
    Q_OBJECT

  public:
    KnowledgeFilter(const KnowledgeEntryListModel& entries, QObject* parent);
    std::optional<KnowledgeCategory> category() const { return category_; }
    void setCategory(std::optional<KnowledgeCategory> category);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    const KnowledgeEntryListModel* entries_;
    std::optional<KnowledgeCategory> category_;
};

// Paints one entry: category symbol, title, the known and unaware counts and the category. The title
// keeps to one line; cut short, it shows whole on hover.
class KnowledgeEntryRow : public QStyledItemDelegate {
  public:
    KnowledgeEntryRow(const KnowledgeEntryListModel& entries, const KnowledgeFilter& filter, QObject* parent);
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const KnowledgeEntryListModel* entries_;
    const KnowledgeFilter* filter_;
};

// The knowledge map tab: the entries under a category filter beside the selected entry's detail or,
// with none selected, the information-asymmetry overview.
class KnowledgeMapView : public QWidget {
    Q_OBJECT

  public:
    explicit KnowledgeMapView(ThreadsArea& viewModel, QWidget* parent = nullptr);

    void setCategoryFilter(std::optional<KnowledgeCategory> category);
    QListView* list() const { return list_; }
    QToolButton* filterButton() const { return filterButton_; }
    // The open entry sheet, if any (one at a time).
    KnowledgeEntrySheet* sheet() const;
    void openAddSheet();
    void openEditSheet(const POVKnowledgeEntry& entry);
    void confirmDelete(const POVKnowledgeEntry& entry);
    // What the writer's awareness click stores (the map's handling of the detail's report).
    void toggleAwareness(qint64 characterId, Awareness choice);

  private:
    void refreshList();
    void refreshRightPane();
    void refreshFilterLabel();
    void refreshAddButtons();
    void showContextMenu(const QPoint& position);
    QWidget* overview();

    ThreadsArea& viewModel_;
    KnowledgeEntryListModel* model_;
    KnowledgeFilter* filter_;
    QToolButton* filterButton_;
    QToolButton* addButton_;
    QPushButton* addFirst_;
    QStackedWidget* leftBody_;
    QListView* list_;
    QWidget* emptyState_;
    SelectionSync* selectionSync_;
    QScrollArea* rightPane_;
    bool updatingList_ = false;
};

}  // namespace quillory
