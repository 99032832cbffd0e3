#include "Views/Cast/RelationshipEditPanel.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

RelationshipEditPanel::RelationshipEditPanel(ContentViewModel& viewModel,
                                             std::optional<Relationship> existing,
                                             std::optional<qint64> preselectedCharacterAId, QWidget* parent)
    : QDialog(parent),
      viewModel_(&viewModel),
      existing_(std::move(existing)),
      preselectedCharacterAId_(preselectedCharacterAId) {
    setObjectName(QStringLiteral("relationshipEditPanel"));
    Placeholder::fillSheet(
        this, existing_ ? QStringLiteral("Edit Relationship") : QStringLiteral("New Relationship"));
}

}  // namespace quillory
