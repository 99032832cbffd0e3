/*
 * Drives the running application into states that are hard to reach by hand and saves a picture of
 * each, named after the state and, with few exceptions, the appearance. A typical function
 * switches the shared view model to a section, finds the live widgets by type or object name, and
 * draws them inside inLightAndDark; when something is absent it calls skip with the picture's name
 * and a reason. Questions go through saveRaised, context menus through saveMenu, and refused
 * writes through a RefusedWrites guard. Several functions need a selected book, chapter or scene,
 * so open one first, for instance with chooseBook. They work on the same view model and library,
 * so each has to put back selections and sections that later ones rely on.
 */
#pragma once

// States a writer meets at the edges: the questions before something is deleted or discarded, the
// chapter list's menus and renaming, empty screens, what a sheet shows when the library refuses a
// write, the editor's context menu, a search without matches. Every question is answered with its
// cancel button, so nothing is deleted.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

#include "App/MainWindow.h"
#include "App/QuilloryApp.h"
#include "Database/DatabaseManager.h"
#include "FakeAI.h"
#include "Pictures.h"
#include "Platform/KeychainStore.h"
#include "RealisticLibrary.h"
#include "Services/AI/AIConfiguration.h"
#include "Services/AI/AICustomizerManager.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/CharacterGridView.h"
#include "Views/Cast/CharacterListView.h"
#include "Views/Cast/LocationGridView.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Chapters/ChapterTreeModel.h"
#include "Views/Chapters/ChaptersListView.h"
#include "Views/Components/AIGenerateSheet.h"
#include "Views/Editor/ContinuousReadView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/PomodoroAlert.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneCommentsView.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Editor/SceneInspectorView.h"
#include "Views/Editor/WritingStatsView.h"
#include "Views/Plot/ForeshadowingEditSheet.h"
#include "Views/Plot/ForeshadowingManagerView.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Plot/SubplotEditSheet.h"
#include "Views/Plot/SubplotManagerView.h"
#include "Views/Revisions/ManuscriptSearchView.h"
#include "Views/Revisions/VersionHistoryView.h"
#include "Views/Settings/AICustomizerView.h"
#include "Views/Settings/AISettingsView.h"
#include "Views/Shell/AppSettingsView.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/MiddleBrowserView.h"
#include "Views/Shell/SidebarManuscriptRow.h"

namespace quillory::screens {

// Selects the book's first chapter that has scenes, and its first scene.
inline void openFirstScene(ContentViewModel& vm, const Manuscript& book) {
    // Chapters without scenes are passed over, and if no chapter has one the selection stays as it
    // was. The ids are dereferenced unchecked, so the view model must hand out stored chapters
    // only.
    for (const Chapter& chapter : vm.chapters(book)) {
        const QList<Scene> scenes = vm.scenes(*chapter.id);
        if (scenes.isEmpty()) continue;
        vm.selectChapter(chapter);
        vm.selectScene(scenes.first());
        return;
    }
}

// Opens the book titled `title` with its first chapter and scene, as a writer would pick it.
inline void chooseBook(QuilloryApp& app, const QString& title) {
    ContentViewModel& vm = app.viewModel();
    // The loop doesn't stop at a match: if two titles satisfy holds(), both books are opened in
    // turn and the later one stays open. Without a match the current book stays.
    for (const Manuscript& book : vm.manuscripts()) {
        if (!holds(book.title, title)) continue;
        vm.openManuscript(book);
        openFirstScene(vm, book);
    }
    settle();
}

// Draws `draw` light, then dark, with the suffix "-light" or "-dark"; back to light.
inline void inLightAndDark(QuilloryApp& app, const std::function<void(const QString& suffix)>& draw) {
    // A return inside `draw` ends that one look only. A function that skips its light picture
    // therefore still gets its dark pass, and the light preference is still set at the end. That
    // final preference is fixed, not the one found on entry.
    for (const bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        // Widgets that live through both looks have to restyle themselves, so the switch is given
        // time to reach them before `draw` runs.
        settle();
        draw(dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
    }
    app.appearance().setPreference(AppearancePreference::light);
    settle();
}

// The shown window named `objectName` (a question, a prompt), newest first.
inline QWidget* shownWindow(const QString& objectName) {
    // Visibility is part of the test because a dialog that was closed but not yet deleted is still
    // a top-level widget. Null means that none is up, which saveRaised reads as "not yet" and goes
    // on polling.
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if ((*it)->isVisible() && (*it)->objectName() == objectName) return *it;
    return nullptr;
}

// Draws the window `objectName` that `ask` raises, window-modal or run by its own exec(), and closes
// it with Escape's answer.
inline void saveRaised(const QString& name, const QString& objectName, const std::function<void()>& ask) {
    // The timer must run before ask() is called. If ask() blocks in a dialog's exec(), the nested
    // event loop still fires the timer, which draws and rejects the dialog and so lets ask()
    // return. If ask() only opens a window and returns, the same timer finds it during the wait
    // below. The lambda holds references to locals, which is sound because the timer is a local
    // too and dies with them.
    bool drawn = false;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QWidget* shown = drawn ? nullptr : shownWindow(objectName);
        if (!shown) return;
        // Set before the picture is taken: should drawing run the event loop, no second tick may
        // draw or close the window again.
        drawn = true;
        probe.stop();
        savePicture(shown, name);
        // reject() ends a dialog with the Rejected result and clicks none of its buttons, so code
        // waiting for the confirming answer doesn't get it. A window that is not a QDialog has no
        // such result and is just closed.
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->reject();
        else
            shown->close();
    });
    probe.start();
    ask();
    // For a dialog run by exec() `drawn` is already true here and nothing is waited for. If `ask`
    // found no button to press, nothing appears, the three seconds run out and the name is
    // skipped.
    settleUntil([&] { return drawn; }, 3000);
    if (!drawn) skip(name, QStringLiteral("no window \"%1\" appeared").arg(objectName));
}

