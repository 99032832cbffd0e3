/*
 * Drives the application window through its view model and checks what the detail column shows in
 * response: the page for a section, the chapter page's empty states and scene editor, the toolbar
 * above it and the version history sheet. A test shows the window, changes the view model or
 * presses a key or button, drains the event queue, and then looks the widgets up again. That order
 * matters, because pages and the toolbar are destroyed and rebuilt as the selection changes, so a
 * pointer taken earlier may no longer be valid. Where a test must prove that a widget died, it
 * holds it in a QPointer.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

#include "Platform/SceneText.h"
#include "ShellFixture.h"
#include "Support/QtPrinters.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Components/MessageBar.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Plot/LearningGuideView.h"
#include "Views/Plot/TimelineView.h"
#include "Views/Revisions/VersionHistoryView.h"
#include "Views/Shell/ChapterEditorView.h"
#include "Views/Shell/EditorView.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Snowflake/SnowflakeProjectView.h"
#include "Views/World/DeityDetailView.h"
#include "Views/World/MagicSystemDetailView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Kind = EditorView::PageKind;
using Empty = ChapterEditorView::EmptyKind;

// The helpers search the window on each call and cache nothing, so they stay correct after a
// change of section or selection has replaced a page or removed the toolbar.
class DetailColumnTest : public ShellTest {
  protected:
    EditorView& detail() {
        auto* view = window().findChild<EditorView*>();
        EXPECT_TRUE(view);
        return *view;
    }
    ChapterEditorView* page() { return detail().chapterEditorView(); }
    // Null when the window holds no such toolbar. The tests use this to check that the toolbar is
    // really gone, since a merely hidden one would still be found.
    QToolBar* toolbar() { return window().findChild<QToolBar*>(QStringLiteral("editorToolbar")); }
    // Null both when there is no toolbar and when the toolbar has no button of that name.
    QToolButton* button(const char* name) {
        QToolBar* bar = toolbar();
        return bar ? bar->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
    }
    // The enabled states of Focus, Read, History, Inspector and AI, as "FRHIA" with '-' for disabled.
    QString enabledButtons() {
        QString shown;
        for (const char* name :
             {"focusButton", "readButton", "historyButton", "inspectorButton", "aiButton"}) {
            QToolButton* b = button(name);
            shown += !b ? QChar(u'?') : b->isEnabled() ? QChar::fromLatin1(name[0] & ~0x20) : QChar(u'-');
        }
        return shown;
    }
    QString pageText(const char* objectName) {
        auto* label = detail().currentPage()->findChild<QLabel*>(QString::fromLatin1(objectName));
        // The marker keeps a label that does not exist apart from one whose text is empty.
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Runs the change and then the event loop, so that updates the change has queued are done
    // before the next check. Several changes made in one call are drained together, after the last
    // of them.
    void set(const std::function<void()>& change) {
        change();
        drainEvents();
    }
    // A book of `scenes` scenes in one chapter, loaded: it, its chapter and a scene are selected.
    QList<Scene> selectBook(int scenes = 2) {
        // The book has to be stored before the load below, which is what brings it into the view
        // model. The stored scenes are returned so that a test can select one of them or compare
        // ids.
        const QList<Scene> stored = addBook(QStringLiteral("Salt Road"), scenes);
        vm().loadInitialDataNow();
        drainEvents();
        return stored;
    }
};

}  // namespace

TEST_F(DetailColumnTest, EachSectionShowsItsPageAndOnlyChaptersHasTheToolbar) {
    using Section = ContentViewModel::MiddleSection;
    const struct {
        Section section;
        Kind kind;
        const char* page;     // object name of the page or of the screen it holds
        const char* message;  // the placeholder's text, if any
    } cases[] = {
        {Section::chapters, Kind::chapters, "chapterEditorView", nullptr},
        {Section::characters, Kind::characters, "characterGridView", nullptr},
        {Section::locations, Kind::locations, "locationGridView", nullptr},
        {Section::worldLore, Kind::worldLore, "worldLoreView", nullptr},
        {Section::relationships, Kind::relationships, "relationshipGraphView", nullptr},
        {Section::outline, Kind::outline, "outlineBoardView", nullptr},
        {Section::timeline, Kind::timeline, "timelineView", nullptr},
        {Section::stats, Kind::stats, "writingStatsView", nullptr},
        {Section::snowflake, Kind::snowflakeIntro, "snowflakeIntroView", nullptr},
        {Section::subplots, Kind::subplots, "subplotManagerView", nullptr},
        {Section::foreshadowing, Kind::foreshadowing, "foreshadowingManagerView", nullptr},
        {Section::povManager, Kind::povManager, "povManagerView", nullptr},
        {Section::magicSystems, Kind::magicSystemPlaceholder, "pluginPlaceholder",
         "Select a magic system to view its details"},
        {Section::deities, Kind::deityPlaceholder, "pluginPlaceholder",
         "Select a deity to view their details"},
        {Section::factions, Kind::factionPlaceholder, "pluginPlaceholder",
         "Select a faction to view its details"},
        {Section::creatures, Kind::creaturePlaceholder, "pluginPlaceholder",
         "Select a creature to view its details"},
        {Section::technologies, Kind::nothing, "emptyDetail", nullptr},
        {Section::starships, Kind::nothing, "emptyDetail", nullptr},
        {Section::planets, Kind::nothing, "emptyDetail", nullptr},
    };
    // Ties the table to the enum: a section added without a row here stops the test before any
    // page is checked.
    ASSERT_EQ(std::size(cases), size_t(allCases<Section>().size()));
    showLoaded();
    // The columns stay where they are, toolbar or none: nothing moves under the pointer.
    const auto columnsTop = [this] {
        auto* sidebar = window().findChild<LiterarySidebarView*>();
        return sidebar ? sidebar->mapTo(&window(), QPoint()).y() : -1;
    };
    // Measured before the first change of section, so every row of the table is compared with the
    // same starting position.
    const int top = columnsTop();
    for (const auto& c : cases) {
        const std::string label = toRaw(c.section).toStdString();
        set([&] { vm().setMiddleSection(c.section); });
        EXPECT_EQ(columnsTop(), top) << label;
        // Fetched after the change, as the previous section's page may have been replaced.
        QWidget* page = detail().currentPage();
        ASSERT_TRUE(page) << label;
        EXPECT_EQ(detail().currentKind(), c.kind) << label;
        const QString name = QString::fromLatin1(c.page);
        // The expected name may belong to the page itself or to a screen nested inside it; either
        // is accepted.
        EXPECT_TRUE(page->objectName() == name || page->findChild<QWidget*>(name)) << label;
        EXPECT_TRUE(page->isVisible()) << label;
        if (c.message) {
            EXPECT_EQ(pageText("emptyStateText"), QString::fromUtf8(c.message)) << label;
        }
        EXPECT_EQ(toolbar() != nullptr, c.section == Section::chapters) << label;
    }

    // A learning guide comes first, in the chapters section too; the toolbar goes with the chapter page.
    set([&] { vm().setMiddleSection(Section::chapters); });
    set([&] { vm().outline().setSelectedLearningTemplate(StructureTemplate::saveTheCat); });
    auto* guide = qobject_cast<LearningGuideView*>(detail().currentPage());
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->structureTemplate(), StructureTemplate::saveTheCat);
    // The section is still chapters here, so the toolbar depends on the page being shown and not
    // on the section alone.
    EXPECT_FALSE(toolbar());
    set([&] { vm().outline().setSelectedLearningTemplate(StructureTemplate::threeAct); });
    EXPECT_EQ(qobject_cast<LearningGuideView*>(detail().currentPage())->structureTemplate(),
              StructureTemplate::threeAct);
    set([&] { vm().outline().setSelectedLearningTemplate(std::nullopt); });
    // Clearing the template is enough to bring back the chapter page with its toolbar; the section
    // was never changed.
    EXPECT_TRUE(page());
    EXPECT_TRUE(toolbar());
}

// Compares widget identity as well as content. A second record of the same kind must reach the
// existing widget, while a detour through another page must destroy it.
TEST_F(DetailColumnTest, SameKindKeepsItsPageAndHandsItTheRecordAnotherKindRebuilds) {
    showLoaded();
    MagicSystem fire;
    fire.id = 1;
    fire.name = QStringLiteral("Fire");
    MagicSystem tide = fire;
    tide.id = 2;
    tide.name = QStringLiteral("Tide");
    set([&] {
        vm().setMiddleSection(ContentViewModel::MiddleSection::magicSystems);
        vm().world().setSelectedMagicSystem(fire);
    });
    auto* first = qobject_cast<MagicSystemDetailView*>(detail().currentPage());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->system().name, QStringLiteral("Fire"));
    set([&] { vm().world().setSelectedMagicSystem(tide); });
    // The same address shows that the widget was reused, and the name checked next shows that it
    // took over the new record.
    EXPECT_EQ(detail().currentPage(), first);
    EXPECT_EQ(first->system().name, QStringLiteral("Tide"));
    // Through the placeholder and back: a new page.
    QPointer<QWidget> kept = first;
    set([&] { vm().world().setSelectedMagicSystem(std::nullopt); });
    // A QPointer turns null when its object is destroyed. Comparing addresses would prove less,
    // since a new widget may be allocated where the old one was.
    EXPECT_FALSE(kept);
    set([&] { vm().world().setSelectedMagicSystem(fire); });
    EXPECT_TRUE(qobject_cast<MagicSystemDetailView*>(detail().currentPage()));

    // Another fantasy kind is another page.
    Deity sun;
    // The same id as the "Fire" system, so a page chosen by id alone, without regard to the kind
    // of record, would not pass.
    sun.id = 1;
    sun.name = QStringLiteral("Sun");
    set([&] {
        // The deity is selected while the magic systems are still shown, and the section changes
        // afterwards, so the deities section already has its record when it opens.
        vm().world().setSelectedDeity(sun);
        vm().setMiddleSection(ContentViewModel::MiddleSection::deities);
    });
    ASSERT_TRUE(qobject_cast<DeityDetailView*>(detail().currentPage()));
    EXPECT_EQ(qobject_cast<DeityDetailView*>(detail().currentPage())->deity().name, QStringLiteral("Sun"));

    // Leaving the timeline and coming back starts it afresh.
    set([&] { vm().setMiddleSection(ContentViewModel::MiddleSection::timeline); });
    QPointer<QWidget> timeline = detail().currentPage();
    ASSERT_TRUE(qobject_cast<TimelineView*>(timeline));
    set([&] { vm().world().setSelectedDeity(std::nullopt); });  // not the timeline's field: kept
    EXPECT_EQ(detail().currentPage(), timeline);
    set([&] { vm().setMiddleSection(ContentViewModel::MiddleSection::stats); });
    set([&] { vm().setMiddleSection(ContentViewModel::MiddleSection::timeline); });
    // The section is the same as before, but the visit to the statistics in between has destroyed
    // the first timeline page.
    EXPECT_FALSE(timeline);
    EXPECT_TRUE(qobject_cast<TimelineView*>(detail().currentPage()));
}

TEST_F(DetailColumnTest, SnowflakeShowsTheFirstProjectWithTheSelectedIdElseTheIntro) {
    showLoaded();
    SnowflakeProject a;
    a.id = 7;
    a.title = QStringLiteral("First");
    // The copy keeps id 7, so two projects share one id and differ only in title. This is what
    // lets the test tell which of them the lookup picks.
    SnowflakeProject b = a;
    b.title = QStringLiteral("Second");
    set([&] {
        vm().setMiddleSection(ContentViewModel::MiddleSection::snowflake);
        Internals::setSnowflakeProjects(vm(), {a, b});
        // Neither project has id 99: a selected id without a match is treated like no selection
        // and shows the intro.
        vm().setSelectedSnowflakeProjectId(99);
    });
    EXPECT_EQ(detail().currentKind(), Kind::snowflakeIntro);
    EXPECT_EQ(pageText("emptyStateTitle"), QStringLiteral("The Snowflake Method"));
    EXPECT_EQ(pageText("emptyStateText"), QStringLiteral("Design your novel from the ground up."));
    set([&] { vm().setSelectedSnowflakeProjectId(7); });
    auto* project = qobject_cast<SnowflakeProjectView*>(detail().currentPage());
    ASSERT_TRUE(project);
    // Both projects match id 7; the one earlier in the list wins.
    EXPECT_EQ(project->project().title, QStringLiteral("First"));

    // "Start Brainstorming" stores a project and turns to its page.
    set([&] { vm().setSelectedSnowflakeProjectId(std::nullopt); });
    auto* start = detail().currentPage()->findChild<QPushButton*>(QStringLiteral("startBrainstorming"));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->text(), QStringLiteral("Start Brainstorming"));
    start->click();
    drainEvents();
    // The click has replaced the page, so the pointer is fetched anew.
    project = qobject_cast<SnowflakeProjectView*>(detail().currentPage());
    ASSERT_TRUE(project);
    // The id is optional and was not set by this test; a value here shows that the new project has
    // been stored.
    EXPECT_TRUE(project->project().id);
    EXPECT_EQ(project->project().title, QStringLiteral("New Brainstorm"));
}

// Walks from an empty library to a book with a chapter but no scene, then to no chapter, and last
// to no selected book. Each step builds on the selection left by the one before, so the order of
// the blocks matters.
TEST_F(DetailColumnTest, EmptyStatesByPriorityWithTheirToolbarStates) {
    showLoaded();
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->emptyKind(), Empty::welcome);
    EXPECT_EQ(pageText("emptyStateTitle"), QStringLiteral("Welcome to Quillory Studio"));
    EXPECT_EQ(pageText("emptyStateText"),
              QStringLiteral("Every book starts with a blank page.\nCreate a manuscript to begin."));
    EXPECT_EQ(pageText("emptyStateHint"), QStringLiteral("Ctrl+N"));
    // Without any book just the AI button is enabled; the other four need a selection.
    EXPECT_EQ(enabledButtons(), QStringLiteral("----A"));
    QToolButton* focus = button("focusButton");
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->text(), QStringLiteral("Focus"));
    EXPECT_EQ(focus->toolTip(), QStringLiteral("Distraction-free writing (Ctrl+Alt+F)"));
    EXPECT_EQ(button("inspectorButton")->toolTip(),
              QStringLiteral("Scene summary, purpose, notes and tags (Ctrl+Alt+0)"));

    page()->findChild<QPushButton*>(QStringLiteral("newManuscriptButton"))->click();
    drainEvents();
    // The button merely raises the view model's flag. The flag is lowered again below so that the
    // manuscript form does not stay open during the later key presses.
    EXPECT_TRUE(vm().showManuscriptEdit());
    set([&] { vm().setShowManuscriptEdit(false); });

    // A book without a scene, its chapter selected: only Read.
    selectBook();
    ASSERT_TRUE(vm().selectedChapter());
    set([&] { Internals::setSelectedScene(vm(), std::nullopt); });
    // The chapter is still selected, as asserted above; it is the missing scene that brings up
    // this state, despite its name.
    EXPECT_EQ(page()->emptyKind(), Empty::noChapterSelected);
    EXPECT_EQ(pageText("emptyStateTitle"), QStringLiteral("No Chapter Selected"));
    EXPECT_EQ(pageText("emptyStateText"),
              QStringLiteral("Select a chapter from the sidebar or create a new one to start writing."));
    EXPECT_EQ(enabledButtons(), QStringLiteral("-R--A"));

    // Disabled keys do nothing.
    press(&window(), Qt::Key_H, Qt::ControlModifier | Qt::AltModifier);
    press(&window(), Qt::Key_0, Qt::ControlModifier | Qt::AltModifier);
    press(&window(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    // This and the next two checks answer the three presses in order: H for the history, 0 for the
    // inspector, F for focus mode.
    EXPECT_FALSE(page()->versionHistory());
    EXPECT_FALSE(vm().showSceneInspector());
    EXPECT_FALSE(vm().isFocusMode());
    set([&] { Internals::setSelectedChapter(vm(), std::nullopt); });
    press(&window(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    // Read was enabled a moment ago because a chapter was selected. With the chapter cleared, its
    // key does nothing either.
    EXPECT_FALSE(vm().showContinuousRead());

    // Books but none selected: no button.
    set([&] { Internals::setSelectedManuscript(vm(), std::nullopt); });
    EXPECT_EQ(page()->emptyKind(), Empty::noManuscriptSelected);
    EXPECT_EQ(pageText("emptyStateTitle"), QStringLiteral("No Manuscript Selected"));
    EXPECT_EQ(pageText("emptyStateText"), QStringLiteral("Select a project from the sidebar to begin."));
    // Searching without a name matches any push button on the page, so this also rules out buttons
    // the test does not know of.
    EXPECT_FALSE(page()->findChild<QPushButton*>());
}

TEST_F(DetailColumnTest, AddChapterOpensTheEditorOfItsFirstSceneAndAFailureStaysWithTheReason) {
    showLoaded();
    selectBook(1);
    set([&] { Internals::setSelectedScene(vm(), std::nullopt); });
    auto add = [&] {
        // Looked up on each call, because the page may have been rebuilt since the last one. A
        // failed ASSERT leaves just this lambda, and the test itself goes on.
        auto* button = page()->findChild<QPushButton*>(QStringLiteral("addChapter"));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), QStringLiteral("Add Chapter"));
        button->click();
        drainEvents();
    };

    // The trigger makes SQLite refuse the insert with this message, so the failure travels the
    // same path as a real database error, from the write up to the message bar.
    db.queue().write([](Database& d) {
        d.execute(QStringLiteral(R"(CREATE TRIGGER "refuse" BEFORE INSERT ON "chapters")"
                                 R"( BEGIN SELECT RAISE(ABORT, 'disk is full'); END)"));
    });
    add();
    EXPECT_EQ(page()->emptyKind(), Empty::noChapterSelected);
    EXPECT_FALSE(page()->sceneEditor());
    EXPECT_TRUE(window().messageBar().isVisible());
    EXPECT_TRUE(window().messageBar().text().contains(QStringLiteral("disk is full")))
        << window().messageBar().text().toStdString();

    // With the trigger gone the same button must work, which shows that the failed attempt left
    // the page usable.
    db.queue().write([](Database& d) { d.execute(QStringLiteral(R"(DROP TRIGGER "refuse")")); });
    add();
    // Adding the chapter has also created a scene in it and selected both; the checks below tie
    // the editor, the scene and the chapter together by id.
    ASSERT_TRUE(vm().selectedScene());
    ASSERT_TRUE(page()->sceneEditor());
    EXPECT_EQ(page()->sceneEditor()->scene().id, vm().selectedScene()->id);
    EXPECT_EQ(vm().selectedScene()->chapterId, vm().selectedChapter()->id);
    EXPECT_EQ(enabledButtons(), QStringLiteral("FRHIA"));
}

// The writer types at once: from the empty page's button (which goes away with the page) and from a
// new scene made elsewhere, the keys land in the new scene's editor.
TEST_F(DetailColumnTest, ANewChapterOrSceneTakesTheKeyboard) {
    showLoaded();
    selectBook(1);
    window().activateWindow();
    // Key events go to the focus widget, and an inactive window has none, so typing before
    // activation would test nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
    const auto typed = [&](const char* keys) {
        // The keys go to whatever widget has the focus, not to the editor directly. The text
        // therefore arrives only if the editor took the focus by itself.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(keys));
        drainEvents();
        return page()->sceneEditor()
                   ? SceneText::documentText(*page()->sceneEditor()->editor()->textView()->document())
                   : QString();
    };

    set([&] { Internals::setSelectedScene(vm(), std::nullopt); });
    auto* add = page()->findChild<QPushButton*>(QStringLiteral("addChapter"));
    ASSERT_TRUE(add);
    // A real press and release, unlike click(), also passes through Qt's focus handling, as it
    // does when a writer uses the mouse.
    QTest::mouseClick(add, Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(typed("Chapter words"), QStringLiteral("Chapter words"));

    // Takes the focus away from the first editor, so that it must be moved on purpose for the next
    // words to land in the new scene. The exact match below also shows that they were not added to
    // "Chapter words".
    toolbar()->setFocus();
    set([&] { vm().createNewScene(*vm().selectedChapter()); });
    EXPECT_EQ(typed("Scene words"), QStringLiteral("Scene words"));
}

TEST_F(DetailColumnTest, AnotherSceneGetsANewEditorAfterTheOldOneStoredItsText) {
    showLoaded();
    const QList<Scene> scenes = selectBook(2);
    set([&] { Internals::setSelectedScene(vm(), scenes[0]); });
    // The scene whose editor was open each time the page asked for pending text to be stored.
    QList<std::optional<qint64>> flushedBy;
    const QMetaObject::Connection watch =
        QObject::connect(&vm(), &ContentViewModel::pendingSaveFlushRequested, &window(), [&] {
            // Read at the moment the signal fires. If the page swapped editors before asking for
            // the save, the new scene's id, or none, would be recorded here.
            SceneEditorView* editor = page() ? page()->sceneEditor() : nullptr;
            flushedBy.append(editor ? editor->scene().id : std::nullopt);
        });

    QPointer<SceneEditorView> first = page()->sceneEditor();
    ASSERT_TRUE(first);
    // A copy with the same id stands for an edited record of the open scene: the editor must take
    // the new title without being rebuilt and without a flush.
    Scene renamed = scenes[0];
    renamed.title = QStringLiteral("Renamed");
    set([&] { Internals::setSelectedScene(vm(), renamed); });
    EXPECT_EQ(page()->sceneEditor(), first);
    EXPECT_EQ(first->scene().title, QStringLiteral("Renamed"));
    EXPECT_TRUE(flushedBy.isEmpty());

    set([&] { Internals::setSelectedScene(vm(), scenes[1]); });
    EXPECT_FALSE(first);
    ASSERT_TRUE(page()->sceneEditor());
    EXPECT_EQ(page()->sceneEditor()->scene().id, scenes[1].id);
    // Exactly one request, made while the old scene's editor was still open. A second one, or one
    // made after the swap, would change the list.
    EXPECT_EQ(flushedBy, (QList<std::optional<qint64>>{scenes[0].id}));

    // Leaving the section stores the open editor's text before the page goes.
    flushedBy.clear();
    set([&] { vm().setMiddleSection(ContentViewModel::MiddleSection::stats); });
    EXPECT_FALSE(flushedBy.isEmpty());
    // Leaving the section may ask more than once, so just the first request is compared; value(0)
    // gives an empty optional instead of failing when the list is empty.
    EXPECT_EQ(flushedBy.value(0), scenes[1].id);
    // The lambda refers to local variables, while the view model and the window outlive this test
    // body. Without the disconnect, a later flush would write to a destroyed list.
    QObject::disconnect(watch);
}

TEST_F(DetailColumnTest, ToolbarKeysActOnceAndHistorySheetOutlivesItsScene) {
    showLoaded();
    selectBook(1);
    // The menu's Focus and AI commands are the toolbar's: one action per key.
    for (const char* keys : {"Ctrl+Alt+F", "Ctrl+Alt+I", "Ctrl+Alt+R", "Ctrl+Alt+H", "Ctrl+Alt+0"}) {
        // Qt treats a shortcut held by two enabled actions as ambiguous and triggers neither, so a
        // menu action that duplicated a toolbar action would break the key.
        int holders = 0;
        for (QAction* a : window().findChildren<QAction*>())
            if (a->shortcut() == QKeySequence(QString::fromLatin1(keys))) ++holders;
        EXPECT_EQ(holders, 1) << keys;
    }
    press(&window(), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(vm().showAIPanel());
    button("aiButton")->click();
    drainEvents();
    // The key opened the panel and the button closes it, so both toggle the same state.
    EXPECT_FALSE(vm().showAIPanel());
    press(&window(), Qt::Key_0, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(vm().showSceneInspector());
    press(&window(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(vm().showContinuousRead());
    set([&] { vm().setShowContinuousRead(false); });

    press(&window(), Qt::Key_H, Qt::ControlModifier | Qt::AltModifier);
    // Held in a QPointer because the test follows the sheet past the loss of its scene and up to
    // its destruction.
    QPointer<VersionHistoryView> sheet = page()->versionHistory();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(page()->showVersionHistory());
    EXPECT_GE(sheet->minimumWidth(), 820);
    EXPECT_GE(sheet->minimumHeight(), 560);
    EXPECT_EQ(sheet->scene()->id, vm().selectedScene()->id);
    set([&] { Internals::setSelectedScene(vm(), std::nullopt); });
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // The sheet stays open but lets go of the scene, so it does not keep showing one that is no
    // longer selected.
    EXPECT_FALSE(sheet->scene());
    sheet->reject();
    drainEvents();
    EXPECT_FALSE(page()->showVersionHistory());
    // Closing also destroys the sheet, once the events have been drained; the page's flag is
    // lowered with it.
    EXPECT_FALSE(sheet);

    set([&] { vm().loadInitialDataNow(); });
    // The reload just above selects a scene again, without which this button would be disabled and
    // the click would do nothing.
    button("focusButton")->click();
    drainEvents();
    EXPECT_TRUE(vm().isFocusMode());
    EXPECT_FALSE(toolbar());
}
