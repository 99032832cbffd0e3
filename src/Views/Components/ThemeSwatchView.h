#pragma once

#include <QWidget>

class QLineEdit;

namespace quillory {

// One page showing the theme: every named colour, the type styles, the text styles and the symbols,
// in the current appearance. For looking at the theme, not for the writer.
class ThemeSwatchView : public QWidget {
    Q_OBJECT

  public:
    explicit ThemeSwatchView(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLineEdit* field_;
};

}  // namespace quillory
