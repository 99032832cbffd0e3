#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QAction;
class QMenu;

namespace quillory {

class EditorArea;
class EditorPreferencesPanel;
class RichTextController;
class SessionProgressView;
class SymbolButton;
class WritingTimerView;

// The scene editor's second strip: bold, italic, "More formatting", the editor preferences and the
// writing timer on the left; today's progress at the right edge. Formatting acts on the text only
// through the editor's controller.
class FormattingBar : public QWidget {
    Q_OBJECT

  public:
    FormattingBar(EditorArea& viewModel, RichTextController& controller, QWidget* parent = nullptr);

    // Bold (Ctrl+B) and italic (Ctrl+I), for the editor to add: they act while focus is inside it.
    QList<QAction*> shortcutActions() const;
    QMenu* moreFormattingMenu() const { return more_; }
    EditorPreferencesPanel* preferencesPanel() const { return preferences_; }
    bool isPreferencesShown() const;
    void togglePreferences();
    WritingTimerView* timer() const { return timer_; }
    SessionProgressView* progress() const { return progress_; }

  protected:
    bool event(QEvent* event) override;

  private:
    void buildMenu();
    void placeProgress();

    RichTextController& controller_;
    QAction* bold_;
    QAction* italic_;
    QMenu* more_;
    SymbolButton* preferencesButton_;
    EditorPreferencesPanel* preferences_;
    // When the panel last closed: a click on its button that closed it must not open it again.
    QElapsedTimer closedAt_;
    QWidget* controls_;
    WritingTimerView* timer_;
    SessionProgressView* progress_;
};

}  // namespace quillory
