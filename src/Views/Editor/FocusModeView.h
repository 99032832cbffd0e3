#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "Models/Enumerations.h"
#include "Views/Components/MessageBar.h"
#include "Views/Editor/ParagraphWordCounts.h"

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace quillory {

namespace Motion {
template <typename T>
class Tween;
}

class EditorArea;
class PaintedText;
class PomodoroAlert;
class ProgressRing;
class RichTextEditor;
class SceneEditSession;

// The two looks of the focus page.
enum class FocusAppearance { dark, light };
QUILLORY_RAW_ENUM(FocusAppearance, {FocusAppearance::dark, QStringLiteral("dark")},
                  {FocusAppearance::light, QStringLiteral("light")});

// The page's colours for a look: the page, the bars' texts and symbols, and the ink forced on the text.
struct FocusPalette {
    QColor background;
    QColor secondaryForeground;
    QColor ink;
    QString iconName;
    static FocusPalette of(FocusAppearance appearance);
};

// The window focus mode shows in, as far as full screen goes (a fake in tests).
class FocusWindow {
  public:
    virtual ~FocusWindow() = default;
    virtual bool exists() const = 0;
    virtual bool isFullScreen() const = 0;
    virtual void toggleFullScreen() = 0;
};

// Distraction-free writing of the scene selected when it opens: fills the main window while
// `isFocusMode` is true, saves that scene a second after the last change, and on leaving (Escape)
// stores what is waiting, stops the writing clock and lowers the flag.
class FocusModeView : public QWidget {
    Q_OBJECT

  public:
    static constexpr int autosaveInterval = 1000;
    static constexpr int fadeDelay = 3000;
    static constexpr int cinemaDelay = 150;
    static constexpr double dimmedOpacity = 0.65;
    // The wash behind the top bar's capsule buttons, as a share of their text colour.
    static constexpr double capsuleWash = 0.12;
    // The top bar's title, symbols and capsule texts for a look: strong enough that, dimmed with the bar,
    // they still read at the body floor on the page and on their capsules.
    static QColor topBarForeground(FocusAppearance appearance);

    FocusModeView(EditorArea& viewModel, int preferredWidth, QWidget* parent = nullptr);
    ~FocusModeView() override;
    // The width of the window's content area, followed on every resize.
    void setPreferredWidth(int width) { preferredWidth_ = width; }
    int preferredWidth() const { return preferredWidth_; }
    // Replaces the window full screen is asked of (the one this view is in, unless replaced).
    void setWindow(std::unique_ptr<FocusWindow> window);

    FocusAppearance appearance() const;
    bool isCinemaEnabled() const;
    bool controlsVisible() const { return controlsVisible_; }
    // Where the top bar's opacity is going: 1 shown, dimmedOpacity dimmed.
    double topBarOpacity() const { return controlsVisible_ ? 1 : dimmedOpacity; }
    bool enteredFullScreen() const { return enteredFullScreen_; }
    qint64 wordCount() const { return wordCount_; }

    void showControls();
    void toggleAppearance();
    void toggleCinema();
    // Stores the waiting text and leaves; text the library refuses stays kept for the scene's editor.
    void exitFocusMode();

    SceneEditSession& session() const { return *session_; }
    RichTextEditor* editor() const { return editor_; }
    QTimer& fadeTimer() const { return *fadeTimer_; }
    QTimer& cinemaTimer() const { return *cinemaTimer_; }
    QTimer& ticker() const { return *ticker_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildTopBar();
    QWidget* buildBottomBar();
    void enterCinemaIfWanted();
    void countWords();
    void refreshAppearance();
    void refreshFigures();
    void refreshSaveState();

    EditorArea& viewModel_;
    int preferredWidth_;
    std::unique_ptr<FocusWindow> window_;
    SceneEditSession* session_;
    std::optional<MessageBar::Scope> savingScope_;
    RichTextEditor* editor_;
    PomodoroAlert* alert_;
    QTimer* fadeTimer_;
    QTimer* cinemaTimer_;
    QTimer* ticker_;
    bool controlsVisible_ = true;
    bool enteredFullScreen_ = false;
    bool shownBefore_ = false;
    qint64 wordCount_ = 0;
    ParagraphWordCounts paragraphWords_;
    qint64 elapsed_ = 0;

    QWidget* topBar_;
    QGraphicsOpacityEffect* topBarEffect_;
    // The top bar's opacity: dims over 0.6 s, comes back over 0.3 s.
    std::unique_ptr<Motion::Tween<double>> fade_;
    PaintedText* title_;
    QToolButton* appearanceButton_;
    QToolButton* cinemaButton_;
    QToolButton* exitButton_;
    QWidget* bottomBar_;
    QLabel* words_;
    ProgressRing* ring_;
    QLabel* today_;
    QLabel* sessionWords_;
    QPushButton* startPause_;
    QPushButton* skip_;
    QLabel* phase_;
    QLabel* saveState_;
    QLabel* elapsedLabel_;
    QList<QWidget*> dividers_;
};

}  // namespace quillory
