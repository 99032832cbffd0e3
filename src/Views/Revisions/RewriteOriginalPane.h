#pragma once

#include <QWidget>

#include "Models/SceneVersion.h"

namespace quillory {

class ContentViewModel;

// The frozen original of a rewrite, read-only beside the new draft.
class RewriteOriginalPane : public QWidget {
    Q_OBJECT

  public:
    RewriteOriginalPane(ContentViewModel& viewModel, SceneVersion baseline, QWidget* parent = nullptr);

    const SceneVersion& baseline() const { return baseline_; }
    void setBaseline(SceneVersion baseline);

  private:
    ContentViewModel* viewModel_;
    SceneVersion baseline_;
};

}  // namespace quillory
