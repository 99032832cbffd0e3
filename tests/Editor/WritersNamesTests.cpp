/*
 * Feeds awkward text through the helpers that prepare it for display and then through a whole
 * scene editor. The plain tests cover one helper each: the escaping of action labels, the clamping
 * of a label to a number of lines, and the eliding of a painted name. The fixture stores a book, a
 * chapter and a scene and selects the first two. Its test then saves each name as both scene title
 * and point-of-view character, selects the scene again and builds a fresh view from it, so what is
 * checked has passed through the database.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "Support/FitCheck.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Components/ActionText.h"
#include "Views/Components/ClampedLabel.h"
#include "Views/Components/PaintedText.h"
#include "Views/Editor/SceneEditorView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The names writers type, and the ones a careless import brings.
QStringList writersNames() {
    // Each entry strains something different: the ampersand that Qt reads as a shortcut mark, a
    // word with no place to break, sheer length, blanks alone, control characters, emoji joined by
    // U+200D, combining accents and right-to-left script.
    return {
        QStringLiteral("Mr & Mrs Quayle"),
        QStringLiteral("Lady Seraphina Evangeline Montgomery-Ashworth"),
        QStringLiteral("Harbourmasterslanternkeepersguildarchive"),
        QString(500, u'w'),
        QStringLiteral("    "),
        QStringLiteral("Tab\there\nand a new line"),
        QStringLiteral("Family \U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 zero-width joined"),
        QStringLiteral("Ame\u0301lie Zo\u0308e\u0323\u0301"),
        QStringLiteral("Rook \u05D9\u05E8\u05D5\u05E9\u05DC\u05D9\u05DD Ashworth "
                       "\u0627\u0644\u0642\u0627\u0647\u0631\u0629"),
    };
}

// Every ampersand is doubled, so two given become four, while a tab, a newline and U+2029 each
// become one space.
TEST(ActionText, ShowsAWritersTextAsWrittenWithNoShortcutMark) {
    const struct {
        QString given;
        QString label;
    } cases[] = {
        {QStringLiteral("Mr & Mrs Quayle"), QStringLiteral("Mr && Mrs Quayle")},
        {QStringLiteral("&&"), QStringLiteral("&&&&")},
        {QStringLiteral("Tab\there\nline\u2029end"), QStringLiteral("Tab here line end")},
        {QStringLiteral("Plain"), QStringLiteral("Plain")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(actionText(c.given), c.label) << c.given.toStdString();
        // Qt skips a doubled ampersand when it looks for a shortcut, so a single one left over
        // would give a non-empty sequence here.
        EXPECT_TRUE(QKeySequence::mnemonic(actionText(c.given)).isEmpty()) << c.given.toStdString();
    }
}

TEST(ClampedLabel, EndsInAnEllipsisOnlyWhenCutAndKeepsTheWholeForHover) {
    const QString longText = QStringLiteral(
        "A synopsis of several lines that goes on and on about the lamp "
        "room, the smugglers and the harbour at night, well past three "
        "lines of a narrow card.");
    ClampedLabel label(longText, 3);
    label.show();
    label.resize(160, label.heightForWidth(160));
    EXPECT_TRUE(label.isCut());
    // The shown text carries its own line breaks, so three lines mean two newlines.
    EXPECT_EQ(label.text().count(u'\n'), 2);
    EXPECT_TRUE(label.text().endsWith(u'…'));
    EXPECT_EQ(label.toolTip(), longText);
    EXPECT_EQ(label.height(), 3 * label.fontMetrics().lineSpacing());
    // Widening must bring back the full text, so the label has to cut from the text it was given
    // and not from what it last showed.
    label.resize(4000, label.heightForWidth(4000));
    EXPECT_FALSE(label.isCut());
    EXPECT_EQ(label.text(), longText);
    EXPECT_TRUE(label.toolTip().isEmpty());
}

TEST(PaintedText, ANameCutShortShowsWholeOnHoverUnlessItsOwnerSaysOtherwise) {
    const QString name = QStringLiteral("Harbourmasterslanternkeepersguildarchive");
    PaintedText text(name, QFont(), [] { return QColor(Qt::black); });
    text.show();
    text.resize(60, text.sizeHint().height());
    EXPECT_TRUE(text.isElided());
    EXPECT_EQ(text.toolTip(), name);
    text.resize(text.sizeHint().width() + 10, text.sizeHint().height());
    EXPECT_TRUE(text.toolTip().isEmpty());
    // Set while nothing is cut. The next resize cuts the name again, and the owner's tooltip must
    // survive that.
    text.setToolTip(QStringLiteral("Open the dossier"));
    text.resize(60, text.sizeHint().height());
    EXPECT_EQ(text.toolTip(), QStringLiteral("Open the dossier"));
}

class WritersNamesTest : public Workspace {
  protected:
    WritersNamesTest() {
        book = manuscript(QStringLiteral("Book"));
        one = chapter(book, 1);
        first = scene(one, 1);
        vm.selectManuscript(*db.fetchManuscript(*book.id));
        vm.selectChapter(one);
    }
    Manuscript book;
    Chapter one;
    Scene first;
};

// The header bar and the inspector beside it, at the smallest window, with each name as the point of
// view and as the scene's title: nothing cut, nothing wider than its column; the menus and the chip
// name the character as stored, and the title copies as shown.
TEST_F(WritersNamesTest, TheSceneHeaderAndInspectorHoldEveryName) {
    for (const QString& name : writersNames()) {
        // Shortened so that the name of 500 letters does not flood a failure message.
        SCOPED_TRACE(name.left(60).toStdString());
        const std::optional<Character> who = vm.cast().createNewCharacter(name, {});
        ASSERT_TRUE(who);
        Scene s = *db.fetchScene(*first.id);
        s.title = name;
        s.povCharacterId = who->id;
        db.saveScene(s);
        vm.selectChapter(one);
        vm.selectScene(*db.fetchScene(*first.id));
        auto view = std::make_unique<SceneEditorView>(vm.editor(), *vm.selectedScene());
        view->resize(640, 700);
        view->show();
        drainEvents();

        // Compared with an empty list, and not by size, so a failure prints the problems
        // themselves.
        EXPECT_EQ(fitProblems(view.get()), QStringList());
        auto* chip = view->findChild<QToolButton*>(QStringLiteral("povMenu"));
        ASSERT_NE(chip, nullptr);
        // The accessible name is the raw name, while the visible text has to be free of shortcut
        // marks.
        EXPECT_EQ(chip->accessibleName(), name);
        EXPECT_TRUE(QKeySequence::mnemonic(chip->text()).isEmpty());
        for (QToolButton* button : view->findChildren<QToolButton*>()) {
            if (!button->menu()) continue;
            for (QAction* item : button->menu()->actions())
                EXPECT_TRUE(QKeySequence::mnemonic(item->text()).isEmpty()) << item->text().toStdString();
        }

        auto* title = view->findChild<QLabel*>(QStringLiteral("sceneTitle"));
        ASSERT_NE(title, nullptr);
        title->setFocus();
        QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(title, Qt::Key_C, Qt::ControlModifier);
        // Compared with the display title and not with the name, because the title shown is what
        // the copy must match.
        EXPECT_EQ(QApplication::clipboard()->text(), sceneDisplayTitle(s));
    }
}

}  // namespace
