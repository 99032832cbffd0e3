#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

#include "Views/Components/Motion.h"

namespace quillory {

// A circle's track with an arc over it from the top, clockwise, for a ratio from 0 to 1; optionally a
// text (and a check mark under it) in the middle. Colours are read when painted.
class ProgressRing : public QWidget {
    Q_OBJECT

  public:
    using ColorOf = std::function<QColor()>;

    ProgressRing(int diameter, int lineWidth, QWidget* parent = nullptr);

    // The ratio; the arc moves to it over the ring's ease (at once without one).
    void setProgress(double ratio);
    double progress() const { return progress_; }
    // A change of the ratio eases in and out over `seconds`.
    void setEase(double seconds) { easeSeconds_ = seconds; }
    // The ratio the arc is drawn at now.
    double shownProgress() const { return shown_.value(); }
    void setColors(ColorOf track, ColorOf arc);
    // The text in the middle, in `font`, in the arc's colour.
    void setCenterText(const QString& text, const QFont& font);
    const QString& centerText() const { return text_; }
    // A check mark in `color` under the text.
    void setCheckmark(bool shown, QColor color = {});
    bool hasCheckmark() const { return checkmark_; }
    QColor arcColor() const { return arc_ ? arc_() : QColor(); }

    QSize sizeHint() const override { return {diameter_, diameter_}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int diameter_;
    int lineWidth_;
    double progress_ = 0;
    double easeSeconds_ = 0;
    Motion::Tween<double> shown_;
    ColorOf track_;
    ColorOf arc_;
    QString text_;
    QFont font_;
    bool checkmark_ = false;
    QColor checkColor_;
};

}  // namespace quillory
