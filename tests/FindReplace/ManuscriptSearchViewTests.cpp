#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>

#include "FindReplace/BookTexts.h"
#include "Support/FitCheck.h"
#include "Support/InkedRows.h"
#include "Support/LongNames.h"
#include "Views/Components/PaintedText.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Revisions/ManuscriptSearchView.h"
#include "Views/Shell/ChapterEditorView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A book of two chapters: a plain scene with "Ann" twice, a bold one with "ANN" once.
class SearchSheet : public FindAcrossBook {
  protected:
    SearchSheet() {
        book = manuscript("Book");
        first = chapter(book, 1);
        second = chapter(book, 2);
        harbour = withText(scene(first, 1), QStringLiteral("Ann waved. Ann smiled."), "Harbour");
        storm = withText(scene(second, 1), bold(QStringLiteral("ANN ran.")), "Storm");
        Internals::setSelectedManuscript(vm, book);
    }

    ManuscriptSearchView& open() {
        sheet = std::make_unique<ManuscriptSearchView>(vm);
        // The wait is real time; here it ends when the events run.
        sheet->searchTimer().setInterval(0);
        sheet->show();
        drainEvents();
        return *sheet;
    }
    template <class W = QWidget>
    W* child(const char* name) const {
        W* found = sheet->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QLineEdit* findField() const { return child<QLineEdit>("findField"); }
    QLineEdit* replaceField() const { return child<QLineEdit>("replaceField"); }
    QPushButton* replaceAll() const { return child<QPushButton>("replaceAllButton"); }
    QWidget* content() const { return child<QStackedWidget>("searchContent")->currentWidget(); }
    QString status() const {
        auto* stack = child<QStackedWidget>("searchStatus");
        return stack->currentWidget() == child("statusText") ? child<QLabel>("statusText")->text()
                                                             : QStringLiteral("Searching…");
    }
    QString message() const {
        auto* label = child<QLabel>("replaceMessage");
        return label->isVisibleTo(sheet.get()) ? label->text() : QString();
    }
    void search(const QString& term) {
        findField()->setText(term);
        drainEvents();
    }
    // The rows shown: chapter headers as they read, hits as "  scene: snippet" (under open chapters only).
    QStringList tree() const {
        auto* view = child<QTreeView>("searchResults");
        QStringList rows;
        const QAbstractItemModel* model = view->model();
        for (int c = 0; c < model->rowCount(); ++c) {
            const QModelIndex chapter = model->index(c, 0);
            rows.append(chapter.data().toString());
            if (!view->isExpanded(chapter)) continue;
            for (int h = 0; h < model->rowCount(chapter); ++h)
                rows.append(QStringLiteral("  ") + model->index(h, 0, chapter).data().toString());
        }
        return rows;
    }

    Manuscript book;
    Chapter first, second;
    Scene harbour, storm;
    std::unique_ptr<ManuscriptSearchView> sheet;
};

}  // namespace

// Tab from a typed search goes on to the replacement: the clear button, which the mouse uses, is no
// stop, so what is typed next is the replacement and not lost.
TEST_F(SearchSheet, TabFromTheSearchGoesToTheReplacement) {
    open();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get(), 2000));
    findField()->setFocus();
    QTest::keyClicks(findField(), "Ann");
    drainEvents();
    ASSERT_TRUE(child<QWidget>("clearFindButton")->isVisible());
    QTest::keyClick(findField(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), replaceField());
}

