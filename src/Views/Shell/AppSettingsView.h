#pragma once

#include <QTabWidget>

#include "Views/Components/AppSettingsOpener.h"

namespace quillory {

class Appearance;
class ContentViewModel;
class GeneralSettingsView;

// The settings window: "General", "AI Provider" and "AI Style" tabs; asks for 860 × 820 and takes
// no less than 760 × 700. Every setting applies as it is changed, so Escape closes the window as its
// close button does.
class AppSettingsView : public QTabWidget {
    Q_OBJECT

  public:
    AppSettingsView(ContentViewModel& viewModel, Appearance& appearance, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {860, 820}; }
    void showTab(AppSettingsTab tab) { setCurrentIndex(int(tab)); }
    // The window was opened or brought forward on its tab: the keyboard goes to the first control of
    // that tab's page once the window holds the keyboard, unless it is on that page already.
    void placeKeyboard();

  protected:
    bool event(QEvent* event) override;

  private:
    void giveKeyboardToPage();

    bool placing_ = false;
};

}  // namespace quillory
