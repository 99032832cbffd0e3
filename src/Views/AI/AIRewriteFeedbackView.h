#pragma once

#include <QWidget>

#include "Views/Style/Theme.h"

class QVBoxLayout;

namespace quillory {

class AIArea;
namespace AIReplies {
struct RewriteFeedbackResponse;
}

// The AI panel's view of the comparison of a rewrite with its original: while it runs a spinner,
// then the failure or the answer (verdict, what improved, what was lost, what next), and before any
// a word on how to ask for one. Everything the AI or a failure says is shown as plain text.
class AIRewriteFeedbackView : public QWidget {
    Q_OBJECT

  public:
    // The symbol and tint of an answer's direction.
    struct DirectionStyle {
        QString icon;
        Theme::Color tint;
    };
    // "better" and "worse" in any capitals; anything else (untrimmed) reads as mixed.
    static DirectionStyle directionStyle(const QString& direction);

    explicit AIRewriteFeedbackView(AIArea& viewModel, QWidget* parent = nullptr);

  private:
    void refresh();
    QWidget* loading() const;
    QWidget* message(const QString& text, const QString& icon, Theme::Color tint) const;
    QWidget* results(const AIReplies::RewriteFeedbackResponse& feedback) const;
    QWidget* verdictCard(const AIReplies::RewriteFeedbackResponse& feedback) const;
    QWidget* section(const QString& title, const QString& objectName, const QStringList& items,
                     const QString& icon, Theme::Color tint) const;
    QWidget* emptyState() const;

    AIArea* viewModel_;
    QVBoxLayout* column_;
    QWidget* shown_ = nullptr;
};

}  // namespace quillory
