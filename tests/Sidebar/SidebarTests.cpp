#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include "App/MainWindow.h"
#include "Platform/UserDefaults.h"
#include "Support/AtScaleTwo.h"
#include "Support/FitCheck.h"
#include "Views/Components/PaintedText.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/SidebarManuscriptRow.h"
#include "Views/Shell/SidebarNavButton.h"
#include "Views/Style/FocusRing.h"
#include "Views/Style/Theme.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Section = ContentViewModel::MiddleSection;

class Sidebar : public Workspace {
  protected:
    Manuscript book(const QString& title, const QString& genre = {}) {
        Manuscript m = manuscript(title);
        m.genre = genre;
        return db.saveManuscript(m);
    }

    // The main window shown active at `size`, once the library has chosen its book.
    static void showActive(MainWindow& window, QSize size, ContentViewModel& model) {
        window.resize(size);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectedManuscript().has_value(); }, 5000));
        drainEvents();
    }

    void show() {
        view = std::make_unique<LiterarySidebarView>(vm);
        view->resize(280, 1400);
        view->show();
        drainEvents();
    }

    QStringList shownTitles() {
        drainEvents();
        QStringList titles;
        for (SidebarManuscriptRow* row : view->manuscriptRows()) titles.append(row->manuscript().title);
        return titles;
    }
    SidebarManuscriptRow* row(const QString& title) {
        drainEvents();
        for (SidebarManuscriptRow* r : view->manuscriptRows())
            if (r->manuscript().title == title) return r;
        ADD_FAILURE() << title.toStdString();
        return nullptr;
    }
    SidebarNavButton* nav(const QString& title) {
        for (SidebarNavButton* b : view->navButtons())
            if (b->title() == title) return b;
        ADD_FAILURE() << title.toStdString();
        return nullptr;
    }
    // Clicks one of the row's actions the way the pointer reaches it: the row hovered first.
    void clickAction(SidebarManuscriptRow* r, const char* action) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(r, &enter);
        auto* button = r->findChild<QToolButton*>(QString::fromLatin1(action));
        ASSERT_TRUE(button && button->isVisible()) << action;
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    }
    QMessageBox* deleteQuestion() {
        return view->findChild<QMessageBox*>(QStringLiteral("deleteManuscriptQuestion"));
    }
    QSet<qint64> storedHiddenIDs() {
        QSet<qint64> ids;
        for (const QVariant& v : UserDefaults::standard().object(ContentViewModel::hiddenKey).toList())
            ids.insert(v.toLongLong());
        return ids;
    }

    std::unique_ptr<LiterarySidebarView> view;
};

}  // namespace

TEST(SidebarRow, WordCountsAndProgress) {
    const std::pair<qint64, const char*> counts[] = {{0, "0 words"},       {1, "1 words"},
                                                     {999, "999 words"},   {1000, "1.0k words"},
                                                     {1500, "1.5k words"}, {12345, "12.3k words"}};
    for (const auto& [count, text] : counts) EXPECT_EQ(SidebarManuscriptRow::formatWordCount(count), text);

    struct Case {
        qint64 current, target;
        std::optional<double> progress;
        QColor color;
    };
    const Case cases[] = {
        {100, 0, std::nullopt, {}},
        {0, 50000, 0.0, Theme::Colors::gold},
        {25000, 50000, 0.5, Theme::Colors::gold},
        {50000, 50000, 1.0, Theme::Colors::forest},
        {60000, 50000, 1.0, Theme::Colors::forest},
    };
    for (const Case& c : cases) {
        Manuscript m;
        m.currentWordCount = c.current;
        m.targetWordCount = c.target;
        EXPECT_EQ(SidebarManuscriptRow::progress(m), c.progress) << c.current << "/" << c.target;
        if (c.progress) {
            EXPECT_EQ(SidebarManuscriptRow::progressColor(*c.progress).color(), c.color);
        }
    }
}

TEST_F(Sidebar, GenreSectionsFollowTheSelectedBook) {
    show();
    struct Case {
        std::optional<QString> genre;
        bool fantasy, sciFi;
    };
    const Case cases[] = {{std::nullopt, false, false},
                          {"Fantasy", true, false},
                          {"Science Fiction", false, true},
                          {"Sci-fi Fantasy", true, true},
                          {"General Fiction", false, false}};
    for (const Case& c : cases) {
        vm.selectManuscript(c.genre ? std::optional(book("B", *c.genre)) : std::nullopt);
        drainEvents();
        const QString label = c.genre.value_or("none");
        EXPECT_EQ(view->fantasySection()->isVisibleTo(view.get()), c.fantasy) << label.toStdString();
        EXPECT_EQ(view->sciFiSection()->isVisibleTo(view.get()), c.sciFi) << label.toStdString();
    }
    EXPECT_LT(view->fantasySection()->y(), view->sciFiSection()->y());
}

