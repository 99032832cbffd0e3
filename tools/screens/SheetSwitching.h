#pragma once

// Switched pictures of what opens over or beside the main window: sheets, dialogs, panels, separate
// windows and menus. Each is opened in one appearance and switched to the other (two quick changes
// before the last), drawn, then closed and opened again in the same state in that appearance and
// drawn again: the two pictures are compared, and the same back. A part that keeps a colour of the
// appearance it was opened in differs; one that loses what was typed in it during the change is named.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeView>
#include <functional>

#include "App/MainWindow.h"
#include "App/QuilloryApp.h"
#include "Pictures.h"
#include "SwitchedPictures.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Chapters/ChapterTreeModel.h"
#include "Views/Chapters/ChaptersListView.h"
#include "Views/Components/AIGenerateSheet.h"
#include "Views/Editor/FormattingBar.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Revisions/VersionHistoryView.h"
#include "Views/Shell/AppSettingsView.h"
#include "Views/Shell/ExportOptionsView.h"

namespace quillory::screens {

// How a part is brought about in its state, and taken away again.
struct OpenPart {
    QString name;
    std::function<QWidget*()> open;
    std::function<void(QWidget*)> close;
};

namespace switched {

// Two quick changes before the last, which ends in `to`.
inline void changeTo(QuilloryApp& app, ColorScheme to) {
    apply(app, to);
    apply(app, to == ColorScheme::light ? ColorScheme::dark : ColorScheme::light);
    apply(app, to);
    settle();
}

inline QImage drawnPart(QWidget& part) {
    // Focus rings show in the active window only; a menu is never one.
    if (!qobject_cast<QMenu*>(&part)) QApplication::setActiveWindow(part.window());
    settle();
    InkAreas::setRecording(true);
    InkAreas::clear();
    return part.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What is typed in the part's fields.
inline QStringList typed(QWidget& part) {
    QStringList texts;
    for (const QLineEdit* field : part.findChildren<QLineEdit*>()) texts.append(field->text());
    for (const QTextEdit* field : part.findChildren<QTextEdit*>())
        if (!field->isReadOnly()) texts.append(field->toPlainText());
    for (const QPlainTextEdit* field : part.findChildren<QPlainTextEdit*>())
        if (!field->isReadOnly()) texts.append(field->toPlainText());
    return texts;
}

// The part switched to `to`, drawn, saved and checked as any picture.
inline QImage switchedPart(QuilloryApp& app, QWidget& part, ColorScheme to, const QString& picture) {
    const QStringList before = typed(part);
    changeTo(app, to);
    const QImage image = drawnPart(part);
    if (typed(part) != before) {
        run().switchedDiffering.append(picture +
                                       QStringLiteral(": what was typed changed with the appearance"));
        QTextStream(stderr) << "switched " << picture << ": typing lost\n";
    }
    saveImage(image, picture);
    checkFit(&part, picture);
    checkContrast(&part, QPixmap::fromImage(image), picture);
    return image;
}

}  // namespace switched

// `part` opened in the current appearance and switched to the other, compared with it opened afresh
// there; then switched back and compared with it opened afresh in the first.
inline void compareSwitchedPart(QuilloryApp& app, const OpenPart& part) {
    using namespace switched;
    if (run().switchedStates.contains(part.name)) return;
    run().switchedStates.insert(part.name);
    const std::optional<AppearancePreference> stored = app.appearance().storedPreference();
    const ColorScheme first = Theme::currentScheme();
    const ColorScheme second = first == ColorScheme::light ? ColorScheme::dark : ColorScheme::light;
    const QString there = part.name + u'-' + schemeName(first) + QStringLiteral("-to-") + schemeName(second);
    const QString back = part.name + u'-' + schemeName(second) + QStringLiteral("-to-") + schemeName(first);
    const auto opened = [&](const QString& picture) -> QWidget* {
        QWidget* widget = part.open();
        if (!widget) skip(picture, QStringLiteral("the part did not open"));
        settle();
        return widget;
    };
    const auto closed = [&](QWidget* widget) {
        part.close(widget);
        settle();
    };
    if (QWidget* a = opened(there)) {
        const QImage switchedThere = switchedPart(app, *a, second, there);
        closed(a);
        if (QWidget* b = opened(there)) {
            compare(switchedThere, drawnPart(*b), *b, there);
            const QImage switchedBack = switchedPart(app, *b, first, back);
            closed(b);
            if (QWidget* c = opened(back)) {
                compare(switchedBack, drawnPart(*c), *c, back);
                closed(c);
            }
        }
    }
    if (stored) app.appearance().setPreference(*stored);
    QApplication::setActiveWindow(&app.mainWindow());
    settle();
}

// A part made anew by `make` each time it opens, deleted when it closes.
inline OpenPart madePart(const QString& name, std::function<QWidget*()> make, QSize size = {}) {
    return {name,
            [make = std::move(make), size] {
                QWidget* widget = make();
                if (size.isValid()) widget->resize(size);
                widget->show();
                return widget;
            },
            [](QWidget* widget) { delete widget; }};
}

// The sheets the workspace raises in the main window, each raised by its flag and lowered again.
inline OpenPart raisedSheet(QuilloryApp& app, const QString& name, void (ContentViewModel::*raise)(bool),
                            std::function<void(QDialog*)> arrange = {}) {
    ContentViewModel* vm = &app.viewModel();
    MainWindow* window = &app.mainWindow();
    return {name,
            [vm, window, raise, arrange]() -> QWidget* {
                (vm->*raise)(true);
                settle();
                for (QDialog* dialog : window->findChildren<QDialog*>())
                    if (dialog->isVisible() && dialog->isWindow()) {
                        if (arrange) arrange(dialog);
                        return dialog;
                    }
                return nullptr;
            },
            [vm, raise](QWidget*) { (vm->*raise)(false); }};
}

// A menu made by `make` each time, popped up at `at` and deleted when it closes; a menu the window
// keeps (`make` returns it again) is only hidden.
inline OpenPart poppedMenu(const QString& name, std::function<QMenu*()> make, std::function<QPoint()> at,
                           bool kept) {
    return {name,
            [make = std::move(make), at = std::move(at)]() -> QWidget* {
                QMenu* menu = make();
                if (menu) menu->popup(at());
                return menu;
            },
            [kept](QWidget* menu) {
                menu->hide();
                if (!kept) delete menu;
            }};
}

// Every sheet, separate window and menu of the workspace drawn switched.
inline void saveSwitchedParts(QuilloryApp& app) {
    ContentViewModel& vm = app.viewModel();
    MainWindow& window = app.mainWindow();
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();

    QList<OpenPart> parts = {
        raisedSheet(app, QStringLiteral("sheet-manuscript-edit"), &ContentViewModel::setShowManuscriptEdit),
        raisedSheet(app, QStringLiteral("sheet-global-search-replace"),
                    &ContentViewModel::setShowGlobalSearchReplace),
        raisedSheet(app, QStringLiteral("sheet-continuous-read"), &ContentViewModel::setShowContinuousRead),
        raisedSheet(app, QStringLiteral("sheet-import"), &ContentViewModel::setShowImport),
        raisedSheet(app, QStringLiteral("sheet-export"), &ContentViewModel::setShowExport,
                    [](QDialog* dialog) {
                        if (auto* sheet = qobject_cast<ExportOptionsView*>(dialog))
                            sheet->setSelectedFormat(ExportFormat::pdf);
                    }),
        madePart(QStringLiteral("sheet-ai-generate"),
                 [] {
                     return new AIGenerateSheet(
                         QStringLiteral("Generate Character"),
                         QStringLiteral("Describe your character (e.g., 'A grumpy baker who knows magic')"),
                         QStringLiteral("a baker"), true);
                 }),
        madePart(QStringLiteral("sheet-ai-generate-no-key"),
                 [] {
                     return new AIGenerateSheet(QStringLiteral("Generate Location"),
                                                QStringLiteral("Describe your location"), QString(), false);
                 }),
        madePart(QStringLiteral("settings-window"),
                 [&] { return new AppSettingsView(vm, app.appearance()); }),
        {QStringLiteral("brainstorm-window"),
         [&app]() -> QWidget* {
             app.openBrainstorm();
             return app.brainstormWindow();
         },
         [](QWidget* brainstorm) { brainstorm->close(); }},
    };
    if (const std::optional<Scene> scene = vm.selectedScene())
        parts.append(madePart(
            QStringLiteral("history"),
            [&vm, &window, scene] {
                auto* history = new VersionHistoryView(vm, *scene, &window);
                if (auto* list = history->findChild<QListView*>(QStringLiteral("versionList"));
                    list && list->model()->rowCount() > 0)
                    list->setCurrentIndex(list->model()->index(0, 0));
                return history;
            },
            QSize(900, 600)));
    const QList<Character> people = vm.cast().characters();
    if (!people.isEmpty())
        parts.append(madePart(
            QStringLiteral("relationship-panel-add"),
            [&vm, id = people.first().id] { return new RelationshipEditPanel(vm.cast(), std::nullopt, id); },
            QSize(540, 720)));
    if (!vm.cast().relationships().isEmpty())
        parts.append(madePart(
            QStringLiteral("relationship-panel-edit"),
            [&vm] {
                return new RelationshipEditPanel(vm.cast(), vm.cast().relationships().first(), std::nullopt);
            },
            QSize(540, 760)));
    if (auto* editor = window.findChild<SceneEditorView*>(); editor && editor->isVisible()) {
        FormattingBar* bar = &editor->formattingBar();
        parts.append(poppedMenu(
            QStringLiteral("more-formatting-menu"), [bar] { return bar->moreFormattingMenu(); },
            [bar] { return bar->mapToGlobal(QPoint(60, bar->height())); }, true));
        if (auto* pov = editor->findChild<QMenu*>(QStringLiteral("povMenuItems")))
            parts.append(poppedMenu(
                QStringLiteral("pov-menu"), [pov] { return pov; },
                [editor] { return editor->mapToGlobal(QPoint(80, 40)); }, true));
    }
    if (auto* list = window.findChild<ChaptersListView*>(); list && list->isVisible()) {
        const QModelIndex first = list->model()->index(0, 0);
        if (first.isValid()) {
            const auto at = [list, first] {
                return list->tree()->viewport()->mapToGlobal(list->tree()->visualRect(first).center());
            };
            parts.append(poppedMenu(
                QStringLiteral("chapters-menu-chapter"), [list, first] { return list->contextMenu(first); },
                at, false));
            const QModelIndex scene = list->model()->index(0, 0, first);
            if (scene.isValid())
                parts.append(poppedMenu(
                    QStringLiteral("chapters-menu-scene"), [list, scene] { return list->contextMenu(scene); },
                    at, false));
        }
    }
    for (const OpenPart& part : std::as_const(parts)) compareSwitchedPart(app, part);
}

}  // namespace quillory::screens
