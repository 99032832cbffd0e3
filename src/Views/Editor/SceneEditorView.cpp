#include "Views/Editor/SceneEditorView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

SceneEditorView::SceneEditorView(ContentViewModel& viewModel, Scene scene, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), scene_(std::move(scene)) {
    setObjectName(QStringLiteral("sceneEditorView"));
    Placeholder::fill(this, QStringLiteral("Scene Editor"));
}

void SceneEditorView::setScene(Scene scene) {
    scene_ = std::move(scene);
}

// Nothing is typed here yet, so nothing is pending.
void SceneEditorView::flushSave() {}

}  // namespace quillory
