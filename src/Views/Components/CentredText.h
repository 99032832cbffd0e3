#pragma once

#include <QLabel>

namespace quillory {

// A wrapped text with centred lines whose height follows the width it is given, also under a maximum
// width and when a layout centres it (place it with Qt::AlignHCenter, or let it fill the column). A
// plain wrapped QLabel is then measured for the whole column, or for a narrow guess of its own, and
// loses its last lines.
class CentredText : public QLabel {
  public:
    explicit CentredText(const QString& text = {}, QWidget* parent = nullptr);

    // As wide as the text on one line, at most the maximum width.
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

  private:
    int unwrappedWidth() const;
};

}  // namespace quillory