TEST_F(Sidebar, NavigationItemsChooseTheirSections) {
    vm.selectManuscript(book("Both", "Sci-fi Fantasy"));
    show();
    const std::pair<const char*, Section> items[] = {
        {"Chapters", Section::chapters},
        {"Blueprint", Section::outline},
        {"Characters", Section::characters},
        {"Locations", Section::locations},
        {"Relationships", Section::relationships},
        {"Subplots", Section::subplots},
        {"Foreshadowing", Section::foreshadowing},
        {"POV Manager", Section::povManager},
        {"Magic Systems", Section::magicSystems},
        {"Pantheon", Section::deities},
        {"Factions", Section::factions},
        {"Bestiary", Section::creatures},
        {"Technology", Section::technologies},
        {"Starships", Section::starships},
        {"Planets", Section::planets},
        {"World Codex", Section::worldLore},
        {"Timeline", Section::timeline},
        {"Snowflake Method", Section::snowflake},
        {"Writing Stats", Section::stats},
    };
    ASSERT_EQ(view->navButtons().size(), 19);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(view->navButtons()[i]->title(), items[i].first);
        SidebarNavButton* button = view->navButtons()[i];
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
        EXPECT_EQ(vm.middleSection(), items[i].second) << items[i].first;
        for (SidebarNavButton* other : view->navButtons()) EXPECT_EQ(other->isSelected(), other == button);
    }

    // Each click on "Locations" sends the gallery back to its grid, also when it is shown.
    QSet<QUuid> tokens{vm.cast().locationsResetToken()};
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(nav("Locations"), Qt::LeftButton);
        tokens.insert(vm.cast().locationsResetToken());
    }
    EXPECT_EQ(tokens.size(), 3);

    // The genre changed away: the section stays, nothing shown is highlighted.
    QTest::mouseClick(nav("Magic Systems"), Qt::LeftButton);
    Manuscript mystery = *vm.selectedManuscript();
    mystery.genre = "Mystery";
    ASSERT_TRUE(vm.updateManuscript(mystery));
    drainEvents();
    EXPECT_EQ(vm.middleSection(), Section::magicSystems);
    EXPECT_FALSE(view->fantasySection()->isVisibleTo(view.get()));
    for (SidebarNavButton* b : view->navButtons())
        EXPECT_FALSE(b->isSelected() && b->isVisibleTo(view.get()));
}

