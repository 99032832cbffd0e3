#pragma once

#include <functional>

#include "Models/Character.h"
#include "ViewModels/CastArea.h"
#include "Views/Cast/CharacterEditView.h"
#include "Views/Components/DossierFrame.h"

namespace quillory {

class ImageCarouselView;

// One character's page, opened from the gallery: a header ("Characters" back to the grid, "Edit"),
// the hero (portrait, name, role, age, occupation) and a section per filled-in field. "Edit" swaps the
// page for `CharacterEditView`; Save stores only what was changed onto the record as stored now
// (`RecordDossier`). An age that cannot be read stays as stored, and leaving the form says so.
class CharacterDossierView : public RecordDossier<CastArea, Character, CharacterEditView> {
    Q_OBJECT
  public:
    CharacterDossierView(CastArea& viewModel, Character character, std::function<void()> onClose,
                         QWidget* parent = nullptr);

    const Character& character() const { return record(); }
    // Opens the full-screen viewer on the shown picture, if there is one.
    void enlarge();

  protected:
    void fillBody(QVBoxLayout* body) override;
    bool storedAllOnLeaving() override;

  private:
    QWidget* buildHero();
    QWidget* buildPortrait();
    void addSections(QVBoxLayout* body);

    int selectedImageIndex_ = 0;
    ImageCarouselView* carousel_ = nullptr;
};

}  // namespace quillory
