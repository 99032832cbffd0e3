/*
 * Assembles a tab from a splitter, a bounded side pane and a body. A caller makes the splitter,
 * fills the column that sidePane() returns, then hands both panes to placePanes(), which settles
 * their order and widths.
 */
#include "Views/Components/SplitPanes.h"

#include <QSplitter>
#include <QVBoxLayout>

#include "Views/Style/AppearanceFollow.h"

namespace quillory {

void fillWith(QWidget* widget, Theme::Color color) {
    widget->setAutoFillBackground(true);
    // The palette is rebuilt from the widget's current one, so its other roles are kept.
    onAppearanceChange(widget, [widget, color] {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Base, color);
        widget->setPalette(palette);
    });
}

QSplitter* tabSplitter(QWidget* tab, const QString& objectName) {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, tab);
    split->setObjectName(objectName);
    split->setChildrenCollapsible(false);
    layout->addWidget(split);
    return split;
}

QVBoxLayout* sidePane(QSplitter* split, const QString& objectName, int minWidth, int maxWidth,
                      QWidget** pane) {
    auto* side = new QWidget(split);
    side->setObjectName(objectName);
    side->setMinimumWidth(minWidth);
    side->setMaximumWidth(maxWidth);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    *pane = side;
    return column;
}

void placePanes(QSplitter* split, QWidget* side, QWidget* body, int sideWidth) {
    // A widget already in the splitter is moved to the end, so side comes before body. The stretch
    // indexes below count on that.
    split->addWidget(side);
    split->addWidget(body);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({sideWidth, 700});
}

}  // namespace quillory
