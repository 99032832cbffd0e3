#pragma once

#include <QWidget>

#include "Models/Scene.h"
#include "Models/SceneVersion.h"

namespace quillory {

class ContentViewModel;

// The strip over a rewrite: which draft is being written against which, and the ways out.
class RewriteStatusBar : public QWidget {
    Q_OBJECT

  public:
    RewriteStatusBar(ContentViewModel& viewModel, Scene scene, SceneVersion baseline, qint64 wordCount,
                     QWidget* parent = nullptr);

    // The scene as the editor holds it now, the frozen original and the draft's live word count.
    void update(Scene scene, SceneVersion baseline, qint64 wordCount);

  private:
    ContentViewModel* viewModel_;
    Scene scene_;
    SceneVersion baseline_;
    qint64 wordCount_;
};

}  // namespace quillory
