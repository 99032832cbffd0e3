#pragma once

#include <QWidget>

#include "Models/Scene.h"
#include "Models/SceneVersion.h"

class QLabel;
class QPushButton;

namespace quillory {

class BusyIndicator;
class EditorArea;
namespace Decor {
class SymbolView;
}

// The strip over a rewrite: which draft is being written against which, how its length compares,
// and the ways on: feedback from the AI, keeping the new draft, or discarding it.
class RewriteStatusBar : public QWidget {
    Q_OBJECT

  public:
    RewriteStatusBar(EditorArea& viewModel, Scene scene, SceneVersion baseline, qint64 wordCount,
                     QWidget* parent = nullptr);

    // The scene as the editor holds it now (its text included), the frozen original and the draft's
    // live word count.
    void setDraft(Scene scene, SceneVersion baseline, qint64 wordCount);

    // How a change of length by `delta` words reads: "same length", "+N words", "-N words".
    static QString deltaLabel(qint64 delta);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPushButton* buildFeedbackButton();
    void refresh();
    void refreshFeedbackButton();
    void askToDiscard();

    EditorArea* viewModel_;
    Scene scene_;
    SceneVersion baseline_;
    qint64 wordCount_;

    QLabel* title_;
    QLabel* comparison_;
    QPushButton* feedback_;
    Decor::SymbolView* feedbackSymbol_;
    BusyIndicator* feedbackSpinner_;
    QPushButton* keep_;
    QPushButton* discard_;
};

}  // namespace quillory
