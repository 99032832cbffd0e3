#pragma once

#include <QTabWidget>

#include "Views/Components/AppSettingsOpener.h"

namespace quillory {

class Appearance;
class ContentViewModel;
class GeneralSettingsView;

// The settings window: "General", "AI Provider" and "AI Style" tabs; asks for 860 × 820 and takes
// no less than 760 × 700.
class AppSettingsView : public QTabWidget {
    Q_OBJECT

  public:
    AppSettingsView(ContentViewModel& viewModel, Appearance& appearance, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {860, 820}; }
    void showTab(AppSettingsTab tab) { setCurrentIndex(int(tab)); }
};

}  // namespace quillory
