/*
 * Shows a plan's scenes in three steps: a table to edit and reorder them, an outline editor for
 * one selected scene, and a last page that hands over to an export callback. The table's rows send
 * edits and moves to the planner, and the page hands each new project value back in through
 * setProject(). The outline step puts its typing through a PlanEdit, so text may be waiting to be
 * stored until flush() has run. The row model and the first two views keep the planner by
 * reference, so it has to outlive them.
 */
#pragma once

#include <QList>
#include <optional>

#include "Models/SnowflakeCharacter.h"
#include "Models/SnowflakeScene.h"
#include "ViewModels/RecordListModel.h"
#include "Views/Snowflake/SnowflakeStepParts.h"

class QListView;
class QStackedWidget;
class QTableView;

namespace quillory {

class SelectionSync;
class SnowflakePlanner;

// The scene spreadsheet's rows, keyed by id: number, POV, what happens, pages, delete. Edits and
// internal moves go to the planner, which renumbers the rows 1..n.
class SnowflakeSceneRows : public RecordListModel<SnowflakeScene> {
  public:
    // The order is the column order on screen. `columns` stays last because its value is the count
    // of those before it, here 5.
    enum Column { number, pov, whatHappens, pages, remove, columns };

    SnowflakeSceneRows(SnowflakePlanner& planner, qint64 projectId, QObject* parent);

    // Sends no model signal, so POV cells already on screen keep their old names until something
    // refreshes them, as show() does.
    void setCharacters(QList<SnowflakeCharacter> characters) { characters_ = std::move(characters); }
    const QList<SnowflakeCharacter>& characters() const { return characters_; }
    // Shows the stored rows: a new list compared by id, then every cell refreshed.
    void show(QList<SnowflakeScene> rows);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    // Move is the sole action offered, so a drag reorders scenes and does not copy them.
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

  private:
    QString povName(const SnowflakeScene& scene) const;

    SnowflakePlanner& planner_;
    qint64 projectId_;
    QList<SnowflakeCharacter> characters_;
};

// Step 8: the scene spreadsheet.
class SnowflakeStep8View : public SnowflakeStepView {
    Q_OBJECT

  public:
    SnowflakeStep8View(SnowflakePlanner& viewModel, SnowflakeProject project, QWidget* parent = nullptr);
    void setProject(const SnowflakeProject& project) override;
    bool flush() override;
    SnowflakeSceneRows* rows() const { return rows_; }
    QTableView* table() const { return table_; }

  private:
    void addScene();
    void generateScenes();
    void askToDelete(const QModelIndex& index);
    void refreshButtons();
    void fitHeight();

    SnowflakePlanner& planner_;
    SnowflakeProject project_;
    SnowflakeSceneRows* rows_;
    QTableView* table_;
    PlanAIButton* generate_;
};

// Step 9: each scene's narrative outline.
class SnowflakeStep9View : public SnowflakeStepView {
    Q_OBJECT

  public:
    SnowflakeStep9View(SnowflakePlanner& viewModel, SnowflakeProject project, QWidget* parent = nullptr);
    ~SnowflakeStep9View() override;
    void setProject(const SnowflakeProject& project) override;
    bool flush() override;
    QListView* list() const { return list_; }
    std::optional<qint64> selectedSceneId() const { return selectedId_; }

  private:
    void select(std::optional<qint64> id);
    void showSelected();
    void adopt(const SnowflakeScene& stored);
    bool store();
    void keepUnstored();
    void generate();

    SnowflakePlanner& planner_;
    SnowflakeProject project_;
    RecordListModel<SnowflakeScene>* model_;
    QListView* list_;
    SelectionSync* sync_;
    QStackedWidget* right_;
    QLabel* heading_;
    QLabel* note_;
    // Filled through load(), which emits no `edited`, so showing another scene does not count as
    // typing.
    PlanTextEdit* editor_;
    PlanAIButton* button_;
    QLabel* error_;
    // Its finish() drops the store callback, after which neither the timer nor a planner signal
    // can call back into this view.
    PlanEdit* edit_;
    std::optional<qint64> selectedId_;
    std::optional<qint64> dirtyId_;
    bool generating_ = false;
};

// Step 10: ready to write; one button converts the plan.
class SnowflakeStep10View : public SnowflakeStepView {
    Q_OBJECT

  public:
    // `onExport` has no member to live in, so the constructor itself must pass it on to whatever
    // will call it.
    SnowflakeStep10View(SnowflakeProject project, std::function<void()> onExport, QWidget* parent = nullptr);
    // Replaces the kept copy and nothing else: widgets built from the earlier value are not
    // updated.
    void setProject(const SnowflakeProject& project) override { project_ = project; }

  private:
    SnowflakeProject project_;
};

}  // namespace quillory
