/*
 * Checks how the plot views move: the timeline's page turns, the corkboard's lanes, the "Fill the
 * Gap" button and the template cards. A table pairs each action with the one that takes it back
 * and with a function that measures the moving value, and a shared checker runs the rows one by
 * one. Separate tests cover the card's colours between its two looks and a second page turn begun
 * while the first is still running.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "Support/MotionDriver.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Components/FadeTransition.h"
#include "Views/Components/MovingPictures.h"
#include "Views/Plot/Corkboard.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Plot/TemplatePicker.h"
#include "Views/Plot/TimelineView.h"
#include "Views/Style/Theme.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The book is selected before a view is made. Chapters and beats are added by the tests, so each
// one decides what its views find when they load.
class PlotMotion : public Workspace {
  protected:
    PlotMotion() {
        book = manuscript(QStringLiteral("Book"));
        vm.selectManuscript(book);
    }

    // Saves to the database only; the board learns of the beat at the next loadOutlineItems().
    OutlineItem beat(const QString& title, qint64 order) {
        OutlineItem item;
        item.manuscriptId = *book.id;
        item.title = title;
        item.orderIndex = order;
        item = db.saveOutlineItem(item);
        return item;
    }

    Manuscript book;
};

// Where the page that is coming shows: the moving picture of it, else the page itself at 0.
double incomingPageX(TimelineView& view) {
    // The incoming page is the last of the moving pictures, hence size - 1: with two pieces it is
    // number 1.
    MovingPictures* turn = view.pageTurn();
    return turn->isPlaying() ? turn->placeOf(int(turn->current().size()) - 1).x() : 0;
}

// Where a lane shows: its moving picture while the list changes, else the lane itself.
double laneY(CorkboardView& board, qint64 beatId) {
    // Moving pictures are found by the beat's id. Once there is none for that beat, the real lane
    // is measured against the board's viewport.
    if (const auto moving = board.listMotion()->placeOfKey(beatId)) return moving->y();
    for (BeatLane* lane : board.lanes())
        if (lane->beatCard()->item().id == beatId) return lane->mapTo(board.viewport(), QPoint()).y();
    ADD_FAILURE() << "no lane " << beatId;
    return -1;
}

TEST_F(PlotMotion, PagesAndLanesMoveOverTheirTimeAndLandWhereTheyWouldJump) {
    // Twelve chapters at five to a page make three pages: 1–5, 6–10 and 11–12. The middle one can
    // turn both ways.
    for (int i = 1; i <= 12; ++i) scene(chapter(book, i), 1);
    TimelineView timeline(vm.outline());
    timeline.resize(1400, 800);
    timeline.show();
    drainEvents();
    // Taken after the view is shown and laid out. It is the distance a page travels: the next one
    // starts at +pageWidth, the previous one at -pageWidth, and both end at 0.
    const double pageWidth = timeline.pageTurn()->parentWidget()->width();
    ASSERT_GT(pageWidth, 0);
    auto* next = timeline.findChild<QWidget*>("nextPage");
    auto* previous = timeline.findChild<QWidget*>("previousPage");

    // Orders 1 and 2 leave 0 free for the beat that is added above them later.
    const OutlineItem second = beat(QStringLiteral("Second"), 1);
    const OutlineItem third = beat(QStringLiteral("Third"), 2);
    vm.outline().loadOutlineItems();
    OutlineBoardView board(vm.outline());
    board.resize(1100, 800);
    board.show();
    drainEvents();
    CorkboardView& cork = *board.corkboard();
    // Shared by two functions of one row: the action fills it and the way back reads its id, so
    // the action has to run first.
    std::optional<OutlineItem> added;
    // Two cards chosen: "Fill the Gap" shows.
    board.toggleSelection(second);
    board.toggleSelection(third);
    const auto fillGap = [&] { return board.fillGapTransition()->amount(); };

    TemplatePicker picker(vm.outline());
    picker.resize(1000, 700);
    picker.show();
    drainEvents();
    TemplateCard* card = picker.cards().constFirst();

    // The rows work on the same widgets, so each must leave them as it found them for the next.
    // Their functions hold references to the locals above and must run before those go out of
    // scope.
    const MotionRow rows[] = {
        {"timeline: next page slides in from the right", Motion::easeInOut(0.2), [&] { return &timeline; },
         [&] { QTest::mouseClick(next, Qt::LeftButton); },
         [&] { QTest::mouseClick(previous, Qt::LeftButton); }, [&] { return incomingPageX(timeline); },
         pageWidth, 0.0, 1},
        {"timeline: previous page slides in from the left", Motion::easeInOut(0.2), [&] { return &timeline; },
         [&] { QTest::mouseClick(previous, Qt::LeftButton); },
         [&] { QTest::mouseClick(next, Qt::LeftButton); }, [&] { return incomingPageX(timeline); },
         -pageWidth, 0.0, 1},
        {"corkboard: a beat added above moves the lanes down", Motion::spring(0.3, 1.0),
         [&] { return &board; },
         [&] {
             // Order 0 sorts before "Second" at 1, so the lane of "Second", which is the one
             // measured, has to move down.
             added = beat(QStringLiteral("First"), 0);
             vm.outline().loadOutlineItems();
         },
         [&] {
             db.deleteOutlineItem(*added->id);
             vm.outline().loadOutlineItems();
         },
         [&] { return laneY(cork, *second.id); }, std::nullopt, std::nullopt, 1},
        // The first leaves one card chosen, the second chooses another again.
        {"board: a card let go fades and shrinks Fill the Gap out", Motion::standard(),
         [&] { return &board; }, [&] { board.toggleSelection(third); }, [&] { board.toggleSelection(third); },
         fillGap},
        {"board: a second card chosen fades and grows Fill the Gap in", Motion::standard(),
         [&] { return &board; }, [&] { board.toggleSelection(third); }, [&] { board.toggleSelection(third); },
         fillGap, std::nullopt, std::nullopt, 0, true},
        {"templates: the card eases into its hovered look", Motion::easeInOut(0.15), [&] { return &picker; },
         [&] { card->setHovered(true); }, [&] { card->setHovered(false); },
         [&] { return card->hoverAmount(); }},
        {"templates: the information button fades in with the hover", Motion::easeInOut(0.15),
         [&] { return &picker; }, [&] { card->setHovered(true); }, [&] { card->setHovered(false); },
         [&] { return card->infoTransition()->amount(); }, std::nullopt, std::nullopt, 0, true},
    };
    // The timeline starts on its second page so both turns have somewhere to go.
    QTest::mouseClick(next, Qt::LeftButton);
    for (const MotionRow& row : rows) checkMotion(row);
    // The start counts from 0, so 5 means chapter 6. Each turn was taken back, which leaves the
    // timeline on its second page.
    EXPECT_EQ(timeline.pageStart(), 5);
    EXPECT_EQ(timeline.findChild<QLabel*>("timelineStatus")->text(), "Ch. 6–10 of 12");
}

// The fill eases from white to parchment; in dark the text's two ends cross on the way.
TEST(TemplateCardFace, ItsTextsReadOnTheFillAllTheWayIntoTheHover) {
    // The scheme is shared by the whole program, so it is remembered here and put back at the end
    // for the tests that follow.
    const ColorScheme was = Theme::currentScheme();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        Theme::setCurrentScheme(scheme);
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        // The points between the two looks are checked because each end can be readable while a
        // blend of them is not.
        for (const double lift : {0.25, 0.5, 0.75}) {
            SCOPED_TRACE(lift);
            const TemplateCard::Face face = TemplateCard::faceAt(lift);
            EXPECT_GE(Theme::contrastRatio(face.name, face.fill), Theme::kBodyTextContrast);
            EXPECT_GE(Theme::contrastRatio(face.description, face.fill), Theme::kBodyTextContrast);
            // The badge is measured against its own ground, not the card's fill, and the symbol
            // below has a limit of its own.
            EXPECT_GE(Theme::contrastRatio(face.badge, face.badgeGround), Theme::kBodyTextContrast);
            EXPECT_GE(Theme::contrastRatio(face.symbol, face.fill), Theme::kGlyphContrast);
        }
        // Settled, the face is the plain card's and the hovered card's.
        EXPECT_EQ(TemplateCard::faceAt(0).fill, QColor(Qt::white));
        // The resting card is white in both schemes, so its name takes the light scheme's ink even
        // in dark. The hovered card uses the current scheme's colours.
        EXPECT_EQ(TemplateCard::faceAt(0).name, Theme::Colors::ink.resolved(ColorScheme::light));
        EXPECT_EQ(TemplateCard::faceAt(1).fill, Theme::Colors::parchment.color());
        EXPECT_EQ(TemplateCard::faceAt(1).name, Theme::Colors::ink.color());
    }
    Theme::setCurrentScheme(was);
}

TEST_F(PlotMotion, ASecondTurnMidwayGoesOnFromThePicturesAsTheyStand) {
    for (int i = 1; i <= 12; ++i) scene(chapter(book, i), 1);
    TimelineView timeline(vm.outline());
    timeline.resize(1400, 800);
    timeline.show();
    drainEvents();
    MotionDriver motion;
    auto* next = timeline.findChild<QWidget*>("nextPage");
    QTest::mouseClick(next, Qt::LeftButton);
    // A page turn lasts 0.2 seconds, so 100 ms stops it halfway, with pictures still between their
    // places.
    MotionDriver::advance(&timeline, 100);
    const QList<MovingPictures::Piece> shown = timeline.pageTurn()->current();
    QTest::mouseClick(next, Qt::LeftButton);
    // The pictures on screen stay where they were and start moving on from there.
    const QList<MovingPictures::Piece> now = timeline.pageTurn()->current();
    // The second turn adds one picture, the new page, behind those already shown. The older ones
    // keep their numbers, so they can be compared one by one.
    ASSERT_EQ(now.size(), shown.size() + 1);
    for (int i = 0; i < shown.size(); ++i) EXPECT_EQ(now[i].from.topLeft(), shown[i].from.topLeft());
    // The second turn gets its full 200 ms from where it began. Then the pictures are hidden, two
    // turns of five have led from 0 to 10, and no clock is left running.
    MotionDriver::advance(&timeline, 200);
    EXPECT_FALSE(timeline.pageTurn()->isVisible());
    EXPECT_EQ(timeline.pageStart(), 10);
    EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);
}

}  // namespace
