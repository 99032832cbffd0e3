#pragma once

#include <QLineEdit>

class QLabel;

namespace quillory {

// A single-line field whose hint, shown while it is empty, wraps onto as many lines as the field's
// width needs instead of being cut. The field keeps the wrapped hint's height while the writer types,
// so nothing below it moves; the typed line sits where the hint's first line was.
class WrappedHintField : public QLineEdit {
  public:
    explicit WrappedHintField(const QString& hint, QWidget* parent = nullptr);

    QString hint() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Where the text goes inside a field of `size`.
    QRect textArea(QSize size) const;
    void placeHint();
    void colorHint();
    // The field's one line, as Qt sizes it, without the room kept below it.
    QSize oneLine() const;
    void keepToFirstLine();

    QLabel* hint_;
    int belowFirstLine_ = 0;
};

}  // namespace quillory