TEST_F(Sidebar, ClickingABookOpensItInTheChaptersSection) {
    const Manuscript a = book("A");
    const Manuscript b = book("B");
    const Chapter ca = chapter(a, 1);
    scene(ca, 1);
    const Chapter cb = chapter(b, 1);
    const Scene sb = scene(cb, 1);
    vm.loadInitialDataNow();
    vm.selectManuscript(a);
    vm.selectChapter(ca);
    show();
    vm.setMiddleSection(Section::timeline);

    QTest::mouseClick(row("B"), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(vm.selectedManuscript()->id, b.id);
    EXPECT_EQ(vm.selectedChapter()->id, cb.id);
    EXPECT_EQ(vm.selectedScene()->id, sb.id);
    EXPECT_EQ(vm.middleSection(), Section::chapters);
    EXPECT_TRUE(row("B")->isSelected());
    EXPECT_FALSE(row("A")->isSelected());

    // The selected book again: back to its chapters, its selection as it was.
    vm.setMiddleSection(Section::characters);
    vm.selectScene(*db.fetchScene(*sb.id));
    QTest::mouseClick(row("B"), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(vm.middleSection(), Section::chapters);
    EXPECT_EQ(vm.selectedScene()->id, sb.id);
}

TEST_F(Sidebar, RowActionsActWithoutSelectingTheRow) {
    const Manuscript a = book("A");
    const Manuscript b = book("B");
    vm.loadInitialDataNow();
    vm.selectManuscript(a);
    show();
    EXPECT_TRUE(row("A")->findChild<QWidget*>("actions")->isVisible());  // selected: without the pointer
    EXPECT_FALSE(row("B")->findChild<QWidget*>("actions")->isVisible());

    clickAction(row("B"), "editManuscript");
    EXPECT_EQ(vm.editingManuscript()->id, b.id);
    EXPECT_TRUE(vm.showManuscriptEdit());
    EXPECT_EQ(vm.selectedManuscript()->id, a.id);

    // Hidden books leave the list, and come back (marked "Unhide") with "Show all books".
    clickAction(row("B"), "hideManuscript");
    EXPECT_EQ(vm.selectedManuscript()->id, a.id);
    EXPECT_EQ(storedHiddenIDs(), QSet<qint64>{*b.id});
    EXPECT_EQ(shownTitles(), QStringList{"A"});
    QTest::mouseClick(view->findChild<QAbstractButton*>("showAllBooks"), Qt::LeftButton);
    EXPECT_TRUE(vm.showAllBooks());
    EXPECT_EQ(shownTitles(), QStringList({"A", "B"}));
    EXPECT_EQ(row("B")->findChild<QToolButton*>("hideManuscript")->toolTip(), "Unhide");
    EXPECT_EQ(row("A")->findChild<QToolButton*>("hideManuscript")->toolTip(), "Hide");
    clickAction(row("B"), "hideManuscript");
    EXPECT_TRUE(storedHiddenIDs().isEmpty());
    EXPECT_EQ(row("B")->findChild<QToolButton*>("hideManuscript")->toolTip(), "Hide");

    // Hiding the selected book with hidden books not shown ends its selection, chapter and scene.
    const Chapter ca = chapter(a, 1);
    const Scene sa = scene(ca, 1);
    vm.selectChapter(ca);
    vm.selectScene(sa);
    QTest::mouseClick(view->findChild<QAbstractButton*>("showAllBooks"), Qt::LeftButton);
    clickAction(row("A"), "hideManuscript");
    EXPECT_FALSE(vm.selectedManuscript());
    EXPECT_FALSE(vm.selectedChapter());
    EXPECT_FALSE(vm.selectedScene());
    EXPECT_EQ(shownTitles(), QStringList{"B"});
}

// The question naming a book whose title holds a word wider than the box breaks inside the word: the
// title shows whole in the box.
TEST_F(Sidebar, TheDeleteQuestionShowsALongWordWhole) {
    const QString title = QStringLiteral("The Dragon's Quest at the ") + QString(60, u'w');
    book(title);
    vm.loadInitialDataNow();
    show();
    clickAction(row(title), "deleteManuscript");
    QMessageBox* question = deleteQuestion();
    ASSERT_TRUE(question);
    drainEvents();
    const QStringList problems = fitProblems(question);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // Wrapped at the width a question's text wraps at, not squeezed to its longest broken piece.
    EXPECT_GE(question->findChild<QLabel*>(QStringLiteral("questionText"))->width(), 400);
    QTest::keyClick(question, Qt::Key_Escape);
    drainEvents();
}

TEST_F(Sidebar, DeletingABookAsksFirst) {
    const Manuscript a = book("A");
    const Manuscript b = book("B \"Draft\"");
    scene(chapter(b, 1), 1);
    vm.loadInitialDataNow();
    vm.setShowAllBooks(true);
    vm.hideManuscript(b);
    show();

    clickAction(row("B \"Draft\""), "deleteManuscript");
    QMessageBox* question = deleteQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Delete \"B \"Draft\"\"?");
    EXPECT_EQ(question->informativeText(), "Its chapters, scenes and versions are deleted for good.");
    ASSERT_EQ(question->defaultButton(), question->escapeButton());
    EXPECT_EQ(question->defaultButton()->text(), "Cancel");
    QTest::keyClick(question, Qt::Key_Escape);
    drainEvents();
    EXPECT_EQ(shownTitles(), QStringList({"A", "B \"Draft\""}));
    EXPECT_EQ(count("manuscripts"), 2);

    // A refused delete leaves the row and reports the failure (the main window's bar shows it).
    refuseWrites("manuscripts");
    clickAction(row("B \"Draft\""), "deleteManuscript");
    QTest::mouseClick(deleteQuestion()->findChild<QPushButton*>("delete"), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(errorText(vm.error()).contains("refused"));
    EXPECT_EQ(shownTitles(), QStringList({"A", "B \"Draft\""}));
    allowWrites("manuscripts");

    clickAction(row("B \"Draft\""), "deleteManuscript");
    QTest::mouseClick(deleteQuestion()->findChild<QPushButton*>("delete"), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(shownTitles(), QStringList{"A"});
    EXPECT_EQ(count("manuscripts"), 1);
    EXPECT_EQ(count("chapters") + count("scenes"), 0);
    EXPECT_TRUE(storedHiddenIDs().isEmpty());
}

TEST_F(Sidebar, ALongTitleStaysOnOneLineCutShortAtItsEnd) {
    const QString longTitle =
        QStringLiteral("The Very Long and Winding Chronicle of a Lighthouse Keeper ") + "Who Never Slept";
    book("Short");
    book(longTitle);
    vm.loadInitialDataNow();
    vm.selectManuscript(std::nullopt);
    show();
    EXPECT_TRUE(row(longTitle)->findChild<PaintedText*>("title")->isElided());
    EXPECT_FALSE(row("Short")->findChild<PaintedText*>("title")->isElided());
    EXPECT_EQ(row(longTitle)->height(), row("Short")->height());
    // The whole title shows on hover, only where it was cut.
    EXPECT_EQ(row(longTitle)->findChild<PaintedText*>("title")->toolTip(), longTitle);
    EXPECT_TRUE(row("Short")->findChild<PaintedText*>("title")->toolTip().isEmpty());
}

// A title measures itself once per text and font: a new text or a new font is measured anew.
TEST(PaintedTextSize, FollowsItsTextAndItsFont) {
    PaintedText text(QStringLiteral("Short"), Theme::systemFont(13), [] { return QColor(Qt::black); });
    text.resize(120, 20);
    const int shortWidth = text.sizeHint().width();
    EXPECT_FALSE(text.isElided());
    text.setText(QStringLiteral("A much longer title than the first one"));
    EXPECT_GT(text.sizeHint().width(), shortWidth);
    EXPECT_TRUE(text.isElided());
    const int longWidth = text.sizeHint().width();
    text.setFont(Theme::systemFont(26));
    EXPECT_GT(text.sizeHint().width(), longWidth);
    text.setText(QStringLiteral("Short"));
    EXPECT_GT(text.sizeHint().width(), shortWidth);
    EXPECT_TRUE(text.toolTip().isEmpty());
    // A tooltip its owner gave stays, cut or not.
    text.setToolTip(QStringLiteral("Chapter One"));
    text.setText(QStringLiteral("A much longer title than the first one"));
    EXPECT_EQ(text.toolTip(), QStringLiteral("Chapter One"));
}

// The default window with a long shelf: the sections run past the sidebar's height, a scroll bar
// shows it, and choosing any section (a menu command does it without a click) brings its item into
// sight, going down the list and coming back up.
TEST_F(Sidebar, InADefaultWindowEverySectionIsReachableAndScrolledIntoView) {
    for (int i = 1; i <= 7; ++i) book(QStringLiteral("Book %1").arg(i), QStringLiteral("Sci-fi Fantasy"));
    MainWindow window(vm);
    window.resize(1280, 820);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.selectedManuscript().has_value(); }, 5000));
    drainEvents();
    auto* sidebar = window.findChild<LiterarySidebarView*>();
    ASSERT_TRUE(sidebar);
    ASSERT_EQ(sidebar->manuscriptRows().size(), 7);
    QScrollArea* scroll = sidebar->scrollArea();
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(scroll->verticalScrollBar()->width(), 4);

    QList<Section> order = allCases<Section>();
    ASSERT_EQ(order.size(), 19);
    QList<Section> back = order;
    std::reverse(back.begin(), back.end());
    for (Section section : order + back) {
        vm.setMiddleSection(section);
        drainEvents();
        SidebarNavButton* item = nullptr;
        for (SidebarNavButton* b : sidebar->navButtons())
            if (b->isSelected()) item = b;
        ASSERT_TRUE(item && item->isVisibleTo(sidebar)) << toRaw(section).toStdString();
        const QRect shown(item->mapTo(scroll->viewport(), QPoint()), item->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
            << item->title().toStdString() << " at " << shown.y() << " of " << scroll->viewport()->height();
    }
}

// The list stays under the pointer: it moves only to bring the chosen item into view, by the least
// move that leaves a whole row at its top; a click on an item in view, leaving it, and a change of
// the window's width move nothing.
TEST_F(Sidebar, TheListMovesOnlyToBringAnItemIntoViewAndStartsAtAWholeRow) {
    for (int i = 1; i <= 30; ++i) book(QStringLiteral("Book %1").arg(i), QStringLiteral("Sci-fi Fantasy"));
    MainWindow window(vm);
    window.resize(1280, 820);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.selectedManuscript().has_value(); }, 5000));
    drainEvents();
    auto* sidebar = window.findChild<LiterarySidebarView*>();
    ASSERT_TRUE(sidebar);
    QScrollArea* scroll = sidebar->scrollArea();
    QScrollBar* bar = scroll->verticalScrollBar();
    QWidget* content = scroll->widget();
    const auto inView = [&](QWidget* item) {
        const QRect shown(item->mapTo(scroll->viewport(), QPoint()), item->size());
        return scroll->viewport()->rect().contains(shown);
    };
    // The row cut by the top edge of the list, if any.
    const auto cutAtTop = [&]() -> QString {
        QList<QWidget*> rows;
        for (SidebarManuscriptRow* r : sidebar->manuscriptRows()) rows.append(r);
        for (SidebarNavButton* b : sidebar->navButtons()) rows.append(b);
        for (QWidget* row : rows) {
            const int top = row->mapTo(content, QPoint()).y();
            if (row->isVisibleTo(content) && top < bar->value() && top + row->height() > bar->value())
                return row->accessibleName().isEmpty() ? row->objectName() : row->accessibleName();
        }
        return {};
    };
    const auto item = [&](const QString& title) -> SidebarNavButton* {
        for (SidebarNavButton* b : sidebar->navButtons())
            if (b->title() == title) return b;
        ADD_FAILURE() << title.toStdString();
        return nullptr;
    };
    const auto selectedItem = [&]() -> SidebarNavButton* {
        for (SidebarNavButton* b : sidebar->navButtons())
            if (b->isSelected()) return b;
        return nullptr;
    };
    const auto settleWindow = [&] {
        drainEvents();
        drainEvents();  // a resize queues its own look at the selection
    };

    // At start the chosen section is scrolled into view below thirty books, a whole row at the top.
    ASSERT_EQ(vm.middleSection(), Section::chapters);
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(inView(item("Chapters")));
    EXPECT_EQ(cutAtTop(), "") << "at " << bar->value();

    SidebarNavButton* codex = item("World Codex");
    for (const bool atEnd : {true, false}) {
        SCOPED_TRACE(atEnd ? "at the end" : "World Codex just in view at the bottom");
        vm.setMiddleSection(Section::chapters);
        settleWindow();
        const int start =
            atEnd ? bar->maximum()
                  : codex->mapTo(content, QPoint(0, codex->height())).y() - scroll->viewport()->height() + 10;
        bar->setValue(start);
        ASSERT_TRUE(inView(codex));
        const QPoint aim = codex->rect().center();
        QTest::mouseClick(codex, Qt::LeftButton, {}, aim);
        settleWindow();
        ASSERT_EQ(vm.middleSection(), Section::worldLore);
        EXPECT_EQ(bar->value(), start) << "moved by " << bar->value() - start;
        // The next click at the same place lands on the same item.
        const QPoint there = window.mapFromGlobal(codex->mapToGlobal(aim));
        QWidget* under = window.childAt(there);
        EXPECT_TRUE(under == codex || codex->isAncestorOf(under))
            << (under ? under->objectName().toStdString() : "");

        // Leaving for an item in view moves nothing either.
        SidebarNavButton* next = item(atEnd ? "Timeline" : "Planets");
        ASSERT_TRUE(inView(next));
        QTest::mouseClick(next, Qt::LeftButton);
        settleWindow();
        ASSERT_EQ(vm.middleSection(), atEnd ? Section::timeline : Section::planets);
        EXPECT_EQ(bar->value(), start) << "moved by " << bar->value() - start;
    }

    // Neither does the window's width.
    const int before = bar->value();
    for (const int width : {1000, 1920, 1280}) {
        window.resize(width, 820);
        settleWindow();
        EXPECT_EQ(bar->value(), before) << width << " wide";
    }

    // A section chosen out of view (a menu command) comes into view with a whole row at the top,
    // from above and from below, and so does the chosen item when the window gets shorter under it.
    const struct {
        const char* what;
        int from;
        Section section;
        int height;
    } outOfView[] = {
        {"from below", 0, Section::chapters, 820},
        {"from above", bar->maximum(), Section::characters, 820},
        {"the window shorter", -1, Section::characters, 700},
    };
    for (const auto& c : outOfView) {
        SCOPED_TRACE(c.what);
        // -1: the chosen item just in view at the bottom.
        const int itemBottom =
            item("Characters")->mapTo(content, QPoint(0, item("Characters")->height())).y();
        bar->setValue(c.from >= 0 ? c.from : itemBottom - scroll->viewport()->height());
        vm.setMiddleSection(c.section);
        window.resize(1280, c.height);
        settleWindow();
        EXPECT_TRUE(inView(selectedItem()));
        EXPECT_EQ(cutAtTop(), "") << "at " << bar->value();
    }
}

