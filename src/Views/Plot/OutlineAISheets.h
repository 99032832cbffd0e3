#pragma once

#include "Models/OutlineItem.h"
#include "Views/Plot/AISheet.h"

namespace quillory {

class OutlineArea;
class TensionGraph;

// The tension of every card as a graph and, on request, the AI's critique of the pacing.
class PacingAnalysisView : public AISheet {
    Q_OBJECT

  public:
    explicit PacingAnalysisView(OutlineArea& viewModel, QWidget* parent = nullptr);
    TensionGraph* graph() const { return graph_; }

  private:
    OutlineArea& viewModel_;
    TensionGraph* graph_;
};

// Scene ideas to bridge the earlier card to the later one.
class FillGapView : public AISheet {
    Q_OBJECT

  public:
    FillGapView(OutlineArea& viewModel, const OutlineItem& cardA, const OutlineItem& cardB,
                QWidget* parent = nullptr);

  private:
    OutlineArea& viewModel_;
    OutlineItem cardA_, cardB_;
};

// Ideas for one beat, asked for as the sheet opens; only its buttons close it.
class BrainstormBeatView : public AISheet {
    Q_OBJECT

  public:
    BrainstormBeatView(OutlineArea& viewModel, const OutlineItem& item, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    OutlineArea& viewModel_;
    OutlineItem item_;
    bool asked_ = false;
};

}  // namespace quillory
