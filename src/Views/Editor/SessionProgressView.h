#pragma once

#include <QWidget>

#include "Views/Style/Theme.h"

class QLabel;

namespace quillory {

class EditorArea;

// Today's words in the selected manuscript against the daily goal, at the formatting bar's right
// edge: a small bar (only with a goal of 1 or more) and "<w> / <g> today", or "<w> today" without a
// goal. Forest once the goal is reached, else gold (bar) and sepia (text).
class SessionProgressView : public QWidget {
    Q_OBJECT

  public:
    explicit SessionProgressView(EditorArea& viewModel, QWidget* parent = nullptr);

    bool isBarShown() const;
    // min(w, g) / g; 0 without a goal.
    double fraction() const { return fraction_; }
    Theme::Color barColor() const { return reached_ ? Theme::Colors::forest : Theme::Colors::gold; }
    QLabel* label() const { return text_; }

  private:
    void refresh();

    EditorArea& viewModel_;
    QWidget* bar_;
    QLabel* text_;
    double fraction_ = 0;
    bool reached_ = false;
};

}  // namespace quillory
