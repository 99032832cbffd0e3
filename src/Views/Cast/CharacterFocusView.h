#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "Models/Character.h"
#include "Views/Cast/FocusChart.h"

class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace quillory {

class CastArea;
class EmptyState;
class RelationshipEditPanel;

// One character's relationships as a chart: the character at the top, its partners in one or two
// rows below, joined by curves styled like the graph's lines; replaces the graph while a character
// is focused. It follows the character by id and closes the focus when the character is gone.
class CharacterFocusView : public QWidget {
    Q_OBJECT

  public:
    CharacterFocusView(CastArea& viewModel, Character focusCharacter, std::function<void()> onClose,
                       QWidget* parent = nullptr);

    qint64 focusCharacterId() const { return focusId_; }
    const QList<FocusChart::Connection>& connections() const { return connections_; }
    const FocusChart::ChartLayout& chartLayout() const { return layout_; }
    // The drawing area inside the scroll area.
    QWidget* chart() const;
    // The partner card under a chart point, by connection index.
    std::optional<int> cardAt(QPointF chartPoint) const;
    // The name under a chart point, when its node's two lines cut it short.
    std::optional<QString> cutNameAt(QPointF chartPoint) const;
    // What a click on a card does: opens its relationship, or offers "Edit <type>" for each of several.
    void openCard(int index, QPoint globalPos);
    // The menu a card of several relationships offers (owned by the caller).
    QMenu* cardMenu(int index);

    // The chart's painting (also for measuring).
    void paintChart(QPainter& painter) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Chart;

    void refresh();
    void relayout();
    // The buttons beside the name, or on a row below it in a narrow header; the texts cut to fit.
    void placeHeader();
    void endFocus();
    void openPanel(std::optional<Relationship> existing, std::optional<qint64> preselectedA);
    std::optional<QColor> nodeColor(const Character& character) const;

    CastArea& viewModel_;
    qint64 focusId_;
    Character focusCharacter_;
    std::function<void()> onClose_;
    bool closing_ = false;

    QList<FocusChart::Connection> connections_;
    FocusChart::ChartLayout layout_;

    QWidget* header_ = nullptr;
    QHBoxLayout* topRow_ = nullptr;
    QWidget* actions_ = nullptr;
    QString detailsText_;
    QWidget* avatar_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* details_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* add_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    Chart* chart_ = nullptr;
    EmptyState* empty_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QPushButton* emptyAdd_ = nullptr;
};

}  // namespace quillory
