#pragma once

#include <QWidget>
#include <functional>
#include <optional>

namespace quillory {

// One line of plain text in a font and a colour read when painted (so it follows a change of
// appearance), cut short at its end with "…" when narrower than the text, the whole shown on hover.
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
    // The line's height with the fonts its letters are drawn in, never less than the font's own.
    int naturalHeight() const;
    void showWholeOnHover();

    QString text_;
    ColorOf color_;
    // Laying the text out is most of what sizing and painting it cost: measured once per text and font.
    mutable std::optional<QSize> naturalSize_;
    // The tooltip this text gave itself; one its owner set is left alone.
    QString ownToolTip_;
};

}  // namespace quillory
