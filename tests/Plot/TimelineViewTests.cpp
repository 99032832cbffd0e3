/*
 * Tests the story timeline at two levels. The first two tests call the plain functions that group
 * scenes into columns, word the status line and parse a sort key, with no widget or database. The
 * others share a fixture: each fills the test database, selects a book, shows a real view over the
 * outline view model, drives it with clicks and keys, then reads back labels, widget state or the
 * stored rows. Event draining stands between an action and its check wherever layout or a reload
 * has to settle first.
 */
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <limits>

#include "Support/RingAlone.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Components/Decor.h"
#include "Views/Plot/TimelineColumnView.h"
#include "Views/Plot/TimelineSceneCard.h"
#include "Views/Plot/TimelineView.h"
#include "Views/Style/FocusRing.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Item = OutlineArea::TimelineItem;

// Fills in just the fields given here and leaves the rest at their defaults. A chapterId of
// nullopt makes a chapter without an id, and a key of nullopt a scene without a sort key.
Item item(std::optional<qint64> chapterId, qint64 chapterOrder, qint64 sceneId, qint64 sceneOrder,
          std::optional<qint64> key) {
    Item made;
    made.chapter.id = chapterId;
    made.chapter.chapterOrder = chapterOrder;
    made.scene.id = sceneId;
    made.scene.sceneOrder = sceneOrder;
    made.scene.storySortKey = key;
    return made;
}

// Each column as its chapter id followed by its scene ids.
QList<QList<qint64>> shape(const QList<TimelineColumn>& columns) {
    // Nested lists let a single comparison check which chapters have columns, their order and the
    // order of scenes within each. The scene id is dereferenced, so every scene passed in must
    // have one.
    QList<QList<qint64>> shown;
    for (const TimelineColumn& column : columns) {
        QList<qint64> ids{column.id};
        for (const Scene& scene : column.scenes) ids.append(*scene.id);
        shown.append(ids);
    }
    return shown;
}

}  // namespace

