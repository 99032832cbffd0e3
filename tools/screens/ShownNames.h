#pragma once

// A writer's name shown by a button, a menu, a tab or an action, compared with the name as stored: Qt
// reads a lone "&" in those texts as a shortcut mark, so "Mr & Mrs Quayle" given unescaped shows as
// "Mr _Mrs Quayle".
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace quillory::screens {

// What a button, menu, tab or action shows for `text`: "&&" as "&", a lone "&" not at all.
inline QString shownMnemonicText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size()) {
            if (text.at(i + 1) == u'&') shown.append(text.at(++i));
            continue;
        }
        shown.append(text.at(i));
    }
    return shown;
}

// Every shown text of `widget` and its children that holds one of `names` (stored names holding an
// "&") as other than stored: "QPushButton shows "Mr Mrs Quayle" for "Mr & Mrs Quayle"".
inline QStringList misshownNames(QWidget* widget, const QStringList& names) {
    QStringList problems;
    if (names.isEmpty()) return problems;
    const auto compare = [&](const QObject* holder, const QString& text) {
        if (!text.contains(u'&')) return;
        const QString shown = shownMnemonicText(text);
        for (const QString& name : names) {
            if (shown.contains(name)) continue;
            if (!text.contains(name) && !shown.contains(shownMnemonicText(name))) continue;
            problems.append(QStringLiteral("%1 \"%2\" shows \"%3\" for the stored \"%4\"")
                                .arg(QString::fromLatin1(holder->metaObject()->className()),
                                     holder->objectName(), shown, name));
        }
    };
    std::function<void(const QMenu*)> compareMenu = [&](const QMenu* menu) {
        for (const QAction* action : menu->actions()) {
            if (!action->isVisible() || action->isSeparator()) continue;
            compare(action, action->text());
            if (action->menu()) compareMenu(action->menu());
        }
    };
    QList<QWidget*> widgets = widget->findChildren<QWidget*>();
    widgets.prepend(widget);
    for (QWidget* shownWidget : widgets) {
        if (!shownWidget->isVisibleTo(widget) && shownWidget != widget) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(shownWidget)) {
            compare(button, button->text());
            // A button's menu shows when pressed: its items are the button's texts too.
            QMenu* menu = nullptr;
            if (auto* tool = qobject_cast<QToolButton*>(button)) menu = tool->menu();
            if (auto* push = qobject_cast<QPushButton*>(button)) menu = push->menu();
            if (menu) compareMenu(menu);
        }
        if (auto* tabs = qobject_cast<QTabBar*>(shownWidget))
            for (int i = 0; i < tabs->count(); ++i) compare(tabs, tabs->tabText(i));
        if (qobject_cast<QMenu*>(shownWidget) || qobject_cast<QMenuBar*>(shownWidget) ||
            qobject_cast<QToolBar*>(shownWidget))
            for (const QAction* action : shownWidget->actions())
                if (action->isVisible() && !action->isSeparator()) compare(action, action->text());
    }
    return problems;
}

}  // namespace quillory::screens
