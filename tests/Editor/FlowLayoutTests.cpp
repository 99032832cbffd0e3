#include <gtest/gtest.h>

#include <QWidget>

#include "Support/QtPrinters.h"
#include "Support/TestSupport.h"
#include "Views/Components/FlowLayout.h"

using namespace quillory;

namespace {

TEST(FlowLayout, WrapsOnlyWhenAnItemWouldPassTheWidth) {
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
    layout->setGeometry(QRect(10, 5, 70, 100));
    EXPECT_EQ(chips[0]->geometry(), QRect(10, 5, 30, 16));
    EXPECT_EQ(chips[1]->geometry(), QRect(44, 5, 30, 16));
    EXPECT_EQ(chips[2]->geometry(), QRect(10, 25, 30, 16));
    EXPECT_TRUE(layout->hasHeightForWidth());
    EXPECT_EQ(layout->heightForWidth(70), 36);
    EXPECT_EQ(layout->heightForWidth(200), 16);
}

}  // namespace
