#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "Support/QtPrinters.h"
#include "Support/RecordingDevice.h"
#include "Views/Components/EditForm.h"
#include "Views/Components/RecordCard.h"
#include "Views/Components/TextLines.h"
#include "Views/SciFi/PlanetGridView.h"
#include "Views/SciFi/StarshipGridView.h"
#include "Views/Shell/EditorView.h"
#include "Views/World/CreatureGridView.h"
#include "Views/World/DeityGridView.h"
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

namespace {

// Where each run of text is drawn, as tall as the font that draws it (a Thai run in its own font).
class TextRuns : public QPaintEngine {
  public:
    TextRuns() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        if (item.text().trimmed().isEmpty() || item.width() <= 0) return;
        const QPointF shift = painter()->transform().map(QPointF(0, 0));
        runs.append({QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent())
                         .translated(shift),
                     at.y() + shift.y(), item.text()});
    }
    struct Run {
        QRectF rect;
        qreal baseline;
        QString text;
    };
    QList<Run> runs;
};

}  // namespace

// A bible card with names in Devanagari, Thai and Chinese holds every line whole: each run of text lies
// inside the card, and no line stands on the line above or below it.
TEST(BibleCards, HoldEveryLineWholeInTallScripts) {
    const QString tall = QStringLiteral("सूर्य สุริยะ 太阳系 鸟");
    const QString description = QString(tall + u' ').repeated(6).trimmed();
    Creature creature;
    creature.name = tall;
    creature.species = tall;
    creature.description = description;
    creature.sizeCategory = QStringLiteral("Medium");
    creature.intelligenceLevel = QStringLiteral("Animal");
    creature.threatLevel = 5;
    Planet planet;
    planet.name = tall;
    planet.systemName = tall;
    planet.planetType = QStringLiteral("Terrestrial");
    planet.gravity = 1;
    planet.atmosphere = tall;
    planet.population = 12;
    Starship ship;
    ship.name = tall;
    ship.designation = tall;
    ship.shipClass = QStringLiteral("Scout");
    ship.currentLocation = tall;
    Deity deity;
    deity.name = tall;
    deity.title = tall;
    deity.domain = tall;
    deity.alignment = QStringLiteral("Neutral");
    deity.description = description;
    const std::pair<const char*, CardContent> cards[] = {
        {"creature", CreatureCard::content(creature)},
        {"planet", PlanetCard::content(planet)},
        {"starship", StarshipCard::content(ship)},
        {"deity", DeityCard::content(deity)},
    };
    RecordCard painter({}, {}, Theme::Colors::gold);
    for (const auto& [kind, content] : cards) {
        SCOPED_TRACE(kind);
        constexpr int width = 320;
        const QRect card(0, 0, width, RecordCard::heightFor(content, width));
        test::RecordingDevice<TextRuns> device(QSize(width, card.height() + 200));
        {
            QPainter on(&device);
            painter.paintCard(&on, card, content, false, false);
        }
        const QList<TextRuns::Run>& runs = device.engine().runs;
        ASSERT_GE(runs.size(), 4);
        for (const TextRuns::Run& run : runs) {
            EXPECT_TRUE(QRectF(card)
                            .adjusted(RecordCard::padding - 1, 0, 0, -RecordCard::padding + 1)
                            .contains(run.rect))
                << run.text.toStdString() << " at " << run.rect.left() << "–" << run.rect.right() << ", "
                << run.rect.top() << "–" << run.rect.bottom() << " in a card " << card.height() << " high";
            for (const TextRuns::Run& other : runs) {
                if (std::abs(other.baseline - run.baseline) < 1) continue;
                const QRectF both = run.rect & other.rect;
                EXPECT_LE(both.height(), 1)
                    << run.text.toStdString() << " stands on " << other.text.toStdString();
            }
        }
    }
}

// A form's text box keeps its letters clear of the ring drawn inside its edge while it has the keyboard
// (two pixels, and two more where the ring needs a gap), and shows every line of Thai, Devanagari and
// Chinese it has room for without scrolling.
TEST(EditTextFields, KeepTallLettersClearOfTheEdgeAndShowEveryLine) {
    const QString text = QStringLiteral("เวทมนตร์ทำให้ไฟลุก\nजादू से आग जलती है\n法术能点火。");
    const std::unique_ptr<GrowingTextEdit> field(editTextField(text, QString(), 2, 4));
    field->resize(400, field->height());
    field->show();
    QApplication::processEvents();
    EXPECT_EQ(field->verticalScrollBar()->maximum(), 0);
    const QImage written = field->grab().toImage();
    field->setPlainText(QStringLiteral(" \n \n "));
    const QImage blank = field->grab().toImage();
    int left = written.width();
    for (int y = 0; y < std::min(written.height(), blank.height()); ++y)
        for (int x = 0; x < written.width(); ++x)
            if (written.pixel(x, y) != blank.pixel(x, y)) left = std::min(left, x);
    EXPECT_GE(left, 5);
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
