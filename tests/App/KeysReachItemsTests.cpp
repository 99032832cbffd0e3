#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "ShellFixture.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/WorldArea.h"
#include "Views/Cast/CharacterFocusView.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/RecordPage.h"
#include "Views/Components/StringListEditor.h"
#include "Views/Components/SymbolButton.h"
#include "Views/Plot/Corkboard.h"
#include "Views/Revisions/ManuscriptSearchView.h"
#include "Views/World/MagicSystemDetailView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class KeysReachItems : public ShellTest {
  protected:
    void showActive() {
        showLoaded();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
    }
    template <class T>
    T* shown(const QString& name = {}) {
        for (T* each : window().findChildren<T*>(name))
            if (each->isVisible()) return each;
        return nullptr;
    }
    // A key on what holds the keyboard; what holds it after.
    QWidget* key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        drainEvents();
        return QApplication::focusWidget();
    }
};

}  // namespace

// In Find & Replace the arrows go from hit to hit across chapters, passing over the chapters' headings
// (which open nothing), both ways; Return opens the hit the keyboard is on.
TEST_F(KeysReachItems, TheHitsArrowsPassOverChapterHeadings) {
    addBook(QStringLiteral("Book"));
    showActive();
    // A second chapter with one more hit.
    const qint64 book = *vm().selectedManuscript()->id;
    Chapter two;
    two.manuscriptId = book;
    two.title = QStringLiteral("Two");
    two.chapterOrder = 2;
    two = db.saveChapter(two);
    Scene later;
    later.chapterId = *two.id;
    later.title = QStringLiteral("Later");
    later.content = QStringLiteral("Stored words again.");
    later.sceneOrder = 1;
    later = db.saveScene(later);
    run(Command::globalSearchReplace);
    auto* sheet = shown<ManuscriptSearchView>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet, 2000));
    auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("findField"));
    auto* hits = sheet->findChild<QTreeView*>(QStringLiteral("searchResults"));
    ASSERT_TRUE(field && hits);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Stored"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hits->model()->rowCount() == 2; }, 3000));
    drainEvents();
    const QModelIndex firstHit = hits->model()->index(0, 0, hits->model()->index(0, 0));
    const QModelIndex secondHit = hits->model()->index(0, 0, hits->model()->index(1, 0));
    ASSERT_TRUE(firstHit.isValid() && secondHit.isValid());
    EXPECT_EQ(key(Qt::Key_Down), hits);
    EXPECT_EQ(hits->currentIndex(), firstHit);
    EXPECT_EQ(key(Qt::Key_Down), hits);
    EXPECT_EQ(hits->currentIndex(), secondHit);
    // No further hit: the keyboard stays on the last.
    key(Qt::Key_Down);
    EXPECT_EQ(hits->currentIndex(), secondHit);
    key(Qt::Key_Up);
    EXPECT_EQ(hits->currentIndex(), firstHit);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(vm().selectedScene());
    EXPECT_EQ(vm().selectedScene()->id, later.id);
    EXPECT_EQ(key(Qt::Key_Up), hits);
    EXPECT_EQ(key(Qt::Key_Up), field);
}

