/*
 * Tests how character names in the editor's text get marked and how a card opens while the pointer
 * rests on a mark. The fixture puts characters into the view model and text into a RichTextEditor,
 * fires the timer of the marking pass by hand and reads the marks back as start, length and
 * character id. Hover tests need that pass first and a shown editor; they then send mouse moves to
 * the text view's viewport and look at the current card. The card's contents and the initials that
 * stand in for a picture are tested on cards built directly.
 */
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>

#include "Editor/EditorText.h"
#include "Views/Components/CharacterInitials.h"
#include "Views/Components/PictureView.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Editor/CharacterHoverPopover.h"
#include "Views/Editor/CharacterNameLinks.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Without an id a character can still be marked by its name; its mark then carries std::nullopt
// instead of an id.
Character person(std::optional<qint64> id, const QString& name) {
    Character c;
    c.id = id;
    c.name = name;
    return c;
}

Relationship between(qint64 a, qint64 b, const QString& type) {
    Relationship r;
    r.characterAId = a;
    r.characterBId = b;
    r.relationshipType = type;
    return r;
}

class CharacterNameTest : public Workspace {
  protected:
    CharacterNameTest() {
        clearEditorPreferences();
        editor.resize(700, 400);
    }

    // Loads `text` with `characters` and lets the pass after the load run.
    QList<NameMark> marksOver(const QList<Character>& characters, const QString& text) {
        Internals::setCharacters(vm, characters);
        editor.setStoredText(text);
        EXPECT_TRUE(editor.nameLinks().passTimer().isActive());
        // QTimer's timeout signal is private, so it is invoked by name to run the pass without
        // waiting. The call itself does not stop the timer.
        QMetaObject::invokeMethod(&editor.nameLinks().passTimer(), "timeout");
        return editor.nameLinks().marks();
    }

    // The pointer resting on the character at `position` (the text view's viewport).
    void pointAt(int position) {
        HoverableTextView* view = editor.textView();
        QTextCursor at(view->document());
        at.setPosition(position);
        // cursorRect gives the caret before the character at `position`, in viewport coordinates.
        // Two pixels to its right lies inside that character in left-to-right text: position 8 of
        // "Ann met Bob" hits the B, not the space at 7.
        const QRect caret = view->cursorRect(at);
        moveTo(QPoint(caret.left() + 2, caret.center().y()));
    }
    void moveTo(const QPoint& point) {
        QWidget* viewport = editor.textView()->viewport();
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent returns only after the event is handled, so a test can check card() right
        // after the move.
        QApplication::sendEvent(viewport, &move);
    }
    // Null while no card is open. Ask again after a move, since another name brings another card.
    CharacterHoverPopover* card() { return editor.nameLinks().card(); }

    RichTextEditor editor{&vm.editor()};
};

