/*
 * Drives the chapter list with mouse, key, tooltip and drop events and compares what it shows with
 * what the database stores. A test stores chapters and scenes, shows a list over the fixture's
 * view model, acts on rows found by id, and lets settle() run the posted work before it checks.
 * Scenes start with an old time stamp, so a changed `updated_at` proves a write and an unchanged
 * one proves that the row was left alone. Expansion and selection live in the view model, so they
 * can be set before a list exists.
 */
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <functional>

#include "Browser/BrowserFixture.h"
#include "Support/HeldLibrary.h"
#include "Support/InkedRows.h"
#include "Views/Chapters/ChapterRows.h"
#include "Views/Chapters/ChapterTreeModel.h"
#include "Views/Chapters/ChaptersListView.h"
#include "Views/Components/MessageBar.h"
#include "Views/Style/Appearance.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A desktop that says nothing of its appearance.
class QuietDesktop : public SystemAppearance {
  public:
    // With no scheme reported, the rename field pictures do not depend on the desktop the tests
    // run on.
    std::optional<ColorScheme> colorScheme() override { return std::nullopt; }
};

// The helpers that send input settle before they return, so a test can check the list, the view
// model and the database on its next line.
class ChapterList : public Browser {
  protected:
    // The caller owns the list. A smaller `size` makes the rows overflow, which the scrolling test
    // needs.
    std::unique_ptr<ChaptersListView> show(const Manuscript& m, QSize size = {320, 600}) {
        auto list = std::make_unique<ChaptersListView>(vm, m);
        list->resize(size);
        list->show();
        settle();
        return list;
    }

    // `at` is a point in the viewport. When it is given, it alone decides where the click lands,
    // and the index plays no part.
    static void click(ChaptersListView& list, const QModelIndex& index, std::optional<QPoint> at = {}) {
        QTest::mouseClick(list.tree()->viewport(), Qt::LeftButton, {},
                          at.value_or(list.tree()->visualRect(index).center()));
        settle();
    }
    static void doubleClick(ChaptersListView& list, const QModelIndex& index) {
        const QPoint at = list.tree()->visualRect(index).center();
        QTest::mouseDClick(list.tree()->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    // Double-clicks the row, types `text` over its title and ends with `key`.
    static void rename(ChaptersListView& list, const QModelIndex& index, const QString& text,
                       Qt::Key key = Qt::Key_Return) {
        doubleClick(list, index);
        QLineEdit* field = list.renameField();
        ASSERT_TRUE(field);
        // The typed text replaces the selection, so the outcome does not depend on what the field
        // started with.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, key);
        settle();
    }
    // Looks for an exact text, going down into each submenu before the next entry, and gives null
    // when there is none. Callers need not know whether an entry such as "Cut" sits in the menu or
    // in a submenu.
    static QAction* action(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions()) {
            if (a->text() == text) return a;
            if (a->menu())
                if (QAction* inner = action(a->menu(), text)) return inner;
        }
        return nullptr;
    }
    // Opens the rename field of a first chapter and of a scene below it for each of `texts` in turn,
    // hands it to `check` and closes it with Escape.
    void checkRenameFields(
        const QStringList& texts,
        const std::function<void(ChaptersListView&, const QModelIndex&, QLineEdit*, const QString&)>& check) {
        // Declared first and so destroyed last, after the list whose fields are pictured.
        Appearance appearance{std::make_unique<QuietDesktop>()};
        const Manuscript book = manuscript(QStringLiteral("Book"));
        const Chapter one = chapter(book, 1);
        const Scene s = sceneWith(one, 1, QStringLiteral("Dawn"));
        // The chapter is unfolded before the list is built, since the scene's row has to be
        // visible to be double-clicked.
        expand(one);
        auto list = show(book);
        // The indexes serve for all the texts: each field is closed with Escape, so no rename is
        // stored that would change the rows.
        const QModelIndex rows[] = {list->model()->chapterIndex(*one.id), list->model()->sceneIndex(*s.id)};
        for (const QModelIndex& row : rows)
            for (const QString& text : texts) {
                // Chapters are top-level rows, so a valid parent marks a scene in the trace.
                SCOPED_TRACE(text.toStdString() + (row.parent().isValid() ? " scene" : " chapter"));
                doubleClick(*list, row);
                QLineEdit* field = list->renameField();
                ASSERT_TRUE(field);
                check(*list, row, field, text);
                QTest::keyClick(field, Qt::Key_Escape);
                settle();
            }
    }
    // The view model only offers a toggle, so the state is asked first. A second call would
    // otherwise fold the chapter again.
    void expand(const Chapter& c) {
        if (!vm.isChapterExpanded(*c.id)) vm.toggleChapterExpansion(*c.id);
        settle();
    }
    // Reads the stored text of the column itself, to be compared with kOldStamp character for
    // character.
    QString storedUpdatedAt(const Scene& s) {
        return db.queue().read([&](Database& d) {
            return std::get<QString>(
                d.scalar(QStringLiteral(R"(SELECT "updated_at" FROM "scenes" WHERE "id" = ?)"), {*s.id}));
        });
    }
};

TEST_F(ChapterList, EmptyBookOffersOnlyAddChapterWhichMakesChapterAndSceneBothSelected) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    auto list = show(book);
    ChapterTreeModel* model = list->model();
    // The single row is "Add Chapter", which the model counts among its top-level rows.
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->addChapterIndex().data().toString(), QStringLiteral("Add Chapter"));

    // One click has to make two records, a chapter and its first scene, and select both.
    click(*list, model->addChapterIndex());

    const QList<Chapter> chapters = db.fetchChapters(*book.id);
    ASSERT_EQ(chapters.size(), 1);
    EXPECT_EQ(chapters[0].title, QStringLiteral("New Chapter 1"));
    EXPECT_EQ(chapters[0].chapterOrder, 1);
    const QList<Scene> scenes = db.fetchScenes(*chapters[0].id);
    ASSERT_EQ(scenes.size(), 1);
    EXPECT_EQ(scenes[0].sceneOrder, 1);
    EXPECT_EQ(scenes[0].title, QString());
    EXPECT_EQ(vm.selectedChapter()->id, chapters[0].id);
    EXPECT_EQ(vm.selectedScene()->id, scenes[0].id);
    const QModelIndex row = model->sceneIndex(*scenes[0].id);
    // The title in the database stays empty; "Untitled Scene" is only what the row shows in its
    // place.
    EXPECT_EQ(row.data().toString(), QStringLiteral("Untitled Scene"));
    EXPECT_TRUE(model->isSelected(row));
    EXPECT_TRUE(list->tree()->isExpanded(model->chapterIndex(*chapters[0].id)));
}

