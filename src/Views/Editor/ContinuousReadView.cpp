#include "Views/Editor/ContinuousReadView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

ContinuousReadView::ContinuousReadView(ContentViewModel& viewModel, QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("continuousReadView"));
    Placeholder::fillSheet(this, QStringLiteral("Continuous Reading"));
}

}  // namespace quillory
