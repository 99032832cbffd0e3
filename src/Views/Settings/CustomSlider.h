#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace quillory {

namespace Decor {
class Capsule;
}

// A labelled whole-number slider with its value on a badge and captions at both ends. It writes only
// on the user's moves; a value outside the range shows as it is while the thumb rests at the nearer end.
class CustomSlider : public QWidget {
    Q_OBJECT

  public:
    CustomSlider(int minimum, int maximum, const QString& label, const QString& minLabel,
                 const QString& maxLabel, QWidget* parent = nullptr);

    // Shows a stored value without announcing it.
    void setValue(qint64 value);
    qint64 value() const { return value_; }
    QSlider* slider() const { return slider_; }
    QString badgeText() const;

  Q_SIGNALS:
    // The user moved the slider to `value`.
    void valueEdited(qint64 value);

  private:
    qint64 value_ = 0;
    Decor::Capsule* badge_;
    QSlider* slider_;
};

}  // namespace quillory
