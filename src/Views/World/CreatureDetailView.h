#pragma once

#include <QWidget>
#include <functional>

#include "Models/Creature.h"
#include "Views/Components/RecordDetailView.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Components/TextChoiceCombo.h"

class QLineEdit;
class QPlainTextEdit;

namespace quillory {

class WorldArea;
class RatingSlider;
class StringListEditor;

// The form that edits one creature in a sheet. "Save" hands the edited copy to `onSave`: the name
// trimmed of spaces and tabs, the other texts as typed, intelligence and size as picked (a stored text
// that is none of the choices stays), the threat level as its slider holds it (a stored level outside
// 1 to 10 stays unless the slider was moved), the lists unfiltered; the habitats travel unchanged.
class CreatureEditView : public RecordEditSheet {
    Q_OBJECT
  public:
    CreatureEditView(const Creature& creature, std::function<void(const Creature&)> onSave,
                     std::function<void()> onCancel, std::function<void()> onDelete,
                     QWidget* parent = nullptr);

    Creature edited() const;
    void save();

    QLineEdit* nameField() const { return name_; }
    TextChoiceCombo* intelligenceField() const { return intelligence_; }
    TextChoiceCombo* sizeField() const { return size_; }
    RatingSlider* threatField() const { return threat_; }
    StringListEditor* abilitiesEditor() const { return abilities_; }
    StringListEditor* weaknessesEditor() const { return weaknesses_; }

  private:
    Creature creature_;
    std::function<void(const Creature&)> onSave_;
    QLineEdit* name_;
    QLineEdit* species_;
    QPlainTextEdit* description_;
    QPlainTextEdit* appearance_;
    TextChoiceCombo* intelligence_;
    TextChoiceCombo* size_;
    RatingSlider* threat_;
    QPlainTextEdit* behavior_;
    QLineEdit* diet_;
    QLineEdit* lifespan_;
    StringListEditor* abilities_;
    StringListEditor* weaknesses_;
};

// The page of one creature: hare, name and species, size, intelligence and "Threat: N/10", a box per
// filled text and a row per ability and weakness (empty ones too); the rest is `RecordDetailView`'s.
class CreatureDetailView : public RecordDetailView<Creature, CreatureEditView> {
    Q_OBJECT

  public:
    CreatureDetailView(WorldArea& viewModel, Creature creature, QWidget* parent = nullptr);

    const Creature& creature() const { return record(); }
    void setCreature(Creature creature) { setRecord(std::move(creature)); }

  protected:
    RecordHeading heading() const override;
    QList<QWidget*> boxes() const override;
};

}  // namespace quillory
