#pragma once

#include <QWidget>

#include "Models/Manuscript.h"

namespace quillory {

class ContentViewModel;

// The page explaining one structure template; it fills the detail column, whatever the section, until
// its back controls clear the selected learning template.
class LearningGuideView : public QWidget {
    Q_OBJECT

  public:
    LearningGuideView(ContentViewModel& viewModel, StructureTemplate structureTemplate,
                      QWidget* parent = nullptr);

    StructureTemplate structureTemplate() const { return template_; }

  private:
    ContentViewModel* viewModel_;
    StructureTemplate template_;
};

}  // namespace quillory
