#include "Views/Editor/SceneInspectorView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

SceneInspectorView::SceneInspectorView(ContentViewModel& viewModel, Scene scene, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), scene_(std::move(scene)) {
    setObjectName(QStringLiteral("sceneInspectorView"));
    Placeholder::fill(this, QStringLiteral("Scene Inspector"));
}

void SceneInspectorView::setScene(Scene scene) {
    scene_ = std::move(scene);
}

}  // namespace quillory