TEST_F(CharacterNameTest, NamesAreMarkedAsWholeWordsCaseSensitivelyTheFirstOfAShareWinning) {
    // Marks are {start, length, character id} in text order. The first character in the list wins
    // an overlap, so with John before John Smith only 0 to 3 is marked. Names are taken literally,
    // plus sign included, and blank ones find nothing. A word edge lies between a word character
    // and another kind: "J." therefore matches at 9, where x follows the dot, and not at 0, where
    // a space does.
    const struct {
        QList<Character> characters;
        QString text;
        QList<NameMark> expected;
    } cases[] = {
        {{person(1, "Ann"), person(2, "Anna")}, "Ann, Annex anna Anna", {{0, 3, 1}, {16, 4, 2}}},
        {{person(1, "John"), person(2, "John Smith")}, "John Smith", {{0, 4, 1}}},
        {{person(1, "Mara"), person(2, "Mara")}, "Mara met Mara", {{0, 4, 1}, {9, 4, 1}}},
        {{person(1, " \t"), person(2, ""), person(3, "Bo")}, "Bo, \t Bo", {{0, 2, 3}, {6, 2, 3}}},
        {{person(1, "Zoë")}, "Zoë, Zoëtrope", {{0, 3, 1}}},
        {{person(1, "J.")}, "J. went, J.x", {{9, 2, 1}}},
        {{person(std::nullopt, "Tam")}, "Tam (a+b)", {{0, 3, std::nullopt}}},
        {{person(1, "a+b"), person(2, "Tam")}, "Tam (a+b).", {{0, 3, 2}, {5, 3, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(marksOver(c.characters, c.text), c.expected) << c.text.toStdString();
}

TEST_F(CharacterNameTest, AMarkBelongsToItsWordAndCanonicallyEqualSpellingsMatch) {
    const QString longName(200, u'q');
    // Positions and lengths count UTF-16 units of the text, not of the name: a name with a
    // separate accent has 6 units but marks 5 where the text uses the composed letter, and the
    // reverse marks 6. A character beyond the first plane takes two units, so with the one after
    // it that mark is 3 long and Kit starts at 8. In the Devanagari line the longer word at 13 is
    // passed over and the second mark falls on 21.
    const struct {
        QList<Character> characters;
        QString text;
        QList<NameMark> expected;
    } cases[] = {
        // Names ending in a vowel sign (Devanagari, Thai); a longer word is not the name.
        {{person(1, "सीता")}, "सीता ने कहा। सीताराम सीता।", {{0, 4, 1}, {21, 4, 1}}},
        // Scripts without spaces between words end a word at any letter, never inside one.
        {{person(1, "มาลี")}, "มาลีเดิน มาลัย", {{0, 4, 1}}},
        {{person(1, "王小明")}, "王小明说：小明。", {{0, 3, 1}}},
        // A separate accent in the name, in the text, or in both.
        {{person(1, "Rene\u0301e")}, "Ren\u00E9e smiled", {{0, 5, 1}}},
        {{person(1, "Ren\u00E9e")}, "Rene\u0301e smiled", {{0, 6, 1}}},
        {{person(1, "Zoe\u0308 Nguye\u0302\u0303n")}, "Zo\u00EB Nguy\u1EC5n, Zo\u00EB", {{0, 10, 1}}},
        // An accent after the last letter makes another word.
        {{person(1, "Zoe")}, "Zoe\u0308 and Zoe", {{9, 3, 1}}},
        {{person(1, "A"), person(2, longName)}, "A met " + longName + ".", {{0, 1, 1}, {6, 200, 2}}},
        {{person(1, "Leila ليلى")}, "Leila ليلى came.", {{0, 10, 1}}},
        // A name starting beyond the first plane.
        {{person(1, "\U00020B9F\u5B50"), person(2, "Kit")},
         "\U00020B9F\u5B50 and Kit",
         {{0, 3, 1}, {8, 3, 2}}},
        // A name of nothing but marks never finds half a letter.
        {{person(1, "\u0301\u0302")}, "e\u0301\u0302 \u0301\u0302", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(marksOver(c.characters, c.text), c.expected) << c.text.toStdString();
}

// Every marked name shows its dotted line under it, whatever its script: Qt clips an extra selection's
// underline to its line, which hid it under a Devanagari name, whose font sets the underline lower.
TEST_F(CharacterNameTest, EveryMarkedNameIsSeenUnderlined) {
    const QString text = QStringLiteral("सीता ने राम से कहा।\nLedger smiled.\nมาลีเดินไป\n王小明说。");
    const QList<Character> cast = {person(1, QStringLiteral("सीता")), person(2, QStringLiteral("Ledger")),
                                   person(3, QStringLiteral("มาลี")), person(4, QStringLiteral("王小明"))};
    editor.show();
    ASSERT_EQ(marksOver(cast, text).size(), 4);
    HoverableTextView* view = editor.textView();
    const QImage marked = view->viewport()->grab().toImage();
    editor.setCharacterHoverEnabled(false);
    // With hover off this pass clears the marks, so the second picture shows the same text without
    // underlines.
    editor.nameLinks().runPass();
    const QImage plain = view->viewport()->grab().toImage();
    editor.setCharacterHoverEnabled(true);
    for (const Character& c : cast) {
        SCOPED_TRACE(c.name.toStdString());
        const int start = int(text.indexOf(c.name));
        QTextCursor from(view->document()), to(view->document());
        from.setPosition(start);
        to.setPosition(start + int(c.name.size()));
        const QRect left = view->cursorRect(from), right = view->cursorRect(to);
        int differing = 0;
        // The scan runs 12 pixels past the caret's bottom, because a font may place its underline
        // below the line, and stops at the picture's lower edge. One pixel is left out at either
        // side to keep to the name itself.
        for (int y = left.top(); y < std::min(marked.height(), left.bottom() + 12); ++y)
            for (int x = left.left() + 1; x < right.left() - 1; ++x)
                differing += marked.pixel(x, y) != plain.pixel(x, y);
        EXPECT_GT(differing, 3);
    }
}

TEST_F(CharacterNameTest, MarksAreDisplayOnlyAndGoWhenHoverIsOffOrNoNameIsLeft) {
    QSignalSpy answered(&editor, &RichTextEditor::storedTextEdited);
    ASSERT_EQ(marksOver({person(1, "Ann")}, "Ann sees Ann.").size(), 2);
    const QTextEdit::ExtraSelection mark =
        editor.extraSelections().selections(ExtraSelectionLayers::Layer::nameLinks).first();
    EXPECT_EQ(mark.format.underlineStyle(), QTextCharFormat::DotLine);
    QTextDocument* document = editor.textView()->document();
    EXPECT_FALSE(document->isUndoAvailable());
    EXPECT_EQ(answered.count(), 0);

    // Edits move the marks with the text until the next pass.
    QTextCursor start(document);
    // Four inserted characters move the first mark from 0 to 4 with no pass in between. It covers
    // 4 to 6; its end, 7, is already outside.
    start.insertText(QStringLiteral("Oh. "));
    EXPECT_EQ(editor.nameLinks().marks().first(), (NameMark{4, 3, 1}));
    EXPECT_EQ(editor.nameLinks().markAt(6), (NameMark{4, 3, 1}));
    EXPECT_EQ(editor.nameLinks().markAt(7), std::nullopt);

    editor.setCharacterHoverEnabled(false);
    editor.nameLinks().runPass();
    EXPECT_TRUE(editor.nameLinks().marks().isEmpty());
    editor.setCharacterHoverEnabled(true);
    editor.nameLinks().runPass();
    EXPECT_EQ(editor.nameLinks().marks().size(), 2);
    Internals::setCharacters(vm, {person(1, "   ")});
    editor.nameLinks().runPass();
    EXPECT_TRUE(editor.nameLinks().marks().isEmpty());

    // Without a view model nothing is ever marked.
    RichTextEditor alone(nullptr);
    alone.setStoredText(QStringLiteral("Ann"));
    EXPECT_FALSE(alone.nameLinks().passTimer().isActive());
}

TEST_F(CharacterNameTest, TheCardFollowsThePointerFromNameToName) {
    const Character ann = person(1, "Ann");
    const Character bob = person(2, "Bob");
    marksOver({ann, bob}, "Ann met Bob at noon.");
    editor.show();
    drainEvents();

    pointAt(1);  // a new name
    CharacterHoverPopover* first = card();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->character().id, ann.id);
    EXPECT_TRUE(first->isVisible());
    pointAt(2);  // the same name: the same card
    EXPECT_EQ(card(), first);
    pointAt(8);  // another name: its own card
    ASSERT_TRUE(card());
    EXPECT_EQ(card()->character().id, bob.id);
    pointAt(5);  // off every name
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(editor.nameLinks().hoveredId(), std::nullopt);

    // A click elsewhere closes the card; resting on the name again opens a new one.
    pointAt(0);
    ASSERT_TRUE(card());
    QWidget* viewport = editor.textView()->viewport();
    // The point lies below the single line of text, so the press hits no name.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 150), viewport->mapToGlobal(QPointF(5, 150)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    drainEvents();
    EXPECT_EQ(card(), nullptr);
    // Position 1 is in the same Ann the card was open for, so the click must also have ended the
    // hover on that name.
    pointAt(1);
    EXPECT_TRUE(card());

    // A name whose character is gone (no pass since) opens nothing; neither does any name with hover off.
    Internals::setCharacters(vm, {ann});
    // Bob's mark still covers 8 to 10 here; a mark alone is not enough to open a card.
    pointAt(9);
    EXPECT_EQ(card(), nullptr);
    pointAt(5);
    editor.setCharacterHoverEnabled(false);
    pointAt(1);
    EXPECT_EQ(card(), nullptr);
    editor.setCharacterHoverEnabled(true);
    // Leaving the names in between makes the next pointAt(1) a fresh arrival on Ann, not a move
    // within her name.
    pointAt(5);
    pointAt(1);
    ASSERT_TRUE(card());
    editor.hide();
    EXPECT_EQ(card(), nullptr);
}

TEST_F(CharacterNameTest, TheCardShowsEveryTextPlainAndBothSidesOfRelationships) {
    Character mara = person(1, "Mara <i>Vey</i>");
    mara.description = QStringLiteral("<b>x</b>");
    mara.characterRole = CharacterRole::antagonist;
    const QList<Character> all = {mara, person(2, "Tom")};
    // Of the three relationships the card for id 1 keeps two: Rival, with Mara as A, and Mentor,
    // with Mara as B. Mentor's other side, id 3, is not in `all` and becomes "Unknown"; Friend
    // does not touch her.
    CharacterHoverPopover card(
        mara, {between(1, 2, "Rival"), between(3, 1, "Mentor"), between(2, 4, "Friend")}, all);
    EXPECT_EQ(card.width(), CharacterHoverPopover::cardWidth);
    auto* name = card.findChild<QLabel*>(QStringLiteral("hoverName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), mara.name);
    ASSERT_TRUE(card.findChild<QWidget*>(QStringLiteral("hoverRole")));
    ASSERT_TRUE(card.findChild<QWidget*>(QStringLiteral("hoverDescription")));
    EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("hoverDescription"))->accessibleName(), "<b>x</b>");
    QStringList rows;
    for (QWidget* row : card.findChildren<QWidget*>(QStringLiteral("hoverRelationship")))
        rows << row->findChild<QLabel*>(QStringLiteral("hoverRelationshipName"))->text() + " / " +
                    row->findChild<QLabel*>(QStringLiteral("hoverRelationshipType"))->text();
    EXPECT_EQ(rows, QStringList({"Tom / Rival", "Unknown / Mentor"}));

    // Only the header without a description or relationships.
    const CharacterHoverPopover bare(person(2, "Tom"), {between(1, 3, "Rival")}, all);
    EXPECT_FALSE(bare.findChild<QWidget*>(QStringLiteral("hoverRole")));
    EXPECT_FALSE(bare.findChild<QWidget*>(QStringLiteral("hoverDescription")));
    EXPECT_FALSE(bare.findChild<QWidget*>(QStringLiteral("hoverRelationships")));
    // A missing id must not be read as 0, which would match both sides of this relationship.
    EXPECT_TRUE(
        CharacterHoverPopover::relevantRelationships(person(std::nullopt, "X"), {between(0, 0, "Self")})
            .isEmpty());
}

TEST_F(CharacterNameTest, AMissingPictureShowsTheInitials) {
    // One word gives its first two letters, several words the first letter of the first two, both
    // in capitals, and an empty name a question mark. An accent stays with its letter: the last
    // case takes two letters but three units.
    const struct {
        QString name;
        QString initials;
    } cases[] = {{"Tamsin", "TA"}, {"Ann Marie Lee", "AM"}, {"", "?"}, {"E\u0301mile", "E\u0301M"}};
    for (const auto& c : cases) {
        Character character = person(1, c.name);
        character.image = QStringLiteral("missing.jpg");
        CharacterHoverPopover card(character, {}, {character});
        card.show();
        // Portraits come through a shared cache; waiting until it is idle settles the outcome for
        // the missing file before hasPicture() is read.
        ASSERT_TRUE(PortraitCache::shared().waitForIdle());
        auto* portrait = card.findChild<QWidget*>(QStringLiteral("hoverPortrait"));
        ASSERT_TRUE(portrait);
        EXPECT_EQ(portrait->accessibleName(), c.initials) << c.name.toStdString();
        EXPECT_FALSE(static_cast<PictureView*>(portrait)->hasPicture());
        EXPECT_EQ(characterInitials(c.name), c.initials);
    }
}

}  // namespace
