#pragma once

#include <QSet>
#include <QWidget>
#include <functional>

#include "ViewModels/RecordListModel.h"
#include "ViewModels/ThreadsArea.h"
#include "Views/Components/ManagerScreenFrame.h"
#include "Views/Style/Theme.h"

class QAbstractItemModel;
class QDialog;
class QListView;
class QMenu;
class QModelIndex;
class QPushButton;
class QScrollArea;

namespace quillory {

class SelectionSync;

// A manager of one kind of record of the selected manuscript: the frame's header and empty state, a
// list of the records beside the selected one's detail (or an overview while none is), a context menu
// on the rows and "new" while a stored manuscript is open. Loads what it shows when shown and when
// another book is chosen while shown.
class ListDetailManager : public QWidget {
    Q_OBJECT

  public:
    struct Texts {
        QString objectName;
        QString title, newTitle, newName;
        QString emptySymbol, emptyTitle, emptyMessage, firstTitle, firstName;
        QString listName, rightPaneName, menuName;
    };

  protected:
    using Field = ThreadsArea::Field;

    ListDetailManager(ThreadsArea& viewModel, const Texts& texts, QWidget* parent);

    // Lists `model`'s records: the one `selected` gives is lit, a row the user picks goes to `select`,
    // and the writer's way back to the overview (Escape, a click on empty space) calls `clear`.
    template <class Record, class Selected, class Select>
    QListView* setList(RecordListModel<Record>* model, Selected selected, Select select,
                       std::function<void()> clear) {
        return listRows(
            model,
            [model, selected] {
                const std::optional<Record>& record = selected();
                return record && record->id ? model->rowOf(*record->id) : -1;
            },
            [model, select](int row) {
                if (const Record* record = model->recordAt(row)) select(*record);
            },
            std::move(clear));
    }
    // Refreshes the list on `listField`, the right pane on `paneFields`, the lit row on `selectedField`.
    void follow(Field listField, QSet<Field> paneFields, Field selectedField);

    template <class Record>
    void showRecords(RecordListModel<Record>* model, const QList<Record>& records) {
        // A list in single selection lights another row when the lit one goes, which would choose it:
        // unlight a row whose record is no longer the selection first.
        refreshSelection();
        model->setRecords(records);
        frame_->setEmpty(records.isEmpty());
    }
    // Puts what `build` gives in the right pane at the scroll position it had; a page it replaces goes.
    void showPage(const std::function<QWidget*()>& build);
    // `content` on a full-width panel of `fill`, at the top.
    static QWidget* pagePanel(Theme::Color fill, QWidget* content, QWidget* parent = nullptr);
    // Shows `sheet` over the manager; it goes when closed.
    void openSheet(QDialog* sheet);
    bool hasStoredBook() const;

    QListView* list() const { return list_; }
    QScrollArea* rightPane() const { return frame_->rightPane(); }
    ManagerScreenFrame* frame() const { return frame_; }

    void showEvent(QShowEvent* event) override;

    virtual void load() = 0;
    virtual void onBookChanged() { load(); }
    virtual void refreshList() = 0;
    virtual void refreshRightPane() = 0;
    // "New" from the header or the empty state.
    virtual void create() = 0;
    // Fills the menu of the row at `index`; false when the row has no record.
    virtual bool fillMenu(QMenu* menu, const QModelIndex& index) = 0;
    // Return or a double click on the row at `index`: its record opened to be edited.
    virtual void open(const QModelIndex& index) = 0;

    ThreadsArea* viewModel_;

  private:
    QListView* listRows(QAbstractItemModel* model, std::function<int()> selectedRow,
                        std::function<void(int)> choose, std::function<void()> clear);
    void refreshSelection();
    void refreshCreateButtons();
    void showContextMenu(const QPoint& position);

    Texts texts_;
    ManagerScreenFrame* frame_;
    QPushButton* createFirst_;
    QListView* list_ = nullptr;
    SelectionSync* selectionSync_ = nullptr;
};

}  // namespace quillory
