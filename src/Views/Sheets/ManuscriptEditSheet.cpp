/*
 * Keeps its own optional manuscript and titles the sheet by whether one is present, so an empty
 * optional means a new manuscript; Placeholder::fillSheet supplies the content.
 */
#include "Views/Sheets/ManuscriptEditSheet.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

ManuscriptEditSheet::ManuscriptEditSheet(ContentViewModel& viewModel, std::optional<Manuscript> manuscript,
                                         QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel), manuscript_(std::move(manuscript)) {
    setObjectName(QStringLiteral("manuscriptEditSheet"));
    Placeholder::fillSheet(
        this, manuscript_ ? QStringLiteral("Edit Manuscript") : QStringLiteral("New Manuscript"));
}

}  // namespace quillory
