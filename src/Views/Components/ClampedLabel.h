#pragma once

#include <QLabel>

namespace quillory {

// A writer's text in at most `maxLines` lines (0: as many as it needs) of the width it is given. A
// word longer than a line breaks where the line ends; a text longer than its lines ends in "…" and
// shows whole as the tooltip. Its height follows its width, so a card holding it grows rather than
// cut a line in half. Plain text only; line breaks in the text start new lines.
class ClampedLabel : public QLabel {
    Q_OBJECT

  public:
    ClampedLabel(const QString& text, int maxLines, QWidget* parent = nullptr);

    const QString& fullText() const { return fullText_; }
    void setFullText(const QString& text);
    int maxLines() const { return maxLines_; }
    // Whether the text shown is cut short.
    bool isCut() const { return cut_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The lines the text takes at `width` (at most maxLines_), and whether some of it was left out.
    QStringList linesAt(int width, bool* cut) const;
    void relayout();

    QString fullText_;
    int maxLines_;
    bool cut_ = false;
};

}  // namespace quillory