TEST_F(ChapterList, HeaderShowsTheSceneCountFromTwoScenesUnlessHovered) {
    const struct {
        qsizetype scenes;
        bool hovered;
        const char* shown;
    } cases[] = {{0, false, ""}, {1, false, ""}, {2, false, "2"}, {12, false, "12"}, {2, true, ""}};
    // Two scenes give "2", and the same two under the pointer give an empty text. The function is
    // called on the class, so no list has to be shown.
    for (const auto& c : cases)
        EXPECT_EQ(ChapterHeaderRow::countText(c.scenes, c.hovered), QString::fromLatin1(c.shown))
            << c.scenes << " hovered " << c.hovered;
}

TEST_F(ChapterList, ChevronAndPlusOfTheHeaderActWithoutSelecting) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    const Chapter one = chapter(book, 1);
    sceneWith(one, 1, QStringLiteral("A"));
    auto list = show(book);
    const QModelIndex header = list->model()->chapterIndex(*one.id);
    // The header is the first row, so unfolding adds rows only below it and this rectangle still
    // fits for the last click.
    const QRect row = list->tree()->visualRect(header);

    click(*list, header, ChapterHeaderRow::chevronRect(row).center());
    EXPECT_TRUE(vm.isChapterExpanded(*one.id));
    EXPECT_TRUE(list->tree()->isExpanded(header));
    // Checked before the plus is clicked, so that it speaks for the chevron alone.
    EXPECT_FALSE(vm.selectedChapter());

    click(*list, header, list->tree()->addSceneRect(header).center());
    // One scene was stored at the start, so a count of 2 means that the plus added exactly one.
    EXPECT_EQ(db.fetchScenes(*one.id).size(), 2);

    click(*list, header, ChapterHeaderRow::chevronRect(row).center());
    EXPECT_FALSE(vm.isChapterExpanded(*one.id));
    EXPECT_FALSE(list->tree()->isExpanded(header));
}