// A book edited from its pencil keeps its row in view when the edit is stored, though the chosen
// section sits far below it.
TEST_F(Sidebar, ABookEditedFromItsRowStaysInView) {
    for (int i = 1; i <= 30; ++i) book(QStringLiteral("Book %1").arg(i), QStringLiteral("Sci-fi Fantasy"));
    MainWindow window(vm);
    window.resize(1280, 820);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.selectedManuscript().has_value(); }, 5000));
    vm.setMiddleSection(Section::worldLore);
    drainEvents();
    drainEvents();
    auto* sidebar = window.findChild<LiterarySidebarView*>();
    QScrollArea* scroll = sidebar->scrollArea();
    SidebarManuscriptRow* row = nullptr;
    for (SidebarManuscriptRow* each : sidebar->manuscriptRows())
        if (each->manuscript().id == vm.selectedManuscript()->id) row = each;
    ASSERT_TRUE(row);
    auto* pencil = row->findChild<QWidget*>(QStringLiteral("editManuscript"));
    ASSERT_TRUE(pencil);
    scroll->ensureWidgetVisible(row, 0, 0);
    pencil->setFocus(Qt::TabFocusReason);
    drainEvents();
    ASSERT_EQ(window.focusWidget(), pencil);
    Manuscript edited = *vm.selectedManuscript();
    edited.title = QStringLiteral("Renamed Book");
    ASSERT_TRUE(vm.updateManuscript(edited));
    drainEvents();
    drainEvents();
    const QRect shown(row->mapTo(scroll->viewport(), QPoint()), row->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
        << shown.top() << " in " << scroll->viewport()->height();
}

