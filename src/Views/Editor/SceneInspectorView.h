#pragma once

#include <QWidget>

#include "Models/Scene.h"

namespace quillory {

class ContentViewModel;

// The side panel of a scene's facts and comments beside its text.
class SceneInspectorView : public QWidget {
    Q_OBJECT

  public:
    SceneInspectorView(ContentViewModel& viewModel, Scene scene, QWidget* parent = nullptr);

    const Scene& scene() const { return scene_; }
    // A new value of the scene the editor shows.
    void setScene(Scene scene);

  private:
    ContentViewModel* viewModel_;
    Scene scene_;
};

}  // namespace quillory
