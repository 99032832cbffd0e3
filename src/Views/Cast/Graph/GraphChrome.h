#pragma once

#include <QPushButton>
#include <QString>

class QFrame;
class QToolButton;
class QWidget;

namespace quillory {
namespace Decor {
class RoundedPanel;
}

// The parts that float over the relationship graph: its toolbars' pieces and its legend.
namespace Graph {

// The floating toolbars' and the legend's translucent card.
Decor::RoundedPanel* card(int radius, QWidget* parent);
QFrame* verticalDivider(QWidget* parent);
QToolButton* symbolButton(const QString& symbol, const QString& tooltip, const QString& name,
                          QWidget* parent);

// The zoom readout: its text in the secondary colour, read when painted.
class Readout : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent*) override;
};

// The legend: the relationship types, the line styles and the intensity widths, on a card that scrolls
// sideways when narrower than its rows. `ratio` is the device pixel ratio its symbols are drawn at.
QWidget* makeLegend(QWidget* parent, qreal ratio);

}  // namespace Graph
}  // namespace quillory
