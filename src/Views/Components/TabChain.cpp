/*
 * Sorts widgets of Qt's focus chain by the parts of a window that hold them, and moves the
 * keyboard along the result. tabStops(), inTabOrder() and orderTabs() share one sorting pass and
 * differ in which widgets they keep; only orderTabs() writes the order back to Qt. setTabParts()
 * stores a function on the window, which inTabOrder() calls through tabPartsOf(), while the other
 * two take their parts from the caller. Toolbars and button groups are handled apart, each marked
 * with a property so that repeated calls don't install the same handling twice.
 */
#include "Views/Components/TabChain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QChildEvent>
#include <QKeyEvent>
#include <QToolBar>
#include <algorithm>

namespace quillory {

namespace {

// Moves the keyboard between the controls of one toolbar.
class ToolbarArrows : public QObject {
  public:
    explicit ToolbarArrows(QToolBar* bar) : QObject(bar), bar_(bar) {
        bar->installEventFilter(this);
        for (QObject* child : bar->children()) watch(child);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar_) {
            if (event->type() == QEvent::ChildAdded) watch(static_cast<QChildEvent*>(event)->child());
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys may carry the keypad modifier, so it is let through; with Shift, Ctrl or Alt
        // held the key is left to the control.
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        int step = 0;
        switch (key->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
                step = -1;
                break;
            case Qt::Key_Right:
            case Qt::Key_Down:
                step = 1;
                break;
            default:
                return false;
        }
        // A field or picker in the bar keeps its own arrows.
        if (!qobject_cast<QAbstractButton*>(watched)) return false;
        // Gathered afresh on each key press, so controls hidden, disabled or added since the last
        // one are accounted for.
        QList<QWidget*> controls;
        for (QWidget* w : bar_->findChildren<QWidget*>())
            if (isTabStop(w, bar_->window())) controls.append(w);
        const bool across = bar_->orientation() == Qt::Horizontal;
        std::stable_sort(controls.begin(), controls.end(), [&](QWidget* a, QWidget* b) {
            const QPoint pa = a->mapTo(bar_, QPoint()), pb = b->mapTo(bar_, QPoint());
            return across ? pa.x() < pb.x() : pa.y() < pb.y();
        });
        // With three controls, Right on the last gives 3, which is out of range, so the focus
        // stays. The key is still consumed, otherwise the button's own arrow handling could carry
        // the focus out of the bar.
        const qsizetype at = controls.indexOf(static_cast<QWidget*>(watched));
        const qsizetype to = at + step;
        if (at >= 0 && to >= 0 && to < controls.size())
            controls[to]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

  private:
    void watch(QObject* child) {
        if (child->isWidgetType()) child->installEventFilter(this);
    }

    QToolBar* bar_;
};

}  // namespace

bool isTabStop(const QWidget* widget, const QWidget* window) {
    // The whole TabFocus mask is compared, so StrongFocus and WheelFocus, which include it, count
    // too.
    return widget && widget != window && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !widget->focusProxy() && widget->window() == window && widget->isEnabled() &&
           widget->isVisibleTo(window);
}

namespace {

// The widgets of the chain from `start` round that `keep` takes, each with the index of the part of
// `parts` holding it (parts.size() for none), in the order of the parts, each part's in chain order.
template <class Keep>
QList<QWidget*> byParts(QWidget* start, const QList<QWidget*>& parts, QWidget* stop, Keep keep) {
    // With parts A and B and a chain of b1, a1, x, a2, the pairs are (1, b1), (0, a1), (2, x), (0,
    // a2), and the stable sort gives a1, a2, b1, x. `start` itself is never included.
    QList<std::pair<qsizetype, QWidget*>> found;
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (!keep(w)) continue;
        qsizetype part = parts.size();
        // Climbs from the widget towards `stop` and ends at the first part met, so with nested
        // parts the innermost one wins. `stop` is not looked up, so naming it as a part has no
        // effect.
        for (QWidget* up = w; up && up != stop && part == parts.size(); up = up->parentWidget())
            if (const qsizetype at = parts.indexOf(up); at >= 0) part = at;
        found.append({part, w});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> ordered;
    ordered.reserve(found.size());
    for (const auto& each : std::as_const(found)) ordered.append(each.second);
    return ordered;
}

}  // namespace

namespace {

constexpr const char* kTabParts = "quilloryTabParts";

// Held by a window that names its own parts.
class TabParts : public QObject {
  public:
    TabParts(QWidget* window, std::function<QList<QWidget*>()> parts)
        : QObject(window), parts(std::move(parts)) {
        setObjectName(QString::fromLatin1(kTabParts));
    }
    const std::function<QList<QWidget*>()> parts;
};

}  // namespace

void setTabParts(QWidget* window, std::function<QList<QWidget*>()> parts) {
    // Deleting the earlier holder first leaves one per window, so the latest call wins; the new
    // one is owned by the window.
    delete window->findChild<QObject*>(QString::fromLatin1(kTabParts), Qt::FindDirectChildrenOnly);
    new TabParts(window, std::move(parts));
}

QList<QWidget*> tabPartsOf(const QWidget* window) {
    // TabParts has no Q_OBJECT, so qobject_cast can't be used. Only direct children are searched,
    // which keeps a nested window's holder from being taken for this one's.
    const auto* held = dynamic_cast<const TabParts*>(
        window->findChild<QObject*>(QString::fromLatin1(kTabParts), Qt::FindDirectChildrenOnly));
    // The function runs at each query, so the parts may change without another setTabParts() call;
    // whatever it captures must stay valid as long as the window holds it.
    return held ? held->parts() : QList<QWidget*>();
}

QList<QWidget*> inTabOrder(QWidget* within, const std::function<bool(QWidget*)>& keep) {
    return byParts(within, tabPartsOf(within->window()), within,
                   [&](QWidget* w) { return within->isAncestorOf(w) && keep(w); });
}

QList<QWidget*> tabStops(QWidget* window, const QList<QWidget*>& parts) {
    return byParts(window, parts, window, [window](QWidget* w) { return isTabStop(w, window); });
}

void orderTabs(QWidget* within, const QList<QWidget*>& parts) {
    // Hidden ones too: they keep their place for when they show; and those Tab passes by for now (a row
    // of choices reached at the chosen one), for when they take it.
    const QList<QWidget*> order = byParts(within, parts, within, [within](QWidget* w) {
        return within->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus;
    });
    // Each pair links a widget to the one already placed before it, so the pairs must be set from
    // front to back.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

bool moveAlong(const QList<QWidget*>& stops, bool next) {
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    if (at < 0 || stops.isEmpty()) return false;
    const qsizetype count = stops.size();
    // Adding count - 1 steps back without going negative: with four stops, back from 0 is (0 + 3)
    // % 4 = 3.
    QWidget* to = stops[(at + (next ? 1 : count - 1)) % count];
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void keepArrowsWithin(QToolBar* bar) {
    static constexpr const char* kKept = "quilloryArrowsKept";
    if (bar->property(kKept).toBool()) return;
    bar->setProperty(kKept, true);
    new ToolbarArrows(bar);
}

void tabToChosen(QButtonGroup* group) {
    static constexpr const char* kFollowed = "quilloryTabToChosen";
    const auto fix = [group] {
        QAbstractButton* chosen = group->checkedButton();
        // With nothing chosen every button takes Tab, or the row could not be reached by it. Only
        // the Tab bit changes, so a button that also takes focus by click keeps that.
        for (QAbstractButton* button : group->buttons()) {
            const int policy = button->focusPolicy();
            button->setFocusPolicy(Qt::FocusPolicy(!chosen || button == chosen ? policy | Qt::TabFocus
                                                                               : policy & ~Qt::TabFocus));
        }
    };
    // Runs before the check below, so calling again brings buttons added since into line without a
    // second connection.
    fix();
    if (group->property(kFollowed).toBool()) return;
    group->setProperty(kFollowed, true);
    QObject::connect(group, &QButtonGroup::buttonToggled, group, fix);
}

}  // namespace quillory
