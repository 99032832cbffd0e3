#pragma once

#include <QList>
#include <functional>

class QButtonGroup;
class QToolBar;
class QWidget;

namespace quillory {

// Whether Tab stops at `widget` in `window`: it takes Tab, is shown and enabled, and hands the keyboard
// to no other widget.
bool isTabStop(const QWidget* widget, const QWidget* window);

// The tab stops of `window` in the order Tab visits them: those inside each of `parts` in turn, then
// every other one; within each, in the window's own focus order.
QList<QWidget*> tabStops(QWidget* window, const QList<QWidget*>& parts);

// Lets `window` name the parts its Tab order visits in turn (as tabStops takes them), so that the other
// ways of moving the keyboard on follow the same order as Tab.
void setTabParts(QWidget* window, std::function<QList<QWidget*>()> parts);
// The parts `window` named; none when it named none.
QList<QWidget*> tabPartsOf(const QWidget* window);

// The widgets inside `within` that `keep` takes, in the order Tab visits them in its window.
QList<QWidget*> inTabOrder(QWidget* within, const std::function<bool(QWidget*)>& keep);

// Orders the controls inside `within` that take Tab so that those inside each of `parts` come in turn,
// then the rest; within each, as they were.
void orderTabs(QWidget* within, const QList<QWidget*>& parts);

// Gives the keyboard to the stop after (or before) the one holding it, round from the last to the first;
// false when the keyboard is on none of them.
bool moveAlong(const QList<QWidget*>& stops, bool next);

// The arrows on a control of `bar` move the keyboard to its neighbour in the bar, in the order shown,
// and stop at the bar's ends rather than run on into the window. Controls added later are included.
void keepArrowsWithin(QToolBar* bar);

// Tab reaches a row of exclusive choices at the chosen one and leaves the row from there; the arrows
// move among them (and choose) as before. Buttons added later and any choice made later are followed.
void tabToChosen(QButtonGroup* group);

}  // namespace quillory
