#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "Models/Chapter.h"
#include "Models/Scene.h"
#include "Views/Components/Motion.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillory {

class OutlineArea;

// The clock over a card's corner that opens its "Story Time" popover.
class StoryDateButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit StoryDateButton(QWidget* parent = nullptr);
    void setDated(bool dated);
    QSize sizeHint() const override { return {22, 22}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool dated_ = false;
};

// One scene on the timeline: status, title, point of view, summary, story date and words. A click
// or Return opens the scene in the editor; the clock edits its story date.
class TimelineSceneCard : public QWidget {
    Q_OBJECT

  public:
    TimelineSceneCard(OutlineArea& viewModel, const Scene& scene, const Chapter& chapter,
                      QWidget* parent = nullptr);

    const Scene& scene() const { return scene_; }
    // A reloaded copy of the same scene; an open popover keeps what is typed in it.
    void setScene(const Scene& scene, const Chapter& chapter);
    void openStoryDatePopover();
    QFrame* storyDatePopover() const { return popover_; }
    bool isHovered() const { return hovered_; }
    double hoverAmount() const { return hover_.value(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildPopover();
    QPoint storyDatePopoverPosition(QSize size) const;
    void saveStoryDate();
    void clearStoryDate();
    void storeStoryDate(const std::optional<QString>& label, std::optional<qint64> key);
    void validateSortKey();
    std::optional<QString> povName() const;
    void setHovered(bool hovered);

    // The parts of the card, top to bottom, for a card `width` wide.
    struct Layout {
        int width = -1;
        std::optional<QString> pov;
        qreal textWidth = 0;
        qreal titleWidth = 0;
        int titleLines = 0;
        int summaryLines = 0;
        int height = 0;
    };
    // Kept: layouts ask for the height many times, and wrapping the texts again each time is slow.
    const Layout& layoutFor(int width, const std::optional<QString>& pov) const;
    mutable Layout layout_;

    OutlineArea& viewModel_;
    Scene scene_;
    QString title_;
    Chapter chapter_;
    StoryDateButton* dateButton_;
    QPointer<QFrame> popover_;
    QLineEdit* labelField_ = nullptr;
    QLineEdit* sortKeyField_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QLabel* popoverError_ = nullptr;
    bool hovered_ = false;
    bool pressed_ = false;
    // The hovered face easing in and out (0.15 s).
    Motion::Tween<double> hover_;
};

}  // namespace quillory