// Pops `menu` up at `at` (global), draws it, and closes it.
inline void saveMenu(QMenu* menu, const QPoint& at, const QString& name) {
    // Callers may pass the result of a failed lookup straight in; it ends as a skipped name.
    if (!menu) {
        skip(name, QStringLiteral("no menu"));
        return;
    }
    // popup() returns at once, where exec() would block until the menu closed and leave no moment
    // for the picture. The menu is only hidden afterwards, never deleted, so ownership stays with
    // the caller, who may pop it up again.
    menu->popup(at);
    savePicture(menu, name);
    menu->hide();
}

// The library refuses every write while this lives, as a read-only library file does; `table` names
// what the state is about.
class RefusedWrites {
  public:
    explicit RefusedWrites(const QString& table) {
        Q_UNUSED(table);
        // In SQLite query_only belongs to the connection and covers all of its tables, while
        // reading goes on working. Views can thus still load and show their data while their saves
        // fail.
        DatabaseManager::shared().queue().write(
            [](Database& db) { db.execute(QStringLiteral("PRAGMA query_only = ON")); });
    }
    ~RefusedWrites() {
        DatabaseManager::shared().queue().write(
            [](Database& db) { db.execute(QStringLiteral("PRAGMA query_only = OFF")); });
    }
    // A copy would have its own destructor and switch writing back on when it died, before the
    // original guard was done.
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;
};

// The chapter list: a chapter's and a scene's context menu, the status submenu, a chapter and a
// scene being renamed, and the question before a scene with words is deleted.
inline void saveChapterListStates(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    // Falls back to the first book, so this function doesn't depend on one having been chosen. The
    // check after it catches an empty library.
    if (!vm.selectedManuscript() && !vm.manuscripts().isEmpty())
        vm.selectManuscript(vm.manuscripts().first());
    if (!vm.selectedManuscript()) return skip(QStringLiteral("chapters-menu-*"), QStringLiteral("no book"));
    // Scene rows under a collapsed chapter have no rectangle in the tree, and the menus below are
    // placed by that rectangle. Chapters that are already open are left alone, since the call
    // toggles.
    for (const Chapter& chapter : vm.chapters(*vm.selectedManuscript()))
        if (!vm.isChapterExpanded(*chapter.id)) vm.toggleChapterExpansion(*chapter.id);
    settle();
    auto* middle = window.findChild<MiddleBrowserView*>();
    auto* list = middle ? qobject_cast<ChaptersListView*>(middle->page()) : nullptr;
    if (!list) return skip(QStringLiteral("chapters-menu-*"), QStringLiteral("no chapter list shown"));
    QModelIndex header;
    QModelIndex scene;
    // Looks for the first chapter with at least two scenes of which one has words. Within it the
    // last scene with words wins: word counts of 120, 0 and 80 give the third scene. A chapter
    // with scenes but no words sets `header` only, and the next fitting chapter overwrites it, so
    // a valid pair comes from one chapter.
    for (const Chapter& chapter : vm.chapters(*vm.selectedManuscript())) {
        const QList<Scene> scenes = vm.scenes(*chapter.id);
        if (scenes.size() < 2) continue;
        header = list->model()->chapterIndex(*chapter.id);
        for (const Scene& s : scenes)
            if (s.wordCount > 0) scene = list->model()->sceneIndex(*s.id);
        if (scene.isValid()) break;
    }
    if (!header.isValid() || !scene.isValid())
        return skip(QStringLiteral("chapters-menu-*"),
                    QStringLiteral("no chapter with two scenes and words"));
    QTreeView* tree = list->tree();
    // Turns a row into the screen position of its centre. visualRect is in viewport coordinates,
    // so the viewport does the mapping, not the tree, whose frame or header would shift the point.
    const auto at = [&](const QModelIndex& index) {
        return tree->viewport()->mapToGlobal(tree->visualRect(index).center());
    };
    // `header` and `scene` are plain indexes, not persistent ones, and are used in both looks.
    // They stay good only while the model keeps its rows, which is why the renames are cancelled
    // and the delete question is rejected.
    inLightAndDark(app, [&](const QString& suffix) {
        std::unique_ptr<QMenu> chapterMenu(list->contextMenu(header));
        saveMenu(chapterMenu.get(), at(header), QStringLiteral("chapters-menu-chapter") + suffix);
        std::unique_ptr<QMenu> sceneMenu(list->contextMenu(scene));
        saveMenu(sceneMenu.get(), at(scene), QStringLiteral("chapters-menu-scene") + suffix);
        // The first entry with a submenu is taken for the status menu, so another submenu placed
        // above it would end up in this picture. `sceneMenu` has to stay alive here although it is
        // hidden by now, because the submenu hangs on it.
        for (QAction* action : sceneMenu ? sceneMenu->actions() : QList<QAction*>())
            if (action->menu()) {
                saveMenu(action->menu(), at(scene) + QPoint(140, 0),
                         QStringLiteral("chapters-menu-status") + suffix);
                break;
            }
        list->startRename(header);
        // The new title is for the picture only. cancelRename() drops it, and the dark pass starts
        // from the stored title again.
        if (list->renameField())
            list->renameField()->setText(writtenTitle(QStringLiteral("The Lamp Room, Again")));
        savePicture(middle, QStringLiteral("chapters-rename-chapter") + suffix);
        list->cancelRename();
        list->startRename(scene);
        savePicture(middle, QStringLiteral("chapters-rename-scene") + suffix);
        list->cancelRename();
        saveRaised(QStringLiteral("question-delete-scene") + suffix, QStringLiteral("deleteSceneQuestion"),
                   [&] {
                       // This menu is never shown: trigger() works on an action whose menu is not
                       // open. It lives until the lambda ends, so the action outlasts a question
                       // that blocks. The entry is found by its English text, and a changed label
                       // leads to a skip after the timeout.
                       std::unique_ptr<QMenu> menu(list->contextMenu(scene));
                       for (QAction* action : menu->actions())
                           if (action->text() == QStringLiteral("Delete Scene")) action->trigger();
                   });
    });
}