// In the first case the keys rank the scenes 22 (-2), 11 (5), then the unkeyed 21 and 31. Chapter
// 2 therefore leads because its earliest scene does, and 21 still joins 22 in that column instead
// of opening a second one. The narrative case lists scene 21 before 22 but gives it scene order 2,
// so 22 comes first, whatever the keys -9 and 0 say.
TEST(TimelineColumns, AreGroupedByChapterAndSortedStablyByTheModesKeys) {
    constexpr auto none = std::nullopt;
    const struct {
        const char* name;
        QList<Item> items;
        TimelineMode mode;
        QList<QList<qint64>> expected;
    } cases[] = {
        {"flashback chapter first, unkeyed last",
         {item(1, 1, 11, 1, 5), item(2, 2, 21, 1, none), item(2, 2, 22, 2, -2), item(3, 3, 31, 1, none)},
         TimelineMode::storyTime,
         {{2, 22, 21}, {1, 11}, {3, 31}}},
        {"equal keys keep chapter and scene order",
         {item(1, 1, 11, 1, 4), item(1, 1, 12, 2, 4), item(2, 2, 21, 1, 4), item(3, 3, 31, 1, 9)},
         TimelineMode::storyTime,
         {{1, 11, 12}, {2, 21}, {3, 31}}},
        {"narrative by chapter and scene order, keys ignored",
         {item(2, 2, 21, 2, -9), item(2, 2, 22, 1, 0), item(1, 1, 11, 1, 7)},
         TimelineMode::narrative,
         {{1, 11}, {2, 22, 21}}},
        {"a chapter without an id has no column",
         {item(none, 1, 11, 1, 1), item(2, 2, 21, 1, none)},
         TimelineMode::storyTime,
         {{2, 21}}},
        {"nothing", {}, TimelineMode::narrative, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(shape(deriveColumns(c.items, c.mode)), c.expected) << c.name;

    // The scene whose chapter has no id is still counted.
    const QList<Item> items{item(std::nullopt, 1, 11, 1, 1), item(2, 2, 21, 1, std::nullopt)};
    // Scene 11 has the key 1 and scene 21 has none, hence one of two. The count is taken from the
    // items and not from the columns, where scene 11 is absent.
    EXPECT_EQ(timelineStatusText(TimelinePage{1, 0}, items), "1 of 2 scenes have story dates");
}

// Blanks round the number, a plus sign and leading zeros are accepted. A lone sign, inner spaces,
// a fraction and digits outside ASCII are not. The limits are tested on both sides: the largest
// and smallest 64-bit values parse, and one step beyond either is invalid rather than wrapped or
// clamped. Empty or blank text is a third outcome, meaning no key, and not an error.
TEST(TimelineColumns, SortKeysAreWholeNumbersInTheSixtyFourBitRange) {
    using Kind = SortKeyInput::Kind;
    const qint64 largest = std::numeric_limits<qint64>::max();
    const qint64 smallest = std::numeric_limits<qint64>::min();
    const struct {
        QString text;
        Kind kind;
        qint64 value;
    } cases[] = {
        {"12", Kind::number, 12},
        {"+7", Kind::number, 7},
        {"007", Kind::number, 7},
        {"-2", Kind::number, -2},
        {" 7 ", Kind::number, 7},
        {"9223372036854775807", Kind::number, largest},
        {"-9223372036854775808", Kind::number, smallest},
        {"7.5", Kind::invalid, 0},
        {"+", Kind::invalid, 0},
        {"-", Kind::invalid, 0},
        {"abc", Kind::invalid, 0},
        {"1 2", Kind::invalid, 0},
        {"٣", Kind::invalid, 0},
        {"9223372036854775808", Kind::invalid, 0},
        {"-9223372036854775809", Kind::invalid, 0},
        {"", Kind::noKey, 0},
        {"   ", Kind::noKey, 0},
    };
    for (const auto& c : cases) {
        const SortKeyInput parsed = parseSortKey(c.text);
        EXPECT_EQ(parsed.kind, c.kind) << c.text.toStdString();
        // The value is compared for numbers alone; the 0 in the other rows is a filler.
        if (c.kind == Kind::number) {
            EXPECT_EQ(parsed.key(), c.value) << c.text.toStdString();
        }
    }
}

namespace {

class TimelineScreen : public Workspace {
  protected:
    // The expected texts contain grouped numbers such as "12,480", so the default locale is fixed
    // before a test builds its view, whatever the machine uses. The destructor sets the C locale,
    // so US English does not carry over into tests that run later in the same process.
    TimelineScreen() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~TimelineScreen() override { QLocale::setDefault(QLocale::c()); }

    // A selected book of `chapters` chapters, one scene each.
    void bookOf(int chapters) {
        // Each call makes a further manuscript and selects it, so a test may call this repeatedly.
        // Selection comes last, when the chapters and scenes are already stored.
        book = manuscript("Book");
        for (int i = 1; i <= chapters; ++i) scene(chapter(book, i), 1);
        Internals::setSelectedManuscript(vm, book);
    }
    // The caller owns the view, which works on the fixture's view model and so must go before the
    // fixture does. Events are drained so that callers find the columns laid out and visible.
    std::unique_ptr<TimelineView> show() {
        auto view = std::make_unique<TimelineView>(vm.outline());
        view->resize(1400, 800);
        view->show();
        drainEvents();
        return view;
    }
    static QString status(TimelineView& view) { return view.findChild<QLabel*>("timelineStatus")->text(); }
    // isVisible() also needs every ancestor to be shown, so this is meaningful only for a view
    // that came from show() or was shown by the test.
    static bool visible(TimelineView& view, const char* name) {
        return view.findChild<QWidget*>(name)->isVisible();
    }
    // Records a failure instead of asserting, because a fatal assertion cannot be used in a
    // function that returns a value. The test runs on after a miss, with a null card.
    static TimelineSceneCard* card(TimelineView& view, qint64 sceneId) {
        for (auto* card : view.findChildren<TimelineSceneCard*>())
            if (card->scene().id == sceneId) return card;
        ADD_FAILURE() << "no card for scene " << sceneId;
        return nullptr;
    }
    // Reads the row straight from the database, past the view model, as "label|key". COALESCE is
    // needed because joining NULL with || gives NULL for the whole text; a cleared date thus reads
    // "NULL|NULL", and a label without a key "Day 1|NULL".
    SqlValue stored(qint64 sceneId) {
        return db.queue().read([&](Database& d) {
            return d.scalar(
                QStringLiteral(
                    R"(SELECT COALESCE("story_date_label", 'NULL') || '|' || COALESCE("story_sort_key", 'NULL')
                   FROM "scenes" WHERE "id" = ?)"),
                {sceneId});
        });
    }

    Manuscript book;
};

}  // namespace

// The page start is a zero-based column index, while the status counts from one. With 12 chapters
// the third page starts at 10, reads "Ch. 11–12 of 12" and holds min(5, 12 - 10) = 2 columns. A
// book that fits on one page shows totals instead of a range, and neither paging button.
TEST_F(TimelineScreen, TheHeaderPagesFiveChaptersAtATime) {
    const struct {
        int chapters;
        QStringList pages;  // the status on each page, turning forward
    } cases[] = {
        {5, {"5 scenes · 5 chapters"}},
        {6, {"Ch. 1–5 of 6", "Ch. 6–6 of 6"}},
        {12, {"Ch. 1–5 of 12", "Ch. 6–10 of 12", "Ch. 11–12 of 12"}},
    };
    for (const auto& c : cases) {
        bookOf(c.chapters);
        auto view = show();
        for (int page = 0; page < c.pages.size(); ++page) {
            EXPECT_EQ(status(*view), c.pages[page]) << c.chapters;
            EXPECT_EQ(view->pageStart(), page * 5);
            EXPECT_EQ(view->visibleColumns().size(), std::min(5, c.chapters - page * 5));
            EXPECT_EQ(visible(*view, "previousPage"), page > 0);
            EXPECT_EQ(visible(*view, "nextPage"), page + 1 < c.pages.size());
            if (page + 1 < c.pages.size())
                QTest::mouseClick(view->findChild<QWidget*>("nextPage"), Qt::LeftButton);
        }
        // The loop has left the view on its last page, so one step back gives the last but one.
        // With 12 chapters that is the page starting at 5, from which the mode change has to
        // return to 0; with 6 it is already the first page.
        if (c.pages.size() > 1) {
            QTest::mouseClick(view->findChild<QWidget*>("previousPage"), Qt::LeftButton);
            EXPECT_EQ(status(*view), c.pages[c.pages.size() - 2]);
            // A mode change goes back to the first page without reading again.
            QSignalSpy spy(&vm, &ContentViewModel::changed);
            QTest::mouseClick(view->findChild<QWidget*>("storyTime"), Qt::LeftButton);
            EXPECT_EQ(view->timelineMode(), TimelineMode::storyTime);
            EXPECT_EQ(view->pageStart(), 0);
            EXPECT_EQ(status(*view), c.pages[0]);
            EXPECT_TRUE(spy.isEmpty());
        }
    }
}

TEST_F(TimelineScreen, ShowsTheEmptyStateOrTheDatedCountAndGroupedWords) {
    // No book, then a book whose only chapter has no scenes.
    for (bool withBook : {false, true}) {
        if (withBook) {
            book = manuscript("Empty");
            chapter(book, 1);
            Internals::setSelectedManuscript(vm, book);
        }
        auto view = show();
        EXPECT_TRUE(visible(*view, "timelineEmptyState"));
        EXPECT_EQ(status(*view), "0 scenes · 0 chapters");
    }

    book = manuscript("Book");
    Chapter first = chapter(book, 1);
    const Chapter empty = chapter(book, 2);
    Scene long_ = scene(first, 1);
    for (int i = 2; i <= 4; ++i) scene(first, i);
    // Both scenes get a label but only this one a key. The status counts keys, hence "1 of 5"
    // below.
    db.updateSceneStoryDate(*long_.id, "Day 1", 3);
    db.updateSceneStoryDate(*scene(first, 5).id, "No key yet", std::nullopt);
    // The counts are written directly into the tables, before the book is selected and the view
    // built. The chapter's 12480 is deliberately not the sum of its scenes, so the column's text
    // shows that it comes from the chapter's own row. The column groups its digits, the card does
    // not.
    execute(R"(UPDATE "chapters" SET "word_count" = 12480 WHERE "id" = ?)", {*first.id});
    execute(R"(UPDATE "scenes" SET "word_count" = 1234 WHERE "id" = ?)", {*long_.id});
    Internals::setSelectedManuscript(vm, book);
    auto view = show();
    EXPECT_TRUE(visible(*view, "timelineGrid"));
    EXPECT_EQ(status(*view), "1 of 5 scenes have story dates");
    ASSERT_EQ(view->visibleColumns().size(), 1);  // the chapter without scenes has none
    EXPECT_NE(view->visibleColumns()[0]->property("chapterId"), QVariant(*empty.id));
    EXPECT_EQ(view->visibleColumns()[0]->accessibleDescription(), "12,480 words");
    EXPECT_EQ(card(*view, *long_.id)->accessibleDescription(), "1234 words");
}

// The cases run in sequence on one scene, and each starts from what the one before left stored.
// Reordering them changes the expected values: "Day 3|-2" in the second and third is the first
// case's result.
TEST_F(TimelineScreen, ThePopoverStoresWhatIsTypedAndStaysOpenOnFailure) {
    bookOf(1);
    auto view = show();
    const qint64 sceneId = *view->findChildren<TimelineSceneCard*>().first()->scene().id;
    db.updateSceneStoryDate(sceneId, "Old", 5);
    // The date was written behind the view model's back, so the timeline has to be loaded again
    // before its cards know of it.
    vm.outline().loadTimeline();
    drainEvents();

    struct Case {
        const char* name;
        QString label, key;
        const char* press;  // none: a click outside the popover
        QString stored;
        // Also tells whether the popover should close: a press on the disabled Save button does
        // nothing and leaves it open, while the other presses and the outside click close it.
        bool saveEnabled;
    };
    const Case cases[] = {
        {"label and negative key", "Day 3", "-2", "saveStoryDate", "Day 3|-2", true},
        {"invalid key keeps the stored key", "Day 9", "abc", "saveStoryDate", "Day 3|-2", false},
        {"a click outside saves nothing", "Day 4", "6", nullptr, "Day 3|-2", true},
        {"spaces kept as a label", "   ", "", "saveStoryDate", "   |NULL", true},
        {"clear", "ignored", "1", "clearStoryDate", "NULL|NULL", true},
    };
    QString before = "Old|5";
    for (const Case& c : cases) {
        // Looked up anew in each pass, so the loop does not rely on a card outliving a save.
        TimelineSceneCard* shown = card(*view, sceneId);
        QTest::mouseClick(shown->findChild<QWidget*>("storyDateButton"), Qt::LeftButton);
        QFrame* popover = shown->storyDatePopover();
        ASSERT_TRUE(popover && popover->isVisible()) << c.name;
        auto* label = popover->findChild<QLineEdit*>("labelDraft");
        auto* key = popover->findChild<QLineEdit*>("sortKeyDraft");
        auto* save = popover->findChild<QPushButton*>("saveStoryDate");
        // Typing adds to what a field holds, so whatever the popover filled in is removed first.
        label->clear();
        QTest::keyClicks(label, c.label);
        key->clear();
        QTest::keyClicks(key, c.key);
        for (QLineEdit* field : {label, key}) {
            QTest::keyClick(field, Qt::Key_Return);  // neither saves nor closes
            EXPECT_TRUE(popover->isVisible()) << c.name;
            EXPECT_EQ(stored(sceneId), SqlValue(before)) << c.name;
        }
        EXPECT_EQ(save->isEnabled(), c.saveEnabled) << c.name;
        // The outside click goes to the window, not to a chosen widget, at a point 4 pixels in
        // from the lower left corner.
        if (c.press)
            QTest::mouseClick(popover->findChild<QPushButton*>(c.press), Qt::LeftButton);
        else
            QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, QPoint(4, view->height() - 4));
        // Blanks are kept in a label, whereas an empty key is stored as NULL: three spaces and no
        // key give "   |NULL". Clearing ignores both drafts.
        EXPECT_EQ(stored(sceneId), SqlValue(c.stored)) << c.name;
        EXPECT_EQ(popover->isVisible(), !c.saveEnabled) << c.name;
        before = c.stored;
        // Needed after the invalid key, which leaves the popover open; the next pass starts with
        // it closed.
        popover->hide();
        drainEvents();
    }

    // A write that fails keeps the popover open with the error and what was typed, through the reload.
    refuseWrites("scenes");
    TimelineSceneCard* shown = card(*view, sceneId);
    QTest::mouseClick(shown->findChild<QWidget*>("storyDateButton"), Qt::LeftButton);
    QFrame* popover = shown->storyDatePopover();
    // Nothing is cleared before typing here, since the last case left neither label nor key
    // stored. The exact texts checked below depend on that.
    QTest::keyClicks(popover->findChild<QLineEdit*>("labelDraft"), "Dusk");
    QTest::keyClicks(popover->findChild<QLineEdit*>("sortKeyDraft"), "8");
    QTest::mouseClick(popover->findChild<QPushButton*>("saveStoryDate"), Qt::LeftButton);
    drainEvents();
    // The popover is reached through its card, so the reload must keep this very card object
    // rather than build another for the same scene.
    EXPECT_EQ(card(*view, sceneId), shown);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_TRUE(popover->findChild<QLabel*>("storyDateError")->isVisible());
    EXPECT_FALSE(popover->findChild<QLabel*>("storyDateError")->text().isEmpty());
    EXPECT_EQ(popover->findChild<QLineEdit*>("labelDraft")->text(), "Dusk");
    EXPECT_EQ(popover->findChild<QLineEdit*>("sortKeyDraft")->text(), "8");
    EXPECT_EQ(stored(sceneId), SqlValue(QString("NULL|NULL")));
}

TEST_F(TimelineScreen, AddSceneAppendsACardAndACardOpensTheStoredScene) {
    bookOf(1);
    const Chapter only = vm.chapters(book).first();
    // Leaves a gap after order 1. The added scene must get 7 + 1 = 8, the highest order plus one,
    // and not 3, which counting the scenes would give.
    scene(only, 7);
    vm.setMiddleSection(ContentViewModel::MiddleSection::timeline);
    auto view = show();
    TimelineColumnView* column = view->visibleColumns().first();
    QTest::mouseClick(column->findChild<QWidget*>("addScene"), Qt::LeftButton);
    drainEvents();
    // The column is asked for again, as the one clicked may not be the one shown after the reload.
    const QList<TimelineSceneCard*> cards = view->visibleColumns().first()->cards();
    ASSERT_EQ(cards.size(), 3);
    const Scene added = cards.last()->scene();
    EXPECT_EQ(added.sceneOrder, 8);
    EXPECT_EQ(added.status, ContentStatus::draft);
    EXPECT_EQ(cards.last()->accessibleDescription(), "0 words");
    EXPECT_EQ(vm.middleSection(), ContentViewModel::MiddleSection::timeline);

    // The store changes behind the timeline; the editor must get the stored text.
    const Scene first = cards.first()->scene();
    // Saved through the database alone, so the card still holds the scene as it was loaded.
    // Passing that copy on to the editor would lose the new text.
    Scene changed = *db.fetchScene(*first.id);
    changed.content = "Written elsewhere";
    db.saveScene(changed);
    QTest::mouseClick(cards.first(), Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(vm.middleSection(), ContentViewModel::MiddleSection::chapters);
    EXPECT_EQ(vm.selectedChapterId(), only.id);
    ASSERT_TRUE(vm.selectedScene());
    EXPECT_EQ(vm.selectedScene()->id, first.id);
    EXPECT_EQ(vm.selectedScene()->content, "Written elsewhere");
}

// Tab goes down a column as it is shown: each card, then its clock, and "Add Scene" after the last, a
// card added since included.
TEST_F(TimelineScreen, TabGoesDownAColumnAsShown) {
    bookOf(1);
    const Chapter only = vm.chapters(book).first();
    vm.setMiddleSection(ContentViewModel::MiddleSection::timeline);
    auto view = show();
    QTest::mouseClick(view->visibleColumns().first()->findChild<QWidget*>("addScene"), Qt::LeftButton);
    drainEvents();
    TimelineColumnView* column = view->visibleColumns().first();
    const QList<TimelineSceneCard*> cards = column->cards();
    ASSERT_GE(cards.size(), 2);
    QStringList expected;
    for (TimelineSceneCard* card : cards)
        expected << card->scene().title + "|card"
                 << "storyDateButton";
    expected << "addScene";
    QStringList order;
    QWidget* w = cards.first();
    // The focus chain is a ring through the whole window, so widgets outside the column and those
    // Tab skips are passed over. The walk ends once enough stops are found, and the bound of 200
    // ends it if they never are.
    for (int i = 0; i < 200 && order.size() < expected.size(); ++i, w = w->nextInFocusChain()) {
        if (!column->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus)) continue;
        auto* card = qobject_cast<TimelineSceneCard*>(w);
        // The suffix keeps a card's title from being mistaken for another widget's object name.
        order << (card ? card->scene().title + "|card" : w->objectName());
    }
    EXPECT_EQ(order, expected);
    (void)only;
}

// An untitled scene is named on the timeline as the chapter list names it: its first six words, or
// "Untitled Scene" without text; the search's own rule names every untitled hit "Untitled Scene".
TEST_F(TimelineScreen, AnUntitledSceneIsNamedAsTheChapterListNamesIt) {
    const struct {
        QString title;
        QString content;
        QString timeline;
        std::optional<QString> search;  // none: no hit
    } cases[] = {
        {"Harbour", "Ann waved.", "Harbour", "Harbour"},
        {"", "Ann and the tide turned at dusk and nobody came back.", "Ann and the tide turned at…",
         "Untitled Scene"},
        {"", "", "Untitled Scene", std::nullopt},
    };
    book = manuscript("Book");
    const Chapter first = chapter(book, 1);
    QList<qint64> ids;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        Scene s = scene(first, i + 1);
        s.title = cases[i].title;
        s.content = cases[i].content;
        ids.append(*db.saveScene(s).id);
    }
    Internals::setSelectedManuscript(vm, book);
    auto view = show();
    // "Ann" occurs in the text of the first two scenes. The third has neither title nor text, so
    // it yields no hit and its expected search name is nullopt.
    const QList<SearchMatch> hits = vm.editor().searchManuscript(QStringLiteral("Ann"), false, false);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        TimelineSceneCard* shown = card(*view, ids[i]);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->accessibleName(), cases[i].timeline) << i;
        std::optional<QString> searched;
        for (const SearchMatch& hit : hits)
            if (hit.sceneId == ids[i]) searched = hit.sceneTitle;
        EXPECT_EQ(searched, cases[i].search) << i;
    }
}

