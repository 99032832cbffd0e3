/*
 * Checks that the window copes with rows holding missing or unknown values, references to absent
 * rows, parent loops and an unreadable time. The tests create ordinary rows through the database
 * layer, damage them with direct SQL, and then load them into the window. The damage must come
 * before showLoaded or loadInitialDataNow, as that is when the window takes up the rows. Clicks
 * and keys then act as the writer would, and stored() reads the raw column to show what was really
 * kept.
 */
#include <SQLiteCpp/Database.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Platform/SceneText.h"
#include "ShellFixture.h"
#include "ViewModels/SceneEditSession.h"
#include "Views/Components/CardGrid.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Plot/Corkboard.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/SidebarNavButton.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A library changed outside the program: rows the program would not have written, reached through the
// window as the writer reaches them.
class DamagedRows : public ShellTest {
  protected:
    // Written by another program's connection, which checks no references.
    void writeOutside(const char* sql) {
        // SQLite enforces foreign keys per connection and by default leaves them off, so ids that
        // no row has are accepted here. Opening without the create flag makes a missing file an
        // error instead of a new empty database. The connection closes when the function returns.
        SQLite::Database other(db.databasePath().toStdString(), SQLite::OPEN_READWRITE);
        other.exec(sql);
    }
    // Gives a column as text for comparison: a null becomes the word "NULL", an integer its
    // decimal digits, and a text stays as it is. Values of another type make std::get throw.
    // Column and table names are pasted into the SQL because SQLite cannot bind identifiers; only
    // the id is bound.
    QString stored(const char* expression, const char* table, qint64 id) {
        return db.queue().read([&](Database& d) {
            const SqlValue value = d.scalar(QStringLiteral(R"(SELECT %1 FROM "%2" WHERE "id" = ?)")
                                                .arg(QLatin1String(expression), QLatin1String(table)),
                                            {id});
            if (std::holds_alternative<std::monostate>(value)) return QStringLiteral("NULL");
            if (const auto* number = std::get_if<qint64>(&value)) return QString::number(*number);
            return std::get<QString>(value);
        });
    }
    // A click on the card of that name in the grid shown.
    void clickCard(const char* grid, const QString& name) {
        clickItem(window().findChild<CardGrid*>(QString::fromLatin1(grid))->view(), name);
    }
    // Several buttons may carry the same object name, so hidden ones are passed over and the last
    // visible one is clicked. A failed ASSERT here leaves only this helper, and the calling test
    // goes on.
    void clickButton(const char* name) {
        QAbstractButton* button = nullptr;
        for (QAbstractButton* each : window().findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            if (each->isVisible()) button = each;
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    }
    SceneEditorView* editor() { return window().findChild<SceneEditorView*>(); }
};

// A form stores what it shows over a type or role stored as nothing, and keeps a stored text this
// build does not know unless the writer picks another.
TEST_F(DamagedRows, AFormStoresTheTypeOrRoleItShowsOverNoneAndKeepsAnUnknownOne) {
    addBook(QStringLiteral("Book"));
    for (const char* name : {"Bare Hill", "Mire"}) {
        Location location;
        location.name = QString::fromLatin1(name);
        db.saveLocation(location);
    }
    for (const char* name : {"Nobody", "Stranger"}) {
        Character character;
        character.name = QString::fromLatin1(name);
        db.saveCharacter(character);
    }
    writeOutside(R"(UPDATE "locations" SET "location_type" = 'Swamp' WHERE "name" = 'Mire')");
    writeOutside(R"(UPDATE "characters" SET "character_role" = 'Sidekick' WHERE "name" = 'Stranger')");
    showLoaded();

    // Two rows can show the same entry and still store different things. Bare Hill holds NULL,
    // shows "Other" and is saved as "Other"; Mire holds "Swamp", also shows "Other" and stays
    // "Swamp" when saved untouched.
    const struct {
        const char* nav;
        const char* grid;
        const char* name;
        const char* table;
        const char* column;
        const char* picker;
        const char* edit;
        const char* shown;
        bool pickShown;  // the writer picks the entry the picker already shows
        const char* stored;
    } cases[] = {
        {"Locations", "locationGrid", "Bare Hill", "locations", "location_type", "typeField", "editLocation",
         "Other", false, "Other"},
        {"Locations", "locationGrid", "Bare Hill", "locations", "location_type", "typeField", "editLocation",
         "Other", true, "Other"},
        {"Locations", "locationGrid", "Mire", "locations", "location_type", "typeField", "editLocation",
         "Other", false, "Swamp"},
        {"Characters", "characterGrid", "Nobody", "characters", "character_role", "roleField",
         "editCharacter", "Supporting Character", false, "Supporting Character"},
        {"Characters", "characterGrid", "Stranger", "characters", "character_role", "roleField",
         "editCharacter", "Supporting Character", false, "Sidekick"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.pickShown ? ", picked" : ""));
        // A save replaces the NULL, so it is put back before each case; the first two cases both
        // use Bare Hill. The reload after it brings the damaged value into the window again.
        writeOutside(R"(UPDATE "locations" SET "location_type" = NULL WHERE "name" = 'Bare Hill')");
        writeOutside(R"(UPDATE "characters" SET "character_role" = NULL WHERE "name" = 'Nobody')");
        vm().loadInitialDataNow();
        drainEvents();
        clickNav(QString::fromLatin1(c.nav));
        clickCard(c.grid, QString::fromLatin1(c.name));
        clickButton(c.edit);
        auto* picker = window().findChild<QComboBox*>(QString::fromLatin1(c.picker));
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->currentText(), c.shown);
        // Choosing the entry that is already current makes QComboBox emit no currentIndexChanged,
        // so this case shows that storing "Other" does not hang on that signal.
        if (c.pickShown) picker->setCurrentIndex(picker->findText(QString::fromLatin1(c.shown)));
        clickButton("saveEdit");
        // The cases know their row only by name, so the id is looked up. The names are unique
        // within each table here.
        const qint64 id = db.queue().read([&](Database& d) {
            return std::get<qint64>(d.scalar(
                QStringLiteral(R"(SELECT "id" FROM "%1" WHERE "name" = ?)").arg(QLatin1String(c.table)),
                {QString::fromLatin1(c.name)}));
        });
        EXPECT_EQ(stored(c.column, c.table, id), QString::fromLatin1(c.stored));
    }
}

