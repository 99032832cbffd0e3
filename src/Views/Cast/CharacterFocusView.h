#pragma once

#include <QWidget>
#include <functional>

#include "Models/Character.h"

namespace quillory {

class ContentViewModel;

// One character's relationships as a chart; replaces the graph while a character is focused.
class CharacterFocusView : public QWidget {
    Q_OBJECT

  public:
    CharacterFocusView(ContentViewModel& viewModel, Character focusCharacter, std::function<void()> onClose,
                       QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
    Character focusCharacter_;
    std::function<void()> onClose_;
};

}  // namespace quillory
