#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "ShellFixture.h"
#include "Support/HeldLibrary.h"
#include "ViewModels/SnowflakePlanner.h"
#include "Views/Components/MessageBar.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/SidebarNavButton.h"
#include "Views/Snowflake/SnowflakeProjectView.h"
#include "Views/Snowflake/SnowflakeStepParts.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class PlanKeys : public ShellTest {
  protected:
    // A plan on `step` with one scene of step 8, open in the Snowflake workspace of the active window.
    void openPlan(qint64 step) {
        addBook(QStringLiteral("Book"));
        SnowflakeProject plan;
        plan.title = QStringLiteral("Glass Road");
        plan.currentStep = step;
        plan = db.saveSnowflakeProject(plan);
        SnowflakeScene scene;
        scene.projectId = *plan.id;
        scene.whatHappens = QStringLiteral("kept");
        db.saveSnowflakeScene(scene);
        planId = *plan.id;
        showLoaded();
        vm().setMiddleSection(Section::snowflake);
        vm().snowflakePlanner().setSelectedSnowflakeProjectId(planId);
        drainEvents();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
        ASSERT_TRUE(page());
    }
    SnowflakeProjectView* page() {
        for (auto* each : window().findChildren<SnowflakeProjectView*>())
            if (each->isVisible()) return each;
        return nullptr;
    }
    QTableView* scenes() { return page()->findChild<QTableView*>(QStringLiteral("sceneTable")); }
    // The plans stored.
    qsizetype plans() { return db.fetchSnowflakeProjects().size(); }

    qint64 planId = 0;
};

}  // namespace

// The plan's page gives Escape nothing to close: Escape in its writing leaves the plan open with the
// keyboard where it was, and a Return after it writes on rather than starting a new plan.
TEST_F(PlanKeys, EscapeInAPlansWritingKeepsThePlan) {
    openPlan(1);
    auto* editor = page()->findChild<PlanTextEdit*>(QStringLiteral("draftEditor"));
    ASSERT_TRUE(editor);
    editor->setFocus(Qt::TabFocusReason);
    press(editor, Qt::Key_Escape, {});
    EXPECT_EQ(vm().snowflakePlanner().selectedSnowflakeProjectId(), planId);
    ASSERT_TRUE(page());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    press(QApplication::focusWidget(), Qt::Key_Return, {});
    EXPECT_EQ(plans(), 1);
    EXPECT_EQ(vm().snowflakePlanner().selectedSnowflakeProjectId(), planId);
}

// Escape in an open cell of the scene list closes the cell, as typed before it, and nothing more.
TEST_F(PlanKeys, EscapeInAnOpenCellClosesOnlyTheCell) {
    openPlan(8);
    QTableView* table = scenes();
    ASSERT_TRUE(table);
    const QModelIndex cell = table->model()->index(0, 2);
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentIndex(cell);
    press(table, Qt::Key_F2, {});
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != table);
    press(editor, Qt::Key_Escape, {});
    EXPECT_FALSE(table->indexWidget(cell));
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(vm().snowflakePlanner().selectedSnowflakeProjectId(), planId);
    // A second Escape, now on the list, still leaves the plan open.
    press(table, Qt::Key_Escape, {});
    EXPECT_EQ(vm().snowflakePlanner().selectedSnowflakeProjectId(), planId);
    EXPECT_EQ(cell.data().toString(), "kept");
}