// The header reads "No POV" for a point of view naming a character that is gone; typing is stored,
// and so is the header's "No POV".
TEST_F(DamagedRows, ASceneWhosePointOfViewIsGoneStoresTypingAndTheNoPOVItShows) {
    const Scene scene = addBook(QStringLiteral("Book")).first();
    Character elena;
    elena.name = QStringLiteral("Elena");
    db.saveCharacter(elena);
    // No character has the id 999. Elena does exist, so a header that fell back to some real
    // character would fail the check below.
    writeOutside(R"(UPDATE "scenes" SET "pov_character_id" = 999)");
    showLoaded();
    ASSERT_TRUE(editor());
    auto* pov = editor()->findChild<QToolButton*>(QStringLiteral("povMenu"));
    ASSERT_TRUE(pov);
    // The label may appear in the tooltip, the text or the accessible name; one of them is enough.
    EXPECT_TRUE(pov->toolTip().contains(QStringLiteral("No POV")) || pov->text().contains("No POV") ||
                pov->accessibleName().contains("No POV"));

    QTextEdit* text = editor()->editor()->textView();
    QTest::keyClicks(text, QStringLiteral("Typed "));
    press(text, Qt::Key_S, Qt::ControlModifier);
    drainEvents();
    EXPECT_EQ(editor()->session().state(), SceneEditSession::State::saved);
    EXPECT_TRUE(SceneText::plainText(db.fetchScene(*scene.id)->content).contains(QStringLiteral("Typed")));
    // Saving the typed text also replaces the dangling 999 with NULL, so the row agrees with the
    // header.
    EXPECT_EQ(stored("pov_character_id", "scenes", *scene.id), "NULL");
}

