#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>

#include "SnowflakeFixture.h"
#include "Support/FitCheck.h"
#include "Support/LongNames.h"
#include "Views/Snowflake/SnowflakeCharacterStepView.h"
#include "Views/Snowflake/SnowflakeIntroView.h"
#include "Views/Snowflake/SnowflakeSceneSteps.h"

using namespace quillory;
using namespace quillory::test;

namespace {

const QString kNames[] = {
    QStringLiteral("Captain Ysolde Marchetti-Varga of the Ninth Lantern Fleetmark"),
    QStringLiteral("Leuchtturm").repeated(6),
    QStringLiteral("सीता ने दीपक जलाया ผู้ดูแลประภาคารคนสุดท้ายแห่งท่าเรือเกลือ"),
};

// What a list or table shows on hover over the middle of a cell.
QString hoverOver(QAbstractItemView* view, const QModelIndex& cell) {
    QToolTip::hideText();
    const QPoint at = view->visualRect(cell).center();
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    return QToolTip::text();
}

}  // namespace

// The plans' list and step 9's scene list cut a long title or scene short at the width of a narrow
// window, and show the whole on hover where it is drawn.
TEST_F(SnowflakeTest, EveryCutRowOfThePlanShowsItsWholeOnHover) {
    const struct {
        const char* kind;
        std::function<QWidget*()> make;
    } kinds[] = {
        {"plans", [this] { return new SnowflakeIntroView(planner); }},
        {"scene list",
         [this] { return new SnowflakeStep9View(planner, *db.fetchSnowflakeProject(projectId)); }},
    };
    qint64 order = 0;
    for (const QString& name : kNames) {
        planner.updateProject(projectId, [&](SnowflakeProject& p) { p.title = name; });
        scene(++order, name + u' ' + name);
        for (const auto& kind : kinds) {
            const std::unique_ptr<QWidget> view(kind.make());
            drainEvents();
            expectCutTextsWholeOnHover(*view, QSize(520, 700),
                                       std::string(kind.kind) + " " + name.toStdString());
        }
    }
}

// Step 8's table cuts a long point of view and what happens at its columns' edges; each shows whole
// on hover over its cell.
TEST_F(SnowflakeTest, TheSceneTableShowsACutCellWholeOnHover) {
    qint64 order = 0;
    for (const QString& name : kNames) {
        SnowflakeScene each = scene(++order, name + u' ' + name);
        each.povCharacterId = character(name).id;
        db.saveSnowflakeScene(each);
    }
    SnowflakeStep8View view(planner, *db.fetchSnowflakeProject(projectId));
    view.resize(520, 700);
    view.show();
    drainEvents();
    auto* table = view.findChild<QTableView*>(QStringLiteral("sceneTable"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->model()->rowCount(), int(std::size(kNames)));
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        for (const int column : {int(SnowflakeSceneRows::pov), int(SnowflakeSceneRows::whatHappens)}) {
            const QModelIndex cell = table->model()->index(row, column);
            const QString shown = cell.data().toString();
            ASSERT_GT(table->fontMetrics().horizontalAdvance(shown), table->columnWidth(column))
                << "whole in its cell: " << shown.toStdString();
            EXPECT_TRUE(hoverOver(table, cell).contains(shown)) << row << " " << column;
        }
    }
}

// The character steps' narrow list shows a long name to the list's edge, ending in "…", with the
// whole on hover, not running on behind a sideways scroll bar; a short name has no tooltip.
TEST_F(SnowflakeTest, TheCharacterListCutsALongNameAtItsEdgeWithTheWholeOnHover) {
    character(QStringLiteral("Ann"));
    for (const QString& name : kNames) character(name);
    SnowflakeCharacterStepView view(planner, SnowflakePrompts::CharacterStep::summary,
                                    *db.fetchSnowflakeProject(projectId));
    view.resize(1000, 900);
    view.show();
    drainEvents();
    auto* list = view.findChild<QListView*>(QStringLiteral("characterList"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->model()->rowCount(), 1 + int(std::size(kNames)));
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex cell = list->model()->index(row, 0);
        const QString name = cell.data().toString();
        EXPECT_LE(list->visualRect(cell).right(), list->viewport()->rect().right()) << name.toStdString();
        EXPECT_EQ(hoverOver(list, cell), name == "Ann" ? QString() : name) << name.toStdString();
    }
    EXPECT_EQ(paintedTextProblems(&view), QStringList());
}

// The plans, step 9's scenes and the character steps' list hold a Devanagari, Thai or Chinese line
// whole in its row: the tops and feet of its marks inside the row, clear of the line above or below.
TEST_F(SnowflakeTest, EveryListOfThePlanHoldsTallScriptsWholeInItsRows) {
    const QString names[] = {QStringLiteral("दीपिका"), QStringLiteral("ผู้ดูแลประภาคาร"),
                             QStringLiteral("灯塔守护人")};
    qint64 order = 0;
    for (const QString& name : names) {
        character(name);
        scene(++order, name);
        if (order > 1) project = *model.createNewSnowflakeProject();
        planner.updateProject(*project.id, [&](SnowflakeProject& p) { p.title = name; });
    }
    const struct {
        const char* kind;
        std::function<QWidget*()> make;
    } kinds[] = {
        {"plans", [this] { return new SnowflakeIntroView(planner); }},
        {"scene list",
         [this] { return new SnowflakeStep9View(planner, *db.fetchSnowflakeProject(projectId)); }},
        {"character list",
         [this] {
             return new SnowflakeCharacterStepView(planner, SnowflakePrompts::CharacterStep::summary,
                                                   *db.fetchSnowflakeProject(projectId));
         }},
    };
    for (const auto& kind : kinds) {
        const std::unique_ptr<QWidget> view(kind.make());
        view->resize(1000, 900);
        view->show();
        drainEvents();
        const int read = paintedTally().read;
        EXPECT_EQ(paintedTextProblems(view.get()), QStringList()) << kind.kind;
        EXPECT_GE(paintedTally().read, read + int(std::size(names))) << kind.kind;
    }
}

// Step 3's name and role fields keep a Thai or Devanagari first letter clear of the edge the keyboard's
// gold is drawn on (three pixels inside the field).
TEST_F(SnowflakeTest, TheCharacterSheetsFieldsKeepTheirLettersClearOfTheirEdges) {
    SnowflakeCharacter heroine = character(QStringLiteral("ลูกสาวชาวประมง"));
    heroine.role = QStringLiteral("नायिका 女主角");
    db.saveSnowflakeCharacter(heroine);
    SnowflakeCharacterStepView view(planner, SnowflakePrompts::CharacterStep::summary,
                                    *db.fetchSnowflakeProject(projectId));
    view.resize(1000, 900);
    view.show();
    drainEvents();
    for (const char* name : {"characterName", "characterRole"}) {
        SCOPED_TRACE(name);
        auto* field = view.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(field);
        const QString text = field->text();
        ASSERT_FALSE(text.isEmpty());
        const QImage written = field->grab().toImage();
        field->setText(QStringLiteral(" "));
        const QImage blank = field->grab().toImage();
        field->setText(text);
        int left = written.width();
        for (int y = 0; y < written.height(); ++y)
            for (int x = 0; x < written.width(); ++x)
                if (written.pixel(x, y) != blank.pixel(x, y)) left = std::min(left, x);
        EXPECT_GE(left, 6);
    }
}
