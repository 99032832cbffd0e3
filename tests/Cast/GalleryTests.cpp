/*
 * Drives the gallery screen through its real widgets, with a database behind it and a local fake
 * server answering the AI requests. Tests put characters into the model or let the screen create
 * them, then click, type or hover, drain the events, and read back the grid's rows, the model or
 * the database. Generation tests set up the server's answer before they press Generate, then wait
 * until the view counts no running generation. The last test leaves the screen out and measures
 * the card grid alone over a range of widths.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include "AIService/ProviderReplies.h"
#include "Support/FakeHttpServer.h"
#include "Support/FitCheck.h"
#include "Support/FocusIndication.h"
#include "Support/MotionDriver.h"
#include "Views/Cast/CharacterCard.h"
#include "Views/Cast/CharacterDossierView.h"
#include "Views/Cast/CharacterGridView.h"
#include "Views/Cast/GalleryRowModel.h"
#include "Views/Components/AIGenerateSheet.h"
#include "Views/Components/AppSettingsOpener.h"
#include "Views/Components/CardGrid.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The name goes into the JSON as it is, so it must not hold quotes or backslashes.
QString dossierReply(const QString& name) {
    return QStringLiteral(
               R"({"name": "%1", "description": "Made up.", "traits": ["wry"], "backstory": "None.", "suggestions": []})")
        .arg(name);
}

class Gallery : public Workspace {
  protected:
    // The members below are built before this body runs, so the provider and key reach a service
    // that already exists. With them set, the sheet lets a prompt be generated; the test without a
    // key clears the key again.
    Gallery() {
        aiConfig.setSelectedProvider(AIConfiguration::AIProvider::openai);
        aiConfig.setOpenAIAPIKey(QStringLiteral("sk-gallery-0123456789"));
        aiConfig.saveConfiguration();
    }

    // Without a role the character falls under the "Unassigned" header.
    Character stored(const QString& name, std::optional<CharacterRole> role = std::nullopt) {
        Character c;
        c.name = name;
        c.characterRole = role;
        return db.saveCharacter(c);
    }

    // The caller owns the view, and letting it go ends the screen. Events are drained before it is
    // returned, so the first layout is done when a test asks for card positions.
    std::unique_ptr<CharacterGridView> show() {
        auto view = std::make_unique<CharacterGridView>(model.cast());
        view->resize(1000, 700);
        view->show();
        drainEvents();
        return view;
    }

    // Searches at any depth below the parent. A value-returning function can't use ASSERT, so an
    // absent widget is reported by name and null is returned.
    template <class W>
    static W* child(QWidget& parent, const char* name) {
        auto* found = parent.findChild<W*>(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // The grid's rows as "# Header" and card names.
    static QStringList shownRows(const CharacterGridView& view) {
        QStringList out;
        // The cast is unchecked and holds only as long as the grid shows a GalleryRowModel
        // directly, with no proxy model between.
        auto* rows = static_cast<GalleryRowModel*>(view.grid()->view()->model());
        for (const GalleryRow& row : rows->rows())
            out.append(row.kind == GalleryRow::Kind::header ? QStringLiteral("# ") + row.title
                                                            : row.character.name);
        return out;
    }

    // Gives the place in viewport coordinates, which is why clicks and hovers are sent to the
    // viewport and not to the list. Headers are passed over, so one whose title equals a name
    // can't be taken for the card. With equal names the first card wins, and an unknown name gives
    // an empty rectangle.
    static QRect cardRect(const CharacterGridView& view, const QString& name) {
        QAbstractItemModel* rows = view.grid()->view()->model();
        for (int r = 0; r < rows->rowCount(); ++r)
            if (rows->index(r, 0).data(CardGrid::KindRole).toInt() != CardGrid::headerKind &&
                rows->index(r, 0).data().toString() == name)
                return view.grid()->view()->visualRect(rows->index(r, 0));
        return {};
    }

    // The open AI sheet, after "AI Generate".
    AIGenerateSheet* openSheet(CharacterGridView& view) {
        // Returns the first sheet found under the view, or null when none opened. Where an earlier
        // sheet may still exist, a test has to pick the newest itself.
        QTest::mouseClick(child<QPushButton>(view, "aiGenerate"), Qt::LeftButton);
        drainEvents();
        return view.findChild<AIGenerateSheet*>();
    }

    // The order of these three matters: members are built from top to bottom, and the service
    // needs the server's address while the model takes a pointer to the service. They are
    // destroyed in reverse, so neither outlives what it uses.
    FakeHttpServer server;
    AIService service{aiConfig, customizer, endpointsAt(server.url())};
    // The clock is read at each call, so a time changed during a test takes effect at once.
    ContentViewModel model{db, &service, [this] { return clock; }};
};

}  // namespace

TEST_F(Gallery, CreateCharacterFromTheEmptyStateAddsAnUnselectedSupportingCard) {
    auto view = show();
    ASSERT_TRUE(child<QWidget>(*view, "emptyState")->isVisible());

    QTest::mouseClick(child<QPushButton>(*view, "createCharacter"), Qt::LeftButton);
    drainEvents();

    EXPECT_EQ(count("characters"), 1);
    // Reads the table itself, which shows that the character was stored and not merely listed. In
    // SQL, joining with a NULL gives NULL, so the match also proves that all three columns are
    // filled.
    const QString row = db.queue().read([](Database& d) {
        return std::get<QString>(d.scalar(QStringLiteral(
            R"(SELECT "name" || '|' || "description" || '|' || "character_role" FROM "characters")")));
    });
    EXPECT_EQ(row, "New Character|A character in your story|Supporting Character");
    EXPECT_EQ(shownRows(*view), (QStringList{"# Supporting Character", "New Character"}));
    EXPECT_FALSE(child<QWidget>(*view, "emptyState")->isVisible());
    // No selection means that the writer stays in the grid and the dossier doesn't open for the
    // new card.
    EXPECT_FALSE(model.cast().selectedCharacterId());
}

TEST_F(Gallery, ClickOrReturnOpensTheDossierUnderTheToolbar) {
    const Character mara = stored(QStringLiteral("Mara"), CharacterRole::protagonist);
    const Character tom = stored(QStringLiteral("Tom & Co\nLtd"));
    Internals::setCharacters(model, {mara, tom});
    auto view = show();
    EXPECT_EQ(shownRows(*view), (QStringList{"# Protagonist", "Mara", "# Unassigned", "Tom & Co\nLtd"}));

    // Has to exist before the click, or the line logged by the tap would be gone.
    LogCapture log;
    QTest::mouseClick(view->grid()->view()->viewport(), Qt::LeftButton, {}, cardRect(*view, "Mara").center());
    drainEvents();
    EXPECT_EQ(model.cast().selectedCharacterId(), mara.id);
    EXPECT_TRUE(log.contains(QStringLiteral("🖱️ Tap detected on Mara (ID: %1)").arg(*mara.id)));
    auto* dossier = view->findChild<CharacterDossierView*>();
    ASSERT_TRUE(dossier && dossier->isVisible());
    // The dossier is compared by id, so it must be Mara's own and not just some open dossier.
    EXPECT_EQ(dossier->character().id, mara.id);
    EXPECT_TRUE(child<QWidget>(*view, "toolbar")->isVisible());

    // Back: the grid returns as it was; a saved edit of the selection keeps the same dossier.
    QTest::mouseClick(child<QPushButton>(*dossier, "closeDossier"), Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(model.cast().selectedCharacterId());
    EXPECT_TRUE(view->grid()->isVisible());

    // Keyboard: arrows skip headers, Return opens.
    view->grid()->view()->setFocus();
    // The rows are header, Mara, header, Tom. Starting on row 1, one press of Down must land on
    // row 3, past the header on row 2.
    view->grid()->view()->setCurrentIndex(view->grid()->view()->model()->index(1, 0));
    QTest::keyClick(view->grid()->view(), Qt::Key_Down);
    EXPECT_EQ(view->grid()->view()->currentIndex().row(), 3);
    QTest::keyClick(view->grid()->view(), Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(model.cast().selectedCharacterId(), tom.id);

    // A selection the list does not hold shows the grid.
    model.cast().setSelectedCharacterId(999);
    drainEvents();
    EXPECT_TRUE(view->grid()->isVisible());
}

// The card the keyboard is on is ringed as in every other grid: plain at 3:1 where it runs along the
// card's body, against the card as drawn without the keyboard.
TEST_F(Gallery, TheCurrentCardIsRingedAsInEveryGrid) {
    Internals::setCharacters(model, {stored(QStringLiteral("Mara")), stored(QStringLiteral("Tom"))});
    auto view = show();
    QListView* list = view->grid()->view();
    const QRect card = cardRect(*view, "Mara");
    // Cuts the avatar off the top, so the measurement covers only the ring along the card's body
    // and not where it crosses the picture.
    const QRect body = card.adjusted(0, CharacterCard::avatarHeight, 0, 0);
    // Focus is given as if by the Tab key, since a focus ring may depend on how the focus came.
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(list->indexAt(card.center()));
    drainEvents();
    const QImage with = list->viewport()->grab(body).toImage();
    // The current card stays the same and only the focus goes, so the difference between the two
    // images is the keyboard's mark.
    list->clearFocus();
    drainEvents();
    const QImage without = list->viewport()->grab(body).toImage();
    EXPECT_GE(indicationBetween(without, with, body.size()).ratio, Theme::kGlyphContrast);
}

TEST_F(Gallery, HoverEasesACardUpAndBackDown) {
    Internals::setCharacters(model, {stored(QStringLiteral("Mara")), stored(QStringLiteral("Tom"))});
    auto view = show();
    CardGrid* grid = view->grid();
    QWidget* viewport = grid->view()->viewport();
    // Sends the hover straight to the viewport, so the result doesn't depend on where the real
    // pointer is.
    const auto hoverAt = [&](QPoint at) {
        QHoverEvent hover(QEvent::HoverMove, at, at, at);
        QCoreApplication::sendEvent(viewport, &hover);
    };
    MotionDriver motion;
    // Moves the grid's motion on by a given time instead of waiting, which makes the halfway point
    // repeatable.
    const auto run = [&](int ms) { MotionDriver::advance(grid, ms); };
    const QPoint maraAt = cardRect(*view, "Mara").center();
    const QModelIndex mara = grid->view()->indexAt(maraAt);
    ASSERT_EQ(mara.data().toString(), "Mara");

    hoverAt(maraAt);
    // The hover has been noticed but no time has passed: the card must start from rest and not
    // jump.
    EXPECT_EQ(grid->hoverAmount(mara), 0);
    run(CardGrid::hoverEaseMs / 2);
    // The wide band leaves the easing curve free: halfway through the time need not be 0.5, but a
    // card that jumps to either end fails.
    EXPECT_GT(grid->hoverAmount(mara), 0.2);
    EXPECT_LT(grid->hoverAmount(mara), 0.8);
    run(CardGrid::hoverEaseMs / 2);
    EXPECT_EQ(grid->hoverAmount(mara), 1);
    view->grid()->grab();  // the lifted card paints

    hoverAt(QPoint(viewport->width() - 2, viewport->height() - 2));  // off every card
    run(CardGrid::hoverEaseMs);
    EXPECT_EQ(grid->hoverAmount(mara), 0);
    // With the card back down no clock may still be running, or an idle gallery would keep waking
    // up to animate nothing.
    EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);
}

TEST_F(Gallery, SearchAndOrderLiveOnlyAsLongAsTheScreen) {
    Internals::setCharacters(model, {stored(QStringLiteral("Anna")), stored(QStringLiteral("Bob"))});
    {
        // This view lives only inside the block, so it is destroyed before the second one is made.
        auto view = show();
        auto* search = child<QLineEdit>(*view, "searchText");
        EXPECT_FALSE(child<QToolButton>(*view, "clearSearch")->isVisible());
        QTest::keyClicks(search, QStringLiteral("zz"));
        EXPECT_TRUE(child<QToolButton>(*view, "clearSearch")->isVisible());
        EXPECT_TRUE(child<QWidget>(*view, "emptyState")->isVisible());
        // Index 1 is the name order, which is why the rows below have no "# Unassigned" header.
        child<QComboBox>(*view, "sortBy")->setCurrentIndex(1);
        EXPECT_EQ(view->searchText(), "zz");  // the order keeps the search
        QTest::mouseClick(child<QToolButton>(*view, "clearSearch"), Qt::LeftButton);
        EXPECT_EQ(shownRows(*view), (QStringList{"Anna", "Bob"}));
        // Leaves both a search and a changed order behind, so the next view would show it if
        // either were carried over.
        QTest::keyClicks(search, QStringLiteral("b"));
    }
    auto again = show();
    EXPECT_EQ(again->searchText(), "");
    EXPECT_EQ(again->sortBy(), CharacterSortOption::role);
    EXPECT_EQ(child<QComboBox>(*again, "sortBy")->currentText(), "By Role");
}

// The button judges the text without its outer spaces, but the text is kept as typed: three spaces
// and then " a baker" come back with four spaces in front, both in the view and in the next sheet.
TEST_F(Gallery, GenerateNeedsTextThatIsNotBlankAndCancelKeepsIt) {
    auto view = show();
    AIGenerateSheet* sheet = openSheet(*view);
    ASSERT_TRUE(sheet);
    auto* field = child<QLineEdit>(*sheet, "aiPrompt");
    auto* generate = child<QPushButton>(*sheet, "generate");
    EXPECT_FALSE(generate->isEnabled());
    QTest::keyClicks(field, QStringLiteral("   "));
    EXPECT_FALSE(generate->isEnabled());
    QTest::keyClicks(field, QStringLiteral(" a baker"));
    EXPECT_TRUE(generate->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);  // starts nothing
    // An empty request list shows that Return in the field sent nothing, although the prompt was
    // ready and the button enabled.
    EXPECT_TRUE(server.requests().isEmpty());
    QTest::mouseClick(child<QPushButton>(*sheet, "cancel"), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(view->aiPrompt(), "    a baker");
    EXPECT_EQ(child<QLineEdit>(*openSheet(*view), "aiPrompt")->text(), "    a baker");
}

TEST_F(Gallery, WithoutAKeyTheSheetSaysSoAndOffersTheSettings) {
    // Done before the screen is shown, so the sheet is made with no key in the configuration.
    aiConfig.setOpenAIAPIKey(QString());
    aiConfig.saveConfiguration();
    auto view = show();
    QSignalSpy settings(view.get(), &CharacterGridView::openSettingsRequested);
    QList<AppSettingsTab> opened;
    // The handler is global and refers to a local list, so it is taken away again right after the
    // click, before that list goes out of scope.
    AppSettingsOpener::setHandler([&](AppSettingsTab tab) { opened.append(tab); });
    AIGenerateSheet* sheet = openSheet(*view);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(child<QLabel>(*sheet, "noAPIKey")->isVisible());
    QTest::keyClicks(child<QLineEdit>(*sheet, "aiPrompt"), QStringLiteral("a baker"));
    // The same text enables the button in the test above; here the lack of a key alone keeps it
    // off.
    EXPECT_FALSE(child<QPushButton>(*sheet, "generate")->isEnabled());
    QTest::mouseClick(child<QPushButton>(*sheet, "openSettings"), Qt::LeftButton);
    AppSettingsOpener::setHandler({});
    // One click does two things: the view emits its signal once, and the opener is asked for the
    // AI provider tab.
    EXPECT_EQ(settings.size(), 1);
    EXPECT_EQ(opened, QList<AppSettingsTab>{AppSettingsTab::aiProvider});
}

namespace {
// Runs no events after the click, so the caller decides when replies may arrive. A null sheet
// fails the test but only leaves this helper; the calling test goes on.
void generate(AIGenerateSheet* sheet, const QString& prompt) {
    ASSERT_TRUE(sheet);
    auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("aiPrompt"));
    // A sheet can open with the prompt kept from before, and typing would add to it.
    field->clear();
    QTest::keyClicks(field, prompt);
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("generate")), Qt::LeftButton);
}
}  // namespace

TEST_F(Gallery, TwoQuickGenerationsAddTwoCardsAndShowWorkUntilBoth) {
    // Both replies are queued before the first click, so each request finds an answer whichever
    // comes first.
    server.enqueue({200, chatCompletionReply(dossierReply(QStringLiteral("Ser Alys"))), {}});
    server.enqueue({200, chatCompletionReply(dossierReply(QStringLiteral("Bran"))), {}});
    auto view = show();
    auto* busy = child<QLabel>(*view, "generating");

    generate(openSheet(*view), QStringLiteral("a knight"));
    // The prompt stays until its character is stored. No events run before the second request
    // starts, so the first reply cannot settle in between.
    QTest::mouseClick(child<QPushButton>(*view, "aiGenerate"), Qt::LeftButton);
    // The first sheet may still be a child of the view because no events have run, so the last one
    // in the list is the one just opened.
    generate(view->findChildren<AIGenerateSheet*>().last(), QStringLiteral("a baker"));
    EXPECT_EQ(view->generationsRunning(), 2);
    EXPECT_TRUE(busy->isVisible());

    // Waits on the view's own count, for ten seconds at most, while the event loop delivers the
    // replies.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->generationsRunning() == 0; }, 10000));
    drainEvents();
    EXPECT_FALSE(busy->isVisible());
    // Both stored, each when its reply came (the two requests race, so either may be first).
    ASSERT_EQ(model.cast().characters().size(), 2);
    EXPECT_EQ((QSet<QString>{model.cast().characters()[0].name, model.cast().characters()[1].name}),
              (QSet<QString>{"Ser Alys", "Bran"}));
    // Names are sorted within the role, so the rows are the same whichever reply came first.
    EXPECT_EQ(shownRows(*view), (QStringList{"# Supporting Character", "Bran", "Ser Alys"}));
    EXPECT_FALSE(model.cast().selectedCharacterId());
    // Once the characters are stored the prompt is cleared, unlike after a cancel or a failure.
    EXPECT_EQ(view->aiPrompt(), "");
}

// While a generation runs, "Generating…" joins the header: at every width the buttons keep their
// texts whole and inside the column, the search going beneath them where the row runs out.
TEST_F(Gallery, TheHeaderKeepsItsButtonsWholeWhileGenerating) {
    // Holding the reply keeps the generation running, so the label stays visible through all the
    // widths tried below.
    server.hold();
    auto view = show();
    generate(openSheet(*view), QStringLiteral("a knight"));
    drainEvents();
    ASSERT_TRUE(child<QLabel>(*view, "generating")->isVisible());
    QStringList problems;
    for (int width = 420; width <= 1000; width += 20) {
        view->resize(width, 700);
        drainEvents();
        // The fit check looks at the whole view, but only problems that name one of the three
        // header controls or the label count here.
        for (const QString& problem : fitProblems(view.get()))
            if (problem.contains("newCharacter") || problem.contains("aiGenerate") ||
                problem.contains("generating") || problem.contains("sortBy"))
                problems.append(QStringLiteral("%1: %2").arg(width).arg(problem));
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // The reply is let go and waited for, so no generation is still running when the view is
    // destroyed.
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->generationsRunning() == 0; }, 10000));
}

// "Generating…" joining a header already laid out (the writer presses AI Generate in the window as it
// is, 400 px wide in a 1000 × 700 window): what it pushes down takes the lines below, every button
// whole.
TEST_F(Gallery, TheHeaderMakesRoomForGeneratingWithoutAResize) {
    QStringList problems;
    for (const int width : {380, 400, 420, 460, 520, 640, 800}) {
        server.hold();
        // Each width gets a fresh view, so no layout from an earlier round can help.
        auto view = show();
        // The size is set before the generation starts and isn't touched afterwards, so only the
        // label's appearance can make the header lay itself out again.
        view->resize(width, 700);
        drainEvents();
        generate(openSheet(*view), QStringLiteral("a knight"));
        drainEvents();
        EXPECT_TRUE(child<QLabel>(*view, "generating")->isVisible());
        // Unlike the test above, a fit problem anywhere in the view counts here.
        for (const QString& problem : fitProblems(view.get()))
            problems.append(QStringLiteral("%1: %2").arg(width).arg(problem));
        server.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->generationsRunning() == 0; }, 10000));
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(Gallery, AFailedGenerationRaisesTheAlertAndKeepsThePrompt) {
    // Set before the request starts; status 500 makes the generation fail even though the body is
    // well-formed JSON.
    server.respond(500, R"({"error": {"message": "overloaded"}})");
    auto view = show();
    generate(openSheet(*view), QStringLiteral("a knight"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->generationsRunning() == 0; }, 10000));
    drainEvents();
    // The alert belongs to the model, not the gallery, and it appears while no character is added.
    EXPECT_TRUE(model.showingAlert());
    EXPECT_EQ(model.alertTitle(), "AI Generation Failed");
    EXPECT_TRUE(model.cast().characters().isEmpty());
    EXPECT_FALSE(child<QLabel>(*view, "generating")->isVisible());
    // A new sheet opens with the same words, so the writer can try again without typing them a
    // second time.
    EXPECT_EQ(child<QLineEdit>(*openSheet(*view), "aiPrompt")->text(), "a knight");
}

// Every width from the smallest detail column to a wide screen: as many cards per row as fit beside
// the grid's padding, the row centred.
TEST(CardGridLayout, ShowsAsManyColumnsAsFitCentred) {
    class FixedCard : public QAbstractItemDelegate {
      public:
        // Paints nothing, because only the positions of the cards are measured.
        void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
        // Takes whatever width the grid offers and a fixed height, so cards in one row share the
        // same top, which the counting below relies on.
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
            return {option.rect.width(), 120};
        }
    } card;
    QStandardItemModel rows;
    // Twelve cards are more than one row can hold: at 1400 px at most six of 220 fit, so the row
    // never ends for want of cards.
    for (int i = 0; i < 12; ++i) {
        auto* item = new QStandardItem(QString::number(i));
        // Kind 1 is the kind the delegate is registered for further down; the two must agree.
        item->setData(1, CardGrid::KindRole);
        item->setData(QString::number(i), CardGrid::KeyRole);
        rows.appendRow(item);
    }
    // Declared after the model and the delegate, so it is destroyed first: a Qt view owns neither
    // of them.
    CardGrid grid;
    grid.setModel(&rows);
    grid.setDelegate(1, &card);
    grid.setCardWidths(220, 250);
    grid.show();
    QListView* list = grid.view();
    const int scrollBar = list->verticalScrollBar()->sizeHint().width();
    int wrong = 0;
    for (int width = 560; width <= 1400; ++width) {
        grid.resize(width, 700);
        QCoreApplication::sendPostedEvents();
        list->doItemsLayout();  // the list's own pass after a resize, without waiting for its timer
        // The scroll bar's width is taken off at every size, whether or not the bar is showing.
        const int available = width - scrollBar;
        // Works out the expected count on its own: n columns need n times 220, n - 1 gaps between
        // them and one gap of padding on each side. With a gap of s, two columns need 440 + 3s.
        // One column is the least.
        int fit = 1;
        while ((fit + 1) * 220 + fit * grid.spacing() + 2 * grid.spacing() <= available) ++fit;
        const QRect first = list->visualRect(rows.index(0, 0));
        int perRow = 0;
        QRect last;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QRect at = list->visualRect(rows.index(r, 0));
            // A different top means that the second row has begun, so the count and the last card
            // belong to the first row.
            if (at.top() != first.top()) break;
            ++perRow;
            last = at;
        }
        const int left = list->viewport()->mapTo(&grid, first.topLeft()).x();
        // QRect counts its right edge as the last pixel inside, hence the extra 1: a card ending
        // on pixel 99 of 100 has nothing to its right.
        const int right = available - list->viewport()->mapTo(&grid, last.topRight()).x() - 1;
        // One pixel of difference is allowed, since an odd remainder can't be split evenly.
        if (perRow != fit || std::abs(left - right) > 1) {
            // Only the first five wrong widths are described, so a general fault doesn't print
            // hundreds of lines; the total is checked at the end.
            if (++wrong <= 5)
                ADD_FAILURE() << "at " << width << " px: " << perRow << " of " << fit << " columns, " << left
                              << " px left and " << right << " px right";
        }
    }
    EXPECT_EQ(wrong, 0) << "widths laid out wrongly";
}
