#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "Support/QtPrinters.h"
#include "Views/Components/RecordCard.h"
#include "Views/Components/TextLines.h"
#include "Views/Shell/EditorView.h"
#include "World/WorldFixture.h"

using namespace quillory;

TEST(RecordCardLabels, EachKeepsItsWholeTextUntilTheRowRunsShortThenTheLongestGiveWay) {
    struct Case {
        QList<int> wants;
        int room;
        QList<int> shares;
    };
    const Case cases[] = {
        {{70, 50, 60}, 240, {70, 50, 60}},  // all fit: "Gargantuan" is not cut for its neighbours
        {{70, 50, 60}, 180, {70, 50, 60}},
        {{70, 50, 60}, 170, {60, 50, 60}},  // only the longest gives way
        {{120, 20, 100}, 150, {65, 20, 65}},
        {{90, 90, 90}, 150, {50, 50, 50}},
        {{10, 10}, 0, {0, 0}},
        {{10, 10}, -5, {0, 0}},
        {{}, 100, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordCard::fairShares(c.wants, c.room), c.shares) << c.room;
}

// A card's second line that starts with an Arabic phrase in an English note: the phrase comes first
// on the line, as it does in the note, whether the line is whole or elided. Its first pixels match
// the phrase drawn alone.
TEST(CardTextLines, ALineStartingInTheOtherScriptKeepsTheNotesDirection) {
    const QString opening = QStringLiteral("Keep it here, in the margin.");
    const QString phrase = QStringLiteral("لم يعد القارب");
    const QFont font;
    const auto drawn = [&](const QString& text, qreal width) {
        QImage image(400, 60, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        drawTextLines(&painter, QPointF(0, 0), width, text, font, 2);
        return image;
    };
    for (const QString& rest :
         {QStringLiteral(" — kept."),
          QStringLiteral(" — the one line Leila repeats to herself and never translates for Maren")}) {
        QImage probe(1, 1, QImage::Format_ARGB32);
        const QFontMetricsF metrics(font, &probe);
        const qreal width = metrics.horizontalAdvance(opening) + 2;
        const QImage note = drawn(opening + u' ' + phrase + rest, width);
        const QImage alone = drawn(opening + u' ' + phrase, width);
        const int top = int(metrics.height()), bottom = int(2 * metrics.height());
        int differing = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < int(metrics.horizontalAdvance(phrase)) - 3; ++x)
                differing += note.pixel(x, y) != alone.pixel(x, y);
        EXPECT_EQ(differing, 0) << rest.toStdString();
    }
}

// Wrapped lines stack by the height of the fonts that draw them: a line of Thai, Devanagari or Chinese
// stands taller than the Latin font's line, and the next line must start below its lower strokes.
TEST(CardTextLines, EachLineStartsBelowTheInkOfTheLineAbove) {
    const QFont font;
    for (const QString& word : {QStringLiteral("Ledger"), QStringLiteral("กรุงเทพมหานคร"),
                                QStringLiteral("सीताराम"), QStringLiteral("王小明和李华")}) {
        SCOPED_TRACE(word.toStdString());
        QImage image(300, 120, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        const qreal height = drawTextLines(&painter, QPointF(0, 0), 300, word, font, 2);
        painter.end();
        int inkBottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) inkBottom = y;
        ASSERT_GE(inkBottom, 0);
        EXPECT_LE(inkBottom, height) << "the next line would start at " << height;
        // Two such lines take twice the room of one.
        QImage twice(300, 240, QImage::Format_ARGB32);
        QPainter again(&twice);
        const qreal narrow = QFontMetricsF(font, &twice).horizontalAdvance(word) + 4;
        EXPECT_DOUBLE_EQ(drawTextLines(&again, QPointF(0, 0), narrow, word + u' ' + word, font, 2),
                         2 * height);
    }
}

// What the writer selects and copies from a page is the text as stored: a word too long for a line
// breaks on the screen only, and no-break spaces and line breaks come back as they were. The keys
// reach the text that has the keyboard, not the window's menu commands of the same keys (which act
// on text fields only).
class RecordPageCopy : public test::World {};

TEST_F(RecordPageCopy, CopiedTextEqualsTheStoredText) {
    const QString word = QStringLiteral("Harbourmasterslanternkeepersguildarchive");
    const QString address =
        QStringLiteral("https://archive.example.org/records/thelanternkeeperscompact?page=12");
    const MagicSystem system =
        storedSystem(word + u' ' + address, QString(),
                     QStringLiteral("Kept by the\u00A0Counterrevolutionary scribes.\nSee ") + address);
    load();
    vm.setMiddleSection(ContentViewModel::MiddleSection::magicSystems);
    vm.world().setSelectedMagicSystem(system);
    EditorView detail(vm);
    int menuCommands = 0;
    for (const QKeySequence::StandardKey key : {QKeySequence::Copy, QKeySequence::SelectAll}) {
        auto* command = new QAction(&detail);
        command->setShortcut(key);
        QObject::connect(command, &QAction::triggered, [&menuCommands] { ++menuCommands; });
        detail.addAction(command);
    }
    detail.resize(360, 700);
    detail.show();
    detail.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&detail));
    settle();
    for (const QString& stored : {system.name, system.description}) {
        QLabel* shown = nullptr;
        for (QLabel* label : detail.findChildren<QLabel*>())
            if (label->isVisible() && label->text() == stored) shown = label;
        ASSERT_TRUE(shown) << stored.toStdString();
        // Broken over lines rather than cut or widening the page.
        EXPECT_GT(shown->height(), 2 * shown->fontMetrics().height()) << stored.toStdString();
        shown->setFocus();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(shown, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(shown, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), stored);
    }
    EXPECT_EQ(menuCommands, 0);
}