// A chapter or scene title cut short in its row shows whole on hover over it; one that fits, none.
TEST_F(ChapterList, ATitleCutShortShowsWholeOnHover) {
    const QString longTitle =
        QStringLiteral("The Winter the Relief Ship Never Came Round Sallow Point, or What the Keeper Wrote");
    const Manuscript book = manuscript(QStringLiteral("Book"));
    Chapter one = chapter(book, 1);
    one.title = longTitle;
    one = db.saveChapter(one);
    sceneWith(one, 1, longTitle);
    sceneWith(one, 2, QStringLiteral("Dawn"));
    auto list = show(book);
    expand(one);
    const QModelIndex header = list->model()->chapterIndex(*one.id);
    const struct {
        QModelIndex row;
        QString shown;
    } cases[] = {{header, longTitle},
                 {list->model()->index(0, 0, header), longTitle},
                 {list->model()->index(1, 0, header), QString()}};
    for (const auto& c : cases) {
        QToolTip::hideText();
        // QToolTip::hideText() hides after a short delay. Without the wait, the tooltip of the row
        // before could still be up and be read as the answer for "Dawn".
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        const QPoint at = list->tree()->visualRect(c.row).center();
        // The event is sent directly instead of waiting for the pointer to rest. It carries the
        // point twice, in the viewport's coordinates and in the screen's.
        QHelpEvent hover(QEvent::ToolTip, at, list->tree()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->tree()->viewport(), &hover);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.shown) << c.row.row();
    }
}

// The pointer resting on the list's empty space below its rows asks for a tooltip of no row.
TEST_F(ChapterList, HoverBelowTheLastRowShowsNoTooltip) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    sceneWith(chapter(book, 1), 1, QStringLiteral("Dawn"));
    auto list = show(book);
    QWidget* viewport = list->tree()->viewport();
    const QPoint below(viewport->width() / 2, viewport->height() - 5);
    // Makes sure that the point, five pixels above the viewport's bottom, really lies on no row.
    ASSERT_FALSE(list->tree()->indexAt(below).isValid());
    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, below, viewport->mapToGlobal(below));
    QCoreApplication::sendEvent(viewport, &hover);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(ChapterList, AnUnfoldedChapterNamesItsUntitledScenesByTheirFirstWords) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    const Chapter one = chapter(book, 1);
    // This chapter stays folded until the click on its chevron, while its rows are already asked
    // for.
    const Chapter two = chapter(book, 2);
    sceneWith(one, 1, QString(), QStringLiteral("Rain fell on the harbour all night long."));
    sceneWith(two, 1, QString(), QStringLiteral("The keeper climbed the stairs."));
    sceneWith(two, 2, QStringLiteral("Dawn"), QStringLiteral("Light."));
    auto list = show(book);
    const QModelIndex header = list->model()->chapterIndex(*two.id);
    EXPECT_EQ(list->model()->rowCount(header), 3);  // two scenes and "Add Scene", read while folded

    click(*list, header, ChapterHeaderRow::chevronRect(list->tree()->visualRect(header)).center());
    ASSERT_TRUE(list->tree()->isExpanded(header));
    // All five words of the text are shown and the ellipsis still follows, so it does not only
    // mark a text that was cut.
    EXPECT_EQ(list->model()->index(0, 0, header).data().toString(),
              QStringLiteral("The keeper climbed the stairs.…"));
    EXPECT_EQ(list->model()->index(1, 0, header).data().toString(), QStringLiteral("Dawn"));
}

