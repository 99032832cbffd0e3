#pragma once

#include <QDialog>
#include <optional>

#include "Models/Manuscript.h"

namespace quillory {

class ContentViewModel;

// Creates a manuscript (none given) or edits the given one; closing it lowers `showManuscriptEdit`.
class ManuscriptEditSheet : public QDialog {
    Q_OBJECT

  public:
    ManuscriptEditSheet(ContentViewModel& viewModel, std::optional<Manuscript> manuscript,
                        QWidget* parent = nullptr);
    const std::optional<Manuscript>& manuscript() const { return manuscript_; }

  private:
    ContentViewModel* viewModel_;
    std::optional<Manuscript> manuscript_;
};

}  // namespace quillory
