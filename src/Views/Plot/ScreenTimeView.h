#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "ViewModels/ThreadsArea.h"
#include "Views/Style/Theme.h"

class QLabel;
class QScrollArea;

namespace quillory {

// A capsule track with a capsule filled to `ratio` of its width from the leading edge.
class ShareBar : public QWidget {
    Q_OBJECT

  public:
    ShareBar(double ratio, int height, double trackOpacity, std::function<QColor()> fill,
             QWidget* parent = nullptr);
    double ratio() const { return ratio_; }
    // The filled part's width at the bar's current width.
    double filledWidth() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double ratio_;
    double trackOpacity_;
    std::function<QColor()> fill_;
};

// One total: a caption over a bold value, the value in `accent` when one is given.
class POVStatBox : public QWidget {
    Q_OBJECT

  public:
    POVStatBox(const QString& label, const QString& value, std::optional<Theme::Color> accent = std::nullopt,
               QWidget* parent = nullptr);
    QString value() const;
    bool isAccented() const { return accented_; }
    QColor valueColor() const;

  private:
    QLabel* value_;
    bool accented_;
};

// One point-of-view character's share of all scenes.
class ScreenTimeRow : public QWidget {
    Q_OBJECT

  public:
    ScreenTimeRow(const POVCharacterStats& stats, qint64 totalScenes, QWidget* parent = nullptr);
    const POVCharacterStats& stats() const { return stats_; }

  private:
    POVCharacterStats stats_;
};

// How the scenes are shared among the point-of-view characters: totals, a row per character, the
// characters long absent and the balance of most and fewest scenes. Reads only; loads nothing.
class ScreenTimeView : public QWidget {
    Q_OBJECT

  public:
    explicit ScreenTimeView(ThreadsArea& viewModel, QWidget* parent = nullptr);

  private:
    void refresh();

    ThreadsArea& viewModel_;
    QScrollArea* scroll_;
};

}  // namespace quillory
