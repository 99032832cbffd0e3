#pragma once

#include <QWidget>

#include "Models/SceneVersion.h"

class QLabel;
class QSpinBox;
class QTextEdit;
class QTimer;

namespace quillory {

class EditorArea;

// The frozen original of a rewrite, read-only beside the new draft, in its own text size (shared by
// every pane and kept across launches).
class RewriteOriginalPane : public QWidget {
    Q_OBJECT

  public:
    static constexpr int minFontSize = 10, maxFontSize = 22, defaultFontSize = 14;

    RewriteOriginalPane(EditorArea& viewModel, SceneVersion baseline, QWidget* parent = nullptr);

    const SceneVersion& baseline() const { return baseline_; }
    void setBaseline(SceneVersion baseline);

    // The stored size, within the stepper's range.
    static int storedFontSize();
    // The version's label, or "Original" without one.
    static QString title(const SceneVersion& baseline);
    // The text shown: the baseline's plain text, or the empty-draft sentence when it has none.
    static QString shownText(const SceneVersion& baseline);
    // Whether shownText is the empty-draft sentence.
    static bool isEmptyDraft(const SceneVersion& baseline);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* buildHeader();
    void refreshHeader();
    void refreshText();
    void applyTextStyle();

    EditorArea* viewModel_;
    SceneVersion baseline_;
    QLabel* title_;
    QLabel* details_;
    QSpinBox* fontSize_;
    QTextEdit* text_;
    QTimer* ageTimer_ = nullptr;
    bool empty_ = false;
};

}  // namespace quillory
