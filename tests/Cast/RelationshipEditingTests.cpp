/*
 * Runs the relationship panel, the graph view and the focus chart as widgets over a stored
 * workspace, and checks both what they show and what reaches the database. The fixtures build on
 * each other: the base one makes characters and relationships through the view model and finds
 * controls by object name, and two more add a shown graph or chart. A test usually stores its
 * data, shows a view, drains events so that pending updates land, acts, drains again and then
 * compares the view model with the database. Data made after a view is shown therefore needs
 * another drain before the view is read.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include "Views/Cast/CharacterFocusView.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A library of stored characters and relationships, shown through the view model.
class RelationshipEditing : public Workspace {
  protected:
    // The group is written by a second call, since creation does not take one. The returned id is
    // what the tests use to find the character again.
    qint64 character(const QString& name, std::optional<QString> group = std::nullopt) {
        Character c = *vm.cast().createNewCharacter(name, QString());
        if (group) {
            c.group = group;
            c = *vm.cast().updateCharacter(c);
        }
        return *c.id;
    }
    // Status and intensity are fixed at Active and 5, so tests vary only the ends and the type.
    // The result is taken as stored, so call this before refuseWrites.
    Relationship relate(qint64 a, qint64 b, RelationshipType type = RelationshipType::friend_) {
        return *vm.cast().createRelationship(a, b, type, RelationshipStatus::active, QString(), 5);
    }

    // The object names are the contract between the views and these tests: renaming a control in a
    // view breaks its lookup here. A missing child is reported by name and comes back as null.
    template <class W>
    static W* child(QWidget& parent, const char* name) {
        auto* found = parent.findChild<W*>(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // isVisibleTo asks whether the label would show if the panel did, so this also works on a
    // panel that was never shown. A hidden label counts as no error, whatever text it holds.
    static QString error(QWidget& panel) {
        auto* label = child<QLabel>(panel, "sheetError");
        return label->isVisibleTo(&panel) ? label->text() : QString();
    }
    // Tests pick from this list by position, so it relies on the order in which the panel holds
    // its buttons: type 1 is Enemy/Rival, type 4 Mentor and status 3 Complicated.
    static QList<QAbstractButton*> buttons(QWidget& panel, const char* name) {
        return panel.findChildren<QAbstractButton*>(QString::fromUtf8(name));
    }
    // Gives the text of the first checked button of a group, or an empty string when none is
    // checked.
    static QString checked(QWidget& panel, const char* name) {
        for (QAbstractButton* b : buttons(panel, name))
            if (b->isChecked()) return b->text();
        return {};
    }
    // Answers the open delete question.
    static void answerDelete(QWidget& owner, bool remove) {
        // Pending events run first so that the question is there to be found, and again after the
        // click so that its answer has taken effect when this returns.
        drainEvents();
        auto* box = owner.findChild<QMessageBox*>(QStringLiteral("deleteRelationshipConfirm"));
        // A fatal check inside a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), "Delete this relationship?");
        EXPECT_EQ(box->informativeText(), "This cannot be undone.");
        QAbstractButton* answer = remove ? box->findChild<QPushButton*>(QStringLiteral("confirmDelete"))
                                         : box->button(QMessageBox::Cancel);
        QTest::mouseClick(answer, Qt::LeftButton);
        drainEvents();
    }
    // Writes a menu as one list of strings, so that order, separators and disabled entries are
    // compared at once. Doubled ampersands are turned back into the single ones the writer sees.
    static QStringList texts(const QMenu& menu) {
        QStringList all;
        for (QAction* a : menu.actions())
            all.append(a->isSeparator() ? QStringLiteral("---")
                                        : (a->isEnabled() ? QString() : QStringLiteral("(off) ")) +
                                              a->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
        return all;
    }
};

}  // namespace

// A writer without a mouse reaches the graph's own controls by Tab: adding a relationship, the layout
// and the zoom; a click on them leaves the keyboard where it was.
TEST_F(RelationshipEditing, TheGraphsControlsAreReachedByTab) {
    character("Ann");
    character("Bo");
    RelationshipGraphView graph(vm.cast());
    graph.resize(1000, 700);
    graph.show();
    drainEvents();
    QStringList reached;
    // The focus chain is a ring, so the walk ends when it comes back to the graph. It can pass
    // through hidden widgets and ones that refuse Tab, which are left out here, as are those
    // without a name.
    for (QWidget* w = graph.nextInFocusChain(); w && w != &graph; w = w->nextInFocusChain())
        if (graph.isAncestorOf(w) && w->isVisibleTo(&graph) && (w->focusPolicy() & Qt::TabFocus) &&
            !w->objectName().isEmpty())
            reached.append(w->objectName());
    for (const char* name : {"addRelationship", "zoomIn", "zoomOut"})
        EXPECT_TRUE(reached.contains(QString::fromUtf8(name)))
            << name << " in " << reached.join(u' ').toStdString();
    EXPECT_FALSE(child<QAbstractButton>(graph, "addRelationship")->focusPolicy() & Qt::ClickFocus);
}

// The panel opens with the keyboard on the first character still to choose.
TEST_F(RelationshipEditing, ThePanelOpensOnTheFirstCharacterToChoose) {
    const qint64 ann = character("Ann");
    for (const std::optional<qint64> preselected : {std::optional<qint64>(), std::optional<qint64>(ann)}) {
        RelationshipEditPanel panel(vm.cast(), std::nullopt, preselected);
        panel.show();
        drainEvents();
        // focusWidget() tells which child holds the focus within the panel, so the window need not
        // be active for this check.
        ASSERT_TRUE(panel.focusWidget());
        EXPECT_EQ(panel.focusWidget()->objectName(), preselected ? "characterB" : "characterA");
    }
}

// The two character boxes stay side by side, of one height, whatever script a chosen name is in.
TEST_F(RelationshipEditing, TheCharacterBoxesStayInLineForEveryScript) {
    // One box shows a Thai name and the other its Latin placeholder, whose fonts may differ in
    // line height; sizing by the text alone could push the boxes out of line.
    const qint64 thai = character(QStringLiteral("มาลี ศรีสุข"));
    const qint64 ann = character("Ann");
    RelationshipEditPanel panel(vm.cast(), std::nullopt, thai);
    panel.show();
    drainEvents();
    auto* a = child<QPushButton>(panel, "characterA");
    auto* b = child<QPushButton>(panel, "characterB");
    // Both boxes are mapped into the panel's coordinates, as their own positions are relative to
    // whatever parent holds them.
    const auto place = [&](QWidget* w) { return QRect(w->mapTo(&panel, QPoint()), w->size()); };
    EXPECT_EQ(place(a).top(), place(b).top());
    EXPECT_EQ(a->height(), b->height());
    (void)ann;
}

TEST_F(RelationshipEditing, AddFormStartsEmptyAndCreatesOnlyForTwoCharacters) {
    const qint64 ann = character("Ann");
    const qint64 bo = character("Bo");
    RelationshipEditPanel panel(vm.cast(), std::nullopt, std::nullopt);
    panel.show();
    EXPECT_EQ(child<QPushButton>(panel, "characterA")->text(), "Select character...");
    EXPECT_EQ(child<QPushButton>(panel, "characterB")->text(), "Select character...");
    EXPECT_EQ(checked(panel, "typeButton"), "Friend/Ally");
    EXPECT_EQ(checked(panel, "statusButton"), "Active");
    EXPECT_EQ(child<QLabel>(panel, "intensityValue")->text(), "5/10");
    // The thickness fits 1.5 + 0.4 × intensity: 3.5 at 5 here, and 5.5 at 10 further down.
    EXPECT_DOUBLE_EQ(panel.lineThickness(), 3.5);
    auto* primary = child<QPushButton>(panel, "saveRelationship");
    EXPECT_EQ(primary->text(), "Add Relationship");
    EXPECT_FALSE(primary->isEnabled());
    // A relationship not yet stored has nothing to delete, so the button is not made at all.
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("deleteRelationship")));

    // The chooser lists the characters; one character twice is no relationship.
    QMenu* menu = child<QMenu>(panel, "characterAMenu");
    // The signal is sent by hand so that the menu gets its entries without a popup opening, which
    // would take over the input.
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions().at(0)->trigger();
    // Ann now stands in both slots, which must keep the button off until the second one changes.
    panel.setSelectedCharacterBId(ann);
    EXPECT_EQ(child<QPushButton>(panel, "characterA")->text(), "Ann");
    EXPECT_FALSE(primary->isEnabled());
    panel.setSelectedCharacterBId(bo);
    ASSERT_TRUE(primary->isEnabled());

    buttons(panel, "typeButton").at(1)->click();
    buttons(panel, "statusButton").at(3)->click();
    child<QSlider>(panel, "intensitySlider")->setValue(10);
    EXPECT_EQ(child<QLabel>(panel, "intensityValue")->text(), "10/10");
    EXPECT_DOUBLE_EQ(panel.lineThickness(), 5.5);
    child<QPlainTextEdit>(panel, "description")->setPlainText("Old debts");
    QTest::mouseClick(primary, Qt::LeftButton);
    EXPECT_EQ(panel.result(), QDialog::Accepted);
    const QList<Relationship> stored = db.fetchRelationships();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].characterAId, ann);
    EXPECT_EQ(stored[0].characterBId, bo);
    EXPECT_EQ(stored[0].relationshipType, "Enemy/Rival");
    EXPECT_EQ(stored[0].status, "Complicated");
    EXPECT_EQ(stored[0].intensity, 10);
    EXPECT_EQ(stored[0].description, "Old debts");
    // The view model's own list must match the database after the save, without a reload.
    EXPECT_EQ(vm.cast().relationships(), stored);

    // Preselected: the first slot names the character, the second waits.
    RelationshipEditPanel preselected(vm.cast(), std::nullopt, bo);
    EXPECT_EQ(child<QPushButton>(preselected, "characterA")->text(), "Bo");
    EXPECT_EQ(child<QPushButton>(preselected, "characterB")->text(), "Select character...");
}

// The stored type, status and intensity are all values the controls cannot offer. The panel shows
// the nearest it has, Other and Active, yet saving must write back the original words unless the
// writer used that control.
TEST_F(RelationshipEditing, EditKeepsWhatTheWriterDidNotTouch) {
    const qint64 ann = character("Ann");
    const qint64 bo = character("Bo");
    relate(ann, bo, RelationshipType::family);
    Relationship odd = relate(bo, ann);
    odd.relationshipType = "Rival";
    odd.status = "Feuding";
    odd.intensity = 15;
    odd.tags = {"act one"};
    // This write goes past the view model, which is why its list is set from the database two
    // steps below.
    odd = db.saveRelationship(odd);
    // An old stamp makes sure that the save further down gives a later updatedAt, however quickly
    // the test runs.
    stamp("relationships", *odd.id, kOldStamp);
    Internals::setRelationships(vm, db.fetchRelationships());
    // Read again, so that the copy given to the panel carries the old stamp and equals what the
    // view model holds.
    odd = vm.cast().relationships().at(1);

    RelationshipEditPanel panel(vm.cast(), odd, std::nullopt);
    EXPECT_EQ(child<QLabel>(panel, "panelTitle")->text(), "Edit Relationship");
    EXPECT_EQ(child<QPushButton>(panel, "saveRelationship")->text(), "Save Changes");
    EXPECT_EQ(checked(panel, "typeButton"), "Other");
    EXPECT_EQ(checked(panel, "statusButton"), "Active");
    EXPECT_EQ(child<QLabel>(panel, "intensityValue")->text(), "15/10");
    EXPECT_EQ(child<QPushButton>(panel, "characterA")->text(), "Bo");
    child<QPlainTextEdit>(panel, "description")->setPlainText("Rivals at sea");
    panel.save();
    EXPECT_EQ(panel.result(), QDialog::Accepted);

    const Relationship stored = db.fetchRelationships().at(1);
    EXPECT_EQ(stored.id, odd.id);
    EXPECT_EQ(stored.relationshipType, "Rival");
    EXPECT_EQ(stored.status, "Feuding");
    EXPECT_EQ(stored.intensity, 15);
    EXPECT_EQ(stored.description, "Rivals at sea");
    EXPECT_EQ(stored.tags, QStringList{"act one"});
    EXPECT_EQ(stored.createdAt, odd.createdAt);
    EXPECT_GT(stored.updatedAt, odd.updatedAt);
    ASSERT_EQ(vm.cast().relationships().size(), 2);
    // The edited relationship keeps its place behind the first one instead of moving to the front
    // or appearing twice.
    EXPECT_EQ(vm.cast().relationships().at(1), stored);

    // A touched control writes its own value.
    RelationshipEditPanel again(vm.cast(), stored, std::nullopt);
    // Type and intensity are touched and change; the status is not, so "Feuding" survives a second
    // save as well.
    buttons(again, "typeButton").at(4)->click();
    child<QSlider>(again, "intensitySlider")->setValue(3);
    again.save();
    EXPECT_EQ(db.fetchRelationships().at(1).relationshipType, "Mentor");
    EXPECT_EQ(db.fetchRelationships().at(1).intensity, 3);
    EXPECT_EQ(db.fetchRelationships().at(1).status, "Feuding");
}

TEST_F(RelationshipEditing, FailedWritesKeepThePanelOpenWithTheError) {
    const qint64 ann = character("Ann");
    const qint64 bo = character("Bo");
    const Relationship existing = relate(ann, bo);
    // Taken before writes are refused, to prove at the end that neither the list in memory nor the
    // table has moved.
    const QList<Relationship> before = vm.cast().relationships();
    refuseWrites("relationships");

    RelationshipEditPanel add(vm.cast(), std::nullopt, ann);
    add.show();
    add.setSelectedCharacterBId(bo);
    child<QPlainTextEdit>(add, "description")->setPlainText("typed");
    add.save();
    EXPECT_TRUE(add.isVisible());
    EXPECT_TRUE(error(add).contains("refused")) << error(add).toStdString();
    EXPECT_EQ(child<QPlainTextEdit>(add, "description")->toPlainText(), "typed");

    RelationshipEditPanel edit(vm.cast(), existing, std::nullopt);
    edit.show();
    // Nothing was changed in this panel, yet saving still writes, so the refusal has to show here
    // too.
    edit.save();
    EXPECT_TRUE(edit.isVisible());
    EXPECT_FALSE(error(edit).isEmpty());

    QTest::mouseClick(child<QPushButton>(edit, "deleteRelationship"), Qt::LeftButton);
    // Confirming is not enough to close the panel: it may go only once the delete has really been
    // stored.
    answerDelete(edit, true);
    EXPECT_TRUE(edit.isVisible());
    EXPECT_FALSE(error(edit).isEmpty());
    EXPECT_EQ(vm.cast().relationships(), before);
    EXPECT_EQ(db.fetchRelationships(), before);
}

TEST_F(RelationshipEditing, DeleteAsksFirst) {
    // The language does not fix which of the two characters is made first; nothing below depends
    // on it.
    const Relationship existing = relate(character("Ann"), character("Bo"));
    RelationshipEditPanel panel(vm.cast(), existing, std::nullopt);
    panel.show();
    QTest::mouseClick(child<QPushButton>(panel, "deleteRelationship"), Qt::LeftButton);
    // After Cancel the panel stays and can ask a second time.
    answerDelete(panel, false);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(vm.cast().relationships().size(), 1);
    QTest::mouseClick(child<QPushButton>(panel, "deleteRelationship"), Qt::LeftButton);
    answerDelete(panel, true);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(vm.cast().relationships().isEmpty());
    EXPECT_TRUE(db.fetchRelationships().isEmpty());
}

namespace {

// Adds a shown graph and ways to point at it. Points are in the canvas's view coordinates, as
// nodeViewPoint gives them, not in the graph's model units.
class GraphMenus : public RelationshipEditing {
  protected:
    std::unique_ptr<RelationshipGraphView> show() {
        auto view = std::make_unique<RelationshipGraphView>(vm.cast());
        view->resize(1000, 700);
        view->show();
        // Draining lets the nodes get their places before a test asks where one is.
        drainEvents();
        return view;
    }
    // The caller owns the menu, and a null one means that nothing at this point offers a menu;
    // tests use that as the sign of a miss.
    static std::unique_ptr<QMenu> menuAt(RelationshipGraphView& view, QPointF at) {
        return std::unique_ptr<QMenu>(view.makeContextMenu(at));
    }
    static void hover(RelationshipGraphView& view, QPointF at) {
        // The event goes straight to the canvas, so the real pointer is neither moved nor needed.
        QMouseEvent move(QEvent::MouseMove, at, view.canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view.canvas(), &move);
    }
    static void wheel(RelationshipGraphView& view, QPointF at, QPoint pixels,
                      Qt::KeyboardModifiers modifiers) {
        // The angle delta is three times the pixel delta. The tests count in pixels: a turn of 5
        // is expected to zoom by 1.05. sendEvent returns after the canvas has handled the event,
        // so the viewport can be read at once.
        QWheelEvent event(at, view.canvas()->mapToGlobal(at), pixels, pixels * 3, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.canvas(), &event);
    }
};

}  // namespace

// A character alone has nobody to be linked to, so its Add entry is off and there is no list to
// edit. Later one partner is known and one is missing, which covers both kinds of entry.
TEST_F(GraphMenus, NodeMenusListTheCharactersRelationships) {
    const qint64 tom = character("Tom & Jerry");
    {
        auto view = show();
        const auto menu = menuAt(*view, *view->nodeViewPoint(tom));
        ASSERT_TRUE(menu);
        EXPECT_EQ(texts(*menu), (QStringList{"Focus on Tom & Jerry", "---", "(off) Add Relationship\u2026"}));
    }
    const qint64 ann = character("Ann");
    const qint64 gone = character("Gone");
    relate(tom, ann, RelationshipType::mentor);
    Relationship odd = relate(gone, tom);
    odd.relationshipType = "Nemesis";
    vm.cast().updateRelationship(odd);
    // Keeps Tom and Ann and drops the third character from memory while the relationship to it
    // stays, so its entry has to fall back to "Unknown". "Nemesis", no known type, is listed as
    // Other.
    Internals::setCharacters(vm, {vm.cast().characters().at(0), vm.cast().characters().at(1)});

    auto view = show();
    const auto menu = menuAt(*view, *view->nodeViewPoint(tom));
    ASSERT_TRUE(menu);
    EXPECT_EQ(texts(*menu),
              (QStringList{"Focus on Tom & Jerry", "---", "Add Relationship\u2026", "---",
                           "(off) Edit Relationship:", "    Ann (Mentor)", "    Unknown (Other)"}));

    // Add preselects the character; Focus shows the chart.
    menu->actions().at(2)->trigger();
    auto* panel = view->findChild<RelationshipEditPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->selectedCharacterAId(), tom);
    panel->reject();
    drainEvents();
    // The temporary menu lives until the end of this statement, long enough for its action to run.
    menuAt(*view, *view->nodeViewPoint(ann))->actions().at(0)->trigger();
    auto* focus = view->findChild<CharacterFocusView*>();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->focusCharacterId(), ann);
}

// Both relationships between the pair share one line whichever way they were entered, so a single
// menu at its middle offers an edit and a delete for each of them.
TEST_F(GraphMenus, EdgeMenuEditsAndDeletesAfterAsking) {
    const qint64 ann = character("Ann");
    const qint64 bo = character("Bo");
    const Relationship friends = relate(ann, bo);
    relate(bo, ann, RelationshipType::enemy);
    auto view = show();
    const QPointF middle = (*view->nodeViewPoint(ann) + *view->nodeViewPoint(bo)) / 2;
    hover(*view, middle);
    // The same menu serves all the steps below, so its actions must go on working after a panel
    // was closed and a delete refused.
    const auto menu = menuAt(*view, middle);
    ASSERT_TRUE(menu);
    EXPECT_EQ(texts(*menu), (QStringList{"Edit Friend/Ally", "Delete Friend/Ally", "---", "Edit Enemy/Rival",
                                         "Delete Enemy/Rival"}));

    menu->actions().at(0)->trigger();
    auto* panel = view->findChild<RelationshipEditPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->existing(), friends);
    panel->reject();
    drainEvents();

    menu->actions().at(1)->trigger();
    // The question belongs to the graph view here, not to a panel, so that is where it is looked
    // for.
    answerDelete(*view, false);
    EXPECT_EQ(vm.cast().relationships().size(), 2);
    menu->actions().at(1)->trigger();
    answerDelete(*view, true);
    ASSERT_EQ(vm.cast().relationships().size(), 1);
    EXPECT_EQ(vm.cast().relationships().first().relationshipType, "Enemy/Rival");
}

TEST_F(GraphMenus, OnlyShownNodesWithinThirtyUnitsAnswer) {
    const qint64 ann = character("Ann", QStringLiteral("Watch"));
    const qint64 bo = character("Bo", QStringLiteral("Guild"));
    auto view = show();
    // Zoom to about 2 about a node with the wheel (1.25³); the hit radius is in model units.
    view->resetViewport();
    // The node's place is asked for again before each turn, and zooming about that very point
    // keeps it under the pointer.
    for (int d : {25, 25, 25}) wheel(*view, *view->nodeViewPoint(ann), {0, d}, Qt::ControlModifier);
    const double zoom = view->viewport().zoom;
    ASSERT_NEAR(zoom, 1.953125, 1e-9);
    const QPointF node = *view->nodeViewPoint(ann);
    // At this zoom 25 units are about 49 pixels and 30.5 units about 60. A radius of 30 measured
    // in pixels would miss the first point as well.
    EXPECT_TRUE(menuAt(*view, node + QPointF(25 * zoom, 0)));
    EXPECT_FALSE(menuAt(*view, node + QPointF(30.5 * zoom, 0)));

    vm.cast().setSelectedGroupFilter(QStringLiteral("Watch"));
    drainEvents();
    // The filtered-out node still has a place on the canvas, but must no longer answer there.
    EXPECT_FALSE(menuAt(*view, *view->nodeViewPoint(bo)));
    EXPECT_TRUE(menuAt(*view, *view->nodeViewPoint(ann)));
}

TEST_F(GraphMenus, CtrlWheelZoomsAboutThePointerAndThePlainWheelScrolls) {
    character("Ann");
    character("Bo");
    auto view = show();
    const QPointF pointer(700, 300);
    const struct {
        int delta;
        double factor;
    } turns[] = {{5, 1.05}, {-10, 0.90}};
    for (const auto& turn : turns) {
        // Taken anew for each turn, as the factors multiply: after both turns the zoom is 1.05 ×
        // 0.90 of the first.
        const Graph::GraphViewport before = view->viewport();
        wheel(*view, pointer, {0, turn.delta}, Qt::ControlModifier);
        EXPECT_NEAR(view->viewport().zoom, before.zoom * turn.factor, 1e-9);
        // The model point under the pointer must be the same before and after; this is what
        // zooming about the pointer means, and it forces the pan to change along with the zoom.
        const QPointF model = before.modelPoint(pointer);
        EXPECT_NEAR(view->viewport().modelPoint(pointer).x(), model.x(), 1e-6);
        EXPECT_NEAR(view->viewport().modelPoint(pointer).y(), model.y(), 1e-6);
    }
    const Graph::GraphViewport before = view->viewport();
    wheel(*view, pointer, {0, -40}, Qt::NoModifier);
    EXPECT_EQ(view->viewport().zoom, before.zoom);
    // Without Ctrl the pixels are added to the pan as they are: 40 down the wheel moves the graph
    // up by 40.
    EXPECT_EQ(view->viewport().pan, before.pan + QPointF(0, -40));
}

namespace {

// Opens the chart on one character and counts how often it asks to be closed. The callback only
// counts, so the view stays alive until the test lets go of it.
class FocusChartView : public RelationshipEditing {
  protected:
    std::unique_ptr<CharacterFocusView> focusOn(qint64 id) {
        Character focus;
        for (const Character& c : vm.cast().characters())
            if (c.id == id) focus = c;
        // The callback holds this fixture, so a view must not outlive the test that made it.
        auto view = std::make_unique<CharacterFocusView>(vm.cast(), focus, [this] { ++closed; });
        view->resize(1000, 700);
        view->show();
        drainEvents();
        return view;
    }
    int closed = 0;
};

}  // namespace

TEST_F(FocusChartView, CountsEmptyStatesAndCardsFollowTheWorkspace) {
    const qint64 ann = character("Ann", QStringLiteral("Watch, Guild"));
    auto view = focusOn(ann);
    EXPECT_EQ(child<QLabel>(*view, "focusCount")->text(), "0 connected characters");
    EXPECT_TRUE(child<QWidget>(*view, "focusEmptyState")->isVisible());
    EXPECT_EQ(child<QLabel>(*view, "focusEmptyText")->text(), "No relationships yet");
    // With one character in the workspace there is nobody to add, so the button waits until a
    // second one exists.
    EXPECT_FALSE(child<QPushButton>(*view, "focusAddRelationship")->isEnabled());
    vm.cast().setRelationshipShowConflictOnly(true);
    drainEvents();
    // The empty text depends on why nothing shows: the conflict filter names itself and the
    // character instead of claiming that there are no relationships.
    EXPECT_EQ(child<QLabel>(*view, "focusEmptyText")->text(), "No conflict relationships for Ann");
    vm.cast().setRelationshipShowConflictOnly(false);

    const qint64 bo = character("Bo");
    relate(ann, bo);
    drainEvents();
    EXPECT_EQ(child<QLabel>(*view, "focusCount")->text(), "1 connected character");
    EXPECT_TRUE(child<QWidget>(*view, "focusChartScroll")->isVisible());
    EXPECT_TRUE(child<QPushButton>(*view, "focusAddRelationship")->isEnabled());
    const QPointF card = view->chartLayout().childPositions.value(0);
    // A single card stands in the first row, 180 below the focus at 90.
    EXPECT_DOUBLE_EQ(card.y(), 270);

    // One relationship opens at once; several offer each.
    view->openCard(0, QPoint());
    auto* panel = view->findChild<RelationshipEditPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->existing()->characterBId, bo);
    panel->reject();
    drainEvents();
    // A second relationship with the same partner joins the card already there, and the card then
    // offers a menu instead of opening a panel.
    relate(bo, ann, RelationshipType::enemy);
    drainEvents();
    std::unique_ptr<QMenu> menu(view->cardMenu(0));
    EXPECT_EQ(texts(*menu), (QStringList{"Edit Friend/Ally", "Edit Enemy/Rival"}));
    // A card answers over its whole area, so 30 below its middle still hits, while the chart's
    // corner does not.
    EXPECT_EQ(view->cardAt(card + QPointF(0, 30)), 0);
    EXPECT_EQ(view->cardAt(QPointF(5, 5)), std::nullopt);

    // Followed by id: a rename shows; the character's deletion ends the focus.
    Character renamed = vm.cast().characters().first();
    renamed.name = "Annabel";
    vm.cast().updateCharacter(renamed);
    drainEvents();
    EXPECT_EQ(child<QLabel>(*view, "focusName")->text(), "Annabel");
    EXPECT_EQ(closed, 0);
    // Leaves only Bo, so the focused id is gone; the close request must come exactly once.
    Internals::setCharacters(vm, {vm.cast().characters().at(1)});
    drainEvents();
    EXPECT_EQ(closed, 1);
}

// The count runs on through both halves, from 1 after the button to 2 after the key.
TEST_F(FocusChartView, EscapeAndClearFocusClose) {
    const qint64 ann = character("Ann");
    auto view = focusOn(ann);
    QTest::mouseClick(child<QPushButton>(*view, "clearFocus"), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(closed, 1);
    auto other = focusOn(ann);
    other->activateWindow();
    // A key reaches the view only in an active window, which the window system may grant late, so
    // this waits up to two seconds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get(), 2000));
    other->setFocus();
    QTest::keyClick(other.get(), Qt::Key_Escape);
    drainEvents();
    EXPECT_EQ(closed, 2);
}
