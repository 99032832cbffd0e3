#pragma once

#include <QWidget>
#include <functional>

#include "Models/Deity.h"
#include "Views/Components/RecordDetailView.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Components/TextChoiceCombo.h"

class QLineEdit;
class QPlainTextEdit;

namespace quillory {

class WorldArea;
class StringListEditor;

// The form that edits one deity in a sheet: its texts, its alignment (one of the nine, or the text it
// holds) and its holy symbols. "Save" hands the edited copy to `onSave` (the name trimmed of spaces
// and tabs, everything else as typed, holy sites and followers as they were); it is disabled while the
// name is blank.
class DeityEditView : public RecordEditSheet {
    Q_OBJECT
  public:
    DeityEditView(const Deity& deity, std::function<void(const Deity&)> onSave,
                  std::function<void()> onCancel, std::function<void()> onDelete, QWidget* parent = nullptr);

    Deity edited() const;
    void save();

    QLineEdit* nameField() const { return name_; }
    TextChoiceCombo* alignmentField() const { return alignment_; }
    StringListEditor* symbolsEditor() const { return symbols_; }

  private:
    Deity deity_;
    std::function<void(const Deity&)> onSave_;
    QLineEdit* name_;
    QLineEdit* title_;
    QLineEdit* domain_;
    TextChoiceCombo* alignment_;
    QPlainTextEdit* description_;
    QPlainTextEdit* appearance_;
    QPlainTextEdit* powers_;
    QPlainTextEdit* myths_;
    StringListEditor* symbols_;
};

// The page of one deity: crown, name and title, domain and alignment, a box per filled text and the
// holy symbols; the rest is `RecordDetailView`'s.
class DeityDetailView : public RecordDetailView<Deity, DeityEditView> {
    Q_OBJECT

  public:
    DeityDetailView(WorldArea& viewModel, Deity deity, QWidget* parent = nullptr);

    const Deity& deity() const { return record(); }
    void setDeity(Deity deity) { setRecord(std::move(deity)); }

  protected:
    RecordHeading heading() const override;
    QList<QWidget*> boxes() const override;
};

}  // namespace quillory