TEST_F(SearchSheet, TypingSearchesOnceAfterThePauseAndGroupsHitsUnderChapters) {
    open();
    EXPECT_GE(sheet->minimumWidth(), 540);
    EXPECT_GE(sheet->minimumHeight(), 460);
    EXPECT_EQ(sheet->searchTimer().isSingleShot(), true);
    EXPECT_EQ(ManuscriptSearchView::kSearchDelayMs, 250);
    EXPECT_EQ(content(), child("emptyPrompt"));
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(replaceAll()->isEnabled());

    QSignalSpy searches(child<QTreeView>("searchResults")->model(), &QAbstractItemModel::modelReset);
    QTest::keyClicks(findField(), "Ann");
    EXPECT_EQ(status(), "Searching…");
    EXPECT_TRUE(searches.isEmpty());
    drainEvents();
    EXPECT_EQ(searches.size(), 1);
    EXPECT_EQ(status(), "3 matches in 2 scenes");
    EXPECT_EQ(tree(), (QStringList{"CHAPTER 1", "  Harbour: Ann waved. Ann smiled.",
                                   "  Harbour: Ann waved. Ann smiled.", "CHAPTER 2", "  Storm: ANN ran."}));

    // Options search again; the hits stay until the new ones arrive.
    child<QCheckBox>("caseSensitiveToggle")->setChecked(true);
    EXPECT_EQ(status(), "Searching…");
    EXPECT_EQ(sheet->matches().size(), 3);
    drainEvents();
    EXPECT_EQ(status(), "2 matches in 1 scene");

    // Clearing while a search waits: the prompt, and the search never runs.
    QTest::keyClick(findField(), Qt::Key_Backspace);
    findField()->clear();
    EXPECT_EQ(content(), child("emptyPrompt"));
    EXPECT_EQ(status(), "");
    const qsizetype before = searches.size();
    drainEvents();
    EXPECT_EQ(searches.size(), before);
}

TEST_F(SearchSheet, ReplaceAllIsOffForAnEqualReplacementAndWhileItRuns) {
    open();
    search("Ann");
    const struct {
        const char* replacement;
        bool enabled;
    } cases[] = {{"Ann", false}, {"ann", true}, {"Anne", true}};
    for (const auto& c : cases) {
        replaceField()->setText(c.replacement);
        EXPECT_EQ(replaceAll()->isEnabled(), c.enabled) << c.replacement;
    }
    EXPECT_EQ(status(), "3 matches in 2 scenes");  // the replacement field searches nothing

    for (const bool wholeWord : {true, false}) {
        SCOPED_TRACE(wholeWord);
        harbour = withText(harbour, QStringLiteral("Ann waved. Ann smiled."), "Harbour");
        storm = withText(storm, bold(QStringLiteral("ANN ran.")), "Storm");
        child<QCheckBox>("wholeWordToggle")->setChecked(wholeWord);
        drainEvents();
        ASSERT_EQ(status(), "3 matches in 2 scenes");
        replaceField()->setText("Anne");
        // A second press arriving while the first one runs replaces nothing again.
        int pressedAgain = 0;
        const auto again = QObject::connect(&vm, &ContentViewModel::pendingSaveFlushRequested, [&] {
            EXPECT_FALSE(replaceAll()->isEnabled());
            QTest::mouseClick(replaceAll(), Qt::LeftButton);
            ++pressedAgain;
        });
        replaceAll()->click();
        QObject::disconnect(again);
        EXPECT_EQ(pressedAgain, 1);
        EXPECT_EQ(message(), "Replaced 3 occurrences");
        EXPECT_FALSE(replaceAll()->isEnabled());
        drainEvents();
        EXPECT_EQ(db.fetchScene(*harbour.id)->content, "Anne waved. Anne smiled.");
        const auto doc = SceneText::toDocument(db.fetchScene(*storm.id)->content);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->toPlainText(), "Anne ran.");
        QTextCursor cursor(doc.get());
        cursor.setPosition(3);
        EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(message(), "Replaced 3 occurrences");  // the refreshed hits keep the message
    }
}

TEST_F(SearchSheet, ReplaceAllThatReplacesNothingSaysSo) {
    open();
    search("Ann");
    replaceField()->setText("Anne");
    // The text changed behind the hits.
    withText(harbour, "nobody", "Harbour");
    withText(storm, "nobody", "Storm");
    replaceAll()->click();
    EXPECT_EQ(message(), "Nothing to replace");
    EXPECT_EQ(sheet->matches().size(), 3);
    EXPECT_TRUE(replaceAll()->isEnabled());

    // A failed store is told here, and nothing is replaced.
    withText(harbour, "Ann", "Harbour");
    refuseWrites("scenes");
    replaceAll()->click();
    EXPECT_EQ(message(), "Replace All failed. refused");
    EXPECT_EQ(db.fetchScene(*harbour.id)->content, "Ann");
}

