#pragma once

#include <QHash>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <functional>

#include "Models/Character.h"
#include "Views/Plot/PlotCard.h"

class QHBoxLayout;
class QVBoxLayout;

namespace quillory {

class MovingPictures;

// The name of the item's point-of-view character: the first listed character with that id.
std::optional<QString> povName(const OutlineItem& item, const QList<Character>& characters);

// The head of a lane: the beat with its badges, scene count and "Add Scene" button.
class BeatCard : public BoardCard {
    Q_OBJECT

  public:
    explicit BeatCard(QWidget* parent = nullptr);
    void setBeat(const OutlineItem& beat, std::optional<QString> povName, qsizetype sceneCount);
    QPushButton* addSceneButton() const { return addScene_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The width of the badges and the button right of the title.
    qreal badgesWidth() const;
    // Whether, at `width`, they take a row below the title.
    bool badgesBelow(qreal width) const;
    void placeAddScene();

    QPushButton* addScene_;
    std::optional<QString> povName_;
    qsizetype sceneCount_ = 0;
};

// A dashed tile that adds a beat or a scene.
class AddTile : public QPushButton {
    Q_OBJECT

  public:
    enum class Shape { row, column };
    AddTile(const QString& text, Shape shape, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Shape shape_;
};

// One beat: its card and the row of its scene cards ending in the "Add Scene" tile.
class BeatLane : public QWidget {
    Q_OBJECT

  public:
    explicit BeatLane(QWidget* parent = nullptr);
    BeatCard* beatCard() const { return card_; }
    AddTile* addSceneTile() const { return tile_; }
    // The scene cards in the order shown.
    QList<PlotCard*> sceneCards() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void reveal(QWidget* card);

    friend class CorkboardView;
    BeatCard* card_;
    QScrollArea* row_;
    QHBoxLayout* rowLayout_;
    AddTile* tile_;
    QHash<qint64, PlotCard*> scenes_;
};

// The board's corkboard: a lane per beat, then the "Add Beat" tile. Lanes and cards are kept by
// item id, so a new list changes only the lanes and cards that changed.
class CorkboardView : public QScrollArea {
    Q_OBJECT

  public:
    explicit CorkboardView(QWidget* parent = nullptr);

    using Children = std::function<QList<OutlineItem>(qint64)>;
    void showOutline(const QList<OutlineItem>& beats, const Children& children,
                     const QList<Character>& characters, const QSet<qint64>& selected);
    void showSelection(const QSet<qint64>& selected);

    QList<BeatLane*> lanes() const;
    // The card of the item with that id (a beat's head or a scene card), if shown.
    BoardCard* card(qint64 id) const;
    AddTile* addBeatTile() const { return addBeat_; }
    // The pictures of the lanes while a change of the list moves them.
    MovingPictures* listMotion() const { return motion_; }
    // The key of the "Add Beat" tile's picture.
    static constexpr qint64 addBeatKey = -1;

  Q_SIGNALS:
    void cardClicked(const OutlineItem& item);
    void cardDoubleClicked(const OutlineItem& item);
    void editRequested(const OutlineItem& item);
    void menuRequested(const OutlineItem& item, const QPoint& globalPos);
    void addSceneRequested(const OutlineItem& beat);
    void addBeatRequested();

  private:
    void wire(BoardCard* card);
    BeatLane* makeLane();
    void fillLane(BeatLane* lane, const OutlineItem& beat, const QList<OutlineItem>& scenes,
                  const QList<Character>& characters, const QSet<qint64>& selected);
    void orderTabs();

    QWidget* content_;
    QVBoxLayout* column_;
    AddTile* addBeat_;
    // Where each lane and the "Add Beat" tile stand in the viewport, by beat id.
    QHash<qint64, QRect> placesInView() const;
    void moveLanes(const QHash<qint64, QRect>& before, QHash<qint64, QPixmap> gone);
    QPixmap pictureOf(qint64 key) const;

    QHash<qint64, BeatLane*> lanes_;
    MovingPictures* motion_;
    QList<qint64> shownIds_;
};

}  // namespace quillory
