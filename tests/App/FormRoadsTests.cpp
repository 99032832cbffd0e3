#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "ShellFixture.h"
#include "Support/HeldLibrary.h"
#include "ViewModels/RecordLists.h"
#include "Views/Chapters/ChapterTreeModel.h"
#include "Views/Chapters/ChaptersListView.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Plot/TimelineSceneCard.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/SidebarManuscriptRow.h"
#include "Views/Shell/SidebarNavButton.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The writer's hand on the sidebar: a section's button, a book's row.
class FormRoads : public ShellTest {
  protected:
    // The visible widget of that type and name, or null.
    template <class W = QWidget>
    W* shownChild(const QString& name) {
        for (W* each : window().findChildren<W*>(name))
            if (each->isVisible()) return each;
        return nullptr;
    }
    void click(QWidget* widget) {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton);
        drainEvents();
    }
    bool barShown() { return window().messageBar().isVisible(); }
};

}  // namespace

// A character's or a place's form typed into while another program holds the library keeps its typing
// on every road out (another record, another section, another book, a close that asks) and shows it
// again on coming back; once the library is free the next road out stores every word and the failure
// goes from the form and the bar.
TEST_F(FormRoads, ARecordsFormTypedWhileTheLibraryIsHeldKeepsItsTypingOnEveryRoadOut) {
    addBook(QStringLiteral("Salt Road"));
    addBook(QStringLiteral("Other Book"));
    Character ann, bo;
    ann.name = QStringLiteral("Ann");
    bo.name = QStringLiteral("Bo");
    const qint64 annId = *db.saveCharacter(ann).id;
    db.saveCharacter(bo);
    Location quay, mill;
    quay.name = QStringLiteral("Quay");
    mill.name = QStringLiteral("Mill");
    const qint64 quayId = *db.saveLocation(quay).id;
    db.saveLocation(mill);
    showLoaded();

    const auto characterRow = [&](const QString& name) {
        auto* list = shownChild<QListView>(QStringLiteral("characterList"));
        for (int row = 0; list && row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() == name) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                drainEvents();
                return;
            }
        }
        ADD_FAILURE() << name.toStdString();
    };
    const auto cardOf = [&](const QString& name) {
        auto* grid = shownChild<CardGrid>(QStringLiteral("locationGrid"));
        ASSERT_TRUE(grid);
        clickItem(grid->view(), name);
    };
    const struct {
        const char* section;
        const char* edit;
        std::function<void()> choose;   // the record typed into
        std::function<void()> another;  // another record chosen from beside the form, where there is one
        std::function<QString()> stored;
    } places[] = {
        {"Characters", "editCharacter", [&] { characterRow(QStringLiteral("Ann")); },
         [&] { characterRow(QStringLiteral("Bo")); },
         [&] {
             const QList<Character> all = db.fetchCharacters();
             return RecordLists::findFirst(all, std::optional(annId))->notes;
         }},
        {"Locations", "editLocation", [&] { cardOf(QStringLiteral("Quay")); }, nullptr,
         [&] {
             const QList<Location> all = db.fetchLocations();
             return RecordLists::findFirst(all, std::optional(quayId))->notes;
         }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.section);
        const QString section = QString::fromLatin1(place.section);
        clickNav(section);
        place.choose();
        click(shownChild<QAbstractButton>(QString::fromLatin1(place.edit)));
        const auto notes = [&] { return shownChild<QPlainTextEdit>(QStringLiteral("notesField")); };
        ASSERT_TRUE(notes());
        auto held = std::make_unique<HeldLibrary>(db.databasePath());
        QTest::keyClicks(notes(), QStringLiteral("Kept "));
        const auto keeps = [&](const char* road) {
            SCOPED_TRACE(road);
            ASSERT_TRUE(notes());
            EXPECT_EQ(notes()->toPlainText(), QStringLiteral("Kept "));
            auto* error = shownChild<QLabel>(QStringLiteral("formError"));
            EXPECT_TRUE(error && error->text().contains(QStringLiteral("another program")));
        };

        if (place.another) {
            place.another();
            keeps("another record");
        }
        clickNav(QStringLiteral("Chapters"));
        clickNav(section);
        keeps("another section");
        clickBook(QStringLiteral("Other Book"));
        clickNav(section);
        keeps("another book");
        EXPECT_TRUE(closeAsks());

        held.reset();
        QTest::keyClicks(notes(), QStringLiteral("on"));
        clickNav(QStringLiteral("Chapters"));
        EXPECT_EQ(place.stored(), QStringLiteral("Kept on"));
        EXPECT_FALSE(barShown()) << window().messageBar().text().toStdString();
        clickNav(section);
        EXPECT_FALSE(shownChild<QLabel>(QStringLiteral("formError")));
    }
}