// On the corkboard the arrows reach every card in every direction its lanes have: from a scene card down
// to the next lane and up to its own beat, from a beat down to the first card of its own row.
TEST_F(KeysReachItems, TheCorkboardsArrowsReachEveryCardEveryWayItsLanesHave) {
    addBook(QStringLiteral("Book"));
    showActive();
    const qint64 book = *vm().selectedManuscript()->id;
    QList<OutlineItem> beats;
    for (int i = 0; i < 2; ++i) {
        OutlineItem beat;
        beat.manuscriptId = book;
        beat.title = QStringLiteral("Beat %1").arg(i + 1);
        beat.type = OutlineItemType::beat;
        beat.orderIndex = i;
        beats.append(db.saveOutlineItem(beat));
        // The first lane's row holds two cards.
        for (int order = 0; order < 2 - i; ++order) {
            OutlineItem scene;
            scene.manuscriptId = book;
            scene.title = QStringLiteral("Scene %1.%2").arg(i + 1).arg(order + 1);
            scene.parentId = beats.last().id;
            scene.orderIndex = order;
            db.saveOutlineItem(scene);
        }
    }
    vm().outline().loadOutlineItems();
    vm().setMiddleSection(Section::outline);
    drainEvents();
    auto* board = shown<CorkboardView>();
    ASSERT_TRUE(board);
    const QList<BeatLane*> lanes = board->lanes();
    ASSERT_EQ(lanes.size(), 2);
    ASSERT_EQ(lanes[0]->sceneCards().size(), 2);
    QWidget* firstBeat = lanes[0]->beatCard();
    QWidget* firstScene = lanes[0]->sceneCards().constFirst();
    const auto inLane = [&](int lane, QWidget* w) { return w && lanes[lane]->isAncestorOf(w); };
    firstScene->setFocus(Qt::TabFocusReason);
    drainEvents();
    // Down to the next lane, up again to this lane's row, up to its beat and down again.
    QWidget* below = key(Qt::Key_Down);
    EXPECT_TRUE(inLane(1, below));
    QWidget* back = key(Qt::Key_Up);
    EXPECT_TRUE(inLane(0, back) && back != firstBeat);
    EXPECT_EQ(key(Qt::Key_Up), firstBeat);
    EXPECT_EQ(key(Qt::Key_Down), firstScene);
    EXPECT_EQ(key(Qt::Key_Right), lanes[0]->sceneCards().at(1));
    EXPECT_EQ(key(Qt::Key_Left), firstScene);
    EXPECT_EQ(key(Qt::Key_Down), lanes[1]->beatCard());
}

// The focus chart takes the keyboard with a current card drawn, the arrows move it between the
// partners, and Return opens the current partner's relationship.
TEST_F(KeysReachItems, TheFocusChartHasACurrentCardTheArrowsMoveAndReturnOpens) {
    addBook(QStringLiteral("Book"));
    QList<Character> cast;
    for (const char* name : {"Ada", "Bram", "Cleo"}) {
        Character c;
        c.name = QString::fromLatin1(name);
        cast.append(db.saveCharacter(c));
    }
    for (int partner : {1, 2}) {
        Relationship r;
        r.characterAId = *cast[0].id;
        r.characterBId = *cast[partner].id;
        db.saveRelationship(r);
    }
    showActive();
    vm().setMiddleSection(Section::relationships);
    drainEvents();
    auto* graph = shown<RelationshipGraphView>();
    ASSERT_TRUE(graph);
    // Return on the graph's current node, the first, puts it in focus.
    auto* canvas = graph->findChild<QWidget*>(QStringLiteral("relationshipGraphCanvas"));
    ASSERT_TRUE(canvas);
    canvas->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    auto* focus = shown<CharacterFocusView>();
    ASSERT_TRUE(focus);
    ASSERT_EQ(focus->connections().size(), 2);
    QWidget* chart = focus->chart();
    chart->setFocus(Qt::TabFocusReason);
    drainEvents();
    ASSERT_EQ(QApplication::focusWidget(), chart);
    const QImage unfocused = [&] {
        chart->clearFocus();
        drainEvents();
        return chart->grab().toImage();
    }();
    chart->setFocus(Qt::TabFocusReason);
    drainEvents();
    const QImage first = chart->grab().toImage();
    EXPECT_NE(first, unfocused);
    // The partners stand in one row: Right moves to the second, Left back.
    key(Qt::Key_Right);
    const QImage second = chart->grab().toImage();
    EXPECT_NE(second, first);
    key(Qt::Key_Left);
    EXPECT_EQ(chart->grab().toImage(), first);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    RelationshipEditPanel* panel = nullptr;
    for (auto* each : window().findChildren<RelationshipEditPanel*>())
        if (each->isVisible()) panel = each;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Edit Relationship"));
}

