#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QWidget>

#include "Views/Plot/TimelineColumns.h"

class QVBoxLayout;

namespace quillory {

class OutlineArea;
class TimelineSceneCard;

// The dashed "Add Scene" button under a column's cards.
class AddSceneButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit AddSceneButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// One chapter of the timeline: its header ("Ch. N", words, title), its scenes as cards and "Add Scene".
// Cards are kept by scene id across reloads, so an open story-date popover survives one.
class TimelineColumnView : public QWidget {
    Q_OBJECT

  public:
    TimelineColumnView(OutlineArea& viewModel, const TimelineColumn& column, TimelineMode mode,
                       int columnWidth, QWidget* parent = nullptr);

    const TimelineColumn& column() const { return column_; }
    void setColumn(const TimelineColumn& column, TimelineMode mode, int columnWidth);
    QList<TimelineSceneCard*> cards() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void addScene();
    int headerHeight() const;

    OutlineArea& viewModel_;
    TimelineColumn column_;
    TimelineMode mode_;
    int columnWidth_ = 0;
    QVBoxLayout* layout_;
    QWidget* header_;
    AddSceneButton* addButton_;
    QHash<qint64, TimelineSceneCard*> cards_;
};

}  // namespace quillory