// A chapter's or a scene's new title refused by the library stays in its field with the failure in the
// bar; Return once the library is free stores it and the bar goes.
TEST_F(FormRoads, ATitleTheLibraryRefusedStaysInItsFieldUntilStored) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    showLoaded();
    auto* list = window().findChild<ChaptersListView*>();
    ASSERT_TRUE(list);
    const struct {
        const char* row;
        std::function<QModelIndex()> index;
        const char* typed;
        std::function<QString()> stored;
        const char* failure;
    } rows[] = {
        {"chapter", [&] { return list->model()->chapterIndex(scenes.first().chapterId); }, "The Ledger",
         [&] { return db.fetchChapter(scenes.first().chapterId)->title; }, "Failed to rename chapter"},
        {"scene", [&] { return list->model()->sceneIndex(*scenes.last().id); }, "Low Tide",
         [&] { return db.fetchScene(*scenes.last().id)->title; }, "Failed to rename scene"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        const QString typed = QString::fromLatin1(row.typed);
        QTest::mouseDClick(list->tree()->viewport(), Qt::LeftButton, {},
                           list->tree()->visualRect(row.index()).center());
        drainEvents();
        ASSERT_TRUE(list->renameField());
        list->renameField()->selectAll();
        QTest::keyClicks(list->renameField(), typed);
        auto held = std::make_unique<HeldLibrary>(db.databasePath());
        press(list->renameField(), Qt::Key_Return, {});
        ASSERT_NE(row.stored(), typed);
        ASSERT_TRUE(list->renameField());
        EXPECT_EQ(list->renameField()->text(), typed);
        EXPECT_TRUE(barShown() && window().messageBar().text().contains(QString::fromLatin1(row.failure)))
            << window().messageBar().text().toStdString();

        held.reset();
        press(list->renameField(), Qt::Key_Return, {});
        EXPECT_EQ(row.stored(), typed);
        EXPECT_FALSE(list->renameField());
        EXPECT_FALSE(barShown()) << window().messageBar().text().toStdString();
    }
}