TEST_F(ChapterList, RenamesStoreTrimmedChapterTitlesAndBlankSceneTitles) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    const Chapter one = chapter(book, 1);
    const Scene s =
        sceneWith(one, 1, QStringLiteral("Old"), QStringLiteral("one two three four five six seven"));
    sceneWith(one, 2, QStringLiteral("Other"));
    expand(one);
    auto list = show(book);
    ChapterTreeModel* model = list->model();

    const struct {
        const char* typed;
        const char* stored;
    } chapterCases[] = {{"  Ch  ", "Ch"}, {"   ", "Ch"}, {" Tides ", "Tides"}};
    // The cases build on each other: "  Ch  " is stored as "Ch", three spaces leave that "Ch" in
    // place, and " Tides " replaces it with "Tides".
    for (const auto& c : chapterCases) {
        rename(*list, model->chapterIndex(*one.id), QString::fromLatin1(c.typed));
        EXPECT_EQ(db.fetchChapter(*one.id)->title, QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_FALSE(list->renaming());
    }

    // Return ends at the field: the row the tree holds as current is not activated by it.
    const Scene other = db.fetchScenes(*one.id).at(1);
    click(*list, model->sceneIndex(*other.id));
    // The click made the other scene the tree's current row, and this selects `s` past the tree. A
    // Return that reached the tree would then show as a changed selection.
    vm.selectScene(s);
    settle();
    std::unique_ptr<QMenu> menu(list->contextMenu(model->chapterIndex(*one.id)));
    // The rename starts from the menu, because a double-click on the chapter would move the tree's
    // current row away from the other scene.
    action(menu.get(), QStringLiteral("Rename Chapter"))->trigger();
    QTest::keyClick(list->renameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(vm.selectedScene()->id, s.id);

    // A scene may lose its title where a chapter may not. The blank is stored as empty, and the
    // row falls back on the first six of the text's seven words.
    rename(*list, model->sceneIndex(*s.id), QStringLiteral("   "));
    EXPECT_EQ(db.fetchScene(*s.id)->title, QString());
    EXPECT_EQ(model->sceneIndex(*s.id).data().toString(), QStringLiteral("one two three four five six…"));
}

TEST_F(ChapterList, SecondRenameDiscardsTheFirstAndEscapeStoresNothing) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    const Chapter one = chapter(book, 1);
    const Scene s = sceneWith(one, 1, QString(), QStringLiteral("Words here"));
    expand(one);
    auto list = show(book);
    ChapterTreeModel* model = list->model();

    doubleClick(*list, model->chapterIndex(*one.id));
    QTest::keyClicks(list->renameField(), QStringLiteral("Discarded"));
    // The first field is still open with unsaved text when this second rename begins.
    doubleClick(*list, model->sceneIndex(*s.id));
    // An untitled scene's field starts empty, not with the words shown for it.
    EXPECT_EQ(list->renameField()->text(), QString());
    // The target holds the kind beside the id, because chapters and scenes are numbered in tables
    // of their own and can have equal ids.
    EXPECT_EQ(list->renaming(),
              (ChaptersListView::RenameTarget{ChaptersListView::RenameTarget::Kind::scene, *s.id}));
    EXPECT_EQ(db.fetchChapter(*one.id)->title, QStringLiteral("Chapter 1"));

    QTest::keyClicks(list->renameField(), QStringLiteral("Never"));
    QTest::keyClick(list->renameField(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(list->renaming());
    EXPECT_FALSE(list->renameField());
    EXPECT_EQ(db.fetchScene(*s.id)->title, QString());
    // The old stamp shows that Escape wrote nothing at all, not even the same title again.
    EXPECT_EQ(storedUpdatedAt(s), kOldStamp);
}

// From the keyboard, the current row's menu opens on Shift+F10 and its rename starts on F2.
TEST_F(ChapterList, F2RenamesTheCurrentRowAndShiftF10OpensItsMenu) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    const Chapter one = chapter(book, 1);
    const Scene s = sceneWith(one, 1, QStringLiteral("Old"), QStringLiteral("Words here"));
    expand(one);
    auto list = show(book);
    list->activateWindow();
    // Keyboard focus is only reported within an active window, and the check on focusWidget()
    // below depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get(), 2000));
    ChapterTreeModel* model = list->model();
    using Target = ChaptersListView::RenameTarget;
    const struct {
        Target target;
        const char* menu;
        const char* typed;
    } rows[] = {{{Target::Kind::chapter, *one.id}, "Rename Chapter", "Tides"},
                {{Target::Kind::scene, *s.id}, "Rename Scene", "Harbour"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.menu);
        // Both keys act on the current row, so the tree gets the focus and the row is made current
        // without a click.
        list->tree()->setFocus(Qt::TabFocusReason);
        list->tree()->setCurrentIndex(r.target.kind == Target::Kind::chapter
                                          ? model->chapterIndex(r.target.id)
                                          : model->sceneIndex(r.target.id));
        QString first;
        // Queued before the key press, since a menu that runs its own event loop would hold up the
        // lines after it. If no menu is open when the timer fires, `first` stays empty and the
        // comparison fails.
        QTimer::singleShot(0, list.get(), [&first] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                first = menu->actions().value(0)->text();
                menu->close();
            }
        });
        QTest::keyClick(list->tree(), Qt::Key_F10, Qt::ShiftModifier);
        settle();
        EXPECT_EQ(first, QString::fromLatin1(r.menu));
        // The offscreen platform leaves no window active once a menu closes.
        list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list.get(), 2000));

        QTest::keyClick(list->tree(), Qt::Key_F2);
        ASSERT_TRUE(list->renameField());
        // F2 must open the field for the current row and hand it the keyboard, so that typing can
        // start at once.
        EXPECT_EQ(list->renaming(), r.target);
        EXPECT_EQ(QApplication::focusWidget(), list->renameField());
        QTest::keyClicks(list->renameField(), QString::fromLatin1(r.typed));
        QTest::keyClick(list->renameField(), Qt::Key_Return);
        settle();
    }
    EXPECT_EQ(db.fetchChapter(*one.id)->title, QStringLiteral("Tides"));
    EXPECT_EQ(db.fetchScene(*s.id)->title, QStringLiteral("Harbour"));
}

