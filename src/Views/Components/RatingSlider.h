#pragma once

#include <QSlider>

#include "Views/Style/Theme.h"

namespace quillory {

class EditFormSection;

// A slider over a whole-number rating from 1 to 10, in steps of one. A stored rating outside that
// range (an imported 0 or 12) stays the rating, and its caption says so, until the slider is moved.
class RatingSlider : public QSlider {
    Q_OBJECT
  public:
    RatingSlider(qint64 rating, Theme::Color tint, QWidget* parent = nullptr);

    qint64 rating() const { return rating_; }
    // "Military Strength  7/10": the title, two spaces, the rating out of ten.
    static QString caption(const QString& title, qint64 rating);
    // A row of `section` captioned with the title and the slider's rating, following it.
    static RatingSlider* addRow(EditFormSection* section, const QString& title, qint64 rating,
                                Theme::Color tint, const QString& objectName);

  Q_SIGNALS:
    void ratingChanged(qint64 rating);

  private:
    qint64 rating_;
};

}  // namespace quillory
