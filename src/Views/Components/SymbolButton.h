#pragma once

#include <QToolButton>

#include "Views/Style/Theme.h"

namespace quillory {

// A borderless button showing one symbol of the icon table in a theme colour, resolved when drawn,
// so it follows the appearance. Its text is its accessible name and is not shown.
class SymbolButton : public QToolButton {
    Q_OBJECT

  public:
    SymbolButton(const QString& symbol, int size, Theme::Color color, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QString symbol_;
    int size_;
    Theme::Color color_;
    bool hovered_ = false;
};

}  // namespace quillory
