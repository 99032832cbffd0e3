#include "Views/Plot/LearningGuideView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

LearningGuideView::LearningGuideView(ContentViewModel& viewModel, StructureTemplate structureTemplate,
                                     QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), template_(structureTemplate) {
    setObjectName(QStringLiteral("learningGuideView"));
    Placeholder::fill(this, QStringLiteral("Learning Guide"));
}

}  // namespace quillory
