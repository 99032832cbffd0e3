#include "Views/Revisions/ManuscriptSearchView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

ManuscriptSearchView::ManuscriptSearchView(ContentViewModel& viewModel, QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("manuscriptSearchView"));
    Placeholder::fillSheet(this, QStringLiteral("Global Search & Replace"));
}

}  // namespace quillory
