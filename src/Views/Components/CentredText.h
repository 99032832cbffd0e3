#pragma once

#include <QLabel>

class QTextDocument;

namespace quillory {

// A wrapped text with centred lines whose height follows the width it is given, also under a maximum
// width and when a layout centres it (place it with Qt::AlignHCenter, or let it fill the column). A
// plain wrapped QLabel is then measured for the whole column, or for a narrow guess of its own, and
// loses its last lines. A plain text breaks a word wider than its line where the line ends (a name or a
// web address a writer or an AI gave), measured and drawn by the same document.
class CentredText : public QLabel {
  public:
    explicit CentredText(const QString& text = {}, QWidget* parent = nullptr);

    // As wide as the text on one line, at most the maximum width.
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int unwrappedWidth() const;
    bool isPlain() const;
    // The plain text laid out in `width` (inside the margins), centred, breaking a word where it must.
    void layOut(QTextDocument& document, int width) const;
};

}  // namespace quillory