// Ctrl+V and Shift+Insert on a current "What happens?" cell, which the window's Edit menu holds, open
// the cell with the paste over its text, lines as one line; from an empty clipboard nothing opens.
TEST_F(PlanKeys, APasteOnACurrentSceneCellReachesItThroughTheEditMenu) {
    openPlan(8);
    const struct {
        const char* copied;
        QKeyCombination keys;
        const char* stored;
    } cases[] = {
        {"Salt\nRoad", QKeyCombination(Qt::ControlModifier, Qt::Key_V), "Salt Road"},
        {"Glass Tide", QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), "Glass Tide"},
        {"", QKeyCombination(Qt::ControlModifier, Qt::Key_V), "Glass Tide"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.copied);
        QTableView* table = scenes();
        ASSERT_TRUE(table);
        const QModelIndex cell = table->model()->index(0, 2);
        table->setFocus(Qt::TabFocusReason);
        table->setCurrentIndex(cell);
        if (*each.copied)
            QGuiApplication::clipboard()->setText(QString::fromUtf8(each.copied));
        else
            QGuiApplication::clipboard()->clear();
        press(table, each.keys.key(), each.keys.keyboardModifiers());
        EXPECT_EQ(table->indexWidget(cell) != nullptr, *each.copied != 0);
        if (QWidget* editor = QApplication::focusWidget(); editor != table) press(editor, Qt::Key_Return, {});
        EXPECT_EQ(cell.data().toString(), QString::fromUtf8(each.stored));
    }
    EXPECT_EQ(db.fetchSnowflakeScenes(planId).constFirst().whatHappens, "Glass Tide");
    QGuiApplication::clipboard()->clear();
}