// The questions before a book, a relationship or the outline goes, the version history's restore
// question and snapshot prompt (and its failure), and the history of a scene without versions.
inline void saveQuestions(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    {
        // A sidebar of its own, apart from the one in the main window, at a fixed size. The block
        // ends its life before the next questions are raised.
        LiterarySidebarView sidebar(vm);
        sidebar.resize(280, 820);
        sidebar.show();
        settle();
        // value(0) gives null for an empty list where first() would assert; the lambda turns that
        // null into a skip for each look.
        SidebarManuscriptRow* row = sidebar.manuscriptRows().value(0);
        inLightAndDark(app, [&](const QString& suffix) {
            if (!row)
                return skip(QStringLiteral("question-delete-manuscript") + suffix, QStringLiteral("no book"));
            // Acts as the pointer moving onto the row, with the same point as local, window and
            // screen position. The delete button is looked up only after the row has had time to
            // react.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(row, &enter);
            settle();
            saveRaised(
                QStringLiteral("question-delete-manuscript") + suffix,
                QStringLiteral("deleteManuscriptQuestion"), [&] {
                    if (auto* remove = row->findChild<QAbstractButton*>(QStringLiteral("deleteManuscript")))
                        remove->click();
                });
        });
    }
    inLightAndDark(app, [&](const QString& suffix) {
        saveRaised(QStringLiteral("question-delete-relationship") + suffix,
                   QStringLiteral("deleteRelationshipConfirm"),
                   [&] { RelationshipEditPanel::askDelete(&window, [] {}); });
    });
    {
        OutlineBoardView board(vm.outline());
        board.resize(1100, 760);
        board.show();
        settle();
        inLightAndDark(app, [&](const QString& suffix) {
            // The board hands out its own message box, so no polling is needed. This relies on
            // confirmClear() returning while the box is still open. Rejecting the box ends the
            // question before the other look asks it anew.
            board.confirmClear();
            settle();
            savePicture(board.clearConfirmation(), QStringLiteral("question-clear-outline") + suffix);
            if (QMessageBox* box = board.clearConfirmation()) box->reject();
        });
    }
    const std::optional<Scene> scene = vm.selectedScene();
    if (!scene || !scene->id) return skip(QStringLiteral("history-*"), QStringLiteral("no scene selected"));
    // Makes sure the version list has a row to restore in both looks. It is taken once, before the
    // loop, and stays in the library afterwards.
    vm.editor().createManualSnapshot(*scene, writtenTitle(QStringLiteral("Before the storm chapter")));
    inLightAndDark(app, [&](const QString& suffix) {
        VersionHistoryView history(vm, *scene, &window);
        history.resize(900, 600);
        history.show();
        settle();
        auto* list = history.findChild<QListView*>(QStringLiteral("versionList"));
        if (list && list->model()->rowCount() > 0) {
            // The restore button acts on a version, so a row is made current before it is clicked.
            list->setCurrentIndex(list->model()->index(0, 0));
            saveRaised(
                QStringLiteral("question-restore-version") + suffix, QStringLiteral("restoreConfirm"), [&] {
                    if (auto* restore = history.findChild<QAbstractButton*>(QStringLiteral("restoreButton")))
                        restore->click();
                });
        } else {
            skip(QStringLiteral("question-restore-version") + suffix, QStringLiteral("no versions"));
        }
        saveRaised(QStringLiteral("history-snapshot-prompt") + suffix, QStringLiteral("snapshotPrompt"), [&] {
            if (auto* snapshot = history.findChild<QAbstractButton*>(QStringLiteral("saveSnapshotButton")))
                snapshot->click();
        });
        // The library refuses the snapshot: the prompt stays open with the reason.
        {
            RefusedWrites refused(QStringLiteral("scene_versions"));
            // Opens the prompt a second time. The first one was closed by saveRaised and is no
            // longer visible, so shownWindow below can only find this one.
            if (auto* snapshot = history.findChild<QAbstractButton*>(QStringLiteral("saveSnapshotButton")))
                snapshot->click();
            settle();
            QWidget* prompt = shownWindow(QStringLiteral("snapshotPrompt"));
            if (auto* field =
                    prompt ? prompt->findChild<QLineEdit*>(QStringLiteral("snapshotLabelField")) : nullptr)
                field->setText(typed(QStringLiteral("Before the storm")));
            if (auto* store =
                    prompt ? prompt->findChild<QAbstractButton*>(QStringLiteral("saveSnapshot")) : nullptr)
                store->click();
            savePicture(prompt, QStringLiteral("history-snapshot-failed") + suffix);
            // A refused save leaves the prompt open, so it has to be closed by hand; left up, it
            // could be taken for the prompt of the following look.
            if (auto* dialog = qobject_cast<QDialog*>(prompt)) dialog->reject();
        }
        settle();
    });
    // A scene nobody has saved a version of.
    if (const std::optional<Chapter> chapter = vm.selectedChapter()) {
        // The new scene exists only for these two pictures. It is deleted after both looks, not
        // within one, and then the scene that was selected before is chosen again for the
        // functions that follow.
        if (const std::optional<Scene> fresh = vm.createNewScene(*chapter)) {
            inLightAndDark(app, [&](const QString& suffix) {
                VersionHistoryView history(vm, *fresh, &window);
                history.resize(900, 600);
                history.show();
                savePicture(&history, QStringLiteral("history-no-versions") + suffix);
            });
            vm.deleteScene(*fresh);
            vm.selectScene(*scene);
        }
    }
}

