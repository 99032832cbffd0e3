#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "Models/Manuscript.h"
#include "Views/Shell/SidebarNavButton.h"
#include "Views/Style/Theme.h"

class QGraphicsOpacityEffect;
class QSpacerItem;
class QToolButton;

namespace quillory {

class ContentViewModel;

// One book of the sidebar's list: title, status and words, progress toward the target, and while
// selected or hovered its actions (edit, hide or unhide, delete after a question). A click on the row
// runs `onTap`; a click on one of its actions runs only that action.
class SidebarManuscriptRow : public QWidget {
    Q_OBJECT

  public:
    SidebarManuscriptRow(ContentViewModel& viewModel, Manuscript manuscript, bool isSelected,
                         std::function<void()> onTap, QWidget* parent = nullptr);

    // Takes the sidebar's current copy of the book and whether it is the selected one.
    void setState(const Manuscript& manuscript, bool isSelected);
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    const Manuscript& manuscript() const { return manuscript_; }
    bool isSelected() const { return selected_; }
    bool isHovered() const { return hovered_; }
    // Whether the pointer is over the row now: the sidebar says so when the list moves under a still
    // pointer, which brings no enter or leave.
    void setHovered(bool hovered);
    const SidebarItemEase& ease() const { return ease_; }
    // How far the action bar has come in, 0 to 1 (0.12 s each way).
    double actionsShown() const { return actionsShown_.value(); }
    // Whether the book is among the hidden ones (one without id never is).
    bool isManuscriptHidden() const;

    // "<n> words" below a thousand, else thousands with one decimal: "12.3k words".
    static QString formatWordCount(qint64 count);
    // The share of the target written, at most 1 (no lower bound); nothing without a target.
    static std::optional<double> progress(const Manuscript& manuscript);
    // Forest once the target is reached, gold before.
    static Theme::Color progressColor(double progress);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void refresh();
    void showActions(double shown);
    void placeActions();
    void askToDelete();

    ContentViewModel* viewModel_;
    Manuscript manuscript_;
    bool selected_;
    std::function<void()> onTap_;
    bool hovered_ = false;

    QWidget* title_;
    QWidget* status_;
    QWidget* words_;
    QWidget* progressBar_;
    QWidget* actions_;
    QSpacerItem* actionsRoom_;
    QToolButton* hide_;
    SidebarItemEase ease_;
    Motion::Tween<double> actionsShown_;
};

}  // namespace quillory