// A plan's step typed while another program holds the library comes back with the plan after the
// writer left for another section (a close meanwhile asks), and is stored once the library is free;
// the bar goes with it.
TEST_F(PlanKeys, AStepTypedWhileTheLibraryIsHeldComesBackWithThePlan) {
    openPlan(1);
    auto* editor = page()->findChild<PlanTextEdit*>(QStringLiteral("draftEditor"));
    ASSERT_TRUE(editor);
    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    editor->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(editor, QStringLiteral("A keeper's ledger."));
    QMetaObject::invokeMethod(page()->findChild<QTimer*>(QStringLiteral("planEditTimer")), "timeout");
    ASSERT_TRUE(db.fetchSnowflakeProject(planId)->step1Logline.isEmpty());

    clickNav(QStringLiteral("Chapters"));
    ASSERT_FALSE(page());
    // A close while the library still refuses it asks first.
    EXPECT_TRUE(closeAsks());
    held.reset();
    clickNav(QStringLiteral("Snowflake Method"));
    ASSERT_TRUE(page());
    editor = page()->findChild<PlanTextEdit*>(QStringLiteral("draftEditor"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->rawText(), QStringLiteral("A keeper's ledger."));
    // Onwards from the writing: it is stored as it leaves.
    editor->setFocus(Qt::TabFocusReason);
    press(editor, Qt::Key_Tab, {});
    EXPECT_EQ(db.fetchSnowflakeProject(planId)->step1Logline, QStringLiteral("A keeper's ledger."));
    EXPECT_FALSE(window().messageBar().isVisible()) << window().messageBar().text().toStdString();
}

// Each step's writing typed while another program holds the library (a character's fields, a scene's
// cell and outline) comes back with the plan after the writer left for another section, every word,
// and is stored once the library is free; the bar goes with it.
TEST_F(PlanKeys, EveryStepsWritingTypedWhileTheLibraryIsHeldComesBackWithThePlan) {
    openPlan(3);
    SnowflakeCharacter ann;
    ann.projectId = planId;
    ann.name = QStringLiteral("Ann");
    ann = db.saveSnowflakeCharacter(ann);
    SnowflakeCharacter bo;
    bo.projectId = planId;
    bo.name = QStringLiteral("Bo");
    db.saveSnowflakeCharacter(bo);
    SnowflakeScene later;
    later.projectId = planId;
    later.orderIndex = 9;
    db.saveSnowflakeScene(later);
    clickNav(QStringLiteral("Chapters"));
    clickNav(QStringLiteral("Snowflake Method"));
    const qint64 scene = *db.fetchSnowflakeScenes(planId).constFirst().id;
    const auto character = [&] { return *db.fetchSnowflakeCharacter(*ann.id); };
    const struct {
        qint64 step;
        const char* field;  // a field's name, or none for the scene list's "What happens?" cell
        const char* typed;
        std::function<QString()> stored;
        const char* list = nullptr;  // a list whose next record is chosen after the typing
    } cases[] = {
        {3, "characterName", "Ann Vale", [&] { return character().name; }},
        {3, "motivation", "To be free.", [&] { return character().motivation; }},
        {3, "goal", "Reach the coast.", [&] { return character().goal; }, "characterList"},
        {5, "characterText", "She leaves.", [&] { return character().onePageSynopsis; }},
        {7, "characterText", "Born at sea.", [&] { return character().fullBackground; }},
        {8, nullptr, "The ship burns.", [&] { return db.fetchSnowflakeScene(scene)->whatHappens; }},
        {9, "outlineEditor", "Smoke first.",
         [&] { return db.fetchSnowflakeScene(scene)->multiParagraphDescription; }, "sceneList"},
    };
    const auto storeNow = [this] {
        for (QTimer* timer : page()->findChildren<QTimer*>(QStringLiteral("planEditTimer")))
            if (timer->isActive()) QMetaObject::invokeMethod(timer, "timeout");
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(
            QStringLiteral("step %1 %2").arg(each.step).arg(QString::fromLatin1(each.field)).toStdString());
        vm().snowflakePlanner().updateProject(planId,
                                              [&](SnowflakeProject& p) { p.currentStep = each.step; });
        drainEvents();
        ASSERT_TRUE(page());
        const QString before = each.stored();
        const auto shown = [&]() -> QString {
            if (!each.field) return scenes()->model()->index(0, 2).data().toString();
            QWidget* field = page()->findChild<QWidget*>(QString::fromLatin1(each.field));
            if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
            if (auto* text = qobject_cast<PlanTextEdit*>(field)) return text->rawText();
            return QStringLiteral("(no field)");
        };
        auto held = std::make_unique<HeldLibrary>(db.databasePath());
        if (each.field) {
            auto* field = page()->findChild<QWidget*>(QString::fromLatin1(each.field));
            ASSERT_TRUE(field);
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(field, QString::fromUtf8(each.typed));
            storeNow();
        } else {
            QTableView* table = scenes();
            ASSERT_TRUE(table);
            table->setFocus(Qt::TabFocusReason);
            table->setCurrentIndex(table->model()->index(0, 2));
            press(table, Qt::Key_F2, {});
            QWidget* cell = QApplication::focusWidget();
            ASSERT_TRUE(cell && cell != table);
            if (auto* line = qobject_cast<QLineEdit*>(cell)) line->selectAll();
            QTest::keyClicks(cell, QString::fromUtf8(each.typed));
            press(cell, Qt::Key_Return, {});
            // Opened and closed again unchanged: still the writing to keep.
            press(table, Qt::Key_F2, {});
            press(QApplication::focusWidget(), Qt::Key_Return, {});
        }
        ASSERT_EQ(each.stored(), before);
        const QString typed = shown();
        EXPECT_TRUE(typed.contains(QString::fromUtf8(each.typed))) << typed.toStdString();
        if (each.list) {
            auto* list = page()->findChild<QAbstractItemView*>(QString::fromLatin1(each.list));
            ASSERT_TRUE(list);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(1, 0)).center());
            drainEvents();
            ASSERT_NE(shown(), typed);
            // The next record's writing is refused too, and takes nothing of the first's.
            QWidget* field = page()->findChild<QWidget*>(QString::fromLatin1(each.field));
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(field, QStringLiteral("Next."));
            storeNow();
        }

        clickNav(QStringLiteral("Chapters"));
        ASSERT_FALSE(page());
        held.reset();
        clickNav(QStringLiteral("Snowflake Method"));
        ASSERT_TRUE(page());
        EXPECT_EQ(shown(), typed);
        storeNow();
        clickNav(QStringLiteral("Chapters"));
        EXPECT_EQ(each.stored(), typed);
        EXPECT_FALSE(window().messageBar().isVisible()) << window().messageBar().text().toStdString();
        clickNav(QStringLiteral("Snowflake Method"));
    }
}