// The rename field of a chapter and of a scene keeps the room the application's scripts take: a Thai
// tone mark, a Devanagari top stroke and the top of a Chinese letter are drawn whole, as with room all
// round.
TEST_F(ChapterList, ARenameFieldDrawsTallScriptsWhole) {
    checkRenameFields(
        {QStringLiteral("ตลาดน้ำ ปู่"), QStringLiteral("अंगूठी सीता"), QStringLiteral("王小明 在市场")},
        [](ChaptersListView& list, const QModelIndex& row, QLineEdit* field, const QString& text) {
            // A picture of the field without the text comes first, as the ground for the pixel
            // comparison on the edge rows.
            field->clear();
            settle();
            const QImage blank = field->grab().toImage();
            field->setText(text);
            // With the cursor at the start, the field shows the beginning of the text.
            field->setCursorPosition(0);
            settle();
            const QImage picture = field->grab().toImage();
            const QRect contents = lineFieldContents(field);
            // The ground colour is taken two pixels inside the right end of the contents, which
            // these short texts leave free.
            const QColor ground = picture.pixelColor(contents.right() - 2, contents.center().y());
            // Only the columns the letters stand in, clear of the field's edge and ring and of the caret
            // before them.
            const int width = field->fontMetrics().horizontalAdvance(text);
            const QRect letters(contents.left() + 6, contents.top(), width, contents.height());

            // Counts the pixel rows that hold ink and compares them with the same text and font
            // drawn with room all round. Fewer rows in the field would mean that a mark was cut
            // off.
            EXPECT_GE(inkedRows(picture, letters, ground), freeInkRows(text, field->font()))
                << "a field " << field->height() << " high in a row "
                << list.tree()->visualRect(row).height();
            // A letter clipped at the contents' edge leaves its ink on the edge's row.
            for (const int y : {letters.top(), letters.bottom()}) {
                int inked = 0;
                // A pixel counts as ink where the pictures with and without the text differ. The
                // text's width can reach past the field, so the column is held inside the picture.
                for (int x = letters.left(); x <= std::min(letters.right(), picture.width() - 1); ++x)
                    inked += picture.pixel(x, y) != blank.pixel(x, y);
                EXPECT_EQ(inked, 0) << "letters on row " << y << " of a field " << field->height() << " high";
            }
        });
}

