#pragma once

#include <QHash>
#include <QPushButton>
#include <QSet>
#include <QWidget>
#include <functional>

#include "Models/Character.h"
#include "Views/Plot/PlotCard.h"

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace quillory {

// Where a row stands on the line: what its connector draws.
struct TimelinePlace {
    bool isFirst = false;
    bool hasScenes = false;
    bool isLast = false;       // a beat: the last beat, and without scenes
    bool isLastScene = false;  // a scene: the last of its beat
    bool isLastBeat = false;   // a scene: under the last beat
    bool operator==(const TimelinePlace&) const = default;
};

// The lines around a beat's dot, in points (0: no line).
struct BeatConnector {
    int above = 0;
    int below = 0;
    bool operator==(const BeatConnector&) const = default;
};
BeatConnector beatConnector(const TimelinePlace& place);
// A scene's connector: the branch always, the line through the row unless it ends the timeline.
bool sceneLineThrough(const TimelinePlace& place);

// The tension column: bar lengths and the three-letter label of a level.
int tensionBarWidth(TensionLevel level);
QString tensionStripLabel(TensionLevel level);

// One row of the timeline: a beat's stop with its card, or a scene hanging off the line.
class TimelineRow : public BoardCard {
    Q_OBJECT

  public:
    explicit TimelineRow(bool beat, QWidget* parent = nullptr);
    bool isBeat() const { return beat_; }
    const TimelinePlace& place() const { return place_; }
    const std::optional<QString>& povName() const { return povName_; }
    void setRow(const OutlineItem& item, const TimelinePlace& place, std::optional<QString> povName);
    BeatConnector connector() const { return beatConnector(place_); }
    // The beat's "Add scene to this beat" button; none on a scene row.
    QToolButton* addSceneButton() const { return addScene_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRectF cardRect() const;
    qreal cardHeight(qreal width) const;

    bool beat_;
    TimelinePlace place_;
    std::optional<QString> povName_;
    QToolButton* addScene_ = nullptr;
    // By width: layout passes and paints ask again and again, and each answer shapes the title and name.
    mutable QHash<qreal, qreal> cardHeights_;
};

// The tension of every shown card as a bar, one row per card, in reading order.
class TensionStrip : public QWidget {
    Q_OBJECT

  public:
    explicit TensionStrip(QWidget* parent = nullptr);
    // The cards with whether each is a beat.
    void setCards(const QList<std::pair<OutlineItem, bool>>& cards);
    const QList<std::pair<OutlineItem, bool>>& cards() const { return cards_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QList<std::pair<OutlineItem, bool>> cards_;
};

// The board's second face: the beats as stops on one vertical line with their scenes branching off,
// the closing "Add Beat", and the tension column at the right. Rows are kept by card id.
class BoardTimelineView : public QWidget {
    Q_OBJECT

  public:
    explicit BoardTimelineView(QWidget* parent = nullptr);

    using Children = std::function<QList<OutlineItem>(qint64)>;
    void showOutline(const QList<OutlineItem>& beats, const Children& children,
                     const QList<Character>& characters, const QSet<qint64>& selected);
    void showSelection(const QSet<qint64>& selected);

    // The rows in the order shown.
    QList<TimelineRow*> rows() const;
    TimelineRow* row(qint64 id) const { return rows_.value(id); }
    TensionStrip* tensionStrip() const { return strip_; }
    QPushButton* addBeatButton() const { return addBeat_; }

  Q_SIGNALS:
    void cardClicked(const OutlineItem& item);
    void cardDoubleClicked(const OutlineItem& item);
    void editRequested(const OutlineItem& item);
    void menuRequested(const OutlineItem& item, const QPoint& globalPos);
    void addSceneRequested(const OutlineItem& beat);
    void addBeatRequested();

  private:
    TimelineRow* takeRow(qint64 id, bool beat);

    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* column_;
    QPushButton* addBeat_;
    TensionStrip* strip_;
    QHash<qint64, TimelineRow*> rows_;
};

}  // namespace quillory