// In a magic system's rules, a rule added by Return leaves the add field in sight under the sheet's edge,
// and Tab and Shift+Tab go through the rules as drawn: each rule and its remove button, then the add
// field.
TEST_F(KeysReachItems, AListEditorKeepsItsAddFieldInSightAndItsTabOrderAsDrawn) {
    addBook(QStringLiteral("Book"));
    showActive();
    MagicSystem system;
    system.manuscriptId = *vm().selectedManuscript()->id;
    system.name = QStringLiteral("Tide");
    system = db.saveMagicSystem(system);
    vm().setMiddleSection(Section::magicSystems);
    drainEvents();
    vm().world().setSelectedMagicSystem(system);
    drainEvents();
    auto* page = shown<MagicSystemDetailView>();
    ASSERT_TRUE(page);
    QTest::mouseClick(page->page()->editButton(), Qt::LeftButton);
    drainEvents();
    auto* editor = page->editor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor, 2000));
    StringListEditor* rules = editor->rulesEditor();
    QLineEdit* add = rules->addField();
    QScrollArea* area = nullptr;
    for (QWidget* w = add->parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    ASSERT_TRUE(area);
    add->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 12; ++i) {
        QTest::keyClicks(add, QStringLiteral("Rule of the tide %1").arg(i + 1));
        key(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), add);
        const QRect inView(add->mapTo(area->viewport(), QPoint()), add->size());
        EXPECT_TRUE(area->viewport()->rect().contains(inView))
            << "after rule " << i + 1 << ": " << inView.y() << "+" << inView.height() << " in "
            << area->viewport()->height() << " bar " << area->verticalScrollBar()->value() << "/"
            << area->verticalScrollBar()->maximum();
    }
    ASSERT_EQ(rules->items().size(), 12);
    // Back from the add field through every rule as drawn, then forward again.
    for (int i = 11; i >= 0; --i) {
        EXPECT_EQ(key(Qt::Key_Backtab), static_cast<QWidget*>(rules->removeButton(i))) << i;
        EXPECT_EQ(key(Qt::Key_Backtab), rules->rowField(i)) << i;
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(key(Qt::Key_Tab), static_cast<QWidget*>(rules->removeButton(i))) << i;
        EXPECT_EQ(key(Qt::Key_Tab), i < 11 ? rules->rowField(i + 1) : static_cast<QWidget*>(add)) << i;
    }
}

// An entry removed by Space on its remove button leaves the keyboard on the remove button now drawn in its
// place (the next entry's, or the new last one's), so entries go one after another; the last entry
// gone, it goes to the add field below.
TEST_F(KeysReachItems, ARemovedEntryLeavesTheKeyboardOnTheNextRemoveButton) {
    addBook(QStringLiteral("Book"));
    showActive();
    MagicSystem system;
    system.manuscriptId = *vm().selectedManuscript()->id;
    system.name = QStringLiteral("Tide");
    system.rules = {QStringLiteral("Ebb"), QStringLiteral("Flow"), QStringLiteral("Slack"),
                    QStringLiteral("Surge")};
    system = db.saveMagicSystem(system);
    vm().setMiddleSection(Section::magicSystems);
    drainEvents();
    vm().world().setSelectedMagicSystem(system);
    drainEvents();
    auto* page = shown<MagicSystemDetailView>();
    ASSERT_TRUE(page);
    page->page()->editButton()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    ASSERT_TRUE(page->editor());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->editor(), 2000));
    StringListEditor* rules = page->editor()->rulesEditor();
    ASSERT_EQ(rules->items().size(), 4);
    const struct {
        int remove;
        QStringList left;
        int landsOn;  // the remove button's place; -1: the add field
    } cases[] = {
        {1, {"Ebb", "Slack", "Surge"}, 1},
        {2, {"Ebb", "Slack"}, 1},
        {0, {"Slack"}, 0},
        {0, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remove);
        rules->removeButton(c.remove)->setFocus(Qt::TabFocusReason);
        QWidget* now = key(Qt::Key_Space);
        EXPECT_EQ(rules->items(), c.left);
        QWidget* expected =
            c.landsOn < 0 ? static_cast<QWidget*>(rules->addField()) : rules->removeButton(c.landsOn);
        EXPECT_EQ(now, expected) << (now ? now->objectName().toStdString() : "nothing");
    }
}
