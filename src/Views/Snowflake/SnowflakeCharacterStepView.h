#pragma once

#include <QList>
#include <optional>
#include <utility>

#include "Models/SnowflakeCharacter.h"
#include "ViewModels/RecordListModel.h"
#include "ViewModels/SnowflakePrompts.h"
#include "Views/Snowflake/SnowflakeStepParts.h"

class QLineEdit;
class QListView;
class QStackedWidget;

namespace quillory {

class SelectionSync;
class SnowflakePlanner;

// Steps 3, 5 and 7: the plan's characters beside the selected one's sheet (step 3: name, role and
// five texts, with add and delete), synopsis (5) or chart (7). Typing is stored field by field after
// a pause; a reply lands on the character it was asked for, by id.
class SnowflakeCharacterStepView : public SnowflakeStepView {
    Q_OBJECT

  public:
    using Step = SnowflakePrompts::CharacterStep;
    SnowflakeCharacterStepView(SnowflakePlanner& viewModel, Step step, SnowflakeProject project,
                               QWidget* parent = nullptr);
    ~SnowflakeCharacterStepView() override;

    void setProject(const SnowflakeProject& project) override;
    bool flush() override;
    std::optional<qint64> selectedCharacterId() const { return selectedId_; }
    QListView* list() const { return list_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using Field = QString SnowflakeCharacter::*;
    QWidget* buildPanel();
    void load();
    void select(std::optional<qint64> id);
    void showSelected();
    void adopt(const SnowflakeCharacter& stored);
    void edited(Field field, const QString& value);
    void keepUnstored();
    void takeKept();
    bool store();
    void addCharacter();
    void askToDelete(qint64 id);
    void generate();
    void refreshButton();
    const SnowflakeCharacter* selected() const;

    SnowflakePlanner& planner_;
    Step step_;
    SnowflakeProject project_;
    RecordListModel<SnowflakeCharacter>* model_;
    QListView* list_;
    SelectionSync* sync_;
    QStackedWidget* right_;
    QLineEdit* name_ = nullptr;
    QLineEdit* role_ = nullptr;
    QLabel* header_ = nullptr;
    QList<std::pair<Field, PlanTextEdit*>> texts_;
    PlanAIButton* button_ = nullptr;
    QLabel* error_ = nullptr;
    PlanEdit* edit_;
    std::optional<qint64> selectedId_;
    // Typing not stored yet: its character and the fields' values.
    std::optional<qint64> dirtyId_;
    QList<std::pair<Field, QString>> dirty_;
    bool generating_ = false;
    // While a deleted row leaves the list, the row the list moves to is not a choice.
    bool removing_ = false;
};

}  // namespace quillory
