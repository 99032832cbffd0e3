#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include "Views/Style/Theme.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillory {

// An empty page: a symbol, a title or message and at most one next step (a gold button), stacked
// and centred in the whole column. Colours are the theme's and follow a change of appearance.
class EmptyState : public QWidget {
    Q_OBJECT

  public:
    // A theme colour at an opacity.
    struct Tone {
        Theme::Color color;
        double opacity = 1;
    };

    explicit EmptyState(int spacing, QWidget* parent = nullptr);

    void addSymbol(const QString& symbol, int size, Tone tone, int marginBelow = 0);
    // A centred text, wrapped when it is wider than the column or the maximum width the caller gives it.
    QLabel* addText(const QString& text, const QFont& font, Tone tone, const QString& objectName);
    // A prominent gold button with the "plus" symbol; `inset` pads its label.
    QPushButton* addButton(const QString& title, QMargins inset, int marginAbove, const QString& objectName);

  protected:
    void changeEvent(QEvent* event) override;
    // Any further widget, below what is there.
    void addWidget(QWidget* widget, Qt::Alignment alignment = Qt::AlignHCenter) { insert(widget, alignment); }

  private:
    void insert(QWidget* widget, Qt::Alignment alignment = {});
    void applyColors();

    QVBoxLayout* column_;
    QList<QPair<QPointer<QLabel>, Tone>> texts_;
    QList<QPair<QPointer<QPushButton>, QMargins>> buttons_;
};

}  // namespace quillory
