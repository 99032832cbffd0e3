/*
 * Drives a real scene inspector panel over a test database, by keys, clicks, drops and menu
 * actions, and checks what reaches the stored rows. Typed edits wait on the panel's save timer
 * until a test fires it, calls flush, presses Return, switches scene or closes the panel; status
 * and point-of-view choices are expected in the row at once. The view model holds the selected
 * scene, and a test hands its current copy to the panel through setScene, as nothing here does
 * that on its own. Results are read back from the database, so a stale copy in the panel or view
 * model cannot satisfy a check.
 */
#include <QComboBox>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "Views/Components/Decor.h"
#include "Views/Components/InkAreas.h"
#include "Views/Editor/SceneInspectorView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Two scenes in chapter one and one in chapter two, with chapter one selected, so tests can switch
// scenes within a chapter or show one from outside it.
class SceneInspectorTest : public Workspace {
  protected:
    SceneInspectorTest() {
        book = manuscript(QStringLiteral("Book"));
        one = chapter(book, 1);
        two = chapter(book, 2);
        first = scene(one, 1);
        second = scene(one, 2);
        elsewhere = scene(two, 1);
        // Every stored change of a scene, counted.
        execute(QStringLiteral(R"(CREATE TABLE "scene_writes" ("scene_id" INTEGER))"));
        // The trigger fires for each updated row even when no value changes, so a needless write
        // is counted too. Updates a test runs itself through SQL also count.
        execute(QStringLiteral(R"(CREATE TRIGGER "count_scene_writes" AFTER UPDATE ON "scenes"
                                  BEGIN INSERT INTO "scene_writes" VALUES (NEW."id"); END)"));
        vm.selectManuscript(*db.fetchManuscript(*book.id));
        vm.selectChapter(one);
    }

    // The scene is selected first because the panel is built from the view model's selected copy.
    // The caller owns the panel, and leaving the scope destroys it.
    std::unique_ptr<SceneInspectorView> open(const Scene& s) {
        vm.selectScene(s);
        auto view = std::make_unique<SceneInspectorView>(vm.editor(), *vm.selectedScene());
        view->resize(300, 900);
        view->show();
        drainEvents();
        return view;
    }
    // Finds a child by object name and type. A miss is only recorded as a failure and null is
    // returned, since the ASSERT macros cannot be used in a function that returns a value.
    template <typename T>
    static T* field(const QWidget& view, const char* name) {
        T* found = view.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Replaces the whole line: the first key typed overwrites the selection. Real key events are
    // used because QLineEdit does not emit textEdited for setText.
    static void typeLine(const QWidget& view, const char* name, const QString& text) {
        auto* edit = field<QLineEdit>(view, name);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Typing an empty string sends no keys, so Backspace has to delete the selected text.
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
    }
    // Appends and keeps what is there: " more" typed into a field holding "old" gives "old more".
    static void typeText(const QWidget& view, const char* name, const QString& text) {
        auto* edit = field<QPlainTextEdit>(view, name);
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, text);
    }
    // Fires the save timer's signal by name instead of waiting out the delay. This does not stop
    // the timer, so a timer found inactive afterwards was stopped by the panel. The ASSERT leaves
    // only this helper; the test itself goes on.
    static void elapse(SceneInspectorView& view) {
        ASSERT_TRUE(view.saveTimer().isActive());
        QMetaObject::invokeMethod(&view.saveTimer(), "timeout");
        drainEvents();
    }
    qint64 writes() { return count("scene_writes"); }
    Scene stored(const Scene& s) { return *db.fetchScene(*s.id); }

    Manuscript book;
    Chapter one, two;
    Scene first, second, elsewhere;
};

TEST(SceneInspectorTags, ParsedAtCommasOnly) {
    // ASCII, fullwidth and ideographic commas split; semicolons do not. Spaces and tabs around a
    // piece are trimmed, but line breaks stay. Empty pieces vanish, while duplicates and letter
    // case are kept. The mixed row splits into "市场 ", " ", "戒指", "王国" and "", which leaves three
    // tags.
    const struct {
        const char* text;
        QStringList tags;
    } cases[] = {
        {"plot, , Subplot ,plot,,", {"plot", "Subplot", "plot"}},
        {"plot; subplot", {"plot; subplot"}},
        {" \t a\t,b ", {"a", "b"}},
        {"", {}},
        {" , ,", {}},
        {"line\nbreak ,x", {"line\nbreak", "x"}},
        {"\nkept\n", {"\nkept\n"}},
        {"市场，戒指、王国", {"市场", "戒指", "王国"}},
        {"市场 ， 、戒指,王国、", {"市场", "戒指", "王国"}},
        {"市场；戒指", {"市场；戒指"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SceneInspectorView::parsedTags(QString::fromUtf8(c.text)), c.tags) << c.text;
}

TEST_F(SceneInspectorTest, EditsInAnyFieldsMakeOneWriteOfThemAll) {
    auto view = open(first);
    typeLine(*view, "titleField", QStringLiteral("The Ford"));
    typeText(*view, "summaryField", QStringLiteral("They cross."));
    // Typing alone stores nothing; both edits are still waiting on one countdown.
    EXPECT_EQ(writes(), 0);
    elapse(*view);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(stored(first).title, QStringLiteral("The Ford"));
    EXPECT_EQ(stored(first).summary, QStringLiteral("They cross."));
    EXPECT_FALSE(view->saveTimer().isActive());

    // Return stores at once; the countdown it cancelled never writes again.
    typeLine(*view, "storyDateField", QStringLiteral("  Day 3  "));
    QTest::keyClick(field<QLineEdit>(*view, "storyDateField"), Qt::Key_Return);
    EXPECT_EQ(writes(), 2);
    EXPECT_FALSE(view->saveTimer().isActive());
    // Gives a save left in the event queue the chance to run before the count is checked again.
    drainEvents();
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(stored(first).storyDateLabel, QStringLiteral("Day 3"));
    // The field keeps what was typed.
    EXPECT_EQ(field<QLineEdit>(*view, "storyDateField")->text(), QStringLiteral("  Day 3  "));
}

// A scene's text dragged from the editor onto the title or the tags arrives as a paste of it would,
// on one line: a title stored with a line break turned the scene's header into two lines.
TEST_F(SceneInspectorTest, TextDroppedOnTheTitleOrTagsIsStoredOnOneLine) {
    auto view = open(first);
    // Both fields receive the same drop before a single save. The line breaks become spaces and
    // the last one is trimmed; as tags, the resulting line then splits at its comma into two.
    for (const char* name : {"titleField", "tagsField"}) {
        auto* line = field<QLineEdit>(*view, name);
        line->clear();
        QMimeData dragged;
        dragged.setText(QStringLiteral("The Ford\nThey cross,\nwet\n"));
        dragged.setHtml(QStringLiteral("<p>The Ford</p><p>They cross,</p><p>wet</p>"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(line, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(line, &drop);
        EXPECT_TRUE(drop.isAccepted()) << name;
    }
    elapse(*view);
    EXPECT_EQ(stored(first).title, QStringLiteral("The Ford They cross, wet"));
    EXPECT_EQ(stored(first).tags, (QStringList{"The Ford They cross", "wet"}));
}

TEST_F(SceneInspectorTest, StoresTrimmedTitleTagsAndDateButNeverTheSortKey) {
    // Set before the panel opens, so that its copy starts with these values. The date label gives
    // the test something to clear, and the sort key must come through a save of the other fields
    // unchanged.
    execute(QStringLiteral(
                R"(UPDATE "scenes" SET "story_sort_key" = 7, "story_date_label" = 'Day 1' WHERE "id" = ?)"),
            {*first.id});
    auto view = open(first);
    typeLine(*view, "titleField", QStringLiteral("   "));
    typeLine(*view, "tagsField", QStringLiteral("plot, , Subplot ,plot,,"));
    typeLine(*view, "storyDateField", QString());
    // The chips follow the typing before anything is saved, and the repeated "plot" gets its own
    // chip.
    EXPECT_EQ(view->findChildren<QWidget*>(QStringLiteral("tagChip")).size(), 3);
    view->flush();
    const Scene s = stored(first);
    EXPECT_EQ(s.title, QString());
    EXPECT_EQ(s.tags, (QStringList{"plot", "Subplot", "plot"}));
    // A cleared date is stored as no value, not as an empty string, while a title of blanks
    // becomes an empty string.
    EXPECT_EQ(s.storyDateLabel, std::nullopt);
    EXPECT_EQ(s.storySortKey, 7);
}

TEST_F(SceneInspectorTest, ShowsTheSceneAndSeedingIsNoEdit) {
    execute(QStringLiteral(R"(UPDATE "scenes" SET "tags" = '["a","b"]', "word_count" = 812 WHERE "id" = ?)"),
            {*first.id});
    // A known old time stamp shows up a write that renews it, as a second check beside the write
    // count.
    stamp("scenes", *first.id, kOldStamp);
    // The setup update above has already fired the trigger, so the count is compared with this
    // baseline and not with zero.
    const qint64 before = writes();
    {
        auto view = open(first);
        EXPECT_EQ(field<QLineEdit>(*view, "tagsField")->text(), QStringLiteral("a, b"));
        EXPECT_EQ(field<QLabel>(*view, "inspectorWordCount")->text(), QStringLiteral("812w"));
        EXPECT_EQ(field<QToolButton>(*view, "povMenuButton")->text(), QStringLiteral("No POV"));
        EXPECT_FALSE(view->saveTimer().isActive());
        QTest::mouseClick(field<QToolButton>(*view, "closeInspectorButton"), Qt::LeftButton);
        EXPECT_FALSE(vm.showSceneInspector());
    }
    // Checked after the block has destroyed the panel, so seeding, closing and destruction are all
    // covered.
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(db.queue().read([&](Database& d) {
        return std::get<QString>(
            d.scalar(QStringLiteral(R"(SELECT "updated_at" FROM "scenes" WHERE "id" = ?)"), {*first.id}));
    }),
              kOldStamp);
}

TEST_F(SceneInspectorTest, StatusChosenWhileATextSaveWaitsSurvivesIt) {
    auto view = open(first);
    typeText(*view, "notesField", QStringLiteral("remember"));
    auto* status = field<QComboBox>(*view, "statusPicker");
    EXPECT_EQ(status->itemText(1), QStringLiteral("Needs Work"));
    status->setCurrentIndex(1);
    // Changing the index in code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it.
    Q_EMIT status->activated(1);
    EXPECT_EQ(stored(first).status, ContentStatus::revision);
    // The panel gets the same scene back with its new status while the notes are still unsaved.
    // That must neither drop the typed notes nor stop the countdown, which elapse requires to be
    // running.
    view->setScene(*vm.selectedScene());
    elapse(*view);
    EXPECT_EQ(stored(first).status, ContentStatus::revision);
    EXPECT_EQ(stored(first).notes, QStringLiteral("remember"));
}

TEST_F(SceneInspectorTest, PendingEditsGoToTheirSceneOnSwitchAndClose) {
    auto view = open(first);
    typeText(*view, "conflictField", QStringLiteral("river high"));
    vm.selectScene(second);
    // The view model already points at the second scene when the panel hears of it. The waiting
    // text must still go to the scene it was typed for, without the timer firing, before the
    // fields are filled anew.
    view->setScene(*vm.selectedScene());
    EXPECT_EQ(stored(first).conflict, QStringLiteral("river high"));
    EXPECT_EQ(stored(second).conflict, QString());
    EXPECT_EQ(field<QPlainTextEdit>(*view, "conflictField")->toPlainText(), QString());
    EXPECT_EQ(field<QLineEdit>(*view, "titleField")->text(), second.title);

    // Closing 0.2 s after typing: stored at once.
    typeText(*view, "purposeField", QStringLiteral("turn"));
    // Makes sure the flag is true beforehand, so that the check after the click proves that
    // closing cleared it.
    vm.setShowSceneInspector(true);
    QTest::mouseClick(field<QToolButton>(*view, "closeInspectorButton"), Qt::LeftButton);
    EXPECT_EQ(stored(second).purpose, QStringLiteral("turn"));
    EXPECT_FALSE(vm.showSceneInspector());
}

TEST_F(SceneInspectorTest, UntouchedFieldsFollowARenameAndAreNotWrittenBack) {
    auto view = open(first);
    ASSERT_TRUE(vm.renameScene(*vm.selectedScene(), QStringLiteral("Renamed")));
    view->setScene(*vm.selectedScene());
    EXPECT_EQ(field<QLineEdit>(*view, "titleField")->text(), QStringLiteral("Renamed"));
    // A title longer than its field shows from its start.
    EXPECT_EQ(field<QLineEdit>(*view, "titleField")->cursorPosition(), 0);
    // A rename the panel has not seen yet is not reverted either.
    execute(QStringLiteral(R"(UPDATE "scenes" SET "title" = 'Elsewhere' WHERE "id" = ?)"), {*first.id});
    // The SQL rename bypassed the view model, so the panel still holds "Renamed". Saving its whole
    // copy for the sake of the summary would put that title back over "Elsewhere".
    typeText(*view, "summaryField", QStringLiteral("x"));
    elapse(*view);
    EXPECT_EQ(stored(first).title, QStringLiteral("Elsewhere"));
    EXPECT_EQ(stored(first).summary, QStringLiteral("x"));
}

TEST_F(SceneInspectorTest, ChapterNotesOnlyForTheSelectedChapterWhenChanged) {
    // The tag is stored along with the notes so the test can show that a later edit of the notes
    // keeps it.
    ASSERT_TRUE(vm.editor().saveChapterNotes(*one.id, QStringLiteral("old"), {QStringLiteral("arc")}));
    drainEvents();
    {
        auto view = open(first);
        EXPECT_TRUE(field<QWidget>(*view, "chapterSection")->isVisible());
        EXPECT_EQ(field<QLabel>(*view, "chapterNotesLabel")->text(),
                  QStringLiteral("CHAPTER NOTES — CHAPTER 1"));
        typeText(*view, "chapterNotesField", QStringLiteral(" more"));
        elapse(*view);
        drainEvents();
        const Chapter c = *db.fetchChapter(*one.id);
        EXPECT_EQ(c.notes, QStringLiteral("old more"));
        EXPECT_EQ(c.tags, QStringList{QStringLiteral("arc")});
        // A scene edit leaves the unchanged chapter notes alone.
        execute(QStringLiteral(R"(CREATE TABLE "notes_writes" ("id" INTEGER))"));
        // An UPDATE OF trigger fires when the statement names the column, even with an equal
        // value, so writing back unchanged notes would be caught. It is created after the first
        // notes save, which is therefore not counted.
        execute(QStringLiteral(R"(CREATE TRIGGER "count_notes_writes" AFTER UPDATE OF "notes" ON "chapters"
                                  BEGIN INSERT INTO "notes_writes" VALUES (NEW."id"); END)"));
        typeText(*view, "notesField", QStringLiteral("n"));
        elapse(*view);
        EXPECT_EQ(stored(first).notes, QStringLiteral("n"));
        EXPECT_EQ(count("notes_writes"), 0);
    }
    // Another chapter's scene: no chapter notes shown.
    auto view = open(elsewhere);
    // The panel still shows a scene of chapter two while chapter one is selected, and this
    // mismatch must hide the section.
    vm.selectChapter(one);
    drainEvents();
    EXPECT_FALSE(field<QWidget>(*view, "chapterSection")->isVisible());
}

TEST_F(SceneInspectorTest, AFailedWriteKeepsTheCopiesAndIsRetried) {
    auto view = open(first);
    refuseWrites("scenes");
    typeLine(*view, "titleField", QStringLiteral("Kept"));
    view->flush();
    EXPECT_TRUE(vm.error());
    EXPECT_EQ(stored(first).title, first.title);
    EXPECT_EQ(field<QLineEdit>(*view, "titleField")->text(), QStringLiteral("Kept"));
    allowWrites("scenes");
    // Nothing is typed between the two flushes, so the failed edit must still count as pending for
    // this one to store it.
    view->flush();
    EXPECT_EQ(stored(first).title, QStringLiteral("Kept"));
}

// A tag chip is one line however long its tag: cut short with "…", and whole on hover as typed, even
// where the tag reads like markup.
TEST_F(SceneInspectorTest, ALongTagChipIsOneLineCutShortAndWholeOnHover) {
    // The tag must not contain a comma, or it would be split into several chips.
    const QString tag = QStringLiteral(
        "<b>x</b> the keeper's ledger of every ship that passed Sallow Point "
        "in the winter the relief boat never came and kept in the margins of the tide tables by Maren");
    ASSERT_GE(tag.size(), 150);
    auto view = open(first);
    typeLine(*view, "tagsField", tag + QStringLiteral(", arc"));
    drainEvents();
    const QList<Decor::Capsule*> chips = view->findChildren<Decor::Capsule*>(QStringLiteral("tagChip"));
    ASSERT_EQ(chips.size(), 2);
    // The chips are told apart by their text, since the test does not rely on the order they are
    // found in. text() gives the whole tag even where the painted one is cut.
    Decor::Capsule* chip = chips[0]->text() == tag ? chips[0] : chips[1];
    Decor::Capsule* other = chip == chips[0] ? chips[1] : chips[0];
    EXPECT_EQ(chip->height(), other->height());

    // Records the text areas drawn during a single grab. Anything but exactly one area yields an
    // empty string, so a tag painted in several pieces fails the checks below.
    const auto painted = [](QWidget* widget) {
        InkAreas::setRecording(true);
        InkAreas::clear();
        widget->grab();
        const QList<InkAreas::Area> areas = InkAreas::of(widget);
        InkAreas::setRecording(false);
        return areas.size() == 1 ? areas[0].text : QString();
    };
    EXPECT_TRUE(painted(chip).endsWith(u'…')) << painted(chip).toStdString();
    EXPECT_EQ(painted(other), QStringLiteral("arc"));

    // Hides any earlier tooltip, so that the one found afterwards comes from this hover.
    QToolTip::hideText();
    const QPoint at = chip->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, chip->mapToGlobal(at));
    QCoreApplication::sendEvent(chip, &hover);
    ASSERT_TRUE(QToolTip::isVisible());
    const QString tip = QToolTip::text();
    // The tooltip may be plain or escaped rich text, so rich text is first turned into what the
    // reader would see. An unescaped "<b>" would be lost on the way and the comparison would fail.
    EXPECT_EQ(Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip, tag);
    QToolTip::hideText();
}

TEST_F(SceneInspectorTest, PointOfViewMenuWritesAtOnce) {
    Character ann;
    ann.name = QStringLiteral("Ann");
    ann = db.saveCharacter(ann);
    // The list goes into the view model before the panel opens, so its menu can offer Ann.
    Internals::setCharacters(vm, {ann});
    auto view = open(first);
    QMenu* menu = field<QMenu>(*view, "povMenu");
    // Of the three entries, the first clears the point of view and the last is the one character.
    ASSERT_EQ(menu->actions().size(), 3);
    menu->actions().at(2)->trigger();
    EXPECT_EQ(stored(first).povCharacterId, ann.id);
    view->setScene(*vm.selectedScene());
    EXPECT_EQ(field<QToolButton>(*view, "povMenuButton")->text(), QStringLiteral("Ann"));
    menu->actions().at(0)->trigger();
    EXPECT_EQ(stored(first).povCharacterId, std::nullopt);
}

// The point-of-view button's arrow stands beside a Thai name, which fills the button's height, not
// under its last letter.
TEST_F(SceneInspectorTest, ThePointOfViewArrowKeepsClearOfTheName) {
    Character malee;
    malee.name = QStringLiteral("มาลี");
    malee = db.saveCharacter(malee);
    Internals::setCharacters(vm, {malee});
    auto view = open(first);
    field<QMenu>(*view, "povMenu")->actions().at(2)->trigger();
    view->setScene(*vm.selectedScene());
    auto* button = field<QToolButton>(*view, "povMenuButton");
    ASSERT_EQ(button->text(), malee.name);
    // Measured once, while the name is set, and used for all three pictures. A size that followed
    // the content would shift the pixels and spoil the comparison.
    const QSize size = button->sizeHint();
    const auto drawn = [&] {
        button->resize(size);
        return button->grab().toImage();
    };
    // Where two pictures of the button differ: what the one thing changed between them draws.
    const auto inkOf = [](const QImage& a, const QImage& b) {
        QRect ink;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const QImage named = drawn();
    // One thing is removed at a time: first the name, then the menu with its arrow. Each
    // neighbouring pair of pictures thus differs by one element only. The menu is kept aside and
    // put back afterwards.
    button->setText(QString());
    const QImage unnamed = drawn();
    QMenu* menu = button->menu();
    button->setMenu(nullptr);
    const QImage bare = drawn();
    button->setMenu(menu);
    const QRect name = inkOf(named, unnamed);
    const QRect arrow = inkOf(unnamed, bare);
    ASSERT_FALSE(name.isEmpty());
    ASSERT_FALSE(arrow.isEmpty());
    // Beside the name with room between them, not against its last letter.
    EXPECT_GE(arrow.left() - name.right(), 4) << "name " << name.left() << "–" << name.right() << ", arrow "
                                              << arrow.left() << "–" << arrow.right();
}

}  // namespace