TEST_F(SearchSheet, TheHitItselfIsHighlightedAndSnippetsStayPlainText) {
    withText(scene(second, 2), QStringLiteral("Annabel wrote <b>to</b> Ann."), "Letters");
    const struct {
        const char* name;
        QString term;
        bool caseSensitive, wholeWord;
        qsizetype hit;
        MatchRowView::Highlight expected;
    } cases[] = {
        {"other case", "ann", false, false, 2, {"", "ANN", " ran."}},
        {"earlier occurrence inside a word", "Ann", true, true, 2, {"Annabel wrote <b>to</b> ", "Ann", "."}},
        {"second hit of a scene", "Ann", false, true, 1, {"Ann waved. ", "Ann", " smiled."}},
    };
    for (const auto& c : cases) {
        const QList<SearchMatch> hits = vm.editor().searchManuscript(c.term, c.caseSensitive, c.wholeWord);
        ASSERT_GT(hits.size(), c.hit) << c.name;
        const MatchRowView::Highlight h = MatchRowView::highlightedSnippet(hits.at(c.hit));
        EXPECT_EQ(std::tuple(h.before, h.hit, h.after),
                  std::tuple(c.expected.before, c.expected.hit, c.expected.after))
            << c.name;
    }
    open();
    search("to");
    EXPECT_TRUE(tree().contains("  Letters: Annabel wrote <b>to</b> Ann."))
        << tree().join('\n').toStdString();
    // Painting the row draws the text; nothing reads it as markup.
    sheet->grab();
}

TEST_F(SearchSheet, AClickOpensTheHitBehindTheSheet) {
    open();
    search("ran");
    auto* view = child<QTreeView>("searchResults");
    const QModelIndex hit = view->model()->index(0, 0, view->model()->index(0, 0));
    view->scrollTo(hit);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(hit).center());
    drainEvents();
    EXPECT_EQ(vm.selectedScene()->id, storm.id);
    EXPECT_EQ(vm.selectedChapterId(), second.id);
    EXPECT_EQ(vm.pendingHighlightRange(), (TextRange{4, 3}));
    EXPECT_TRUE(sheet->isVisible());

    // Without a book nothing is found.
    Internals::setSelectedManuscript(vm, std::nullopt);
    search("Ann");
    EXPECT_EQ(content(), child("noMatches"));
    EXPECT_EQ(child<QLabel>("noMatchesText")->text(), "No matches for \"Ann\"");
    EXPECT_EQ(status(), "No matches");
    EXPECT_FALSE(replaceAll()->isEnabled());
}

// The click ends in the editor: the hit is selected there, in a scene opened for it and in the open one.
TEST_F(SearchSheet, AClickedHitIsSelectedInTheSceneEditor) {
    vm.selectScene(harbour);
    ChapterEditorView page(vm);
    page.resize(1000, 700);
    page.show();
    drainEvents();
    open();
    const auto clickHit = [&](int chapter, int row) {
        auto* view = child<QTreeView>("searchResults");
        const QModelIndex hit = view->model()->index(row, 0, view->model()->index(chapter, 0));
        view->scrollTo(hit);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(hit).center());
        drainEvents();
        drainEvents();
        EXPECT_FALSE(vm.pendingHighlightRange());
        const QTextCursor cursor = page.sceneEditor()->editor()->textView()->textCursor();
        return std::pair{cursor.selectionStart(), cursor.selectedText()};
    };
    search("ran");
    EXPECT_EQ(clickHit(0, 0), (std::pair{4, QStringLiteral("ran")}));
    EXPECT_EQ(page.sceneEditor()->scene().id, storm.id);
    search("Ann");
    EXPECT_EQ(clickHit(0, 1), (std::pair{11, QStringLiteral("Ann")}));
    EXPECT_EQ(page.sceneEditor()->scene().id, harbour.id);
    EXPECT_EQ(clickHit(0, 0), (std::pair{0, QStringLiteral("Ann")}));
}

