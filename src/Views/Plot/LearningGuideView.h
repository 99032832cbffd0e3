#pragma once

#include <QWidget>

#include "Models/Manuscript.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillory {

class OutlineArea;
class MarkdownView;

// The page explaining one structure template; it fills the detail column, whatever the section, until
// its back controls clear the selected learning template.
class LearningGuideView : public QWidget {
    Q_OBJECT

  public:
    LearningGuideView(OutlineArea& viewModel, StructureTemplate structureTemplate, QWidget* parent = nullptr);

    StructureTemplate structureTemplate() const { return template_; }
    // Lays out the guide's texts (the template's own at first).
    void setGuide(const StructureLearningGuide& guide);

    QLabel* titleLabel() const { return title_; }
    QLabel* summaryLabel() const { return summary_; }
    MarkdownView* whySection() const { return why_; }
    MarkdownView* howSection() const { return how_; }
    // The entries of "Best For" (pros) or "Watch Out For" (cons), as shown.
    QStringList entries(bool pros) const;

  private:
    void goBack();

    OutlineArea* viewModel_;
    StructureTemplate template_;
    QLabel* title_;
    QLabel* summary_;
    MarkdownView* why_;
    MarkdownView* how_;
    QVBoxLayout* pros_;
    QVBoxLayout* cons_;
};

}  // namespace quillory
