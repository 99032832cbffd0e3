#pragma once

#include <QDialog>
#include <optional>

#include "Models/Relationship.h"

namespace quillory {

class ContentViewModel;

// The sheet that creates a relationship, or edits or deletes an existing one.
class RelationshipEditPanel : public QDialog {
    Q_OBJECT

  public:
    RelationshipEditPanel(ContentViewModel& viewModel, std::optional<Relationship> existing,
                          std::optional<qint64> preselectedCharacterAId, QWidget* parent = nullptr);

    const std::optional<Relationship>& existing() const { return existing_; }
    std::optional<qint64> preselectedCharacterAId() const { return preselectedCharacterAId_; }

  private:
    ContentViewModel* viewModel_;
    std::optional<Relationship> existing_;
    std::optional<qint64> preselectedCharacterAId_;
};

}  // namespace quillory