// The header of the chapter at the top of the list stays there while its hits scroll; the next
// chapter's header pushes it up; a title too long for the row is cut short, whole in the tooltip.
TEST_F(SearchSheet, TheChapterAtTheTopKeepsItsHeaderPinned) {
    const QString longTitle = QStringLiteral("The Lantern Keeper ").repeated(11).left(200);
    Chapter third = chapter(book, 3);
    third.title = longTitle;
    db.saveChapter(third);
    const QString hits = QStringLiteral("Ann. ").repeated(12);
    withText(harbour, hits, "Harbour");
    withText(storm, hits, "Storm");
    withText(scene(third, 1), hits, "Quay");
    open();
    sheet->resize(560, 520);
    search(QStringLiteral("Ann"));
    auto* view = child<QTreeView>("searchResults");
    auto* pinned = child("pinnedChapter");
    auto* title = child<PaintedText>("pinnedChapterTitle");
    const QModelIndex secondChapter = view->model()->index(1, 0);
    const int secondTop = view->visualRect(secondChapter).top() + view->verticalScrollBar()->value();
    const int height = view->visualRect(view->model()->index(0, 0)).height();
    ASSERT_GT(height, 0);

    struct Case {
        int scroll;
        QString shown;
        int top;
    };
    const QList<Case> cases{
        {0, "CHAPTER 1", 0},
        {secondTop - height - 20, "CHAPTER 1", 0},
        {secondTop - height / 2, "CHAPTER 1", -(height - height / 2)},
        {secondTop + 1, "CHAPTER 2", 0},
        {view->verticalScrollBar()->maximum(), longTitle.toUpper(), 0},
    };
    for (const Case& c : cases) {
        view->verticalScrollBar()->setValue(c.scroll);
        drainEvents();
        EXPECT_TRUE(pinned->isVisible()) << c.scroll;
        EXPECT_EQ(title->text(), c.shown) << c.scroll;
        EXPECT_EQ(pinned->y() - view->viewport()->y(), c.top) << c.scroll;
    }
    EXPECT_TRUE(title->isElided());
    EXPECT_EQ(title->toolTip(), longTitle);
    view->verticalScrollBar()->setValue(0);
    drainEvents();
    EXPECT_FALSE(title->isElided());
    EXPECT_EQ(title->toolTip(), QString());

    // No hits, no header.
    search(QStringLiteral("Nobody"));
    EXPECT_FALSE(pinned->isVisible());
}