// Screens with nothing in them yet, and the galleries searched for a name nobody has.
inline void saveEmptyStates(QuilloryApp& app) {
    ContentViewModel& vm = app.viewModel();
    // The order of these locals matters. They are destroyed in reverse, so the view model goes
    // first, then the library it refers to, and the temporary folder is removed last, when the
    // library inside it has been closed.
    QTemporaryDir folder;
    const std::unique_ptr<DatabaseManager> library = DatabaseManager::openAt(folder.path());
    Manuscript book;
    book.title = writtenTitle(QStringLiteral("An Empty Notebook"));
    // The stored record replaces the local one, because the selection below needs the book as the
    // library knows it. A book without content is used instead of no book, since that is the state
    // saveNoBookSections draws.
    book = library->saveManuscript(book);
    ContentViewModel empty(*library);
    empty.loadInitialDataNow();
    empty.selectManuscript(book);
    inLightAndDark(app, [&](const QString& suffix) {
        CharacterListView characters(empty.cast());
        characters.resize(320, 700);
        characters.show();
        savePicture(&characters, QStringLiteral("characters-list-empty") + suffix);
        CharacterGridView gallery(empty.cast());
        gallery.resize(1000, 700);
        gallery.show();
        savePicture(&gallery, QStringLiteral("gallery-empty") + suffix);
        LocationGridView places(empty.cast());
        places.resize(1000, 700);
        places.show();
        savePicture(&places, QStringLiteral("locations-empty") + suffix);
        ContinuousReadView reading(empty.editor());
        reading.resize(800, 700);
        reading.show();
        savePicture(&reading, QStringLiteral("sheet-reading-nothing") + suffix);
    });
    // A record left selected by an earlier picture would show its dossier in place of the grid.
    const std::optional<qint64> character = vm.cast().selectedCharacterId();
    const std::optional<qint64> location = vm.cast().selectedLocationId();
    vm.cast().setSelectedCharacterId(std::nullopt);
    vm.cast().setSelectedLocationId(std::nullopt);
    inLightAndDark(app, [&](const QString& suffix) {
        CharacterGridView gallery(vm.cast());
        gallery.resize(1000, 700);
        gallery.show();
        settle();
        if (auto* search = gallery.findChild<QLineEdit*>(QStringLiteral("searchText"))) {
            search->setText(QStringLiteral("Quenthwaite"));
            savePicture(&gallery, QStringLiteral("gallery-no-match") + suffix);
            // The sort pictures below use the same gallery and need its characters back.
            search->clear();
        }
        // What follows, the sort orders and the location search, is drawn in light only; the dark
        // pass ends here.
        if (suffix != QStringLiteral("-light")) return;
        if (auto* sort = gallery.findChild<QComboBox*>(QStringLiteral("sortBy"))) {
            // Starts at 1, so the first sort order gets no picture of its own under a
            // "gallery-sorted-" name.
            for (int i = 1; i < sort->count(); ++i) {
                sort->setCurrentIndex(i);
                // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice made by
                // the user. Code listening to that signal would miss the change, so it is sent by
                // hand.
                Q_EMIT sort->activated(i);
                QString order = sort->itemText(i).toLower();
                // Each run of other characters becomes one hyphen, so an entry such as "Last
                // Edited" would be saved as "gallery-sorted-last-edited".
                order.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
                savePicture(&gallery, QStringLiteral("gallery-sorted-") + order);
            }
        }
        LocationGridView places(vm.cast());
        places.resize(1000, 700);
        places.show();
        settle();
        if (auto* search = places.findChild<QLineEdit*>(QStringLiteral("searchText"))) {
            search->setText(QStringLiteral("Quenthwaite"));
            savePicture(&places, QStringLiteral("locations-no-match") + suffix);
        }
    });
    vm.cast().setSelectedCharacterId(character);
    vm.cast().setSelectedLocationId(location);
}

// Sections that need a book, with none chosen: "Select a manuscript first".
inline void saveNoBookSections(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    // Both are copies taken before the selection is cleared, as the book and the scene are
    // reopened from them at the end.
    const std::optional<Manuscript> book = vm.selectedManuscript();
    const std::optional<Scene> scene = vm.selectedScene();
    vm.selectManuscript(std::nullopt);
    for (const auto section :
         {ContentViewModel::MiddleSection::magicSystems, ContentViewModel::MiddleSection::planets}) {
        vm.setMiddleSection(section);
        inLightAndDark(app, [&](const QString& suffix) {
            savePicture(&window,
                        QStringLiteral("section-") + toRaw(section) + QStringLiteral("-no-book") + suffix);
        });
    }
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    if (book) vm.openManuscript(*book);
    // The scene that was open, not the newest: scenes stored in one millisecond tie on their stamps.
    if (scene)
        for (const Scene& stored : vm.scenes(scene->chapterId))
            if (stored.id == scene->id) vm.selectScene(stored);
    settle();
}

