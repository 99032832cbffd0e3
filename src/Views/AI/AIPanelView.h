#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "ViewModels/ContentViewModel.h"

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace quillory {

class AIConfiguration;

// The AI side panel docked at the main window's right edge: a header with the tool's title, the
// active model and a close button, a bar of the six tools, and the chosen tool (or, without a key for
// the selected provider, an invitation to open the settings). The tool is built afresh each time the
// panel opens or the tool changes, and deleted when the panel closes, so a late reply of a tool that
// is gone is dropped.
class AIPanelView : public QWidget {
    Q_OBJECT

  public:
    using Mode = ContentViewModel::AIPanelMode;

    explicit AIPanelView(ContentViewModel& viewModel, QWidget* parent = nullptr);

    // The settings button's text: the selected provider's model, or "No key" without its key.
    static QString activeModelLabel(const AIConfiguration& config);

    // The body shown now: the set-up invitation or the tool (null while the panel is closed).
    QWidget* body() const { return body_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QWidget* buildHeader();
    QWidget* buildModeBar();
    QWidget* buildUnconfiguredView();
    QWidget* buildTool(Mode mode);
    void refresh();
    void refreshBody();

    ContentViewModel* viewModel_;
    AIConfiguration* config_;
    QLabel* title_ = nullptr;
    QToolButton* settingsButton_ = nullptr;
    QList<QToolButton*> modeButtons_;
    QVBoxLayout* bodyHolder_ = nullptr;
    QPointer<QWidget> body_;
    // What the body was built for: the mode, or none for the set-up invitation.
    std::optional<std::optional<Mode>> builtFor_;
};

}  // namespace quillory
