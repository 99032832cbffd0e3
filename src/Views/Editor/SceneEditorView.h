#pragma once

#include <QWidget>

#include "Models/Scene.h"

namespace quillory {

class ContentViewModel;

// The editor of one scene. The chapter page builds one per scene id and hands it every new value of
// that scene; before it discards the editor it asks it to store the text it has not saved yet.
class SceneEditorView : public QWidget {
    Q_OBJECT

  public:
    SceneEditorView(ContentViewModel& viewModel, Scene scene, QWidget* parent = nullptr);

    const Scene& scene() const { return scene_; }
    // A new value of the same scene (the same id).
    void setScene(Scene scene);
    // Stores the text typed since the last save, at once.
    void flushSave();

  private:
    ContentViewModel* viewModel_;
    Scene scene_;
};

}  // namespace quillory