// The book's sheet in dark, and both appearances when the library refuses to store it.
inline void saveSheetFailures(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    const std::optional<Manuscript> book = vm.selectedManuscript();
    if (!book) return skip(QStringLiteral("sheet-manuscript-edit-*"), QStringLiteral("no book"));
    // Looks for a visible sheet each time it is called, because a sheet closed earlier may still
    // be a child of the window. A pointer kept from one opening must not be used for the next.
    const auto shownSheet = [&]() -> QDialog* {
        for (QDialog* dialog : window.findChildren<QDialog*>())
            if (dialog->isVisible() && dialog->objectName() == QStringLiteral("manuscriptEditSheet"))
                return dialog;
        return nullptr;
    };
    // The unharmed sheet is drawn in dark only, so the preference is set by hand. inLightAndDark
    // below begins with light and needs no reset in between.
    app.appearance().setPreference(AppearancePreference::dark);
    vm.editManuscript(*book);
    settle();
    savePicture(shownSheet(), QStringLiteral("sheet-manuscript-edit-existing-dark"));
    vm.setShowManuscriptEdit(false);
    settle();
    inLightAndDark(app, [&](const QString& suffix) {
        vm.editManuscript(*book);
        settle();
        QDialog* sheet = shownSheet();
        if (!sheet)
            return skip(QStringLiteral("sheet-manuscript-edit-failed") + suffix, QStringLiteral("no sheet"));
        {
            RefusedWrites refused(QStringLiteral("manuscripts"));
            if (auto* confirm = sheet->findChild<QAbstractButton*>(QStringLiteral("confirm")))
                confirm->click();
            // Taken inside the guard's scope, so a save that finishes only while the picture is
            // being made is refused as well. The guard ends before the sheet is closed.
            savePicture(sheet, QStringLiteral("sheet-manuscript-edit-failed") + suffix);
        }
        vm.setShowManuscriptEdit(false);
        settle();
    });
}

// A sheet of the plot whose "Save" the library refuses: it stays open with the reason.
template <class Sheet, class Manager, class Record>
void saveRefusedPlotSheet(QuilloryApp& app, MainWindow& window, ContentViewModel::MiddleSection section,
                          const QList<Record>& records, const QString& table, const QString& name) {
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(section);
    settle();
    // Looked up once, after the section is shown. If the manager is missing or there are no
    // records, both looks are skipped under their own names.
    auto* manager = window.findChild<Manager*>();
    inLightAndDark(app, [&](const QString& suffix) {
        if (!manager || records.isEmpty()) return skip(name + suffix, QStringLiteral("nothing to edit"));
        // Any `Sheet` used here must be constructible from the threads, a record and a parent
        // widget, and must name its save button "save". `Record` is deduced from the list, so
        // callers spell out only the first two types. The guard is declared after the sheet and so
        // ends before it, which means the sheet is torn down with writing allowed again.
        Sheet sheet(vm.threads(), records.constFirst(), manager);
        sheet.show();
        settle();
        RefusedWrites refused(table);
        // `template` is required because the type of `sheet` depends on a template parameter;
        // without it the compiler would read the "<" as a comparison.
        if (auto* store = sheet.template findChild<QAbstractButton*>(QStringLiteral("save"))) store->click();
        savePicture(&sheet, name + suffix);
    });
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
}

// Runs the refused save for both kinds of plot record. The lists are fetched as arguments, before
// the section is switched, and the sheet edits the first record of each.
inline void savePlotSheetFailures(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    saveRefusedPlotSheet<ForeshadowingEditSheet, ForeshadowingManagerView>(
        app, window, ContentViewModel::MiddleSection::foreshadowing, vm.threads().foreshadowing(),
        QStringLiteral("foreshadowing"), QStringLiteral("sheet-foreshadowing-edit-failed"));
    saveRefusedPlotSheet<SubplotEditSheet, SubplotManagerView>(
        app, window, ContentViewModel::MiddleSection::subplots, vm.threads().subplots(),
        QStringLiteral("subplots"), QStringLiteral("sheet-subplot-edit-failed"));
}

// The editor's context menu on a misspelt word and over a selection, with its "AI Magic Fix" entries.
inline void saveEditorMenus(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
    auto* editor = window.findChild<SceneEditorView*>();
    if (!editor || !editor->editor())
        return skip(QStringLiteral("editor-menu-*"), QStringLiteral("no scene editor"));
    RichTextEditor& rich = *editor->editor();
    HoverableTextView* text = rich.textView();
    QString plain = text->toPlainText();
    // A misspelt word is added only if the scene has none yet, so repeated runs don't pile up
    // copies. The addition is saved and stays in the scene. `plain` is read again afterwards
    // because the position below is counted in the new text.
    if (!plain.contains(QStringLiteral("whsiper"))) {
        QTextCursor end(text->document());
        end.movePosition(QTextCursor::End);
        text->setTextCursor(end);
        text->insertPlainText(QStringLiteral(" A whsiper of salt."));
        editor->flushSave();
        settle(200);
        plain = text->toPlainText();
    }
    const int word = int(plain.indexOf(QStringLiteral("whsiper")));
    inLightAndDark(app, [&](const QString& suffix) {
        QTextCursor caret(text->document());
        // Two characters in, so the caret is inside the word and not at its edge. In "A whsiper of
        // salt." the word starts at 2 and the caret goes to 4, between "h" and "s".
        caret.setPosition(word + 2);
        text->setTextCursor(caret);
        settle(100);  // the spelling pass
        // cursorRect is in viewport coordinates. The same point is given to the menu's maker as it
        // is and mapped to the screen for the popup, so menu and word belong together.
        const QPoint point = text->cursorRect(caret).center();
        std::unique_ptr<QMenu> spelling(rich.makeContextMenu(point));
        saveMenu(spelling.get(), text->viewport()->mapToGlobal(point),
                 QStringLiteral("editor-menu-spelling") + suffix);
        QTextCursor selection(text->document());
        // The first call moves anchor and caret to 0, the second only the caret, which selects up
        // to 40 characters. A scene of 25 characters is selected whole; without the limit the
        // position would lie outside the document and Qt would refuse it.
        selection.setPosition(0);
        selection.setPosition(std::min(40, int(plain.size())), QTextCursor::KeepAnchor);
        text->setTextCursor(selection);
        const QPoint start = text->cursorRect(selection).center();
        std::unique_ptr<QMenu> menu(rich.makeContextMenu(start));
        saveMenu(menu.get(), text->viewport()->mapToGlobal(start),
                 QStringLiteral("editor-menu-selection") + suffix);
        if (menu)
            for (QAction* action : menu->actions())
                if (action->menu() && action->text().contains(QStringLiteral("Magic"))) {
                    // saveMenu has hidden the parent menu by now, so it is popped up again to
                    // stand beside its submenu, which is moved right by the parent's width.
                    menu->popup(text->viewport()->mapToGlobal(start));
                    saveMenu(action->menu(), text->viewport()->mapToGlobal(start) + QPoint(menu->width(), 0),
                             QStringLiteral("editor-menu-ai-magic-fix") + suffix);
                    menu->hide();
                }
        // Drops the selection, so the text is not left highlighted when the loop is done.
        text->setTextCursor(caret);
    });
}

