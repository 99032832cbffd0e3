#pragma once

#include <QLayout>
#include <QList>

class QLabel;

namespace quillory {

// A wrapping title between a leading and a trailing control, each centred on the row. Where a title
// of more than one line would get a column narrower than one of its words or than about twenty
// letters, the two controls keep the row to themselves (leading at the left, trailing at the right)
// and the title takes the whole width beneath them: an ordinary word is never broken in two, and a
// long title does not run down a narrow column.
class TitleRow : public QLayout {
  public:
    TitleRow(QWidget* leading, QLabel* title, QWidget* trailing, int spacing = 8);
    ~TitleRow() override;

    // Whether, at `width`, the title lies beneath the controls.
    bool stacksAt(int width) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(items_.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

  private:
    QLayoutItem* item(QWidget* widget) const;
    // The room the title's column has beside the two controls, in a row `width` wide.
    int titleColumn(int width) const;
    int controlsHeight() const;
    int laidOut(const QRect& rect, bool place) const;

    QWidget* leading_;
    QLabel* title_;
    QWidget* trailing_;
    QList<QLayoutItem*> items_;
};

// The width of the widest piece of `text` that a line may not break (a word, or a part of a
// hyphenated one) of at most 20 characters, in `metrics`. Longer words are long on purpose and may
// break where a line ends.
int widestOrdinaryWord(const QFontMetrics& metrics, const QString& text);

}  // namespace quillory
