/*
 * Drives the knowledge map through its own widgets and compares three places after each step: what
 * the view shows, what the view model holds and what the database row contains. The fixture builds
 * one small book and shows the view on it; tests add entries through the database and load the
 * book again, or create them through the sheet. Changes are followed by a run of the event loop,
 * because the page, list and sheet are checked after pending events have been handled. Writes to
 * the entries table are refused in places to see that a failed save leaves the screen telling what
 * is stored. The last test hosts the map in the main window, where real keyboard focus can be
 * followed.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "App/MainWindow.h"
#include "Plot/HouseDeleteQuestion.h"
#include "Support/FitCheck.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Components/ScenePicker.h"
#include "Views/Plot/KnowledgeEntryDetail.h"
#include "Views/Plot/KnowledgeEntrySheet.h"
#include "Views/Plot/KnowledgeMapView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A book of one chapter: "Gate" told by Ann, an untitled scene told by Bo, one without a teller; Cy
// tells nothing. The map is shown.
class KnowledgeMap : public Workspace {
  protected:
    // The view is built before this body runs, so it meets the characters, the book and the
    // timeline as changes of the view model. Everything is saved first and loaded after, so one
    // selection of the book finds it complete.
    KnowledgeMap() {
        for (const char* name : {"Ann", "Cy", "Bo"}) {
            Character c;
            c.name = QString::fromLatin1(name);
            // The id exists only once the character is saved, so it is taken from the saved copy
            // and filed under the name.
            cast.insert(c.name, *db.saveCharacter(c).id);
        }
        book = manuscript("Book");
        Chapter arrival = chapter(book, 1);
        arrival.title = "Arrival";
        arrival = db.saveChapter(arrival);
        Scene gate = scene(arrival, 1);
        gate.title = "Gate";
        gate.povCharacterId = cast["Ann"];
        Scene rain = scene(arrival, 2);
        rain.title = "";
        rain.content = "The rain had not stopped for days on end here";
        rain.povCharacterId = cast["Bo"];
        // The order here is the reading order that tests rely on: scenes[0] is "Gate", scenes[1]
        // the untitled one, scenes[2] the one left as the helper made it.
        scenes = {db.saveScene(gate), db.saveScene(rain), scene(arrival, 3)};
        Internals::setCharacters(vm, db.fetchCharacters());
        vm.selectManuscript(book);
        vm.outline().loadTimeline();
        view.resize(1100, 700);
        view.show();
        settle();
    }
    // Handles the events already waiting and does not wait for later ones, so it suits changes
    // that finish within the event loop at hand.
    static void settle() { QCoreApplication::processEvents(); }
    // Writes through the database and not through the view model, so tests follow it with a load
    // of the book. The returned copy carries the id needed to read the row back.
    POVKnowledgeEntry stored(const QString& title, KnowledgeCategory category, QList<qint64> known = {},
                             QList<qint64> unknown = {}, std::optional<qint64> sceneId = std::nullopt) {
        POVKnowledgeEntry e;
        e.manuscriptId = *book.id;
        e.title = title;
        e.category = category;
        e.knownByCharacterIds = known;
        e.unknownToCharacterIds = unknown;
        e.sceneId = sceneId;
        return db.savePOVKnowledgeEntry(e);
    }
    // Stores the entries and shows them as a fresh load would.
    void reload() {
        // Dropping the selection first makes the next line a real change of book; the fixture
        // already has this book selected. The timeline is loaded again as well, since the people
        // who tell scenes are taken from it.
        vm.selectManuscript(std::nullopt);
        vm.selectManuscript(book);
        vm.outline().loadTimeline();
        settle();
    }
    // Searches at any depth by type and object name. A miss is reported with the name that was
    // looked for.
    template <class T>
    T* in(QWidget* w, const char* name) {
        T* child = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    // The scroll area's widget changes between the overview and an entry's detail, so callers ask
    // again after each change and should not keep an old pointer.
    QWidget* rightPage() { return view.findChild<QScrollArea*>("knowledgeRightPane")->widget(); }
    QStringList pickerTexts(QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts.append(box->itemText(i));
        return texts;
    }
    // Reads the row past the view model, so a test sees what was truly stored. The values come in
    // the fixed order title, notes, scene, category, with integers turned into text and "NULL" for
    // a value that is neither integer nor text, so a whole row compares as one string list.
    QStringList storedRow(qint64 id) {
        return db.queue().read([&](Database& d) {
            QStringList out;
            for (const char* column : {"title", "notes", "scene_id", "category"}) {
                // A placeholder can bind a value but not a column name, so the column is put in as
                // a quoted identifier from the fixed list above, while the id is bound.
                const SqlValue v =
                    d.scalar(QStringLiteral(R"(SELECT "%1" FROM pov_knowledge_entries WHERE id = ?)")
                                 .arg(QLatin1String(column)),
                             {id});
                if (std::holds_alternative<qint64>(v))
                    out.append(QString::number(std::get<qint64>(v)));
                else if (std::holds_alternative<QString>(v))
                    out.append(std::get<QString>(v));
                else
                    out.append("NULL");
            }
            return out;
        });
    }

    // Ids by first name. Looking up a name that was not inserted adds it with id 0 and reports
    // nothing, so names must be spelled as in the constructor.
    QHash<QString, qint64> cast;
    Manuscript book;
    QList<Scene> scenes;
    // Uses the view model of the base class, which is built earlier and destroyed later than this
    // member, so the view never outlives it.
    KnowledgeMapView view{vm.threads()};
};

}  // namespace

TEST_F(KnowledgeMap, TheSheetStoresOneRowSelectsItAndAFailureKeepsTheSheetOpen) {
    // Two things are decided apart: the stack shows its empty state because the book has no
    // entries, the right pane shows the overview because none is selected.
    ASSERT_EQ(view.findChild<QStackedWidget*>()->currentWidget()->objectName(), "knowledgeEmptyState");
    EXPECT_EQ(rightPage()->objectName(), "knowledgeOverview");
    EXPECT_FALSE(rightPage()->findChild<QWidget*>("keptInTheDark"));
    in<QPushButton>(&view, "addFirstKnowledgeEntry")->click();
    KnowledgeEntrySheet* sheet = view.sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(in<QLabel>(sheet, "sheetTitle")->text(), "New Knowledge Entry");
    auto* save = in<QPushButton>(sheet, "save");
    auto* title = in<QLineEdit>(sheet, "knowledgeTitle");
    auto* notes = in<QPlainTextEdit>(sheet, "knowledgeNotes");
    auto* picker = in<ScenePicker>(sheet, "knowledgeScene");
    EXPECT_EQ(in<QComboBox>(sheet, "knowledgeCategory")->currentText(), "Secret");
    // Row 0 stands for no scene and the scenes follow in reading order, so scenes[i] sits at row i
    // + 1. Choosing row 1 further down therefore means scenes[0], "Gate".
    EXPECT_EQ(pickerTexts(picker), QStringList({"Pre-story / Unknown", "Arrival — Gate",
                                                "Arrival — " + sceneDisplayTitle(scenes[1]),
                                                "Arrival — " + sceneDisplayTitle(scenes[2])}));
    // A scene without a title is listed by the opening words of its text.
    EXPECT_TRUE(pickerTexts(picker)[2].startsWith("Arrival — The rain"));
    EXPECT_FALSE(save->isEnabled());
    // A title of nothing but spaces and tabs counts as empty, so saving stays disabled.
    title->setText(" \t ");
    EXPECT_FALSE(save->isEnabled());

    title->setText(" Elara ");
    notes->setPlainText(" n ");
    // Setting the text leaves the cursor at the start. It is moved to the end so that Return adds
    // the break after " n " and gives " n \n".
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_Return);  // breaks the line, saves nothing
    EXPECT_EQ(notes->toPlainText(), " n \n");
    EXPECT_EQ(view.sheet(), sheet);
    // Puts the notes back with a space on either side. The stored row later shows that the title
    // is trimmed, " Elara " to "Elara", while the notes are kept as typed.
    notes->setPlainText(" n ");
    picker->setCurrentIndex(1);
    in<QComboBox>(sheet, "knowledgeCategory")->setCurrentIndex(2);

    // The failed save must leave the same sheet open with the untrimmed title still in its field,
    // show the reason and add no row, so the user can simply try again.
    refuseWrites("pov_knowledge_entries");
    save->click();
    settle();
    ASSERT_EQ(view.sheet(), sheet);
    EXPECT_TRUE(in<QLabel>(sheet, "sheetError")->text().contains("refused"));
    EXPECT_EQ(title->text(), " Elara ");
    EXPECT_EQ(count("pov_knowledge_entries"), 0);

    allowWrites("pov_knowledge_entries");
    // Return in the title field saves, unlike Return in the notes above. The same sheet is used,
    // so this also shows that a refused save does not block the next one.
    QTest::keyClick(title, Qt::Key_Return);
    settle();
    EXPECT_FALSE(view.sheet());
    ASSERT_EQ(vm.threads().povKnowledgeEntries().size(), 1);
    const POVKnowledgeEntry created = vm.threads().povKnowledgeEntries()[0];
    EXPECT_EQ(storedRow(*created.id), QStringList({"Elara", " n ", QString::number(*scenes[0].id), "Clue"}));
    EXPECT_EQ(vm.threads().selectedPOVKnowledgeEntry(), created);
    EXPECT_EQ(rightPage()->objectName(), "knowledgeEntryDetail");
    EXPECT_EQ(in<QLabel>(rightPage(), "entryTitle")->text(), "Elara");
    EXPECT_EQ(in<QLabel>(rightPage(), "revealedScene")->text(), "Gate");
    // The new entry becomes the selection, and the list's current row follows it.
    EXPECT_EQ(view.list()->currentIndex().row(), 0);

    // "Pre-story / Unknown" stores no scene.
    in<QToolButton>(&view, "addKnowledgeEntry")->click();
    sheet = view.sheet();
    ASSERT_TRUE(sheet);
    in<QLineEdit>(sheet, "knowledgeTitle")->setText("Prologue");
    in<QPushButton>(sheet, "save")->click();
    settle();
    ASSERT_EQ(vm.threads().povKnowledgeEntries().size(), 2);
    // The second entry comes after the first, and its untouched fields are stored as empty notes,
    // no scene and the default category. The detail leaves out the sections that would have
    // nothing to show.
    EXPECT_EQ(storedRow(*vm.threads().povKnowledgeEntries()[1].id),
              QStringList({"Prologue", "", "NULL", "Secret"}));
    EXPECT_FALSE(rightPage()->findChild<QWidget*>("revealedInSection"));
    EXPECT_FALSE(rightPage()->findChild<QWidget*>("notesSection"));
    EXPECT_EQ(view.list()->currentIndex().row(), 1);
}

// The entry points to a scene of another book and has people in both awareness lists. Changing the
// title alone must not lose any of this on the way through the sheet.
TEST_F(KnowledgeMap, EditingKeepsTheAwarenessListsAndAForeignScene) {
    const Manuscript other = manuscript("Other");
    const Scene foreign = scene(chapter(other, 1), 1);
    const POVKnowledgeEntry entry =
        stored("Heir", KnowledgeCategory::secret, {cast["Ann"]}, {cast["Bo"]}, foreign.id);
    reload();
    vm.threads().setSelectedPOVKnowledgeEntry(vm.threads().povKnowledgeEntries()[0]);
    settle();
    // The scene is not among this book's scenes, so the detail shows no section for it although
    // the entry still holds its id.
    EXPECT_FALSE(rightPage()->findChild<QWidget*>("revealedInSection"));
    in<QPushButton>(rightPage(), "editEntry")->click();
    KnowledgeEntrySheet* sheet = view.sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(in<QLabel>(sheet, "sheetTitle")->text(), "Edit Entry");
    // The picker has a row of its own for such a scene. Without it the picker would fall back to
    // another choice, and a save would overwrite the stored id.
    EXPECT_EQ(in<ScenePicker>(sheet, "knowledgeScene")->currentText(), "Scene not in this manuscript");
    in<QLineEdit>(sheet, "knowledgeTitle")->setText("The heir");
    in<QPushButton>(sheet, "save")->click();
    settle();
    EXPECT_FALSE(view.sheet());
    const POVKnowledgeEntry after = vm.threads().povKnowledgeEntries()[0];
    EXPECT_EQ(after.title, "The heir");
    EXPECT_EQ(after.sceneId, foreign.id);
    EXPECT_EQ(after.knownByCharacterIds, QList<qint64>{cast["Ann"]});
    EXPECT_EQ(after.unknownToCharacterIds, QList<qint64>{cast["Bo"]});
    EXPECT_EQ(vm.threads().selectedPOVKnowledgeEntry(), after);
    EXPECT_EQ(in<QLabel>(rightPage(), "entryTitle")->text(), "The heir");
    // Read by the id from before the edit, which shows that the row was changed in place.
    EXPECT_EQ(storedRow(*entry.id)[0], "The heir");
}

TEST_F(KnowledgeMap, AwarenessButtonsStoreShowWhatIsStoredAndUndo) {
    stored("Heir", KnowledgeCategory::secret, {}, {cast["Bo"], cast["Cy"]});
    reload();
    vm.threads().setSelectedPOVKnowledgeEntry(vm.threads().povKnowledgeEntries()[0]);
    settle();
    auto* detail = qobject_cast<KnowledgeEntryDetail*>(rightPage());
    ASSERT_TRUE(detail);
    // Only tellers, in the cast's order: Cy tells nothing.
    QStringList names;
    for (QLabel* name : detail->findChildren<QLabel*>("awarenessName")) names.append(name->text());
    EXPECT_EQ(names, QStringList({"Ann", "Bo"}));
    // A person without a row has no button, and the lookup answers null.
    EXPECT_FALSE(detail->awarenessButton(cast["Cy"], Awareness::knows));

    // The page is looked up at each call, so the answer comes from the one now shown even if a
    // press has replaced it.
    const auto active = [&](const char* who, Awareness choice) {
        auto* d = qobject_cast<KnowledgeEntryDetail*>(rightPage());
        return d->awarenessButton(cast[who], choice)->property("active").toBool();
    };
    const auto press = [&](const char* who, Awareness choice) {
        qobject_cast<KnowledgeEntryDetail*>(rightPage())->awarenessButton(cast[who], choice)->click();
        settle();
    };
    EXPECT_TRUE(active("Bo", Awareness::unaware));
    EXPECT_FALSE(active("Bo", Awareness::knows));
    // One press moves Bo from one list to the other: unaware {Bo, Cy} becomes known {Bo} and
    // unaware {Cy}. Cy has no row here but must stay in the stored list.
    press("Bo", Awareness::knows);
    EXPECT_EQ(vm.threads().selectedPOVKnowledgeEntry()->knownByCharacterIds, QList<qint64>{cast["Bo"]});
    EXPECT_EQ(vm.threads().selectedPOVKnowledgeEntry()->unknownToCharacterIds, QList<qint64>{cast["Cy"]});
    EXPECT_TRUE(active("Bo", Awareness::knows));
    EXPECT_FALSE(active("Bo", Awareness::unaware));
    press("Bo", Awareness::knows);  // the active one again: neither
    EXPECT_TRUE(vm.threads().selectedPOVKnowledgeEntry()->knownByCharacterIds.isEmpty());
    EXPECT_FALSE(active("Bo", Awareness::knows));

    // With the write refused, the button must go on showing the stored state: Ann stays unmarked,
    // the list is still {Cy} and the error is reported.
    refuseWrites("pov_knowledge_entries");
    press("Ann", Awareness::unaware);
    EXPECT_TRUE(vm.error());
    EXPECT_FALSE(active("Ann", Awareness::unaware));
    EXPECT_EQ(vm.threads().povKnowledgeEntries()[0].unknownToCharacterIds, QList<qint64>{cast["Cy"]});
}

// A character's name longer than the pane, of 200 letters or right to left, wraps in its row: the
// overview stays as wide as its pane, every count in view and every name shown.
TEST_F(KnowledgeMap, ALongNameKeepsTheOverviewInsideItsPane) {
    QList<qint64> ids;
    for (const QString& name :
         QStringList{QString(200, u'M'), QStringLiteral("عبد الرحمن بن ") + QString(200, u'\u0645'),
                     QStringLiteral("Ysolde Marchetti-Varga, Keeper of the Ninth Lantern's Logbook")}) {
        Character c;
        c.name = name;
        ids.append(*db.saveCharacter(c).id);
    }
    Internals::setCharacters(vm, db.fetchCharacters());
    // Being unaware of an entry is what gives a person a row on the overview, so all three long
    // names go into that list.
    stored("One", KnowledgeCategory::secret, {}, ids);
    reload();
    for (const QSize size : {QSize(1000, 700), QSize(1100, 700)}) {
        view.resize(size);
        // Handling the resize can post further layout events, so a second run follows before
        // anything is measured.
        settle();
        settle();
        QWidget* page = rightPage();
        ASSERT_EQ(page->objectName(), "knowledgeOverview");
        auto* scroll = view.findChild<QScrollArea*>("knowledgeRightPane");
        // A page no wider than the viewport needs no sideways scrolling to reach the counts at its
        // right edge.
        EXPECT_LE(page->width(), scroll->viewport()->width());
        EXPECT_EQ(fitProblems(&view), QStringList());
    }
}

TEST_F(KnowledgeMap, FilterOverviewDeleteAndAnotherBook) {
    QList<qint64> six;
    for (int i = 0; i < 6; ++i) {
        Character c;
        c.name = QStringLiteral("Extra %1").arg(i);
        six.append(*db.saveCharacter(c).id);
    }
    Internals::setCharacters(vm, db.fetchCharacters());
    // Ann unaware of 1, Bo of 3, Cy of 2, each extra of 1 (one extra of none): Bo, Cy, then the list order.
    stored("One", KnowledgeCategory::secret, {},
           {cast["Ann"], cast["Bo"], cast["Cy"], six[0], six[1], six[2]});
    stored("Two", KnowledgeCategory::clue, {}, {cast["Bo"], cast["Cy"]});
    stored("Three", KnowledgeCategory::secret, {cast["Ann"]}, {cast["Bo"]});
    stored("Four", KnowledgeCategory::other);
    reload();
    QStringList dark;
    for (QWidget* row : rightPage()->findChildren<QWidget*>("keptInTheDarkRow"))
        dark.append(row->accessibleName());
    // Entries of any category count as secrets here: Cy's two are "One", a secret, and "Two", a
    // clue. Ties keep the order of the characters, and the list ends after five rows, so "Extra 2"
    // is left out although it has one too.
    EXPECT_EQ(dark, QStringList({"Bo: 3 secrets", "Cy: 2 secrets", "Ann: 1 secret", "Extra 0: 1 secret",
                                 "Extra 1: 1 secret"}));
    const auto counts = [&] {
        QStringList rows;
        for (QWidget* row : rightPage()->findChildren<QWidget*>("categoryCount"))
            rows.append(row->accessibleName());
        return rows;
    };
    // A category without entries gets no row.
    EXPECT_EQ(counts(), QStringList({"Secret 2", "Clue 1", "Other 1"}));

    // Entry 1 is "Two", a clue, so both filters below hide it while it stays selected.
    vm.threads().setSelectedPOVKnowledgeEntry(vm.threads().povKnowledgeEntries()[1]);
    settle();
    view.setCategoryFilter(KnowledgeCategory::prophecy);
    settle();
    // A filter that matches nothing leaves the empty list in place; the empty state is for a book
    // without entries.
    EXPECT_EQ(view.list()->model()->rowCount(), 0);
    EXPECT_EQ(view.findChild<QStackedWidget*>()->currentWidget(), view.list());
    EXPECT_EQ(view.filterButton()->text(), "Prophecy");
    EXPECT_TRUE(vm.threads().selectedPOVKnowledgeEntry());  // hidden, still selected
    view.setCategoryFilter(KnowledgeCategory::secret);
    settle();
    ASSERT_EQ(view.list()->model()->rowCount(), 2);
    // "One" and "Three" are the secrets, so row 1 of the filtered list is the third entry of the
    // book. Rows and entries match by number only without a filter.
    EXPECT_EQ(view.list()->model()->index(1, 0).data().toString(), "Three");
    view.filterButton()->menu()->actions().first()->trigger();  // "All"
    EXPECT_EQ(view.filterButton()->text(), "All Categories");
    EXPECT_EQ(view.list()->model()->rowCount(), 4);
    // "Two" is back in view at row 1 and is current again, because the selection outlived the
    // filter.
    EXPECT_EQ(view.list()->currentIndex().row(), 1);
    vm.threads().setSelectedPOVKnowledgeEntry(std::nullopt);
    settle();
    EXPECT_EQ(counts(), QStringList({"Secret 2", "Clue 1", "Other 1"}));

    // Delete asks first; deleting the selection shows the overview.
    view.list()->setCurrentIndex(view.list()->model()->index(0, 0));
    settle();
    ASSERT_EQ(vm.threads().selectedPOVKnowledgeEntry()->title, "One");
    // The signal is sent by hand with a point inside the first row, because the menu acts on the
    // entry under that point.
    view.list()->customContextMenuRequested(
        view.list()->visualRect(view.list()->model()->index(0, 0)).center());
    auto* menu = view.findChild<QMenu*>("knowledgeEntryMenu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().size(), 2);
    menu->actions().last()->trigger();
    auto* question = view.findChild<QMessageBox*>("deleteKnowledgeQuestion");
    expectHouseDeleteQuestion(question, "One");
    // Nothing is deleted while the question is open; the row goes only after its button is
    // pressed.
    EXPECT_EQ(count("pov_knowledge_entries"), 4);
    question->findChild<QPushButton*>("delete")->click();
    settle();
    EXPECT_EQ(count("pov_knowledge_entries"), 3);
    EXPECT_FALSE(vm.threads().selectedPOVKnowledgeEntry());
    EXPECT_EQ(rightPage()->objectName(), "knowledgeOverview");

    // Another book: its entries, none selected.
    vm.threads().setSelectedPOVKnowledgeEntry(vm.threads().povKnowledgeEntries()[0]);
    // An entry of the first book is selected at this point, so the change of book has a selection
    // to clear.
    const Manuscript other = manuscript("Other");
    POVKnowledgeEntry theirs;
    theirs.manuscriptId = *other.id;
    theirs.title = "Theirs";
    db.savePOVKnowledgeEntry(theirs);
    vm.selectManuscript(other);
    settle();
    ASSERT_EQ(view.list()->model()->rowCount(), 1);
    EXPECT_EQ(view.list()->model()->index(0, 0).data().toString(), "Theirs");
    EXPECT_FALSE(vm.threads().selectedPOVKnowledgeEntry());
    EXPECT_FALSE(view.list()->currentIndex().isValid());
    EXPECT_EQ(rightPage()->objectName(), "knowledgeOverview");
}

// Marking who knows an entry with the keys in the main window: after each press the keyboard stays on
// the pressed button, so Tab goes on to the next one.
TEST_F(KnowledgeMap, TheKeyboardStaysOnThePressedAwarenessButton) {
    stored("Heir", KnowledgeCategory::secret, {}, {cast["Bo"]});
    MainWindow window(vm);
    window.resize(1280, 820);
    window.show();
    window.activateWindow();
    // Key focus is meaningful only in the active window, so the test stops here if the window does
    // not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.selectedManuscript().has_value(); }, 5000));
    vm.selectManuscript(book);
    vm.setMiddleSection(ContentViewModel::MiddleSection::povManager);
    drainEvents();
    QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("povTabKnowledgeMap")),
                      Qt::LeftButton);
    drainEvents();
    // Searched inside the window, because the fixture's own view shows the same view model and is
    // not the one being driven.
    auto* map = window.findChild<KnowledgeMapView*>();
    ASSERT_TRUE(map);
    auto* list = map->findChild<QAbstractItemView*>(QStringLiteral("knowledgeList"));
    ASSERT_TRUE(list && list->model()->rowCount() == 1);
    // The tellers come from the book's timeline, loaded as the outline loads it.
    vm.outline().loadTimeline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.threads().timelineItems().isEmpty(); }, 5000));
    // The click goes to the viewport, which is what receives the mouse in an item view and whose
    // coordinates visualRect uses.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    drainEvents();
    // Finds the button on the page now shown, and gives null while the pane shows something other
    // than an entry's detail.
    const auto button = [&](const char* who, Awareness choice) {
        auto* pane = map->findChild<QScrollArea*>(QStringLiteral("knowledgeRightPane"));
        auto* detail = qobject_cast<KnowledgeEntryDetail*>(pane->widget());
        return detail ? detail->awarenessButton(cast[who], choice) : nullptr;
    };
    ASSERT_TRUE(button("Ann", Awareness::knows));
    // Focus is placed by hand once; from here on keys alone move it.
    button("Ann", Awareness::knows)->setFocus(Qt::TabFocusReason);
    for (const auto& [who, choice] :
         {std::pair("Ann", Awareness::knows), std::pair("Bo", Awareness::knows)}) {
        SCOPED_TRACE(who);
        // On the second round this proves that the two Tabs of the first led from Ann's "Knows" to
        // Bo's.
        ASSERT_EQ(QApplication::focusWidget(), button(who, choice));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        drainEvents();
        EXPECT_TRUE(vm.threads().selectedPOVKnowledgeEntry()->knownByCharacterIds.contains(cast[who]));
        // The expected button is looked up after the press, so if the page was rebuilt, focus must
        // have passed to the new button for the same person and choice.
        EXPECT_EQ(QApplication::focusWidget(), button(who, choice))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none");
        // On to the next person's "Knows": past this one's "Unaware".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        drainEvents();
    }
}
