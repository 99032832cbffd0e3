/*
 * Drives the World Bible grid and its entry page with synthetic clicks, keys and hover events,
 * then checks the widgets, the view model and the rows in the world_items table against each
 * other. WorldBible opens the section over a loaded library; LoreDossier builds on it and starts
 * with one entry's page already open. Items have to be stored before show(), which loads them and
 * then builds the view. Failure tests switch writes to the table off and on and follow the typing
 * through page, view model and bar. The closing test stands apart and compares painted cards pixel
 * by pixel.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "Support/MotionDriver.h"
#include "ViewModels/SceneEditSession.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/MessageBar.h"
#include "Views/Style/Appearance.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"
#include "Views/World/WorldItemDossierView.h"
#include "Views/World/WorldLoreView.h"
#include "World/WorldFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Base for the grid tests. It leaves the section unopened, so a test can first store the items it
// needs and then call show().
class WorldBible : public World {
  protected:
    // Loading comes first, so the view is built over the stored items. Tests also call this again
    // after view.reset() to come back to the section; the view model lives on between the two,
    // which is how kept typing can return.
    void show() {
        load();
        view = std::make_unique<WorldLoreView>(vm.world());
        view->resize(1000, 700);
        view->show();
        settle();
    }
    // The text must match a picker entry exactly: findText() gives -1 for an unknown one, and the
    // combo box would then have no current entry. The settle() also covers a search text set just
    // before the call.
    void chooseCategory(const QString& text) {
        view->categoryFilter()->setCurrentIndex(view->categoryFilter()->findText(text));
        settle();
    }
    // isVisible() is true only if the label's ancestors are shown too, so a title that exists on a
    // hidden page counts as no empty state.
    bool showsEmptyState() const {
        auto* title = view->findChild<QLabel*>("emptyTitle");
        return title && title->isVisible() && title->text() == "World Bible Empty";
    }
    // Clicks a button of the question the page is asking.
    void answer(const char* question, const char* button) {
        // A failed ASSERT here leaves this helper but not the calling test, so the caller carries
        // on with the question unanswered.
        auto* box = view->dossier()->findChild<QMessageBox*>(question);
        ASSERT_TRUE(box) << question;
        QTest::mouseClick(box->findChild<QPushButton*>(button), Qt::LeftButton);
        settle();
    }
    // Opens row 0 of the grid as filtered at that moment, not the first stored item. The result is
    // null when no page opened, so callers check it before use.
    WorldItemDossierView* openFirst() {
        clickCard(view->grid(), 0);
        settle();
        return view->dossier();
    }

    // Resetting this stands for the writer going to another section: the page is destroyed along
    // with the view. As a member of the derived fixture it is also destroyed before anything the
    // base fixture holds.
    std::unique_ptr<WorldLoreView> view;
};

TEST_F(WorldBible, SearchLooksIntoNameAndDefinitionAndTheCategoryNarrows) {
    storedItem("Red Dragon", WorldCategory::species, "A beast of the hills");
    storedItem("Wyrm Tales", WorldCategory::history, "DRAGON lore");
    // The search word stands only in the content here, so this item must be missing from the
    // "dragon" results: content is not searched.
    storedItem("Hoard", WorldCategory::item, "Gold", "a dragon sleeps on it");
    storedItem("Salt Guild", WorldCategory::faction, "Merchants");
    show();
    // The " " case shows that the search is not trimmed. A space occurs in "Red Dragon", "Wyrm
    // Tales" and "Salt Guild", but neither in "Hoard" nor in its definition "Gold", so three of
    // the four remain.
    const struct {
        QString search, category;
        QStringList names;
    } cases[] = {
        {"", "All Categories", {"Red Dragon", "Wyrm Tales", "Hoard", "Salt Guild"}},
        {"dragon", "All Categories", {"Red Dragon", "Wyrm Tales"}},
        {"dragon", "History/Timeline", {"Wyrm Tales"}},
        {"", "Faction/Group", {"Salt Guild"}},
        {" ", "All Categories", {"Red Dragon", "Wyrm Tales", "Salt Guild"}},
        {"zzz", "All Categories", {}},
        {"", "Religion/Belief", {}},
    };
    // Search and category both carry over from the previous round, so both are set anew each time,
    // even to "" or "All Categories".
    for (const auto& c : cases) {
        view->searchField()->setText(c.search);
        chooseCategory(c.category);
        EXPECT_EQ(shownNames(view->filter()), c.names)
            << c.search.toStdString() << " " << c.category.toStdString();
        // The empty state must follow the filtered result, not the library: "zzz" brings it up
        // although four items are stored.
        EXPECT_EQ(showsEmptyState(), c.names.isEmpty());
    }
    // The pickers: "All Categories", a separator, then the nine with their symbols.
    EXPECT_EQ(view->categoryFilter()->count(), 11);
    // Index 10 is the last entry: 0 is "All Categories", 1 the separator, and 2 to 10 the nine
    // categories.
    EXPECT_FALSE(view->categoryFilter()->itemIcon(10).isNull());
}

TEST_F(WorldBible, ACardRisesIntoItsHoveredLookOnASpring) {
    storedItem("Red Dragon", WorldCategory::species, "A beast of the hills");
    show();
    CardGrid* grid = view->grid();
    QWidget* viewport = grid->view()->viewport();
    const QModelIndex card = grid->view()->model()->index(0, 0);
    // The event goes straight to the viewport, so the result does not depend on where the real
    // pointer is.
    const auto hoverAt = [viewport](QPoint at) {
        QHoverEvent hover(QEvent::HoverMove, at, at, at);
        QCoreApplication::sendEvent(viewport, &hover);
    };
    // The first action hovers the centre of the card, the second a point two pixels inside the
    // viewport's bottom right corner, away from the single card. The lambda after them reads the
    // amount that the spring moves.
    const MotionRow row{"world card hover",
                        Motion::spring(0.3, 0.825),
                        [grid]() -> QWidget* { return grid; },
                        [&] { hoverAt(grid->view()->visualRect(card).center()); },
                        [&] { hoverAt(QPoint(viewport->width() - 2, viewport->height() - 2)); },
                        [&] { return grid->hoverAmount(card); },
                        {},
                        {},
                        0,
                        true};
    checkMotion(row);
}

// The pointer rests on a card, the card opens and hides the grid, the pointer moves on over the page
// (Qt tells the hidden grid it left, but a hidden grid's cards never finish sinking): back on the
// grid, no card keeps its hovered look, however many were opened.
TEST_F(WorldBible, CardsOpenedFromTheGridComeBackAtRest) {
    storedItem("Red Dragon", WorldCategory::species, "A beast");
    storedItem("Dragon Wars", WorldCategory::history, "Old");
    show();
    MotionDriver motion;
    CardGrid* grid = view->grid();
    QWidget* viewport = grid->view()->viewport();
    // Two rounds, because a look left over from the first card would show up only after another
    // one has been opened.
    for (int row : {0, 1}) {
        const QModelIndex card = grid->view()->model()->index(row, 0);
        const QPointF at = grid->view()->visualRect(card).center();
        QHoverEvent hover(QEvent::HoverMove, at, viewport->mapToGlobal(at), at);
        QCoreApplication::sendEvent(viewport, &hover);
        // Lets the rise run to its end. The check for exactly 1 below makes sure that the card
        // really was raised; otherwise finding 0 after the return would prove nothing.
        MotionDriver::advance(grid, 1000);
        ASSERT_EQ(grid->hoverAmount(card), 1) << row;
        // The click hides the grid at once, and Qt walks the grid's children as it hides them: none
        // may go meanwhile.
        int gone = 0;
        // Declared after the counter, so it is destroyed first at the end of the round. That drops
        // the connections, and no later destruction can write to a counter that no longer exists.
        QObject watching;
        for (QObject* child : grid->children())
            QObject::connect(child, &QObject::destroyed, &watching, [&gone] { ++gone; });
        clickCard(grid, row);
        EXPECT_EQ(gone, 0) << row;
        settle();
        WorldItemDossierView* page = view->dossier();
        ASSERT_TRUE(page);
        // The grid is already hidden when this leave event arrives, so the card gets its order to
        // sink at a time when it cannot finish the movement.
        const QPointF away(-1, -1);
        QHoverEvent leave(QEvent::HoverLeave, away, away, at);
        QCoreApplication::sendEvent(viewport, &leave);
        QTest::mouseClick(page->findChild<QPushButton*>("backToWiki"), Qt::LeftButton);
        settle();
        ASSERT_TRUE(grid->isVisible());
        // Both cards are checked in each round, so the second round also catches the first card
        // rising again.
        for (int each : {0, 1})
            EXPECT_EQ(grid->hoverAmount(grid->view()->model()->index(each, 0)), 0) << row << " " << each;
    }
}

TEST_F(WorldBible, ABlankNameIsCreatedAsTypedAtTheEndWithoutOpeningIt) {
    storedItem("Red Dragon", WorldCategory::species, "A beast");
    show();
    QTest::mouseClick(view->newButton(), Qt::LeftButton);
    // A QPointer turns null when its object is deleted, so the EXPECT_FALSE further down proves
    // that the sheet is gone and not merely hidden.
    QPointer<CreateWorldItemSheet> sheet = view->findChild<CreateWorldItemSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->categoryField()->currentText(), "Other");
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    // One space is enough to enable the button: the name has to be non-empty, but it is not
    // trimmed for that check.
    QTest::keyClicks(sheet->nameField(), " ");
    ASSERT_TRUE(sheet->createButton()->isEnabled());
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sheet);
    ASSERT_EQ(vm.world().worldItems().size(), 2);
    // Taking the last item also tests the order, since a new entry has to come after the stored
    // ones.
    const WorldItem made = vm.world().worldItems().last();
    EXPECT_EQ(column("world_items", "name", *made.id), " ");
    EXPECT_EQ(column("world_items", "category", *made.id), "Other");
    // Nobody typed this definition. With the category left at "Other" the new entry is stored with
    // "New Other", while its content stays empty.
    EXPECT_EQ(column("world_items", "definition", *made.id), "New Other");
    EXPECT_EQ(column("world_items", "content", *made.id), "");
    EXPECT_EQ(shownNames(view->filter()).last(), " ");
    EXPECT_FALSE(view->dossier());

    // Escape leaves a sheet without creating anything.
    sheet = view->openCreateSheet();
    QTest::keyClicks(sheet->nameField(), "Tides");
    QTest::keyClick(sheet->nameField(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(count("world_items"), 2);
}

TEST_F(WorldBible, BackToTheGridKeepsTheSearchAndTheCategory) {
    storedItem("Red Dragon", WorldCategory::species, "A beast");
    storedItem("Dragon Wars", WorldCategory::history, "Old");
    show();
    // "drag" matches both names and the category then leaves only "Red Dragon", so openFirst()
    // opens that one. Coming back has to restore both settings for the last check to hold.
    view->searchField()->setText("drag");
    chooseCategory("Species/Race");
    WorldItemDossierView* page = openFirst();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->findChild<QLabel*>("entryName")->text(), "Red Dragon");
    EXPECT_FALSE(view->grid()->isVisible());
    QTest::mouseClick(page->findChild<QPushButton*>("backToWiki"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view->dossier());
    EXPECT_TRUE(view->grid()->isVisible());
    EXPECT_EQ(view->searchField()->text(), "drag");
    EXPECT_EQ(view->categoryFilter()->currentText(), "Species/Race");
    EXPECT_EQ(shownNames(view->filter()), QStringList{"Red Dragon"});
}

// Starts each test with one entry whose page is open for reading. The name carries markup and an
// emoji, so that labels, questions and messages have to show it literally.
class LoreDossier : public WorldBible {
  protected:
    // The raw UPDATE runs between storing and show(), so the view loads the values already
    // changed. The entry member was filled before it and does not know them; later code takes just
    // its id. There is no WHERE because this is the sole row.
    LoreDossier() {
        entry = storedItem("<b>Tides</b> 🌊", WorldCategory::history, "The sea's turning", "Twice a day.");
        // Written by another build: a category and tags this one cannot read.
        execute(R"(UPDATE "world_items" SET "category" = 'Lore', "tags" = 'not json')");
        show();
        page = openFirst();
    }
    // Enters edit mode and replaces both texts, but stores nothing. What happens to the typing is
    // up to the step that follows: save(), a flush, going back or dropping the view.
    void edit(const QString& definition, const QString& content) {
        QTest::mouseClick(page->findChild<QPushButton*>("editEntry"), Qt::LeftButton);
        page->definitionField()->setText(definition);
        page->contentField()->setPlainText(content);
    }
    void save() {
        QTest::mouseClick(page->findChild<QPushButton*>("saveEntry"), Qt::LeftButton);
        settle();
    }
    // Reads the column from the table instead of from the page, so a test sees what was really
    // written.
    QString stored(const char* name) { return column("world_items", name, *entry.id); }

    WorldItem entry;
    // Becomes null by itself when the page is destroyed, by going back or with the view. Tests
    // rely on that to see whether it has to be opened again.
    QPointer<WorldItemDossierView> page;
};

TEST_F(LoreDossier, SaveStoresTheTwoTextsAsTypedAndNothingElse) {
    ASSERT_TRUE(page);
    // With any format that detects rich text, the "<b>" in the name would turn into bold type
    // instead of being shown.
    EXPECT_EQ(page->findChild<QLabel*>("entryName")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(page->findChild<QLabel*>("entryContent")->isVisible());
    // The first pair keeps the outer spaces and empties the content; the second empties the
    // definition and keeps markup characters. Together they show that neither text is trimmed,
    // filled in or converted.
    const std::pair<QString, QString> texts[] = {{"  d  ", ""}, {"", "**kept** <i>as typed</i>"}};
    for (const auto& [definition, content] : texts) {
        edit(definition, content);
        save();
        EXPECT_FALSE(page->isEditing());
        EXPECT_EQ(stored("definition"), definition);
        EXPECT_EQ(stored("content"), content);
        // The category and tags could not be read, so a save that wrote back the whole entry would
        // replace them with whatever stood in for them. They have to survive untouched.
        EXPECT_EQ(stored("category"), "Lore");
        EXPECT_EQ(stored("tags"), "not json");
        EXPECT_EQ(page->item().definition, definition);
    }
    // The stored definition is "" after the second round; this sentence is just what the label
    // shows in its place.
    EXPECT_EQ(page->findChild<QLabel*>("entryDefinition")->text(), "No definition provided.");
    EXPECT_EQ(page->findChild<QLabel*>("entryContent")->text(), "**kept** <i>as typed</i>");
}

// The entry's header keeps its parchment ground through a switch to dark and back.
TEST_F(LoreDossier, TheHeaderStaysOnParchmentInEitherAppearance) {
    ASSERT_TRUE(page);
    QWidget* header = page->findChild<QPushButton*>("backToWiki")->parentWidget();
    // Light comes last, so the application-wide scheme and palette are back to light for the tests
    // that run afterwards.
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        Theme::setCurrentScheme(scheme);
        QApplication::setPalette(Appearance::palette(scheme));
        followNewAppearance();
        settle();
        EXPECT_EQ(header->palette().color(QPalette::Window), Theme::Colors::parchment.resolved(scheme))
            << (scheme == ColorScheme::dark ? "dark" : "light");
    }
}

TEST_F(LoreDossier, AFailedSaveStaysInEditModeWithTheTypingAndTheError) {
    refuseWrites("world_items");
    edit("new words", "more");
    save();
    EXPECT_TRUE(page->isEditing());
    EXPECT_TRUE(page->errorText().contains("refused"));
    EXPECT_EQ(page->definitionField()->text(), "new words");
    // Both the table and the page's own item must still hold the old text: a refused save may not
    // leave the new words in memory as if they were stored.
    EXPECT_EQ(stored("definition"), "The sea's turning");
    EXPECT_EQ(page->item().definition, "The sea's turning");

    // A read-only library: the page says why in words and that the typing stays.
    allowWrites("world_items");
    // query_only makes SQLite refuse writes on this connection. The table's own refusal was lifted
    // just before, so the message checked below can come only from the read-only state. No new
    // edit() is needed, as the page is still in edit mode.
    execute("PRAGMA query_only = ON");
    save();
    execute("PRAGMA query_only = OFF");
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(page->errorText(),
              "The library file could not be written: it is read-only. Nothing was stored; what you typed "
              "is still here.");
    EXPECT_EQ(page->definitionField()->text(), "new words");
}

// A refused store shows in the main window's bar; once the same entry is stored, the bar, which
// would now say something false, goes, and the workspace holds no failure.
TEST_F(LoreDossier, TheFailureBarClearsOnceTheEntryIsStored) {
    MessageBar bar;
    bar.reportFailuresOf(vm);
    refuseWrites("world_items");
    edit("refused", "kept");
    // Tries to store the open typing without the Save button. The refusal leaves the page in edit
    // mode, so the later save() sends the same words again.
    vm.flushPendingEditorSave();
    settle();
    ASSERT_TRUE(vm.error());
    ASSERT_TRUE(bar.isVisible());
    EXPECT_TRUE(bar.text().contains("were not stored")) << bar.text().toStdString();

    allowWrites("world_items");
    save();
    EXPECT_EQ(stored("definition"), "refused");
    EXPECT_FALSE(vm.error());
    EXPECT_FALSE(bar.isVisible()) << bar.text().toStdString();
}

TEST_F(LoreDossier, BackAsksOnlyAfterChanges) {
    // Types the texts the entry already has. Edit mode alone must not bring up the question, so
    // the page closes at once.
    edit("The sea's turning", "Twice a day.");
    QTest::mouseClick(page->findChild<QPushButton*>("backToWiki"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view->dossier());

    page = openFirst();
    edit("changed", "Twice a day.");
    QTest::mouseClick(page->findChild<QPushButton*>("backToWiki"), Qt::LeftButton);
    // The click has returned although the question is still open, so asking must not block in an
    // event loop of its own; a blocking box would keep the test from getting here.
    auto* box = page->findChild<QMessageBox*>("discardQuestion");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Discard your changes?");
    answer("discardQuestion", "keepEditing");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(page->definitionField()->text(), "changed");
    QTest::mouseClick(page->findChild<QPushButton*>("backToWiki"), Qt::LeftButton);
    answer("discardQuestion", "discard");
    EXPECT_FALSE(view->dossier());
    EXPECT_EQ(stored("definition"), "The sea's turning");
}

TEST_F(LoreDossier, QuittingOrAnotherSectionStoresTheTypingAndAFailureReachesTheQuitQuestion) {
    const struct {
        const char* way;
        std::function<void()> leave;
    } ways[] = {{"quit", [&] { vm.flushPendingEditorSave(); }}, {"another section", [&] { view.reset(); }}};
    for (const auto& w : ways) {
        // Lets each way start from an open page, whatever the one before it left behind.
        if (!view) show();
        if (!page) page = openFirst();
        ASSERT_TRUE(page) << w.way;
        // The text differs for each way, "typed before quit" and then "typed before another
        // section", so the second check cannot pass on what the first one stored.
        edit(QStringLiteral("typed before %1").arg(w.way), "kept");
        w.leave();
        settle();
        EXPECT_EQ(stored("definition"), QStringLiteral("typed before %1").arg(w.way)) << w.way;
        EXPECT_EQ(stored("content"), "kept") << w.way;
    }
    show();
    page = openFirst();
    refuseWrites("world_items");
    edit("cannot be stored", "kept");
    vm.flushPendingEditorSave();
    // Checked without settle(): the failure has to be known as soon as the flush returns.
    EXPECT_TRUE(vm.error());
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(page->definitionField()->text(), "cannot be stored");
}

TEST_F(LoreDossier, TypingTheLibraryRefusedWhenTheSectionWentComesBackWithThePage) {
    refuseWrites("world_items");
    edit("refused on leaving", "still here");
    view.reset();
    settle();
    EXPECT_TRUE(vm.error());

    show();
    // No card is clicked here. Building the view again has to bring the page back by itself, in
    // edit mode and with the refused typing.
    page = view->dossier();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(page->definitionField()->text(), "refused on leaving");
    EXPECT_EQ(page->contentField()->toPlainText(), "still here");
    EXPECT_FALSE(page->errorText().isEmpty());

    // Away again and quitting once the library takes writes: stored.
    view.reset();
    allowWrites("world_items");
    vm.flushPendingEditorSave();
    settle();
    EXPECT_EQ(stored("definition"), "refused on leaving");
    EXPECT_EQ(stored("content"), "still here");
}

// A store refused as the writer leaves names the entry and says where its typing waits: in the bar as
// in the quit question, which adds what closing does (never the scene editor's Ctrl+S).
TEST_F(LoreDossier, ARefusedStoreOnLeavingNamesTheEntryAndWhereItsTypingWaits) {
    const QString open = "The entry stays open with them: save it again once the library can be written.";
    const QString held =
        "They are kept until you open the World Bible again: save them there once the library can be "
        "written.";
    // The order matters, since one edit() serves all three. The second way destroys the view, and
    // the third then flushes typing that no page holds any more, which is why those two share the
    // same ending.
    const struct {
        const char* way;
        std::function<void()> leave;
        QString where;
    } ways[] = {
        {"quit with the page open", [&] { vm.flushPendingEditorSave(); }, open},
        {"another section", [&] { view.reset(); }, held},
        {"quit after the section went", [&] { vm.flushPendingEditorSave(); }, held},
    };
    refuseWrites("world_items");
    edit("cannot be stored", "kept");
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // Clears the previous failure, so that each round checks the message raised by its own way
        // of leaving.
        Internals::setError(vm, nullptr);
        w.leave();
        settle();
        const QString said = errorText(vm.error());
        EXPECT_TRUE(said.startsWith("Your changes to \"<b>Tides</b> 🌊\" were not stored. "))
            << said.toStdString();
        EXPECT_TRUE(said.contains("refused")) << said.toStdString();
        EXPECT_TRUE(said.endsWith(w.where)) << said.toStdString();
        // The bar has to show the message unchanged, while the quit question adds its closing
        // sentence to the same text.
        EXPECT_EQ(barFailureText(vm.failureLead(), vm.error()), said);
        EXPECT_EQ(SceneEditSession::failureText(vm.error()), said + " Closing now discards these changes.");
    }
    EXPECT_EQ(stored("definition"), "The sea's turning");
}

TEST_F(LoreDossier, AnEntryWithWritingAsksBeforeItGoesAndAFreshOneGoesAtOnce) {
    QTest::mouseClick(page->findChild<QPushButton*>("deleteEntry"), Qt::LeftButton);
    auto* box = page->findChild<QMessageBox*>("deleteQuestion");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Delete \"<b>Tides</b> 🌊\"?");
    EXPECT_EQ(box->informativeText(), "This cannot be undone.");
    answer("deleteQuestion", "cancel");
    EXPECT_EQ(count("world_items"), 1);
    QTest::mouseClick(page->findChild<QPushButton*>("deleteEntry"), Qt::LeftButton);
    answer("deleteQuestion", "delete");
    EXPECT_FALSE(view->dossier());
    EXPECT_EQ(count("world_items"), 0);

    // A new entry without any writing of its own. The single click below has to delete it: no
    // question is answered, yet the table ends up empty.
    vm.world().createNewWorldItem("Fresh", WorldCategory::culture);
    settle();
    page = openFirst();
    QTest::mouseClick(page->findChild<QPushButton*>("deleteEntry"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view->dossier());
    EXPECT_EQ(count("world_items"), 0);
}

TEST_F(LoreDossier, AFailedDeleteKeepsThePageAndRaisesTheAlert) {
    refuseWrites("world_items");
    QTest::mouseClick(page->findChild<QPushButton*>("deleteEntry"), Qt::LeftButton);
    answer("deleteQuestion", "delete");
    // The row is still there, so closing the page would look like a successful delete.
    EXPECT_TRUE(view->dossier());
    EXPECT_TRUE(vm.showingAlert());
    EXPECT_EQ(vm.alertTitle(), "Delete Failed");
    EXPECT_EQ(count("world_items"), 1);
}

// A resting card is copied from a kept face; it must look like the card drawn directly (a hover too
// small to see draws directly), in either appearance and for each category.
TEST(WorldCard, ACopiedRestingCardLooksLikeTheCardDrawnDirectly) {
    WorldItem item;  // no texts: a scaled painter sets type a little differently
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark})
        for (const WorldCategory category : {WorldCategory::history, WorldCategory::magicSystem}) {
            Theme::setCurrentScheme(scheme);
            item.category = category;
            const auto draw = [&](qreal hover) {
                // The card is 260 wide and starts at 20, which leaves margins of 20 on the left
                // and 40 on the right. Anything painted just outside its edge is compared too.
                QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
                // An opaque ground gives half-transparent edges the same colour to blend with in
                // both images.
                image.fill(Qt::gray);
                QPainter painter(&image);
                WorldItemCard::paintCard(&painter, QRect(20, 20, 260, WorldItemCard::cardHeight()), item,
                                         hover);
                return image;
            };
            const QImage direct = draw(1e-9), copied = draw(0);
            int differing = 0;
            for (int y = 0; y < direct.height(); ++y)
                for (int x = 0; x < direct.width(); ++x) {
                    const QRgb a = direct.pixel(x, y), b = copied.pixel(x, y);
                    // Counts a pixel when its largest channel difference exceeds 24. For (100,
                    // 100, 100) against (110, 130, 100) the differences are 10, 30 and 0, so the
                    // 30 adds one; a largest difference of 24 would add nothing.
                    differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                           std::abs(qBlue(a) - qBlue(b))}) > 24;
                }
            // Allows a few edge pixels to differ: at most 9 of the 76,800 in a 320 by 240 image.
            EXPECT_LT(differing, 10) << int(scheme) << " " << toRaw(category).toStdString();
        }
    // The scheme is shared by the whole process and the loop ends on dark, so it is put back for
    // later tests.
    Theme::setCurrentScheme(ColorScheme::light);
}

}  // namespace
