#pragma once

#include <QWidget>
#include <functional>

#include "Models/Faction.h"
#include "Views/Components/RecordDetailView.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Components/TextChoiceCombo.h"
#include "Views/Style/Theme.h"

class QLineEdit;
class QPlainTextEdit;

namespace quillory {

class WorldArea;
class RatingSlider;

// A rating as ten segments in a row: segment i is filled while i is below the rating, so 0 or less
// fills none and 10 or more fills all.
class RatingBar : public QWidget {
    Q_OBJECT
  public:
    RatingBar(qint64 rating, Theme::Color fill, QWidget* parent = nullptr);
    int filledCount() const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qint64 rating_;
    Theme::Color fill_;
};

// The form that edits one faction in a sheet. "Save" hands the edited copy to `onSave`: the name
// trimmed of spaces and tabs, the other texts as typed, the ratings as the sliders hold them (a stored
// rating outside 1 to 10 stays unless its slider was moved); leaders, territories, relationships and
// symbols travel unchanged.
class FactionEditView : public RecordEditSheet {
    Q_OBJECT
  public:
    FactionEditView(const Faction& faction, std::function<void(const Faction&)> onSave,
                    std::function<void()> onCancel, std::function<void()> onDelete,
                    QWidget* parent = nullptr);

    Faction edited() const;
    void save();

    QLineEdit* nameField() const { return name_; }
    TextChoiceCombo* typeField() const { return type_; }
    RatingSlider* militaryField() const { return military_; }
    RatingSlider* wealthField() const { return wealth_; }

  private:
    Faction faction_;
    std::function<void(const Faction&)> onSave_;
    QLineEdit* name_;
    TextChoiceCombo* type_;
    QLineEdit* government_;
    QPlainTextEdit* description_;
    RatingSlider* military_;
    RatingSlider* wealth_;
    QPlainTextEdit* goals_;
    QPlainTextEdit* resources_;
    QPlainTextEdit* secrets_;
};

// The page of one faction: shield, name and type, a box per filled text and both ratings as bars; the
// rest is `RecordDetailView`'s.
class FactionDetailView : public RecordDetailView<Faction, FactionEditView> {
    Q_OBJECT

  public:
    FactionDetailView(WorldArea& viewModel, Faction faction, QWidget* parent = nullptr);

    const Faction& faction() const { return record(); }
    void setFaction(Faction faction) { setRecord(std::move(faction)); }

  protected:
    RecordHeading heading() const override;
    QList<QWidget*> boxes() const override;
};

}  // namespace quillory
