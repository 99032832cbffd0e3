/*
 * Tests the layout that places items in rows and starts a new row when the next item would pass
 * the width. The first test checks the arithmetic alone on sizes, the second the placing of real
 * widgets inside a rectangle, and the third a text capsule that is wider than its row and has to
 * wrap.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "Support/QtPrinters.h"
#include "Support/TestSupport.h"
#include "Views/Components/Decor.h"
#include "Views/Components/FlowLayout.h"

using namespace quillory;

namespace {

TEST(FlowLayout, WrapsOnlyWhenAnItemWouldPassTheWidth) {
    // The spacing is 8 in both directions. Three chips need 3 x 40 + 2 x 8 = 136; at 135 the third
    // drops to y = 20 + 8 = 28 and the total height is 48. The total width is the given width,
    // even under a wider item, and an item that is too wide keeps its size in a row of its own.
    const QSize chip(40, 20);
    const struct {
        const char* name;
        int width;
        QList<QSize> sizes;
        QList<QRect> frames;
        QSize total;
    } cases[] = {
        {"no items", 120, {}, {}, {120, 0}},
        {"exact fit", 136, {chip, chip, chip}, {{0, 0, 40, 20}, {48, 0, 40, 20}, {96, 0, 40, 20}}, {136, 20}},
        {"one short", 135, {chip, chip, chip}, {{0, 0, 40, 20}, {48, 0, 40, 20}, {0, 28, 40, 20}}, {135, 48}},
        {"tallest sets the row",
         90,
         {{40, 10}, {40, 30}, {40, 10}},
         {{0, 0, 40, 10}, {48, 0, 40, 30}, {0, 38, 40, 10}},
         {90, 48}},
        {"wider than the width", 50, {{80, 12}}, {{0, 0, 80, 12}}, {50, 12}},
        {"wide item after another", 50, {{20, 10}, {80, 12}}, {{0, 0, 20, 10}, {0, 18, 80, 12}}, {50, 30}},
        {"width 10: one per row", 10, {chip, chip}, {{0, 0, 40, 20}, {0, 28, 40, 20}}, {10, 48}},
    };
    for (const auto& c : cases) {
        const FlowLayout::FlowResult result = FlowLayout::arrange(c.width, c.sizes, 8);
        EXPECT_EQ(result.frames, c.frames) << c.name;
        EXPECT_EQ(result.size, c.total) << c.name;
    }
}

TEST(FlowLayout, PlacesWidgetsFromTheBoundsOrigin) {
    QWidget box;
    auto* layout = new FlowLayout(4, &box);
    QList<QWidget*> chips;
    for (int i = 0; i < 3; ++i) {
        auto* chip = new QWidget;
        chip->setFixedSize(30, 16);
        layout->addWidget(chip);
        chips << chip;
    }
    // Frames are offset by the rectangle's origin: the second chip starts at 10 + 30 + 4 = 44; the
    // third would end at 108, past the right edge at 80, and goes to y = 5 + 16 + 4 = 25.
    layout->setGeometry(QRect(10, 5, 70, 100));
    EXPECT_EQ(chips[0]->geometry(), QRect(10, 5, 30, 16));
    EXPECT_EQ(chips[1]->geometry(), QRect(44, 5, 30, 16));
    EXPECT_EQ(chips[2]->geometry(), QRect(10, 25, 30, 16));
    EXPECT_TRUE(layout->hasHeightForWidth());
    EXPECT_EQ(layout->heightForWidth(70), 36);
    EXPECT_EQ(layout->heightForWidth(200), 16);
}

// A chip longer than its row (a character named by a web address) is narrowed to the row and grows in
// height to hold its text; given room again, it is one line as before. Its neighbour keeps its line.
TEST(FlowLayout, ANarrowedCapsuleWrapsItsTextAndGrows) {
    QWidget box;
    auto* layout = new FlowLayout(8, &box);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString name = QStringLiteral("https://archive.example.org/records/thelanternkeeperscompact");
    auto* wide = new Decor::Capsule(name, Theme::Colors::gold, 0.2, {12, 6, 12, 6});
    auto* narrow = new Decor::Capsule(QStringLiteral("Wren"), Theme::Colors::gold, 0.2, {12, 6, 12, 6});
    layout->addWidget(wide);
    layout->addWidget(narrow);
    const int oneLine = QFontMetrics(wide->font()).height() + 12;
    const auto shownAt = [&](int width) {
        box.resize(width, 400);
        box.show();
        // One round of events may post the next, such as a new layout after a height change, so
        // several are run.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    shownAt(160);
    EXPECT_EQ(wide->width(), 160);
    // Two text lines plus one padding of 12: each oneLine already holds that padding, so one is
    // taken off.
    EXPECT_GE(wide->height(), 2 * oneLine - 12);
    EXPECT_EQ(wide->text(), name);
    EXPECT_EQ(narrow->height(), oneLine);
    EXPECT_GE(narrow->y(), wide->geometry().bottom());
    shownAt(2000);
    EXPECT_EQ(wide->size(), wide->sizeHint());
    EXPECT_EQ(wide->height(), oneLine);
}

}  // namespace
