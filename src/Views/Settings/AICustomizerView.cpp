#include "Views/Settings/AICustomizerView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

AICustomizerView::AICustomizerView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("aiCustomizerView"));
    Placeholder::fill(this, QStringLiteral("AI Style"));
}

}  // namespace quillory
