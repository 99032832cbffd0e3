#include "Views/Settings/AISettingsView.h"

#include "Views/Components/Placeholder.h"

namespace quillory {

AISettingsView::AISettingsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("aiSettingsView"));
    Placeholder::fill(this, QStringLiteral("AI Provider"));
}

}  // namespace quillory