// Find and replace without a match.
inline void saveSearchStates(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    inLightAndDark(app, [&](const QString& suffix) {
        ManuscriptSearchView search(vm, &window);
        search.show();
        settle();
        auto* find = search.findChild<QLineEdit*>(QStringLiteral("findField"));
        if (!find) return skip(QStringLiteral("search-no-match") + suffix, QStringLiteral("no find field"));
        find->setText(QStringLiteral("Quenthwaite"));
        // With an interval of 0 the search runs on the next pass of the event loop instead of
        // after a typing pause. The setting stays for this window, so the later start() is just as
        // quick.
        search.searchTimer().setInterval(0);
        search.searchTimer().start();
        savePicture(&search, QStringLiteral("search-no-match") + suffix);
        // Replace All refused by the library, then done (back and forth, so each look has hits).
        const bool light = suffix == QStringLiteral("-light");
        // The second look undoes the first only in part. With three "lamp" and one "lantern" in
        // the book, light turns all into four "lantern", and dark turns those into four "lamp".
        // The stored text is really changed, so pictures taken later show the result.
        find->setText(light ? QStringLiteral("lamp") : QStringLiteral("lantern"));
        auto* replace = search.findChild<QLineEdit*>(QStringLiteral("replaceField"));
        auto* all = search.findChild<QAbstractButton*>(QStringLiteral("replaceAllButton"));
        if (!replace || !all)
            return skip(QStringLiteral("search-replace-*") + suffix, QStringLiteral("no replace"));
        replace->setText(light ? QStringLiteral("lantern") : QStringLiteral("lamp"));
        search.searchTimer().start();
        // The hits must be in before Replace All is pressed.
        settle();
        {
            RefusedWrites refused(QStringLiteral("scenes"));
            all->click();
            savePicture(&search, QStringLiteral("search-replace-refused") + suffix);
        }
        // The refused attempt left the text unchanged, so the same hits are still there and this
        // click, with the guard gone, replaces them.
        all->click();
        savePicture(&search, QStringLiteral("search-replaced") + suffix);
    });
}

// The AI settings in both appearances: the app's window on each tab, a provider with a stored key
// (its model picker, description and features), the key-saved alert, the keyring's refusal, and
// every tab of the AI style screen.
inline void saveSettingsStates(QuilloryApp& app) {
    inLightAndDark(app, [&](const QString& suffix) {
        if (suffix == QStringLiteral("-dark")) {
            app.openSettings(AppSettingsTab::aiProvider);
            savePicture(app.settingsWindow(), QStringLiteral("settings-ai-provider-dark"));
            app.openSettings(AppSettingsTab::aiStyle);
            savePicture(app.settingsWindow(), QStringLiteral("settings-ai-style-dark"));
            if (app.settingsWindow()) app.settingsWindow()->close();
        }
        // Keys go to memory, so the computer's keyring is neither read nor written. The pointer is
        // kept here as well as in the configuration, which lets the code below make the store fail
        // and work again under the same view.
        const auto keychain = std::make_shared<InMemoryKeychainStore>();
        AIConfiguration config(keychain);
        config.setSelectedProvider(AIConfiguration::AIProvider::openai);
        config.saveConfiguration();
        {
            AISettingsView view(config);
            view.resize(720, 820);
            view.show();
            settle();
            auto* input = view.findChild<QLineEdit*>(QStringLiteral("openaiKeyInput"));
            auto* store = view.findChild<QAbstractButton*>(QStringLiteral("saveOpenAIKey"));
            // This return leaves the whole look, so the style tabs further down are left out too.
            if (!input || !store)
                return skip(QStringLiteral("settings-ai-key-*") + suffix, QStringLiteral("no key field"));
            // The refusal comes first on purpose: the second attempt stores the key, and the last
            // picture of this view needs a provider that has one.
            keychain->setFailure(QStringLiteral("The system keyring is locked."));
            input->setText(QStringLiteral("sk-screens-not-a-real-key"));
            saveRaised(QStringLiteral("settings-ai-key-warning") + suffix, QStringLiteral("keyWarning"),
                       [&] { store->click(); });
            keychain->setFailure(QString());
            input->setText(QStringLiteral("sk-screens-not-a-real-key"));
            saveRaised(QStringLiteral("settings-ai-key-saved") + suffix, QStringLiteral("keySavedAlert"),
                       [&] { store->click(); });
            savePicture(&view, QStringLiteral("settings-ai-configured") + suffix);
        }
        // The customizer works in a folder of its own, apart from the app's style settings. The
        // folder is declared first and therefore removed after the customizer is gone.
        QTemporaryDir folder;
        AICustomizerManager customizer(folder.path());
        AICustomizerView style(customizer);
        style.resize(720, 820);
        style.show();
        for (AICustomizerView::Tab tab : allCases<AICustomizerView::Tab>()) {
            if (tab == AICustomizerView::Tab::style) continue;  // the settings window shows it
            style.setSelectedTab(tab);
            QString name = toRaw(tab).toLower();
            // Here digits count as separators too, unlike in the gallery's sort names: a tab
            // called "Tone 2" would give "tone-" before the suffix.
            name.replace(QRegularExpression(QStringLiteral("[^a-z]+")), QStringLiteral("-"));
            savePicture(&style, QStringLiteral("settings-ai-style-") + name + suffix);
        }
    });
}

