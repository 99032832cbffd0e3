#include <QTextCursor>
#include <QTextDocument>

#include "Platform/SceneText.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class FindAcrossBook : public Workspace {
  protected:
    Scene withText(Scene s, const QString& content, const QString& title) {
        s.content = content;
        s.title = title;
        return db.saveScene(s);
    }
    static QString bold(const QString& text) {
        QTextDocument doc;
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        QTextCursor(&doc).insertText(text, f);
        return SceneText::encode(doc);
    }
    // Where each hit is: scene title and location.
    static QList<std::pair<QString, qint64>> places(const QList<SearchMatch>& hits) {
        QList<std::pair<QString, qint64>> out;
        for (const SearchMatch& m : hits) out.append({m.sceneTitle, m.plainTextRange.location});
        return out;
    }
};

}  // namespace

TEST_F(FindAcrossBook, SearchReadsEveryStoredSceneInReadingOrder) {
    const Manuscript book = manuscript("Book");
    // Created out of order: the second chapter first, its scenes last to first.
    const Chapter second = chapter(book, 2);
    const Chapter first = chapter(book, 1);
    withText(scene(second, 2), "the end", "");
    withText(scene(second, 1), "The start of the second", "B1");
    withText(scene(first, 1), bold("The bold one"), "A1");
    withText(scene(first, 2), "RTF_BASE64:the", "Unreadable");
    withText(scene(chapter(manuscript("Other"), 1), 1), "the other book", "X");
    vm.setSelectedManuscript(book);

    const auto hits = vm.searchManuscript("the", false, true);
    EXPECT_EQ(places(hits),
              (QList<std::pair<QString, qint64>>{{"A1", 0}, {"B1", 0}, {"B1", 13}, {"Untitled Scene", 0}}));
    EXPECT_EQ(hits[0].chapterId, *first.id);
    EXPECT_EQ(hits[0].chapterTitle, first.title);
    EXPECT_EQ(hits[0].matchText, "The");
    EXPECT_EQ(hits[3].chapterTitle, second.title);
    EXPECT_EQ(hits[3].contextSnippet, "the end");

    EXPECT_EQ(vm.searchManuscript("THE", true, false).size(), 0);
    EXPECT_TRUE(vm.searchManuscript("", false, false).isEmpty());
    vm.setSelectedManuscript(std::nullopt);
    EXPECT_TRUE(vm.searchManuscript("the", false, false).isEmpty());
}

TEST_F(FindAcrossBook, NavigateSelectsTheHitAndCutsAStaleRange) {
    const Manuscript book = manuscript("Book");
    const Chapter ch = chapter(book, 1);
    Scene s = withText(scene(ch, 1), "a lantern glowed", "Night");
    vm.setSelectedManuscript(book);
    vm.setMiddleSection(ContentViewModel::MiddleSection::stats);
    SearchMatch hit = vm.searchManuscript("glowed", false, false).value(0);

    // The scene was shortened after the search.
    withText(s, "a lantern", "Night");
    vm.navigateToMatch(hit);
    EXPECT_EQ(vm.middleSection(), ContentViewModel::MiddleSection::chapters);
    EXPECT_EQ(vm.selectedChapter(), db.fetchChapter(*ch.id));
    EXPECT_EQ(vm.selectedChapterId(), ch.id);
    EXPECT_TRUE(vm.expandedChapterIds().contains(*ch.id));
    EXPECT_EQ(vm.selectedScene(), db.fetchScene(*s.id));
    EXPECT_EQ(vm.pendingHighlightRange(), (TextRange{9, 0}));

    // A deleted chapter: the rest still happens.
    hit.chapterId = 9999;
    hit.plainTextRange = {2, 7};
    vm.navigateToMatch(hit);
    EXPECT_EQ(vm.selectedChapterId(), ch.id);
    EXPECT_TRUE(vm.expandedChapterIds().contains(9999));
    EXPECT_EQ(vm.pendingHighlightRange(), (TextRange{2, 7}));
}
