#pragma once

#include <QHash>
#include <QWidget>

#include "Views/Plot/TimelineColumns.h"

class QAbstractButton;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QHBoxLayout;

namespace quillory {

class OutlineArea;
class MovingPictures;
class TimelineColumnView;
namespace Decor {
class SegmentedControl;
}

// The story timeline: the selected book's scenes in chapter columns, five to a page, in narrative
// order or story time. Starts in narrative order on the first page; loads the scenes when shown.
class TimelineView : public QWidget {
    Q_OBJECT

  public:
    explicit TimelineView(OutlineArea& viewModel, QWidget* parent = nullptr);

    TimelineMode timelineMode() const { return mode_; }
    void setTimelineMode(TimelineMode mode);
    int pageStart() const { return pageStart_; }
    void showPreviousPage();
    void showNextPage();
    // The columns on the page, in order.
    QList<TimelineColumnView*> visibleColumns() const;
    // The pictures of the pages while a turn moves them.
    MovingPictures* pageTurn() const { return turn_; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();
    // Shows the page starting at `start`, sliding the old page out and the new one in.
    void turnTo(int start);
    void placeOverlays();
    void colorStatus();
    int columnWidth(int visible) const;

    OutlineArea& viewModel_;
    TimelineMode mode_ = TimelineMode::narrative;
    int pageStart_ = 0;
    TimelinePage page_;
    bool statusShowsPage_ = false;

    Decor::SegmentedControl* modePicker_;
    QLabel* status_;
    QStackedWidget* body_;
    QWidget* emptyState_;
    QWidget* grid_;
    QScrollArea* scroll_;
    QWidget* row_;
    QHBoxLayout* rowLayout_;
    QWidget* leadingBand_;
    QWidget* trailingBand_;
    QAbstractButton* previousButton_;
    QAbstractButton* nextButton_;
    QHash<qint64, TimelineColumnView*> columns_;
    MovingPictures* turn_;
};

}  // namespace quillory
