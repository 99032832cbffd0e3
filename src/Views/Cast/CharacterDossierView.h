#pragma once

#include <QStackedWidget>
#include <functional>

#include "Models/Character.h"

class QScrollArea;
class QVBoxLayout;

namespace quillory {

class CharacterEditView;
class ImageCarouselView;
struct CharacterChanges;
class CastArea;
class FullscreenImageHost;
class FullscreenImageOverlay;

// One character's page, opened from the gallery: a header ("Characters" back to the grid, "Edit"),
// the hero (portrait, name, role, age, occupation) and a section per filled-in field. It follows the
// stored record by id. "Edit" swaps the page for the edit form; Save stores only what was changed
// onto the record as stored now and returns to the page once it is stored, else the form stays with
// the failure. Leaving the form any other way than "Cancel" stores its edits (`storeEdits`).
class CharacterDossierView : public QStackedWidget {
    Q_OBJECT
  public:
    CharacterDossierView(CastArea& viewModel, Character character, std::function<void()> onClose,
                         QWidget* parent = nullptr);

    const Character& character() const { return character_; }
    bool isEditing() const { return form_ != nullptr; }
    CharacterEditView* editView() const { return form_; }
    // The full-screen viewer while it is shown.
    FullscreenImageOverlay* overlay() const;
    void edit();
    // Opens the full-screen viewer on the shown picture, if there is one.
    void enlarge();
    // Stores the open form's edits, if any, failures going to the shell's bar; false when that failed.
    bool storeEdits();

  private:
    void rebuildBody();
    QWidget* buildHeader();
    QWidget* buildHero();
    QWidget* buildPortrait();
    void addSections(QVBoxLayout* body);
    void saveFromForm(const CharacterChanges& changes);
    void closeForm();
    std::optional<Character> storedNow() const;

    CastArea& viewModel_;
    Character character_;
    std::function<void()> onClose_;
    int selectedImageIndex_ = 0;
    QWidget* page_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* pageLayout_ = nullptr;
    ImageCarouselView* carousel_ = nullptr;
    FullscreenImageHost* viewer_;
    CharacterEditView* form_ = nullptr;
};

}  // namespace quillory
