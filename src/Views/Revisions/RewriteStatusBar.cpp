/*
 * Holds the scene, the version it is compared with and the word count behind a placeholder strip
 * of fixed height.
 */
#include "Views/Revisions/RewriteStatusBar.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

RewriteStatusBar::RewriteStatusBar(ContentViewModel& viewModel, Scene scene, SceneVersion baseline,
                                   qint64 wordCount, QWidget* parent)
    : QWidget(parent),
      viewModel_(&viewModel),
      scene_(std::move(scene)),
      baseline_(std::move(baseline)),
      wordCount_(wordCount) {
    setObjectName(QStringLiteral("rewriteStatusBar"));
    Placeholder::fill(this, QStringLiteral("Rewrite Status"));
    setFixedHeight(48);
}

// Replaces all three values together; the name hides QWidget::update(), so a repaint has to be
// asked for as QWidget::update().
void RewriteStatusBar::update(Scene scene, SceneVersion baseline, qint64 wordCount) {
    scene_ = std::move(scene);
    baseline_ = std::move(baseline);
    wordCount_ = wordCount;
}

}  // namespace quillory