// Five chapters put the clocks at five horizontal positions in a small window, and the popover has
// to fit for each. The rectangles are compared in screen coordinates, and a failure names the
// card's x position.
TEST_F(TimelineScreen, ThePopoverOpensBesideItsClockInsideTheWindow) {
    bookOf(5);
    auto view = std::make_unique<TimelineView>(vm.outline());
    view->resize(780, 560);
    view->show();
    drainEvents();
    const QRect window = view->geometry();
    for (TimelineSceneCard* card : view->findChildren<TimelineSceneCard*>()) {
        card->openStoryDatePopover();
        drainEvents();
        const QFrame* popover = card->storyDatePopover();
        const auto* save = popover->findChild<QPushButton*>("saveStoryDate");
        const QWidget* clock = card->findChild<QWidget*>("storyDateButton");
        const QRect at = popover->frameGeometry();
        const QString where = QString::number(card->mapTo(view.get(), QPoint(0, 0)).x());
        EXPECT_TRUE(window.contains(at)) << where.toStdString();
        EXPECT_TRUE(window.contains(QRect(save->mapToGlobal(QPoint(0, 0)), save->size())))
            << where.toStdString();
        EXPECT_FALSE(at.intersects(QRect(clock->mapToGlobal(QPoint(0, 0)), clock->size())))
            << where.toStdString();
        // Closed before the next card's popover opens, so that each is measured alone.
        card->storyDatePopover()->hide();
    }
}

// A scene card holding the keyboard is marked by the ring laid round it alone.
TEST_F(TimelineScreen, ASceneCardWithTheKeyboardIsMarkedByTheRingAlone) {
    // Created before the view and, being a local declared earlier, destroyed after it, so the ring
    // is there for the view's whole life.
    FocusRing ring;
    bookOf(1);
    auto view = show();
    // value(0) gives null for an empty list, where first() would be undefined, so the assertion
    // below can report a missing card.
    TimelineSceneCard* first = view->findChildren<TimelineSceneCard*>().value(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(markedByTheRingAlone(first));
}
