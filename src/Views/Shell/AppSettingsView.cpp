#include "Views/Shell/AppSettingsView.h"

#include "Views/Settings/AICustomizerView.h"
#include "Views/Settings/AISettingsView.h"
#include "Views/Settings/GeneralSettingsView.h"
#include "Views/Style/Icons.h"

namespace quillory {

AppSettingsView::AppSettingsView(ContentViewModel& viewModel, Appearance& appearance, QWidget* parent)
    : QTabWidget(parent) {
    setObjectName(QStringLiteral("appSettingsView"));
    setWindowTitle(QStringLiteral("Settings"));
    setMinimumSize(760, 700);
    setDocumentMode(true);
    addTab(new GeneralSettingsView(viewModel, appearance), Icons::icon(QStringLiteral("gearshape")),
           QStringLiteral("General"));
    addTab(new AISettingsView, Icons::icon(QStringLiteral("sparkles")), QStringLiteral("AI Provider"));
    addTab(new AICustomizerView, Icons::icon(QStringLiteral("slider.horizontal.3")),
           QStringLiteral("AI Style"));
    resize(sizeHint());
}

}  // namespace quillory

#include "moc_AppSettingsView.cpp"