// The daily goal being edited (and refused), and the Pomodoro alert.
inline void saveGoalAndPomodoro(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(ContentViewModel::MiddleSection::stats);
    settle();
    auto* stats = window.findChild<WritingStatsView*>();
    inLightAndDark(app, [&](const QString& suffix) {
        if (!stats)
            return skip(QStringLiteral("stats-goal-editor") + suffix, QStringLiteral("no statistics panel"));
        stats->openGoalEditor();
        saveAtWindowSizes(&window, QStringLiteral("stats-goal-editor") + suffix);
        // The keyboard check's Escape in the goal field closes the editor, as a writer's does.
        stats->openGoalEditor();
        // Text that is no number, so saveGoal() has something to refuse. The editor is then closed
        // explicitly, so the next look opens it afresh.
        if (auto* field = stats->findChild<QLineEdit*>(QStringLiteral("goalField")))
            field->setText(QStringLiteral("lots"));
        stats->saveGoal();
        savePicture(&window, QStringLiteral("stats-goal-refused") + suffix);
        stats->closeGoalEditor();
        // The alert must exist before the message is set, since the message is what raises it. It
        // is built anew for each look and goes at the end of the lambda.
        PomodoroAlert alert(vm.editor(), &window);
        saveRaised(QStringLiteral("pomodoro-alert") + suffix, QStringLiteral("pomodoroAlert"), [&] {
            vm.editor().setPomodoroAlertMessage(
                QStringLiteral("Time for a short break! Stretch and rest your eyes."));
        });
        // Cleared so that the same text counts as a new message in the next look.
        vm.editor().setPomodoroAlertMessage(std::nullopt);
    });
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
}

// A middle-column list's context menu on its first row, then the question its "Delete" raises.
inline void saveListMenuQuestion(QuilloryApp& app, MainWindow& window,
                                 ContentViewModel::MiddleSection section, const QString& listName,
                                 const QString& menuName, const QString& questionName,
                                 const QString& prefix) {
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(section);
    settle();
    QListView* list = nullptr;
    // Several lists may share the object name, so only a visible one with rows will do; if more
    // than one fits, the last is used. The pointer is kept for both looks, which requires the
    // section to stay shown until the end.
    for (QListView* candidate : window.findChildren<QListView*>(listName))
        if (candidate->isVisible() && candidate->model() && candidate->model()->rowCount() > 0)
            list = candidate;
    inLightAndDark(app, [&](const QString& suffix) {
        if (!list)
            return skip(prefix + QStringLiteral("-menu") + suffix, QStringLiteral("no list with rows"));
        // Stands in for a right click on the first row, with the position in viewport coordinates
        // as Qt would send it. The slot has to open its menu without blocking, or the lookup after
        // it would come too late.
        Q_EMIT list->customContextMenuRequested(list->visualRect(list->model()->index(0, 0)).center());
        settle();
        auto* menu = qobject_cast<QMenu*>(shownWindow(menuName));
        if (!menu) return skip(prefix + QStringLiteral("-menu") + suffix, QStringLiteral("no menu appeared"));
        savePicture(menu, prefix + QStringLiteral("-menu") + suffix);
        saveRaised(QStringLiteral("question-delete-") + prefix + suffix, questionName, [&] {
            // The menu is still open when its entry is triggered. If the question blocks, close()
            // is reached only after saveRaised has rejected it, so the menu must outlive the
            // question.
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("Delete")) {
                    action->trigger();
                    break;
                }
            menu->close();
        });
    });
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
}

// The delete questions of the plot's lists.
inline void savePlotQuestions(QuilloryApp& app, MainWindow& window) {
    // The names have to equal the object names set by the views. A mismatch in the list's or
    // menu's name gives skipped menu pictures, one in the question's name a skip after the
    // timeout.
    saveListMenuQuestion(app, window, ContentViewModel::MiddleSection::foreshadowing,
                         QStringLiteral("foreshadowingList"), QStringLiteral("foreshadowingMenu"),
                         QStringLiteral("deleteHintQuestion"), QStringLiteral("foreshadowing"));
    saveListMenuQuestion(app, window, ContentViewModel::MiddleSection::subplots,
                         QStringLiteral("subplotList"), QStringLiteral("subplotMenu"),
                         QStringLiteral("deleteSubplotQuestion"), QStringLiteral("subplot"));
}

// A scene whose stored text cannot be read: shown read-only under its notice.
inline void saveUnreadableScene(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    const std::optional<Chapter> chapter = vm.selectedChapter();
    const std::optional<Scene> before = vm.selectedScene();
    if (!chapter || !chapter->id)
        return skip(QStringLiteral("scene-editor-unreadable-*"), QStringLiteral("no chapter"));
    Scene broken;
    broken.chapterId = *chapter->id;
    broken.title = writtenTitle(QStringLiteral("Recovered from an old disk"));
    // A high number, to place the scene behind the chapter's other scenes.
    broken.sceneOrder = 99;
    // The part after the prefix is valid Base64, so decoding succeeds and gives "not rtf at all".
    // The text then fails as RTF, which is the state wanted here.
    broken.content =
        QStringLiteral("RTF_BASE64:") + QString::fromLatin1(QByteArray("not rtf at all").toBase64());
    broken = DatabaseManager::shared().saveScene(broken);
    // The scene was stored directly in the library, past the view model, so the chapter's scenes
    // have to be loaded again before it is selected.
    vm.refreshScenes(*chapter->id);
    vm.selectScene(broken);
    inLightAndDark(app, [&](const QString& suffix) {
        savePicture(&window, QStringLiteral("scene-editor-unreadable") + suffix);
    });
    // The earlier scene is selected before the broken one is deleted, so the editor is not showing
    // a scene that is being removed.
    if (before) vm.selectScene(*before);
    settle();
    vm.deleteScene(broken);
    settle();
}

