#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QTimer;

namespace quillory {

class EditorTimerViewModel;
class SymbolButton;
namespace Decor {
class SymbolView;
}

// The formatting bar's writing timer: a timer symbol, the time, play or pause, reset, and a chevron
// that opens "Timer Settings" with the mode. Keeps its own model; nothing is recorded or stored. When a
// countdown ends the system beeps (silent on many desktops), so the time also shows in gold for 2 s.
class WritingTimerView : public QWidget {
    Q_OBJECT

  public:
    explicit WritingTimerView(QWidget* parent = nullptr);

    EditorTimerViewModel& model() const { return *vm_; }
    // The popup "Timer Settings" (built once, shown by the chevron).
    QFrame* settingsPopup() const { return settings_; }
    // Ends the gold flash of a finished countdown (tests drive it directly).
    QTimer& flashTimer() const { return *flash_; }
    bool isFlashing() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void buildSettings();
    void refresh();
    void showSettings();

    EditorTimerViewModel* vm_;
    Decor::SymbolView* icon_;
    QLabel* time_;
    SymbolButton* playPause_;
    SymbolButton* reset_;
    SymbolButton* chevron_;
    QFrame* settings_ = nullptr;
    QComboBox* mode_ = nullptr;
    QTimer* flash_;
    bool hovered_ = false;
};

}  // namespace quillory