// Cards whose parent is gone or whose parents lead round in a loop show at the top level of the board.
TEST_F(DamagedRows, OrphanAndLoopingCardsShowOnTheBoard) {
    addBook(QStringLiteral("Book"));
    const qint64 book = db.fetchManuscripts().first().id.value();
    QList<qint64> ids;
    for (const char* title : {"Stray", "Loop A", "Loop B", "Under Stray"}) {
        OutlineItem item;
        item.manuscriptId = book;
        item.title = QString::fromLatin1(title);
        // The list grows after each save, so its size numbers the cards 0, 1, 2 and 3 in title
        // order.
        item.orderIndex = ids.size();
        ids.append(*db.saveOutlineItem(item).id);
    }
    db.queue().write([&](Database& d) {
        const auto parent = [&](qint64 child, qint64 parentId) {
            d.execute(QStringLiteral(R"(UPDATE "outline_items" SET "parent_id" = ? WHERE "id" = ?)"),
                      {parentId, child});
        };
        // Stray now points at a card that does not exist, Loop A and Loop B point at each other,
        // and Under Stray sits below Stray. Only Under Stray has a chain of parents that ends at a
        // card the board can open.
        parent(ids[0], 9999);
        parent(ids[1], ids[2]);
        parent(ids[2], ids[1]);
        parent(ids[3], ids[0]);
    });
    showLoaded();
    clickNav(QStringLiteral("Blueprint"));
    auto* board = window().findChild<OutlineBoardView*>();
    ASSERT_TRUE(board);
    for (qint64 id : ids) EXPECT_TRUE(board->corkboard()->card(id)) << id;
    // Each card once: the loop opens at its first card.
    EXPECT_EQ(board->corkboard()->lanes().size(), 2);
}

// A rewrite whose original the library lost can still end, by Keep or by Discard, keeping the text.
TEST_F(DamagedRows, ARewriteWhoseOriginalIsGoneCanStillBeKeptOrDiscarded) {
    const Scene scene = addBook(QStringLiteral("Book")).first();
    showLoaded();
    for (const char* ending : {"keepButton", "discardButton"}) {
        SCOPED_TRACE(ending);
        // The first ending clears the baseline, so the damage is written again for the second.
        // After the reload the scene counts as being in a rewrite, which is why the rewrite action
        // is expected to be off.
        writeOutside(R"(UPDATE "scenes" SET "rewrite_baseline_version_id" = 9999, "revision_number" = 2)");
        vm().loadInitialDataNow();
        drainEvents();
        ASSERT_TRUE(editor());
        QAction* rewrite = editor()->findChild<QAction*>(QStringLiteral("rewriteAction"));
        EXPECT_FALSE(rewrite->isEnabled());
        window().setUnsavedQuestion([](const QString&) { return true; });
        // A modal box holds up the click that opens it, so its answer has to be queued beforehand;
        // the zero timer then fires inside the box's own event loop. If no box is open, the lookup
        // gives null and nothing is clicked.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == QStringLiteral("Discard and restore original")) button->click();
        });
        clickButton(ending);
        drainEvents();
        // Both endings are held to the same result: the reference is cleared, the current text
        // stays because there is no original to put back, and a new rewrite can begin.
        EXPECT_EQ(stored("rewrite_baseline_version_id", "scenes", *scene.id), "NULL");
        EXPECT_EQ(SceneText::plainText(db.fetchScene(*scene.id)->content), QStringLiteral("Stored words."));
        EXPECT_TRUE(rewrite->isEnabled());
    }
}

// A book whose change time cannot be read is not taken for the one last written in.
TEST_F(DamagedRows, ABookWhoseChangeTimeCannotBeReadDoesNotOpenAtTheStart) {
    addBook(QStringLiteral("Written In"));
    addBook(QStringLiteral("Damaged"));
    writeOutside(
        R"(UPDATE "manuscripts" SET "updated_at" = '2024-05-01 10:00:00.000' WHERE "title" = 'Written In')");
    // Neither a plain text comparison nor a fallback to the present moment may decide here. As
    // text, "last Tuesday" sorts after a time starting with "2", and the present is later than the
    // time given to the other book, so either would pick Damaged.
    writeOutside(R"(UPDATE "manuscripts" SET "updated_at" = 'last Tuesday' WHERE "title" = 'Damaged')");
    showLoaded();
    ASSERT_TRUE(vm().selectedManuscript());
    EXPECT_EQ(vm().selectedManuscript()->title, QStringLiteral("Written In"));
}

}  // namespace