// The location gallery asking the AI for a place: its sheet, the toolbar while it is generated
// (the reply held), in both appearances.
inline void saveLocationGenerate(QuilloryApp& app) {
    FakeAI ai;
    inLightAndDark(app, [&](const QString& suffix) {
        LocationGridView places(ai.vm->cast());
        places.resize(1000, 700);
        places.show();
        settle();
        auto* ask = places.findChild<QAbstractButton*>(QStringLiteral("aiGenerate"));
        if (!ask)
            return skip(QStringLiteral("locations-generate-sheet") + suffix, QStringLiteral("no AI button"));
        ask->click();
        settle();
        auto* sheet = qobject_cast<QDialog*>(shownWindow(QStringLiteral("aiGenerateSheet")));
        if (!sheet)
            return skip(QStringLiteral("locations-generate-sheet") + suffix, QStringLiteral("no sheet"));
        if (auto* prompt = sheet->findChild<QLineEdit*>(QStringLiteral("aiPrompt")))
            prompt->setText(QStringLiteral("A drowned chapel that rings at low tide"));
        savePicture(sheet, QStringLiteral("locations-generate-sheet") + suffix);
        // Held before the request is made, otherwise a quick reply could end the generation before
        // its picture is taken.
        ai.server.hold();
        // Sends the sheet's signal directly instead of pressing its button. The cast is not
        // checked, so a dialog named "aiGenerateSheet" must be an AIGenerateSheet. Closing the
        // sheet afterwards uncovers the gallery for the next picture.
        Q_EMIT qobject_cast<AIGenerateSheet*>(sheet)->generateRequested(
            QStringLiteral("A drowned chapel that rings at low tide"));
        sheet->reject();
        // Only when the request has reached the server is the generation known to be under way.
        waitUntil([&] { return ai.server.hasHeldRequest(); });
        savePicture(&places, QStringLiteral("locations-generating") + suffix);
        // The failure is set up before the request is let go, so that it ends in a refusal and
        // adds no place for the dark pass to show.
        ai.server.failNext(FakeAI::refusal());
        ai.server.release();
        // `places` is a local and is destroyed when this lambda ends, so its running generation is
        // given up to five seconds to finish first.
        settleUntil([&] { return places.generationsRunning() == 0; }, 5000);
    });
}

// The inspector's comment menu and a comment's note being edited in place.
inline void saveCommentEditing(QuilloryApp& app) {
    ContentViewModel& vm = app.viewModel();
    const std::optional<Scene> scene = vm.selectedScene();
    if (!scene || vm.editor().sceneComments().isEmpty())
        return skip(QStringLiteral("scene-inspector-comment-*"), QStringLiteral("no scene with comments"));
    inLightAndDark(app, [&](const QString& suffix) {
        SceneInspectorView inspector(vm.editor(), *scene);
        inspector.resize(300, 820);
        inspector.show();
        settle();
        auto* comments = inspector.findChild<SceneCommentsView*>();
        if (!comments)
            return skip(QStringLiteral("scene-inspector-comment-*") + suffix, QStringLiteral("no comments"));
        // The last unresolved comment wins, with the first comment as fallback: for resolved,
        // open, open it is the third. It is a copy, so it stays valid if the list changes.
        SceneComment open = vm.editor().sceneComments().constFirst();
        for (const SceneComment& c : vm.editor().sceneComments())
            if (!c.isResolved) open = c;
        std::unique_ptr<QMenu> menu = comments->menuFor(open);
        QWidget* row = comments->findChild<QWidget*>(QStringLiteral("commentRow"));
        // The row serves only to place the menu. It is the first one found and need not belong to
        // the chosen comment; without a row the whole comments view is used.
        saveMenu(menu.get(), (row ? row : comments)->mapToGlobal(QPoint(40, 20)),
                 QStringLiteral("scene-inspector-comment-menu") + suffix);
        // Works on the hidden menu and puts the comment into editing for the next picture. A
        // missing menu gives an empty list.
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text() == QStringLiteral("Edit Note")) action->trigger();
        savePicture(&inspector, QStringLiteral("scene-inspector-comment-editing") + suffix);
    });
}

// The question before a rewrite in progress is thrown away.
inline void saveRewriteDiscard(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
    auto* editor = window.findChild<SceneEditorView*>();
    auto* rewrite = editor ? editor->findChild<QAction*>(QStringLiteral("rewriteAction")) : nullptr;
    if (!rewrite || !vm.selectedScene())
        return skip(QStringLiteral("question-discard-rewrite-*"), QStringLiteral("no scene editor"));
    rewrite->trigger();
    settle();
    HoverableTextView* text = editor->editor()->textView();
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    // Gives the rewrite something that would be lost, at the end of the text.
    text->insertPlainText(QStringLiteral(" A second try at the last line."));
    inLightAndDark(app, [&](const QString& suffix) {
        saveRaised(QStringLiteral("question-discard-rewrite") + suffix, QStringLiteral("discardQuestion"),
                   [&] {
                       // Several discard buttons may exist, so the visible one is pressed, and the
                       // return keeps a second from being clicked. If the question blocks, click()
                       // comes back once saveRaised has rejected it.
                       for (QAbstractButton* button :
                            window.findChildren<QAbstractButton*>(QStringLiteral("discardButton")))
                           if (button->isVisible()) return button->click();
                   });
    });
    // Both questions were rejected, so the rewrite is still in progress. It is ended here without
    // asking, so the pictures that follow find the normal editor.
    vm.editor().abandonRewrite(*vm.selectedScene());
    settle();
}

}  // namespace quillory::screens