// The rename field of the first chapter and of a scene below it fits its row, so its edge shows whole at
// the list's top and it covers no other row; its line is centred in it, clear of the three-pixel edge
// the field holding the keyboard draws (two pixels clear at its start), in Latin, Thai, Devanagari and
// Chinese.
TEST_F(ChapterList, ARenameFieldFitsItsRowWithItsLineCentredInside) {
    checkRenameFields(
        {QStringLiteral("Dawn"), QStringLiteral("ตลาดน้ำ ปู่"), QStringLiteral("अंगूठी सीता"),
         QStringLiteral("王小明 在市场")},
        [](ChaptersListView& list, const QModelIndex& row, QLineEdit* field, const QString& text) {
            const QRect within = list.tree()->visualRect(row);
            // The first chapter's row lies at the list's top. A field taller than the row and
            // centred on it would begin above 0 there and lose its upper edge.
            EXPECT_GE(field->geometry().top(), std::max(0, within.top()));
            EXPECT_LE(field->geometry().bottom(), within.bottom());
            // A space, not the placeholder, and no caret.
            field->setReadOnly(true);
            field->setText(QStringLiteral(" "));
            settle();
            const QImage blank = field->grab().toImage();
            field->setText(text);
            field->setCursorPosition(0);
            settle();
            const QImage picture = field->grab().toImage();
            // The bounds start beyond the picture's far sides, so the first differing pixel
            // replaces all three, and later ones only widen the box.
            int top = picture.height(), bottom = -1, left = picture.width();
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 3; x < picture.width() - 3; ++x)
                    if (picture.pixel(x, y) != blank.pixel(x, y)) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                        left = std::min(left, x);
                    }
            // The free rows under the ink: in a picture 24 high with its lowest ink on row 19,
            // that is 24 - 1 - 19 = 4. With the first ink on row 5, the two gaps differ by 1,
            // which is within the 3 allowed.
            const int below = picture.height() - 1 - bottom;
            // Five is the three-pixel edge plus the two pixels to be kept clear at the start.
            EXPECT_GE(left, 5);
            EXPECT_GE(top, 3);
            EXPECT_GE(below, 3);
            // The scripts reach up and down by different amounts, so the gaps need not be equal.
            EXPECT_LE(std::abs(top - below), 3) << "ink from row " << top << " to " << bottom;
        });
}

TEST_F(ChapterList, DroppingTheThirdSceneOnTopRenumbersOnlyWhatMoved) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    const Chapter one = chapter(book, 1);
    const Chapter two = chapter(book, 2);
    QList<Scene> s;
    for (const char* title : {"A", "B", "C", "D"})
        s.append(sceneWith(one, s.size() + 1, QString::fromLatin1(title)));
    sceneWith(two, 1, QStringLiteral("Elsewhere"));
    expand(one);
    expand(two);
    auto list = show(book);
    ChapterTreeModel* model = list->model();
    ChaptersTree* tree = list->tree();

    auto drop = [&](const QModelIndex& target, int dy) {
        QMimeData data;
        // The drag names the chapter by id and the scene by its place counted from 0, so 2 is the
        // third scene, "C".
        data.setData(ChaptersTree::sceneMimeType, QByteArray::number(*one.id) + " 2");
        // `dy` moves the point off the row's centre: -4 lies in the upper half, which stands for a
        // drop before that row.
        const QPoint at = tree->visualRect(target).center() + QPoint(0, dy);
        // A drag reaches a widget as enter, move and drop, and the tree gets the three in that
        // order as it would from a real pointer.
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &move);
        QDropEvent dropped(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &dropped);
        settle();
        return dropped.isAccepted();
    };

    // Another chapter's rows take no drop.
    EXPECT_FALSE(drop(model->chapterIndex(*two.id), 0));
    // The refused drop must also leave the stored order as it was.
    EXPECT_EQ(db.fetchScene(*s[2].id)->sceneOrder, 3);

    EXPECT_TRUE(drop(model->sceneIndex(*s[0].id), -4));
    // Listed by the scenes' old places: A goes from 1 to 2, B from 2 to 3, C from 3 to 1, and D
    // keeps 4.
    const QList<int> expected = {2, 3, 1, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(db.fetchScene(*s[i].id)->sceneOrder, expected[i]) << i;
    // D did not move, so its row must not be written, and the old stamp proves it.
    EXPECT_EQ(storedUpdatedAt(s[3]), kOldStamp);
    QStringList shown;
    for (int r = 0; r < 4; ++r)
        shown.append(model->index(r, 0, model->chapterIndex(*one.id)).data().toString());
    EXPECT_EQ(shown, (QStringList{"C", "A", "B", "D"}));
}

