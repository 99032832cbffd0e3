#include "Views/Revisions/VersionHistoryView.h"

#include <QLabel>

#include "Views/Components/Placeholder.h"

namespace quillory {

VersionHistoryView::VersionHistoryView(ContentViewModel& viewModel, Scene scene, QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel), scene_(std::move(scene)) {
    setObjectName(QStringLiteral("versionHistoryView"));
    Placeholder::fillSheet(this, QStringLiteral("Version History"));
    setMinimumSize(820, 560);
}

void VersionHistoryView::setScene(std::optional<Scene> scene) {
    scene_ = std::move(scene);
    if (auto* name = findChild<QLabel*>(QStringLiteral("placeholderName")))
        name->setVisible(scene_.has_value());
}

}  // namespace quillory
