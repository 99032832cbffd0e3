#pragma once

#include <QWidget>
#include <functional>
#include <optional>

namespace quillory {

// One line of plain text in a font and a colour read when painted (so it follows a change of
// appearance), cut short at its end when narrower than the text, and then shown whole as the tooltip
// (unless its owner gave it a tooltip of its own).
class PaintedText : public QWidget {
    Q_OBJECT

  public:
    using ColorOf = std::function<QColor()>;
    PaintedText(const QString& text, const QFont& font, ColorOf color, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setColor(ColorOf color);
    // Whether the text is drawn whole.
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int naturalWidth() const;
    void showWholeWhenCut();

    QString text_;
    ColorOf color_;
    QString wholeTip_;
    // Laying the text out is most of what sizing and painting it cost: measured once per text and font.
    mutable std::optional<int> naturalWidth_;
};

}  // namespace quillory