// The current book's row stays in view when it is chosen with the arrows and Return, though the section
// chosen with it sits far below, and again when focus mode ends.
TEST_F(Sidebar, TheCurrentBooksRowStaysInView) {
    for (int i = 1; i <= 30; ++i) book(QStringLiteral("Book %1").arg(i), QStringLiteral("Sci-fi Fantasy"));
    MainWindow window(vm);
    ASSERT_NO_FATAL_FAILURE(showActive(window, QSize(1280, 820), vm));
    const auto currentRowShown = [&] {
        drainEvents();
        drainEvents();
        auto* sidebar = window.findChild<LiterarySidebarView*>();
        QScrollArea* scroll = sidebar->scrollArea();
        for (SidebarManuscriptRow* each : sidebar->manuscriptRows())
            if (each->manuscript().id == vm.selectedManuscript()->id) {
                const QRect shown(each->mapTo(scroll->viewport(), QPoint()), each->size());
                return scroll->viewport()->rect().contains(shown);
            }
        return false;
    };
    QList<SidebarManuscriptRow*> rows = window.findChild<LiterarySidebarView*>()->manuscriptRows();
    ASSERT_EQ(rows.size(), 30);
    rows[5]->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 6; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    auto* reached = qobject_cast<SidebarManuscriptRow*>(QApplication::focusWidget());
    ASSERT_TRUE(reached && reached != rows[5]);
    const qint64 chosen = *reached->manuscript().id;
    QTest::keyClick(reached, Qt::Key_Return);
    drainEvents();
    ASSERT_EQ(vm.selectedManuscript()->id, chosen);
    EXPECT_TRUE(currentRowShown());

    vm.setIsFocusMode(true);
    drainEvents();
    vm.setIsFocusMode(false);
    EXPECT_TRUE(currentRowShown());
}