// A scene's story time refused by the library is kept when its popover goes with the writer to another
// section: it opens again with the typed date and the failure, a close meanwhile asks, and Save
// stores it once the library is free.
TEST_F(FormRoads, AStoryTimeTheLibraryRefusedComesBackWithItsCard) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    showLoaded();
    clickNav(QStringLiteral("Timeline"));
    const auto openPopover = [&]() -> QWidget* {
        (void)QTest::qWaitFor([&] {
            for (TimelineSceneCard* card : window().findChildren<TimelineSceneCard*>())
                if (card->isVisible() && card->scene().id == scenes.first().id) return true;
            return false;
        });
        for (TimelineSceneCard* card : window().findChildren<TimelineSceneCard*>())
            if (card->isVisible() && card->scene().id == scenes.first().id) {
                click(card->findChild<QAbstractButton*>(QStringLiteral("storyDateButton")));
                return card->findChild<QWidget*>(QStringLiteral("storyDatePopover"));
            }
        return nullptr;
    };
    QWidget* popover = openPopover();
    ASSERT_TRUE(popover && popover->isVisible());
    QTest::keyClicks(popover->findChild<QLineEdit*>(QStringLiteral("labelDraft")), QStringLiteral("Day 3"));
    const auto stored = [&] { return db.fetchScene(*scenes.first().id)->storyDateLabel.value_or(QString()); };

    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    click(popover->findChild<QPushButton*>(QStringLiteral("saveStoryDate")));
    ASSERT_TRUE(stored().isEmpty());
    ASSERT_TRUE(popover->isVisible());
    popover->close();  // the popover goes with the click on another section's button
    clickNav(QStringLiteral("Chapters"));
    EXPECT_TRUE(closeAsks());
    clickNav(QStringLiteral("Timeline"));
    popover = openPopover();
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->findChild<QLineEdit*>(QStringLiteral("labelDraft"))->text(), QStringLiteral("Day 3"));
    EXPECT_TRUE(popover->findChild<QLabel*>(QStringLiteral("storyDateError"))->isVisible());

    held.reset();
    click(popover->findChild<QPushButton*>(QStringLiteral("saveStoryDate")));
    EXPECT_EQ(stored(), QStringLiteral("Day 3"));
    EXPECT_FALSE(popover->isVisible());
    EXPECT_FALSE(barShown()) << window().messageBar().text().toStdString();
}

// A magic system's sheet saved while another program holds the library stays open with its typing and
// the failure (the sheet holds the window, so no other road leads out); Save once the library is free
// stores it, the sheet goes, and no bar is left.
TEST_F(FormRoads, ARecordSheetTheLibraryRefusedStaysOpenWithItsTyping) {
    addBook(QStringLiteral("Salt Road"));
    const qint64 book = *db.fetchManuscripts().constLast().id;
    MagicSystem system;
    system.manuscriptId = book;
    system.name = QStringLiteral("Tide");
    db.saveMagicSystem(system);
    showLoaded();
    ContentViewModelTestAccess::setMagicSystems(vm(), db.fetchMagicSystems(book));
    vm().setMiddleSection(Section::magicSystems);  // its sidebar button shows for a fantasy book only
    drainEvents();
    auto* grid = shownChild<QWidget>(QStringLiteral("magicSystemGridView"));
    ASSERT_TRUE(grid);
    QListView* cards = grid->findChild<CardGrid*>()->view();
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
                      cards->visualRect(cards->model()->index(0, 0)).center());
    drainEvents();
    click(shownChild<QPushButton>(QStringLiteral("editRecord")));
    const auto openSheet = [&]() -> RecordEditSheet* {
        for (RecordEditSheet* each : window().findChildren<RecordEditSheet*>())
            if (each->isVisible()) return each;
        return nullptr;
    };
    RecordEditSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    auto* description = sheet->findChild<QPlainTextEdit*>(QStringLiteral("descriptionField"));
    QTest::keyClicks(description, QStringLiteral("It ebbs."));
    const auto stored = [&] { return db.fetchMagicSystems(book).constFirst().description; };

    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    click(sheet->findChild<QPushButton*>(QStringLiteral("saveEdit")));
    ASSERT_TRUE(stored().isEmpty());
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(description->toPlainText(), QStringLiteral("It ebbs."));
    auto* error = sheet->findChild<QLabel*>(QStringLiteral("sheetError"));
    EXPECT_TRUE(error && error->isVisible() && error->text().contains(QStringLiteral("another program")));
    EXPECT_FALSE(barShown()) << window().messageBar().text().toStdString();

    held.reset();
    click(sheet->findChild<QPushButton*>(QStringLiteral("saveEdit")));
    EXPECT_EQ(stored(), QStringLiteral("It ebbs."));
    EXPECT_FALSE(openSheet());
    EXPECT_FALSE(barShown()) << window().messageBar().text().toStdString();
}