// A hit's scene title, chapter title or snippet cut short in its row shows whole on hover there: the
// titles as written, the snippet with its scene's title.
TEST_F(SearchSheet, ACutTitleOrSnippetShowsWholeOnHover) {
    for (const QString& name : longNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString twice = name + QStringLiteral(" — ") + name;
        first.title = twice;
        db.saveChapter(first);
        withText(harbour, twice + QStringLiteral(" Ann ") + twice, twice);
        open();
        sheet->resize(560, 520);
        search(QStringLiteral("Ann"));
        const int elided = paintedTally().elided;
        const QStringList problems = paintedTextProblems(sheet.get());
        EXPECT_GT(paintedTally().elided, elided);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
}

TEST(SearchTexts, CountsAndReplacementsAgreeInNumber) {
    EXPECT_EQ(ManuscriptSearchView::countText(1, 1), "1 match in 1 scene");
    EXPECT_EQ(ManuscriptSearchView::countText(7, 3), "7 matches in 3 scenes");
    EXPECT_EQ(ManuscriptSearchView::countText(12000, 2), "12000 matches in 2 scenes");
    EXPECT_EQ(ManuscriptSearchView::replacedText(1), "Replaced 1 occurrence");
    EXPECT_EQ(ManuscriptSearchView::replacedText(12), "Replaced 12 occurrences");
}

// Down moves through the hits and the hit it reaches is drawn as current, otherwise than a hovered one;
// Return opens that hit and goes no further, and the sheet stays.
TEST_F(SearchSheet, TheKeyboardShowsTheHitReturnOpens) {
    open();
    search("Ann");
    auto* view = child<QTreeView>("searchResults");
    view->setFocus(Qt::TabFocusReason);
    drainEvents();
    const QModelIndex firstHit = view->model()->index(0, 0, view->model()->index(0, 0));
    view->setCurrentIndex(firstHit);
    drainEvents();
    const QImage before = view->viewport()->grab().toImage();
    QTest::keyClick(view, Qt::Key_Down);
    drainEvents();
    const QModelIndex current = view->currentIndex();
    ASSERT_TRUE(current.parent().isValid());
    const QImage after = view->viewport()->grab().toImage();
    const QRect rect = view->visualRect(current);
    int differing = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            differing += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(differing, 100);

    // The same row hovered without the keyboard looks otherwise.
    view->clearFocus();
    drainEvents();
    QHoverEvent hover(QEvent::HoverMove, rect.center(), view->viewport()->mapToGlobal(rect.center()),
                      QPointF(-1, -1));
    QCoreApplication::sendEvent(view->viewport(), &hover);
    drainEvents();
    EXPECT_NE(view->viewport()->grab().toImage().copy(rect), after.copy(rect));

    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(vm.selectedScene()->id, harbour.id);
    EXPECT_EQ(vm.pendingHighlightRange(), (TextRange{11, 3}));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(message(), "");
}

// Down or Up in the find field takes the keyboard onto the hits; Up from the first hit gives it back.
TEST_F(SearchSheet, ArrowsPassTheKeyboardBetweenTheFieldAndTheHits) {
    open();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get(), 2000));
    search("Ann");
    auto* view = child<QTreeView>("searchResults");
    const QModelIndex firstHit = view->model()->index(0, 0, view->model()->index(0, 0));
    const QModelIndex secondHit = view->model()->index(1, 0, view->model()->index(0, 0));
    const auto key = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        drainEvents();
        return QApplication::focusWidget();
    };
    findField()->setFocus();
    EXPECT_EQ(key(Qt::Key_Down), view);
    EXPECT_EQ(view->currentIndex(), firstHit);
    EXPECT_EQ(key(Qt::Key_Down), view);
    EXPECT_EQ(view->currentIndex(), secondHit);
    EXPECT_EQ(key(Qt::Key_Up), view);
    EXPECT_EQ(key(Qt::Key_Up), findField());
    EXPECT_EQ(key(Qt::Key_Up), view);
    EXPECT_EQ(view->currentIndex(), firstHit);
}

// A scene title in Thai and Devanagari is drawn whole in its row, its marks above the letters too: it
// inks as many pixel rows there as drawn with room all round.
TEST_F(SearchSheet, ATallScriptSceneTitleIsDrawnWhole) {
    const QString title = QStringLiteral("Harbour at dawn where the boats sleep ตลาดน้ำ अंगूठी");
    withText(harbour, QStringLiteral("Ann waved."), title);
    open();
    sheet->resize(700, 560);
    search("Ann");
    auto* view = child<QTreeView>("searchResults");
    const QRect row = view->visualRect(view->model()->index(0, 0, view->model()->index(0, 0)));
    const QImage shot = view->viewport()->grab().toImage();
    // Right of the short snippet only the title inks; the divider under the row is left out.
    const QFont font = Theme::systemFont(12, QFont::Medium);
    const int from =
        16 + QFontMetrics(font).horizontalAdvance(QStringLiteral("Harbour at dawn where the boats"));
    const QRect titleArea(from, row.top(), row.width() - from, row.height() - 1);
    QImage free(row.width(), 200, QImage::Format_RGB32);
    free.fill(Qt::white);
    QPainter painter(&free);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(16, 100), title);
    painter.end();
    const int whole = inkedRows(free, QRect(from, 0, row.width() - from, 200), Qt::white);
    ASSERT_GT(whole, 10);
    EXPECT_EQ(inkedRows(shot, titleArea, shot.pixelColor(row.right() - 2, row.top() + 1)), whole);
}
