/*
 * Holds its own copy of the original version, moved in at construction and replaced whole by
 * setBaseline(), behind a widget filled with a placeholder labelled "Original".
 */
#include "Views/Revisions/RewriteOriginalPane.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

RewriteOriginalPane::RewriteOriginalPane(ContentViewModel& viewModel, SceneVersion baseline, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), baseline_(std::move(baseline)) {
    setObjectName(QStringLiteral("rewriteOriginalPane"));
    Placeholder::fill(this, QStringLiteral("Original"));
}

void RewriteOriginalPane::setBaseline(SceneVersion baseline) {
    baseline_ = std::move(baseline);
}

}  // namespace quillory