// Moving up the sections with the arrows and choosing one with Return keeps the current book's row in
// sight wherever the item's row fits with it, the item itself always in view.
TEST_F(Sidebar, TheArrowsKeepTheCurrentBooksRowInSightWithTheItem) {
    FocusRing ring;
    for (int i = 1; i <= 3; ++i) book(QStringLiteral("Book %1").arg(i), QStringLiteral("Sci-fi Fantasy"));
    MainWindow window(vm);
    ASSERT_NO_FATAL_FAILURE(showActive(window, QSize(1280, 700), vm));
    auto* sidebar = window.findChild<LiterarySidebarView*>();
    QScrollArea* scroll = sidebar->scrollArea();
    SidebarManuscriptRow* bookRow = nullptr;
    for (SidebarManuscriptRow* each : sidebar->manuscriptRows())
        if (each->manuscript().id == vm.selectedManuscript()->id) bookRow = each;
    ASSERT_TRUE(bookRow);
    const auto shown = [&](QWidget* w) { return QRect(w->mapTo(scroll->viewport(), QPoint()), w->size()); };
    const auto inView = [&](QWidget* w) { return scroll->viewport()->rect().contains(shown(w)); };
    const auto fitTogether = [&](QWidget* item) {
        return shown(item).bottom() - shown(bookRow).top() < scroll->viewport()->height();
    };
    const QList<SidebarNavButton*> items = sidebar->navButtons();
    SidebarNavButton* last = items.last();
    int checked = 0;
    for (int ups = 1; ups < items.size(); ++ups) {
        vm.setMiddleSection(Section::stats);
        last->setFocus(Qt::TabFocusReason);
        drainEvents();
        ASSERT_FALSE(inView(bookRow)) << "the list starts at its end";
        for (int i = 0; i < ups; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            drainEvents();
        }
        auto* item = qobject_cast<SidebarNavButton*>(QApplication::focusWidget());
        ASSERT_TRUE(item);
        SCOPED_TRACE(item->title().toStdString());
        EXPECT_TRUE(inView(item));
        if (fitTogether(item)) {
            EXPECT_TRUE(inView(bookRow)) << "after the arrows";
        }
        QTest::keyClick(item, Qt::Key_Return);
        drainEvents();
        drainEvents();
        ASSERT_TRUE(item->isSelected());
        EXPECT_TRUE(inView(item));
        if (fitTogether(item)) {
            EXPECT_TRUE(inView(bookRow)) << "after Return";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// Return on a section opens its page with the keyboard in it, so what the writer types next goes there;
// Shift+Tab comes back to the item. A click leaves the keyboard where it was.
TEST_F(Sidebar, ReturnOnASectionTakesTheKeyboardIntoItsPage) {
    FocusRing ring;
    book(QStringLiteral("Book"), QStringLiteral("Fantasy"));
    MainWindow window(vm);
    ASSERT_NO_FATAL_FAILURE(showActive(window, QSize(1280, 820), vm));
    auto* sidebar = window.findChild<LiterarySidebarView*>();
    const auto item = [&](const QString& title) -> SidebarNavButton* {
        for (SidebarNavButton* b : sidebar->navButtons())
            if (b->title() == title) return b;
        ADD_FAILURE() << title.toStdString();
        return nullptr;
    };
    auto* middle = window.findChild<QWidget*>(QStringLiteral("middleBrowserView"));
    auto* detail = window.findChild<QWidget*>(QStringLiteral("editorView"));
    ASSERT_TRUE(middle && detail);
    const struct {
        const char* title;
        Section section;
        bool listed;  // the section's list in the middle column comes first
    } cases[] = {
        {"Characters", Section::characters, true}, {"Chapters", Section::chapters, true},
        {"Bestiary", Section::creatures, true},    {"Timeline", Section::timeline, false},
        {"Writing Stats", Section::stats, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        SidebarNavButton* chosen = item(c.title);
        chosen->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chosen, Qt::Key_Return);
        drainEvents();
        drainEvents();
        ASSERT_EQ(vm.middleSection(), c.section);
        QWidget* holder = QApplication::focusWidget();
        ASSERT_TRUE(holder);
        EXPECT_FALSE(sidebar->isAncestorOf(holder));
        EXPECT_EQ(middle->isAncestorOf(holder), c.listed) << holder->metaObject()->className();
        QTest::keyClick(holder, Qt::Key_Backtab, Qt::ShiftModifier);
        drainEvents();
        EXPECT_EQ(QApplication::focusWidget(), chosen);
    }

    // The pointer chooses without moving the keyboard.
    SidebarNavButton* held = item("Relationships");
    held->setFocus(Qt::TabFocusReason);
    for (SidebarNavButton* clicked : {held, item("Subplots")}) {
        QTest::mouseClick(clicked, Qt::LeftButton);
        drainEvents();
        drainEvents();
        EXPECT_EQ(QApplication::focusWidget(), held) << clicked->title().toStdString();
    }
}

namespace {

// The sidebar of a shown main window, driven by a pointer that rests where it is put.
struct RestingPointer {
    LiterarySidebarView* sidebar;

    QScrollBar* bar() const { return sidebar->scrollArea()->verticalScrollBar(); }
    QWidget* viewport() const { return sidebar->scrollArea()->viewport(); }
    // The book row or section item under the pointer.
    QWidget* under() const {
        const QPoint at = QCursor::pos();
        for (SidebarManuscriptRow* r : sidebar->manuscriptRows())
            if (r->isVisible() && r->rect().contains(r->mapFromGlobal(at))) return r;
        for (SidebarNavButton* b : sidebar->navButtons())
            if (b->isVisible() && b->rect().contains(b->mapFromGlobal(at))) return b;
        return nullptr;
    }
    static void rest(QPoint global) {
        QCursor::setPos(global);
        drainEvents();
        // The offscreen platform measures a scaled screen's pointer against its windows in other units
        // and may tell no window of it: the window under it hears of it as from a real pointer.
        QWidget* under = QApplication::widgetAt(global);
        if (!under) return;
        QWidget* window = under->window();
        const QPoint local = window->mapFromGlobal(global);
        if (!window->underMouse()) {
            QEnterEvent enter(local, local, global);
            QCoreApplication::sendEvent(window->windowHandle(), &enter);
        }
        QTest::mouseMove(window->windowHandle(), local);
        drainEvents();
    }
    void restOn(QWidget* item) const { rest(item->mapToGlobal(item->rect().center())); }
    // The wheel turned `notches` down with the pointer at rest.
    void wheel(int notches) const {
        const QPoint global = QCursor::pos();
        QWheelEvent event(viewport()->mapFromGlobal(global), global, QPoint(), QPoint(0, -120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport(), &event);
        drainEvents();
    }
    // A click where the pointer rests, on what is drawn there.
    void click() const {
        QWidget* target = QApplication::widgetAt(QCursor::pos());
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(QCursor::pos()));
        drainEvents();
    }
    QString name(const QWidget* item) const {
        return item ? item->accessibleName() : QStringLiteral("nothing");
    }
};

}  // namespace

// The pointer's walks, at the scale of 1 and of 2 (a writer's high-density screen).
class SidebarAtScale : public Sidebar, public testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Scale, SidebarAtScale, testing::Values(1, 2));

// Forty books: a click on a book, the wheel turned with the pointer resting on a book, a small move and
// a click: the list moves only by the wheel, the hovered row is the one under the pointer, and each
// click lands on what was under the pointer when the writer aimed.
TEST_P(SidebarAtScale, NothingMovesUnderTheRestingPointer) {
    if (GetParam() == 2) QUILLORY_AT_SCALE_TWO();
    for (int i = 1; i <= 40; ++i) book(QStringLiteral("Book %1").arg(i), QStringLiteral("Sci-fi Fantasy"));
    MainWindow window(vm);
    ASSERT_NO_FATAL_FAILURE(showActive(window, QSize(1280, 820), vm));
    for (const QSize size : {QSize(1280, 820), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        drainEvents();
        drainEvents();
        RestingPointer pointer{window.findChild<LiterarySidebarView*>()};
        QScrollBar* bar = pointer.bar();
        const QList<SidebarManuscriptRow*> rows = pointer.sidebar->manuscriptRows();
        ASSERT_EQ(rows.size(), 40);

        // A click on a book in view: the book opens and stays under the pointer.
        bar->setValue(0);
        drainEvents();
        pointer.restOn(rows[4]);
        pointer.click();
        ASSERT_EQ(vm.selectedManuscript()->id, rows[4]->manuscript().id);
        EXPECT_EQ(bar->value(), 0) << "moved by the click";
        EXPECT_EQ(pointer.under(), rows[4]) << pointer.name(pointer.under()).toStdString();

        // The wheel with the pointer on another book, its actions shown, far enough to rest on items.
        pointer.restOn(rows[6]);
        ASSERT_TRUE(rows[6]->isHovered());
        for (int turn = 0; turn < 400 && !qobject_cast<SidebarNavButton*>(pointer.under()); ++turn) {
            pointer.wheel(1);
            QWidget* aimed = pointer.under();
            for (SidebarManuscriptRow* r : rows)
                EXPECT_EQ(r->isHovered(), r == aimed) << r->manuscript().title.toStdString();
            for (SidebarNavButton* b : pointer.sidebar->navButtons())
                EXPECT_EQ(b->isHovered(), b == aimed) << b->title().toStdString();
            // A small move of the pointer shifts nothing under it.
            const int value = bar->value();
            pointer.rest(QCursor::pos() + QPoint(turn % 2 ? -1 : 1, 0));
            EXPECT_EQ(bar->value(), value) << "after turn " << turn;
            EXPECT_EQ(pointer.under(), aimed) << pointer.name(pointer.under()).toStdString() << " for "
                                              << pointer.name(aimed).toStdString();
        }
        auto* item = qobject_cast<SidebarNavButton*>(pointer.under());
        ASSERT_TRUE(item) << pointer.name(pointer.under()).toStdString();
        const int before = bar->value();
        pointer.click();
        EXPECT_TRUE(item->isSelected()) << item->title().toStdString();
        EXPECT_EQ(bar->value(), before);
        pointer.rest(window.mapToGlobal(QPoint(size.width() - 10, size.height() / 2)));
    }
}

// Leaving focus mode by its "Exit Focus", or by Escape with the pointer resting where the list comes
// back, shows the sidebar's list as the writer left it, the row under the pointer lit.
TEST_P(SidebarAtScale, LeavingFocusModeLeavesTheListWhereItWas) {
    if (GetParam() == 2) QUILLORY_AT_SCALE_TWO();
    for (int i = 1; i <= 40; ++i) book(QStringLiteral("Book %1").arg(i));
    MainWindow window(vm);
    ASSERT_NO_FATAL_FAILURE(showActive(window, QSize(1280, 820), vm));
    const int end = window.findChild<LiterarySidebarView*>()->scrollArea()->verticalScrollBar()->maximum();
    for (const bool byEscape : {false, true})
        for (const int place : {0, 180, end / 2, end}) {
            SCOPED_TRACE(testing::Message() << place << (byEscape ? " by Escape" : " by Exit Focus"));
            RestingPointer::rest(window.mapToGlobal(QPoint(1270, 810)));
            RestingPointer pointer{window.findChild<LiterarySidebarView*>()};
            pointer.bar()->setValue(place);
            vm.setIsFocusMode(true);
            drainEvents();
            auto* exit = window.findChild<QAbstractButton*>(QStringLiteral("exitFocusButton"));
            ASSERT_TRUE(exit);
            if (byEscape) {
                RestingPointer::rest(window.mapToGlobal(QPoint(120, 400)));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else {
                QTest::mouseClick(exit, Qt::LeftButton);
            }
            drainEvents();
            drainEvents();
            ASSERT_FALSE(vm.isFocusMode());
            pointer.sidebar = window.findChild<LiterarySidebarView*>();
            EXPECT_EQ(pointer.bar()->value(), place);
            if (!byEscape) continue;
            for (SidebarManuscriptRow* r : pointer.sidebar->manuscriptRows())
                EXPECT_EQ(r->isHovered(), r == pointer.under()) << r->manuscript().title.toStdString();
        }
}
