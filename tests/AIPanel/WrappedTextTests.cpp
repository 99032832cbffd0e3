/*
 * Lays out wrapping text widgets in real windows of several widths and checks that no text is cut
 * off. Each test builds a root widget with a layout, passes it to showAt(), and then compares the
 * settled geometry with what fitProblems() reports. The centred text is tried in a column and in a
 * flow row, and the hint field both before and after text is entered.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "Support/FitCheck.h"
#include "Views/Components/CentredText.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/WrappedHintField.h"

using namespace quillory;

namespace {

const QString kText =
    QStringLiteral("Run a check to analyze your current scene against your character and location notes.");

// Lays `root` out at `width` and lets it settle.
void showAt(QWidget& root, int width) {
    // The width is the subject of the tests. The height of 600 leaves room for the text to wrap
    // onto more lines.
    root.resize(width, 600);
    root.show();
    QApplication::processEvents();
    // The second pass handles events posted during the first, such as a new layout request after a
    // wrapped text has changed its height.
    QApplication::processEvents();
}

TEST(CentredText, KeepsEveryLineWhateverTheColumnAndPlacement) {
    // The pairs cover a column narrower than the maximum (200 against 340), one slightly wider
    // (380) and one much wider (800), since the text must wrap at whichever limit is smaller.
    const struct {
        int column;
        int maximum;  // 0: none
        bool centredByLayout;
    } cases[] = {
        {200, 0, false},  {200, 0, true},   {200, 340, true},  {380, 340, true}, {380, 340, false},
        {380, 240, true}, {800, 340, true}, {800, 340, false}, {800, 0, true},   {1200, 0, false},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("column %1, maximum %2, centred %3")
                                 .arg(c.column)
                                 .arg(c.maximum)
                                 .arg(c.centredByLayout);
        QWidget root;
        auto* column = new QVBoxLayout(&root);
        auto* text = new CentredText(kText);
        if (c.maximum > 0) text->setMaximumWidth(c.maximum);
        if (c.centredByLayout)
            column->addWidget(text, 0, Qt::AlignHCenter);
        else
            column->addWidget(text);
        // The stretch takes the spare height, so the text is judged at the height it asks for and
        // not at one the window gives it.
        column->addStretch(1);
        showAt(root, c.column);
        EXPECT_EQ(test::fitProblems(&root), QStringList()) << name.toStdString();
        if (c.maximum > 0) {
            EXPECT_LE(text->width(), c.maximum) << name.toStdString();
        }
        // Centred by the layout, or filling the column: as much room on each side.
        if (c.centredByLayout || c.maximum == 0) {
            // right() is the last pixel inside the widget, so the free space after it is width - 1
            // - right. A text 340 wide centred in 800 has left 230 and right 569, which gives 799
            // - 569 = 230. The tolerance of 1 allows for an odd remainder.
            EXPECT_NEAR(text->geometry().left(), root.width() - 1 - text->geometry().right(), 1)
                << name.toStdString();
        }
    }
}

TEST(CentredText, IsNarrowedToAFlowRowAndWrapsThere) {
    for (const int width : {120, 300}) {
        QWidget root;
        auto* flow = new FlowLayout(6, &root);
        auto* text = new CentredText(kText);
        // A short label goes first, so the long text has to share the flow with another item.
        flow->addWidget(new QLabel(QStringLiteral("Wren")));
        flow->addWidget(text);
        showAt(root, width);
        EXPECT_LE(text->width(), width) << width;
        EXPECT_EQ(test::fitProblems(&root), QStringList()) << width;
    }
}

TEST(WrappedHintField, ShowsTheWholeHintUntilSomethingIsTyped) {
    for (const int width : {160, 340, 700}) {
        QWidget root;
        auto* column = new QVBoxLayout(&root);
        auto* field = new WrappedHintField(kText);
        column->addWidget(field);
        column->addStretch(1);
        showAt(root, width);
        auto* hint = field->findChild<QLabel*>(QStringLiteral("hint"));
        ASSERT_TRUE(hint) << width;
        EXPECT_TRUE(hint->isVisible()) << width;
        EXPECT_EQ(test::fitProblems(&root), QStringList()) << width;
        // bottom() is the hint's last row of pixels, and the last row inside the field is height -
        // 1, so equality still fits.
        EXPECT_LE(hint->geometry().bottom(), field->height() - 1) << width;
        // Taken while the long hint is showing. The short text entered next needs less room, yet
        // the field must not shrink to it.
        const int height = field->height();
        field->setText(QStringLiteral("Darker."));
        QApplication::processEvents();
        EXPECT_FALSE(hint->isVisible()) << width;
        EXPECT_EQ(field->height(), height) << "nothing below moves while typing, at " << width;
    }
}

}  // namespace
