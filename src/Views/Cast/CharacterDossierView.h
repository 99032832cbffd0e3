#pragma once

#include <QWidget>
#include <functional>

#include "Models/Character.h"

namespace quillory {

class ContentViewModel;

// One character's page, opened from the gallery; `onClose` returns to the grid. For now it shows the
// name and description with the way back.
class CharacterDossierView : public QWidget {
    Q_OBJECT
  public:
    CharacterDossierView(ContentViewModel& viewModel, Character character, std::function<void()> onClose,
                         QWidget* parent = nullptr);

    const Character& character() const { return character_; }

  private:
    Character character_;
};

}  // namespace quillory
