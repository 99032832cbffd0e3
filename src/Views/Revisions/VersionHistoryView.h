#pragma once

#include <QDialog>
#include <optional>

#include "Models/Scene.h"

namespace quillory {

class ContentViewModel;

// The version history of one scene, as a sheet of the chapter page (at least 820 × 560). Closing it
// is the page's signal to lower its flag.
class VersionHistoryView : public QDialog {
    Q_OBJECT

  public:
    VersionHistoryView(ContentViewModel& viewModel, Scene scene, QWidget* parent = nullptr);

    const std::optional<Scene>& scene() const { return scene_; }
    // The selected scene as it now is; none (the scene went away) leaves the sheet empty.
    void setScene(std::optional<Scene> scene);

  private:
    ContentViewModel* viewModel_;
    std::optional<Scene> scene_;
};

}  // namespace quillory
