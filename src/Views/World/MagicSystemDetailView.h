#pragma once

#include <QWidget>
#include <functional>

#include "Models/MagicSystem.h"
#include "Views/Components/RecordDetailView.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Components/TextChoiceCombo.h"

class QLineEdit;
class QPlainTextEdit;

namespace quillory {

class WorldArea;
class StringListEditor;

// The form that edits one magic system in a sheet: its texts, its source and its rules. "Save" hands
// the edited copy to `onSave` (the name trimmed of spaces and tabs, everything else as typed, the
// rules unfiltered, the add field's text left out); it is disabled while the name is blank.
class MagicSystemEditView : public RecordEditSheet {
    Q_OBJECT
  public:
    MagicSystemEditView(const MagicSystem& system, std::function<void(const MagicSystem&)> onSave,
                        std::function<void()> onCancel, std::function<void()> onDelete,
                        QWidget* parent = nullptr);

    // The Source choices: the empty text labelled "None", then the named sources.
    static QList<TextChoiceCombo::Choice> sourceOptions();

    // The record as the form would save it now.
    MagicSystem edited() const;
    void save();

    QLineEdit* nameField() const { return name_; }
    TextChoiceCombo* sourceField() const { return source_; }
    StringListEditor* rulesEditor() const { return rules_; }

  private:
    MagicSystem system_;
    std::function<void(const MagicSystem&)> onSave_;
    QLineEdit* name_;
    TextChoiceCombo* source_;
    QPlainTextEdit* description_;
    QPlainTextEdit* cost_;
    QPlainTextEdit* limitations_;
    QPlainTextEdit* visualEffects_;
    QPlainTextEdit* culturalPerception_;
    StringListEditor* rules_;
};

// The page of one magic system: name and source, a box per filled text, the numbered rules; the rest
// is `RecordDetailView`'s.
class MagicSystemDetailView : public RecordDetailView<MagicSystem, MagicSystemEditView> {
    Q_OBJECT

  public:
    MagicSystemDetailView(WorldArea& viewModel, MagicSystem system, QWidget* parent = nullptr);

    const MagicSystem& system() const { return record(); }
    void setSystem(MagicSystem system) { setRecord(std::move(system)); }

  protected:
    RecordHeading heading() const override;
    QList<QWidget*> boxes() const override;
};

}  // namespace quillory
