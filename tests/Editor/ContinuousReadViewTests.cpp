/*
 * Tests the reading view, which joins the scenes of the selected chapter or of the whole book into
 * one document. The fixture saves scenes to the store and selects book and chapter in the view
 * model; a test then opens the view and compares its text blocks and footer. Separators and
 * chapter titles are blocks with the decoration state, which lets a test tell them from the
 * writer's text and check that counts and copies leave them out. Further tests cover the rounding
 * of minutes, the stored font size and closing with Escape.
 */
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "Platform/UserDefaults.h"
#include "Views/Components/Decor.h"
#include "Views/Editor/ContinuousReadView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Scope = ContinuousReadView::Scope;

class ContinuousReadTest : public Workspace {
  protected:
    Scene withText(const Chapter& c, qint64 order, const QString& text,
                   ContentStatus status = ContentStatus::draft) {
        Scene s = scene(c, order);
        s.content = text;
        s.status = status;
        return db.saveScene(s);
    }
    // A book of three chapters: three readable scenes and a cut one; blank and cut only; one scene.
    void makeBook() {
        book = manuscript(QStringLiteral("Book"));
        one = chapter(book, 1);
        const Chapter two = chapter(book, 2);
        const Chapter three = chapter(book, 3);
        withText(one, 1, QStringLiteral("\n\nOne two three."));
        withText(one, 2, QStringLiteral("Four five."));
        withText(one, 3, QStringLiteral("Cut words here."), ContentStatus::cut);
        withText(one, 4, QStringLiteral("Six."));
        withText(two, 1, QStringLiteral(" \n\t "));
        withText(two, 2, QStringLiteral("Gone entirely."), ContentStatus::cut);
        withText(three, 1, QStringLiteral("Seven eight."));
        vm.selectManuscript(*db.fetchManuscript(*book.id));
        vm.selectChapter(one);
    }
    std::unique_ptr<ContinuousReadView> open() {
        // The view is shown and events run before it is returned, so the tests see a filled
        // document.
        auto view = std::make_unique<ContinuousReadView>(vm.editor());
        view->show();
        drainEvents();
        return view;
    }
    static QString footer(const QWidget& view) {
        return view.findChild<QLabel*>(QStringLiteral("readWordCount"))->text() + QStringLiteral(" · ") +
               view.findChild<QLabel*>(QStringLiteral("readMinutes"))->text();
    }
    // The document's blocks, decoration in brackets.
    static QStringList blocks(const ContinuousReadView& view) {
        QStringList shown;
        // Paragraphs, empty ones included, are separate blocks, so the leading blank lines of a
        // scene show up as empty strings.
        for (QTextBlock b = view.textView()->document()->begin(); b.isValid(); b = b.next())
            shown << (b.userState() == ReadingTextView::kDecoration ? QStringLiteral("[%1]").arg(b.text())
                                                                    : b.text());
        return shown;
    }

    Manuscript book;
    Chapter one;
};

TEST(ContinuousReadMinutes, WholeMinutesAtLeastOne) {
    // Words are divided by 250 and the fraction dropped, with 1 as the floor: 749 gives 2, 750
    // gives 3, and 0 still gives 1.
    for (const auto& [words, minutes] : std::vector<std::pair<qint64, qint64>>{
             {0, 1}, {249, 1}, {499, 1}, {500, 2}, {749, 2}, {750, 3}, {1000, 4}})
        EXPECT_EQ(ContinuousReadView::readingMinutes(words), minutes) << words;
}

TEST_F(ContinuousReadTest, NoBookShowsNothingToRead) {
    auto view = open();
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("readEmptyState"))->isVisible());
    EXPECT_EQ(footer(*view), QStringLiteral("0 words · ~1 min read"));
    EXPECT_GE(view->minimumWidth(), 720);
    EXPECT_GE(view->minimumHeight(), 560);
}

TEST_F(ContinuousReadTest, ReadsTheChapterOrTheBookWithoutCutOrBlankScenes) {
    makeBook();
    // Scenes never loaded are read from the store when the sheet opens.
    auto view = open();
    EXPECT_EQ(blocks(*view), (QStringList{"", "", "One two three.", "[#]", "Four five.", "[#]", "Six."}));
    // 3 + 2 + 1 words: the cut scene and the separators are not counted.
    EXPECT_EQ(footer(*view), QStringLiteral("6 words · ~1 min read"));

    view->findChild<Decor::SegmentedControl*>(QStringLiteral("readScopePicker"))->segment(1)->click();
    drainEvents();
    EXPECT_EQ(view->scope(), Scope::manuscript);
    // Chapter 2 holds just a blank and a cut scene, so it gets no title either, and the count
    // grows by the two words of chapter 3.
    EXPECT_EQ(blocks(*view), (QStringList{"[Chapter 1]", "", "", "One two three.", "[#]", "Four five.", "[#]",
                                          "Six.", "[Chapter 3]", "Seven eight."}));
    EXPECT_EQ(footer(*view), QStringLiteral("8 words · ~1 min read"));

    // A copy holds the scenes' text only.
    view->textView()->selectAll();
    EXPECT_EQ(view->textView()->copiedText(),
              QStringLiteral("\n\nOne two three.\nFour five.\nSix.\nSeven eight."));
}

TEST_F(ContinuousReadTest, ChapterScopeWithoutAChapterIsEmpty) {
    book = manuscript(QStringLiteral("Book"));
    withText(chapter(book, 1), 1, QStringLiteral("Words."));
    vm.selectManuscript(*db.fetchManuscript(*book.id));
    // The chapter is cleared directly in the view model; chapter scope then has nothing to show,
    // while the book's one scene appears once the scope is widened.
    Internals::setSelectedChapter(vm, std::nullopt);
    auto view = open();
    EXPECT_TRUE(view->shownSections().isEmpty());
    view->setScope(Scope::manuscript);
    drainEvents();
    EXPECT_EQ(view->shownSections().size(), 1);
}

TEST_F(ContinuousReadTest, TheReadingSizeIsStored) {
    EXPECT_EQ(ContinuousReadView::storedFontSize(), 15);
    {
        // This view is destroyed at the end of the block, so the next one can get 18 from the
        // stored value alone.
        auto view = open();
        auto* slider = view->findChild<QSlider*>(QStringLiteral("readFontSizeSlider"));
        EXPECT_EQ(slider->minimum(), 12);
        EXPECT_EQ(slider->maximum(), 22);
        EXPECT_EQ(slider->value(), 15);
        slider->setValue(18);
    }
    EXPECT_EQ(UserDefaults::standard().integer(QStringLiteral("readViewFontSize")), 18);
    auto view = open();
    EXPECT_EQ(view->findChild<QSlider*>(QStringLiteral("readFontSizeSlider"))->value(), 18);
    // A stored 40 lies past the slider's maximum and is read as 22.
    UserDefaults::standard().set(QStringLiteral("readViewFontSize"), 40);
    EXPECT_EQ(ContinuousReadView::storedFontSize(), 22);
}

TEST_F(ContinuousReadTest, EscapeCloses) {
    auto view = open();
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->result(), QDialog::Rejected);
}

}  // namespace
