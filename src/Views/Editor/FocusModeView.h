#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// Distraction-free writing: fills the main window while `isFocusMode` is true and lowers the flag
// when the writer leaves (Escape).
class FocusModeView : public QWidget {
    Q_OBJECT

  public:
    FocusModeView(ContentViewModel& viewModel, int preferredWidth, QWidget* parent = nullptr);
    // The width of the window's content area, followed on every resize.
    void setPreferredWidth(int width) { preferredWidth_ = width; }
    int preferredWidth() const { return preferredWidth_; }

  private:
    ContentViewModel* viewModel_;
    int preferredWidth_;
};

}  // namespace quillory