// Scenes cannot be renumbered while another program holds the library: the bar says so in words, never
// in the library's own.
TEST_F(ChapterList, AnOrderTheLibraryRefusesReadsInWordsInTheBar) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    const Chapter one = chapter(book, 1);
    QList<Scene> s;
    for (const char* title : {"A", "B", "C"})
        s.append(sceneWith(one, s.size() + 1, QString::fromLatin1(title)));
    MessageBar bar;
    // The bar is connected before the failure, so that it can receive the message.
    bar.reportFailuresOf(vm);
    expand(one);
    auto list = show(book);

    {
        // The library is held only inside this block, so the checks after it read the database
        // once it is free again.
        HeldLibrary held(db.databasePath());
        // The drop the list makes of the third scene on top.
        EXPECT_FALSE(vm.moveScenes(*one.id, {2}, 0));
        settle();
    }
    // The refused move must leave the third scene third.
    EXPECT_EQ(db.fetchScene(*s[2].id)->sceneOrder, 3);
    EXPECT_TRUE(bar.text().startsWith(QStringLiteral("Failed to reorder scenes")))
        << bar.text().toStdString();
    EXPECT_TRUE(bar.text().contains(QStringLiteral("another program is using it")))
        << bar.text().toStdString();
    EXPECT_FALSE(bar.text().contains(QStringLiteral("locked")));
}

TEST_F(ChapterList, StatusMenuMarksTheCurrentStatusAndStoresEvenTheSameAgain) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    const Chapter one = chapter(book, 1);
    const Scene only = sceneWith(one, 1, QStringLiteral("Only"));
    expand(one);
    auto list = show(book);
    const QModelIndex row = list->model()->sceneIndex(*only.id);

    std::unique_ptr<QMenu> menu(list->contextMenu(row));
    QStringList checked;
    // Every status is looked at, so a second check mark would show up in the list as well as a
    // missing one.
    for (ContentStatus status : allCases<ContentStatus>())
        if (action(menu.get(), displayName(status))->isChecked()) checked.append(displayName(status));
    EXPECT_EQ(checked, QStringList{QStringLiteral("Draft")});
    // The only scene of its chapter cannot be deleted.
    EXPECT_FALSE(action(menu.get(), QStringLiteral("Delete Scene"))->isEnabled());

    action(menu.get(), QStringLiteral("Draft"))->trigger();
    settle();
    // "Draft" was already the status, so only the new stamp can show that choosing it again was
    // stored.
    EXPECT_NE(storedUpdatedAt(only), kOldStamp);

    // A fresh menu is made after the change, so that its marks are those of the scene as it is
    // now.
    menu.reset(list->contextMenu(row));
    action(menu.get(), QStringLiteral("Cut"))->trigger();
    settle();
    EXPECT_EQ(db.fetchScene(*only.id)->status, ContentStatus::cut);
    menu.reset(list->contextMenu(list->model()->sceneIndex(*only.id)));
    EXPECT_TRUE(action(menu.get(), QStringLiteral("Cut"))->isChecked());
}

