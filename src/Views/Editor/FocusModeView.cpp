#include "Views/Editor/FocusModeView.h"

#include <QShortcut>

#include "ViewModels/ContentViewModel.h"
#include "Views/Components/Placeholder.h"

namespace quillory {

FocusModeView::FocusModeView(ContentViewModel& viewModel, int preferredWidth, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), preferredWidth_(preferredWidth) {
    setObjectName(QStringLiteral("focusModeView"));
    Placeholder::fill(this, QStringLiteral("Focus Mode"));
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(leave, &QShortcut::activated, this, [this] { viewModel_->setIsFocusMode(false); });
}

}  // namespace quillory