TEST_F(ChapterList, DeletingAsksForASceneWithWordsAndMovesTheSelection) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    const Chapter one = chapter(book, 1);
    const Scene a = sceneWith(one, 1, QStringLiteral("Dawn"), QStringLiteral("The tide came in."));
    const Scene b = sceneWith(one, 2, QString());
    const Scene c = sceneWith(one, 3, QStringLiteral("Dusk"), QStringLiteral("It went out."));
    expand(one);
    vm.selectScene(*db.fetchScene(*c.id));
    auto list = show(book);
    ChapterTreeModel* model = list->model();
    auto remove = [&](const Scene& s) {
        std::unique_ptr<QMenu> menu(list->contextMenu(model->sceneIndex(*s.id)));
        action(menu.get(), QStringLiteral("Delete Scene"))->trigger();
        settle();
    };

    // The answer is queued before the menu entry is triggered, because the modal question holds up
    // trigger() until its button is clicked.
    answerNextQuestion(QStringLiteral("Cancel"));
    remove(c);
    // The fixture joins the question's text and its informative text with a line break, hence the
    // two lines.
    EXPECT_EQ(question,
              QStringLiteral("Delete \"Dusk\"?\nIts text, versions and comments are deleted for good."));
    EXPECT_TRUE(db.fetchScene(*c.id));

    answerNextQuestion(QStringLiteral("Delete"));
    remove(c);
    EXPECT_FALSE(db.fetchScene(*c.id));
    // "Dusk" was the selected scene and the last one, so the selection moves to the scene before
    // it.
    EXPECT_EQ(vm.selectedScene()->id, b.id);
    EXPECT_TRUE(model->isSelected(model->sceneIndex(*b.id)));

    // An empty scene goes at once.
    question.clear();
    remove(b);
    EXPECT_TRUE(question.isEmpty());
    EXPECT_FALSE(db.fetchScene(*b.id));
    EXPECT_EQ(model->rowCount(model->chapterIndex(*one.id)), 2);  // "Dawn" and "Add Scene"
    EXPECT_TRUE(db.fetchScene(*a.id));
}

TEST_F(ChapterList, AnAutosaveKeepsExpansionScrollAndAnOpenRename) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    const Chapter one = chapter(book, 1);
    QList<Scene> s;
    // Forty rows in a list 300 pixels high overflow it, so there is a scroll position to lose.
    for (int i = 1; i <= 40; ++i) s.append(sceneWith(one, i, QStringLiteral("Scene %1").arg(i)));
    expand(one);
    // The scene being written is "Scene 31", while the rename further down is on "Scene 21", so
    // the save touches another row than the open field's.
    vm.selectScene(s[30]);
    auto list = show(book, {320, 300});
    ChapterTreeModel* model = list->model();
    QScrollBar* bar = list->tree()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    const QModelIndex target = model->sceneIndex(*s[20].id);
    list->tree()->scrollTo(target);
    // Scrolling to the target can move the bar from the middle, so the position to keep is read
    // after it.
    const int shownAt = bar->value();
    doubleClick(*list, target);
    QTest::keyClicks(list->renameField(), QStringLiteral("Half-typed"));

    // The save arrives while the rename field is open and holds text that is not stored yet.
    ASSERT_TRUE(vm.saveSceneContent(*s[30].id, QStringLiteral("New words for the open scene")));
    settle();

    EXPECT_EQ(model->sceneIndex(*s[30].id).data().toString(), QStringLiteral("Scene 31"));
    // The new text has six words and the other scenes have none, so the chapter's total is 6 and
    // the model has taken in the save.
    EXPECT_EQ(model->chapterOf(model->chapterIndex(*one.id))->chapter.wordCount, 6);
    EXPECT_TRUE(list->tree()->isExpanded(model->chapterIndex(*one.id)));
    EXPECT_EQ(bar->value(), shownAt);
    ASSERT_TRUE(list->renameField());
    EXPECT_EQ(list->renameField()->text(), QStringLiteral("Half-typed"));
    // Return must still store to the scene the field was opened on, so the save has not cut the
    // field loose from its row.
    QTest::keyClick(list->renameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(db.fetchScene(*s[20].id)->title, QStringLiteral("Half-typed"));
}

TEST_F(ChapterList, AFailedRenameShowsTheStoreAndReachesTheMessageBar) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    const Chapter one = chapter(book, 1);
    sceneWith(one, 1, QStringLiteral("A"));
    MessageBar bar;
    bar.reportFailuresOf(vm);
    auto list = show(book);
    // Writes are refused only from here on, since the chapter and its scene had to be stored
    // first.
    refuseWrites("chapters");

    rename(*list, list->model()->chapterIndex(*one.id), QStringLiteral("Renamed"));

    EXPECT_EQ(db.fetchChapter(*one.id)->title, QStringLiteral("Chapter 1"));
    // The row must go back to the stored title and not keep the one that was typed.
    EXPECT_EQ(list->model()->chapterIndex(*one.id).data().toString(), QStringLiteral("Chapter 1"));
    EXPECT_TRUE(bar.text().contains(QStringLiteral("refused"))) << bar.text().toStdString();
}

}  // namespace
