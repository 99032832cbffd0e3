#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>

#include "App/MainWindow.h"
#include "ShellFixture.h"
#include "Support/FitCheck.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/SnowflakePlanner.h"
#include "ViewModels/WorldArea.h"
#include "Views/Cast/CharacterDossierView.h"
#include "Views/Cast/LocationDossierView.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/ScenePicker.h"
#include "Views/Components/SheetKit.h"
#include "Views/Components/TitleRow.h"
#include "Views/Snowflake/SnowflakeProjectView.h"
#include "Views/World/WorldLoreView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A fantasy and science-fiction book with something in every section, among them names a writer
// may really type: one of 200 letters without a space and one written right to left.
class FitTest : public ShellTest {
  protected:
    void addLibrary() {
        const QString longName = QString(200, u'M');
        const QString rightToLeft = QStringLiteral("שלמה בן דוד");
        Manuscript book;
        book.title = QStringLiteral("The Lantern Keeper");
        book.genre = QStringLiteral("Sci-fi Fantasy");
        book = db.saveManuscript(book);
        const qint64 id = *book.id;
        Chapter chapter;
        chapter.manuscriptId = id;
        chapter.title = QStringLiteral("The Lamp Room");
        chapter.chapterOrder = 1;
        chapter = db.saveChapter(chapter);
        Scene scene;
        scene.chapterId = *chapter.id;
        scene.title = QStringLiteral("Salt on the glass");
        scene.content = QStringLiteral(
            "The lamp had not gone out in ninety years, and Maren did not intend to "
            "be the one who let it.");
        scene.sceneOrder = 1;
        scene = db.saveScene(scene);
        for (const QString& name : {QStringLiteral("Maren Holt"), longName, rightToLeft}) {
            Character c;
            c.name = name;
            c.description = QStringLiteral("Keeper of the last lighthouse on the Sable coast.");
            db.saveCharacter(c);
        }
        // A name of one letter, and a description holding a 60-letter word, in every card.
        const QString longWord =
            QStringLiteral("Keeps a ") + QString(60, u'w') + QStringLiteral(" in the lamp room.");
        for (const QString& name : {QStringLiteral("Tidebinding"), longName, QStringLiteral("Q")}) {
            MagicSystem m;
            m.manuscriptId = id;
            m.name = name;
            db.saveMagicSystem(m);
            Deity d;
            d.manuscriptId = id;
            d.name = name;
            db.saveDeity(d);
            Faction f;
            f.manuscriptId = id;
            f.name = name;
            db.saveFaction(f);
            Creature k;
            k.manuscriptId = id;
            k.name = name;
            k.description = longWord;
            db.saveCreature(k);
            Technology t;
            t.manuscriptId = id;
            t.name = name;
            t.description = longWord;
            db.saveTechnology(t);
            Starship s;
            s.manuscriptId = id;
            s.name = name;
            s.description = longWord;
            db.saveStarship(s);
            Planet p;
            p.manuscriptId = id;
            p.name = name;
            p.description = longWord;
            db.savePlanet(p);
            Subplot sub;
            sub.manuscriptId = id;
            sub.name = name;
            sub.description = longWord;
            db.saveSubplot(sub);
        }
        Foreshadowing hint;
        hint.manuscriptId = id;
        hint.setupSceneId = *scene.id;
        hint.hintText = QStringLiteral("The lamp flickers when Tobiah lies.");
        db.saveForeshadowing(hint);
    }
};

}  // namespace

// Every section, the panels beside the editor and the sheets, at the minimum, default and full-HD
// sizes: no text cut where it is not cut on purpose, no control out of reach.
TEST_F(FitTest, EveryScreenFitsAtTheThreeSizes) {
    addLibrary();
    showLoaded();
    ASSERT_TRUE(vm().selectedScene());
    const QSize sizes[] = {{1000, 700}, {1280, 820}, {1920, 1080}};
    QStringList problems;
    const auto check = [&](QWidget* root, const QString& what) {
        drainEvents();
        for (const QString& problem : fitProblems(root))
            problems.append(what + QStringLiteral(": ") + problem);
    };
    for (const QSize& size : sizes) {
        window().resize(size);
        drainEvents();
        const QString at = QStringLiteral("%1×%2 ").arg(size.width()).arg(size.height());
        for (ContentViewModel::MiddleSection section : allCases<ContentViewModel::MiddleSection>()) {
            vm().setMiddleSection(section);
            check(&window(), at + toRaw(section));
        }
        vm().setMiddleSection(Section::chapters);
        const struct {
            const char* name;
            bool ai, inspector;
        } panels[] = {
            {"AI panel", true, false}, {"inspector", false, true}, {"AI panel and inspector", true, true}};
        for (const auto& p : panels) {
            vm().setShowAIPanel(p.ai);
            vm().setShowSceneInspector(p.inspector);
            check(&window(), at + QString::fromLatin1(p.name));
        }
        vm().setShowAIPanel(false);
        vm().setShowSceneInspector(false);
        drainEvents();
    }
    const struct {
        const char* name;
        void (ContentViewModel::*raise)(bool);
    } sheets[] = {
        {"manuscript sheet", &ContentViewModel::setShowManuscriptEdit},
        {"export sheet", &ContentViewModel::setShowExport},
        {"find and replace sheet", &ContentViewModel::setShowGlobalSearchReplace},
        {"import sheet", &ContentViewModel::setShowImport},
        {"continuous reading", &ContentViewModel::setShowContinuousRead},
    };
    for (const auto& sheet : sheets) {
        (vm().*sheet.raise)(true);
        drainEvents();
        for (QDialog* dialog : window().findChildren<QDialog*>())
            if (dialog->isVisible()) check(dialog, QString::fromLatin1(sheet.name));
        (vm().*sheet.raise)(false);
        drainEvents();
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n"
                                    << problems.join(u'\n').toStdString();
}

// A section opened after another, at each window size and after a resize, lays its rows out at the
// width they are shown: a row of wrapped Thai text is as tall as its painted lines, so the next row is
// never painted over it.
TEST_F(FitTest, RowsOpenedAfterAnotherSectionAreAsTallAsTheirLines) {
    addLibrary();
    const QString thai = QStringLiteral("สมเด็จพระเจ้าตากสินมหาราชแห่งกรุงธนบุรีผู้กอบกู้เอกราชของชาติ ") +
                         QStringLiteral("ตลาดน้ำ มาลี ไปตลาด ปู่ทำน้ำผึ้งที่ท่าเรือ");
    const qint64 book = *db.fetchManuscripts().first().id;
    const qint64 scene = *db.fetchScenes(*db.fetchChapters(book).first().id).first().id;
    for (int i = 0; i < 4; ++i) {
        Subplot sub;
        sub.manuscriptId = book;
        sub.name = thai.left(20 + 15 * i);
        db.saveSubplot(sub);
        Foreshadowing hint;
        hint.manuscriptId = book;
        hint.setupSceneId = scene;
        hint.hintText = thai;
        hint.category = thai.left(30 + 10 * i);
        db.saveForeshadowing(hint);
    }
    showLoaded();
    QStringList problems;
    const auto check = [&](const QString& what) {
        for (QListView* list : window().findChildren<QListView*>()) {
            if (!list->isVisible() || !list->model()) continue;
            QStyleOptionViewItem option;
            option.initFrom(list->viewport());
            option.widget = list;
            option.rect = QRect(0, 0, list->viewport()->width(), 10);
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                const int wanted = list->itemDelegateForIndex(index)->sizeHint(option, index).height();
                const int shown = list->visualRect(index).height();
                if (shown < wanted)
                    problems.append(what + QStringLiteral(": %1 row %2 is %3 px, its lines %4 px")
                                               .arg(list->objectName())
                                               .arg(row)
                                               .arg(shown)
                                               .arg(wanted));
            }
        }
    };
    for (const QSize size : {QSize(1000, 700), QSize(1280, 820), QSize(1920, 1080)})
        for (const Section before : {Section::chapters, Section::characters, Section::povManager})
            for (const Section section : {Section::subplots, Section::foreshadowing}) {
                window().resize(size);
                vm().setMiddleSection(before);
                drainEvents();
                vm().setMiddleSection(section);
                drainEvents();
                const QString what = QStringLiteral("%1×%2 %3 after %4")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(toRaw(section), toRaw(before));
                check(what);
                window().resize(size + QSize(90, 0));
                drainEvents();
                check(what + QStringLiteral(", widened"));
            }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The character header in a 1000 × 700 window, opened after another section, while a generation runs:
// "Generating…" shows as the view shows it, and every button stays whole and apart. The shell has no AI
// reply to wait on, so the note is shown as the running generation shows it.
TEST_F(FitTest, TheCharacterHeaderKeepsItsButtonsWholeWhileGenerating) {
    addLibrary();
    showLoaded();
    window().resize(1000, 700);
    vm().setMiddleSection(Section::chapters);
    drainEvents();
    vm().setMiddleSection(Section::characters);
    drainEvents();
    QLabel* generating = nullptr;
    for (QLabel* label : window().findChildren<QLabel*>(QStringLiteral("generating")))
        if (label->parentWidget()->isVisible()) generating = label;
    ASSERT_TRUE(generating);
    generating->show();
    drainEvents();
    EXPECT_EQ(fitProblems(generating->parentWidget()), QStringList());
}

// A page text breaks a word longer than its line where the line ends: it fits while it is as tall as
// the broken word needs; a plain wrapping label never breaks the word, so the same word is cut there.
// An ordinary word broken mid-word reads as two: a line narrower than one is described.
TEST(FitCheck, APageTextNeedsOnlyTheHeightOfItsBrokenWord) {
    const QString word(40, u'W');
    const QString ordinary = QStringLiteral("The keeper's grandmother's ledger");
    QWidget page;
    page.resize(400, 400);
    QLabel* broken = paragraphLabel(word, Theme::Typography::body(), Theme::Colors::ink, 1, &page);
    auto* plain = new QLabel(word, &page);
    plain->setWordWrap(true);
    const int tall = broken->heightForWidth(120);
    const int oneLine = broken->fontMetrics().height();
    ASSERT_GT(tall, 2 * oneLine);
    const int ordinaryWord = broken->fontMetrics().horizontalAdvance(QStringLiteral("grandmother's"));
    const struct {
        QLabel* label;
        QString text;
        int width;
        int height;
        bool fits;
    } cases[] = {{broken, word, 120, tall, true},
                 {broken, word, 120, oneLine, false},
                 {plain, word, 120, tall, false},
                 {broken, ordinary, ordinaryWord + 2, 400, true},
                 {broken, ordinary, ordinaryWord - 8, 400, false}};
    page.show();
    for (const auto& c : cases) {
        broken->setVisible(c.label == broken);
        plain->setVisible(c.label == plain);
        c.label->setText(c.text);
        c.label->setGeometry(0, 0, c.width, c.height);
        EXPECT_EQ(fitProblems(&page).isEmpty(), c.fits)
            << c.width << "x" << c.height << " " << fitProblems(&page).join(u'\n').toStdString();
    }
}

// A writer's long word in a plain wrapping label is named even where the label happens to be wide
// enough for it: the label never breaks the word, so a narrower column cuts it or is pushed wider. The
// breaking label with the same text at the same width fits.
TEST(FitCheck, APlainWrappingLabelHoldingAWritersLongWordIsNamed) {
    const QString text = QStringLiteral("The keeper wrote ") + QString(60, u'w') + QStringLiteral(" twice.");
    QWidget page;
    page.resize(900, 200);
    QLabel* broken = paragraphLabel(text, Theme::Typography::body(), Theme::Colors::ink, 1, &page);
    auto* plain = new QLabel(text, &page);
    plain->setWordWrap(true);
    page.show();
    for (QLabel* label : {broken, plain}) {
        broken->setVisible(label == broken);
        plain->setVisible(label == plain);
        label->setGeometry(0, 0, 900, 200);
        const QStringList problems = fitProblems(&page);
        EXPECT_EQ(problems.isEmpty(), label == broken) << problems.join(u'\n').toStdString();
    }
}

namespace {
// A card painting its text, and a bar laid over part of it as a floating toolbar is.
class PaintedCard : public QWidget {
  public:
    using QWidget::QWidget;
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(QRect(10, 10, 300, 24), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Sallow Point lighthouse"));
    }
};
}  // namespace

// A text painted under a sibling stacked above it is named; the same sibling beneath it, or beside it,
// hides nothing.
TEST(FitCheck, APaintedTextUnderASiblingStackedAboveItIsNamed) {
    QWidget page;
    page.resize(400, 200);
    auto* card = new PaintedCard(&page);
    card->setGeometry(0, 0, 400, 200);
    auto* bar = new QWidget(&page);
    bar->setAutoFillBackground(true);
    page.show();
    const struct {
        QRect bar;
        bool above;
        bool hidden;
    } cases[] = {{QRect(0, 0, 400, 30), true, true},
                 {QRect(0, 0, 400, 30), false, false},
                 {QRect(0, 60, 400, 30), true, false}};
    for (const auto& c : cases) {
        bar->setGeometry(c.bar);
        c.above ? bar->raise() : bar->lower();
        QCoreApplication::processEvents();
        const QStringList problems = fitProblems(&page);
        EXPECT_EQ(problems.join(u'\n').contains(QStringLiteral("lies under")), c.hidden)
            << c.bar.y() << " " << c.above << " " << problems.join(u'\n').toStdString();
    }
}

// A title between a badge and "Edit" goes beneath them where its column would break an ordinary word,
// and stays beside them where it has the room; a large title in a narrow column narrows its font
// instead. At no width is a word of theirs broken, nor a text drawn over another.
TEST(FitCheck, TitlesBreakNoOrdinaryWordAtAnyWidth) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* badge = new QPushButton(QStringLiteral("Paid Off"), &page);
    QLabel* title = paragraphLabel(QStringLiteral("The keeper's grandmother's ledger"),
                                   Theme::Typography::sectionTitle(), Theme::Colors::ink, 1, &page);
    auto* row = new TitleRow(badge, title, new QPushButton(QStringLiteral("Edit"), &page));
    column->addLayout(row);
    QLabel* name = paragraphLabel(QStringLiteral("Counterrevolutionary Harbourmasters"),
                                  Theme::Typography::displayTitle(), Theme::Colors::ink, 1, &page);
    const int large = name->font().pixelSize();
    setShrinksToWords(name, 0.6);
    column->addWidget(name);
    column->addStretch();
    page.show();
    for (int width = 260; width <= 900; width += 40) {
        page.resize(width, 700);
        QCoreApplication::processEvents();
        EXPECT_EQ(fitProblems(&page), QStringList()) << width;
        EXPECT_EQ(row->stacksAt(row->geometry().width()), title->y() > badge->geometry().bottom()) << width;
    }
    EXPECT_FALSE(row->stacksAt(row->geometry().width()));
    EXPECT_EQ(name->font().pixelSize(), large);
    page.resize(260, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(row->stacksAt(row->geometry().width()));
    EXPECT_LT(name->font().pixelSize(), large);
}

// A scene picker narrower than its chosen title cuts it short itself and shows it whole on hover: it
// fits; a plain combo box with the same title, or a picker whose hover text was taken away, is cut.
TEST(FitCheck, AScenePickerCutsALongTitleShortWithTheWholeOnHover) {
    SceneWithChapter item;
    item.chapter.title = QStringLiteral("The Winter the Relief Ship Never Came Round Sallow Point");
    item.scene.id = 7;
    item.scene.title = QStringLiteral("Mara refuses the smugglers at the lamp room door");
    QWidget page;
    page.resize(400, 100);
    auto* picker = new ScenePicker({item}, std::nullopt, &page);
    auto* plain = new QComboBox(&page);
    plain->addItem(picker->currentText());
    page.show();
    const struct {
        QComboBox* combo;
        bool keepsHover;
        bool fits;
    } cases[] = {{picker, true, true}, {picker, false, false}, {plain, true, false}};
    for (const auto& c : cases) {
        picker->setVisible(c.combo == picker);
        plain->setVisible(c.combo == plain);
        c.combo->setGeometry(0, 0, 200, 30);
        if (c.combo == picker && !c.keepsHover) picker->setToolTip(QString());
        EXPECT_EQ(fitProblems(&page).isEmpty(), c.fits) << fitProblems(&page).join(u'\n').toStdString();
    }
}

namespace {
// A row that paints a name cut short to `room` px through the shared helper, optionally with the whole
// as its tooltip.
class PaintedName : public QWidget {
  public:
    PaintedName(QString name, int room, QWidget* parent)
        : QWidget(parent), name_(std::move(name)), room_(room) {}
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The row's ground, the box the name is drawn in.
        painter.fillRect(rect(), Qt::white);
        painter.drawText(QRect(4, 0, room_, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         elidedText(fontMetrics(), name_, Qt::ElideRight, room_));
    }

  private:
    QString name_;
    int room_;
};
}  // namespace

// A painted text cut short fits only with its whole on hover, and only where its whole would not
// have fitted the room beside it; a text drawn whole, or cut in a room its whole overflows, fits.
TEST(FitCheck, APaintedTextCutShortShowsItsWholeOnHoverAndIsCutOnlyWhereItMust) {
    const QString name = QStringLiteral("Captain Ysolde Marchetti-Varga of the Ninth Lantern Fleet");
    QWidget page;
    page.resize(600, 40);
    page.show();
    const int whole = page.fontMetrics().horizontalAdvance(name);
    const struct {
        int room;      // the width the painter cuts to
        int rowWidth;  // the room the row really has
        bool tooltip;
        const char* expected;  // the problem's words, or none
    } cases[] = {
        {whole + 10, 600, false, nullptr},          // drawn whole
        {whole / 2, whole / 2 + 8, true, nullptr},  // cut where it must, whole on hover
        {whole / 2, whole / 2 + 8, false, "hover shows nothing"},
        {whole / 2, 600, true, "though its whole needs"},  // cut beside room enough for it
    };
    for (const auto& c : cases) {
        auto* row = new PaintedName(name, c.room, &page);
        row->setGeometry(0, 0, c.rowWidth, 40);
        if (c.tooltip) row->setToolTip(name);
        row->show();
        QCoreApplication::processEvents();
        const QStringList problems = fitProblems(&page);
        if (c.expected) {
            ASSERT_EQ(problems.size(), 1) << c.room << " " << problems.join(u'\n').toStdString();
            EXPECT_TRUE(problems.first().contains(QString::fromLatin1(c.expected)))
                << problems.first().toStdString();
        } else {
            EXPECT_TRUE(problems.isEmpty()) << c.room << " " << problems.join(u'\n').toStdString();
        }
        delete row;
    }
    EXPECT_GT(paintedTally().read, 0);
    EXPECT_GE(paintedTally().elided, 3);
}

namespace {
// A canvas of nodes side by side on its ground and inside a cluster's ring, each name under its node
// cut to the node's column, as measured in `measuredIn`.
class NodeCanvas : public QWidget {
  public:
    NodeCanvas(QStringList names, QFont measuredIn, QWidget* parent)
        : QWidget(parent), names_(std::move(names)), measuredIn_(std::move(measuredIn)) {
        setToolTip(names_.join(u'\n'));
    }
    static constexpr int column = 96;
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::gray);
        painter.drawEllipse(QRectF(0, -200, 500, 500));
        painter.setPen(Qt::black);
        for (int i = 0; i < names_.size(); ++i) {
            const QRectF at(20 + i * (column + 24), 10, column, 20);
            painter.drawText(at, Qt::AlignHCenter | Qt::AlignVCenter,
                             elidedText(QFontMetricsF(measuredIn_), names_.at(i), Qt::ElideRight, column));
        }
    }

  private:
    QStringList names_;
    QFont measuredIn_;
};

// A list row that cuts its name to the name's width rounded to whole pixels.
class RoundingRow : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString name = index.data().toString();
        const int width = QFontMetrics(option.font).horizontalAdvance(name);
        painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          elidedText(QFontMetrics(option.font), name, Qt::ElideRight, width));
    }
};
}  // namespace

// On a canvas a name is judged by its node's column, not by the ground or ring behind the nodes: cut
// because its whole outgrows the column it is fine, however much room the canvas leaves beside it; cut
// though its whole fits the column as drawn (measured in a larger font) it is named. A list row that
// cuts a name to its width rounded down is named beside the room its row has.
TEST(FitCheck, ACanvasNameIsJudgedByItsColumnAndARowNameByItsRow) {
    QWidget page;
    page.resize(600, 200);
    page.show();
    const QFont drawn = page.font();
    QFont larger = drawn;
    larger.setPointSizeF(drawn.pointSizeF() * 2);
    const QString fitting = QStringLiteral("Ysolde Marr");
    ASSERT_LT(QFontMetricsF(drawn).horizontalAdvance(fitting), NodeCanvas::column - 2);
    // A name the whole-pixel width cuts: its exact width lies above the rounded one.
    QString rounded;
    for (const QString& name :
         {QStringLiteral("Pennywhistle Featherstonehaugh"), QStringLiteral("Ysolde Marr"),
          QStringLiteral("Maren Ashdown"), QStringLiteral("Ilse Hafenmeister"),
          QStringLiteral("Evangeline Morrow"), QStringLiteral("Corwin Vale")})
        if (QFontMetricsF(drawn).horizontalAdvance(name) > QFontMetrics(drawn).horizontalAdvance(name) + 0.05)
            rounded = name;
    ASSERT_FALSE(rounded.isEmpty());
    QStandardItemModel rows;
    auto* row = new QStandardItem(rounded);
    row->setToolTip(rounded);
    rows.appendRow(row);

    const struct {
        const char* what;
        std::function<QWidget*()> make;
        const char* expected;  // the problem's words, or none
    } cases[] = {
        {"a name outgrowing its column",
         [&] {
             return new NodeCanvas({QStringLiteral("Bo"), QStringLiteral("Captain Ysolde Marchetti-Varga")},
                                   drawn, &page);
         },
         nullptr},
        {"a name measured larger than drawn",
         [&] {
             return new NodeCanvas({QStringLiteral("Bo"), fitting}, larger, &page);
         },
         "its column has"},
        {"a row cut to a width rounded down",
         [&] {
             auto* list = new QListView(&page);
             list->setModel(&rows);
             list->setItemDelegate(new RoundingRow(list));
             return list;
         },
         "though its whole needs"},
    };
    for (const auto& c : cases) {
        QWidget* shown = c.make();
        shown->setGeometry(0, 0, 600, 200);
        shown->show();
        QCoreApplication::processEvents();
        const int elided = paintedTally().elided;
        const QStringList problems = paintedTextProblems(&page);
        EXPECT_GT(paintedTally().elided, elided) << c.what << ": nothing was cut";
        if (c.expected) {
            ASSERT_EQ(problems.size(), 1) << c.what << ": " << problems.join(u'\n').toStdString();
            EXPECT_TRUE(problems.first().contains(QString::fromLatin1(c.expected)))
                << c.what << ": " << problems.first().toStdString();
        } else {
            EXPECT_TRUE(problems.isEmpty()) << c.what << ": " << problems.join(u'\n').toStdString();
        }
        delete shown;
    }
}

// The subplots' cards in the middle column look clickable: a click on any of them, a long-named one
// among them, opens that subplot in the manager beside.
TEST_F(FitTest, EverySubplotCardOpensOnAClick) {
    addLibrary();
    showLoaded();
    window().resize(1280, 820);
    vm().setMiddleSection(Section::subplots);
    drainEvents();
    QListView* cards = nullptr;
    for (auto* list : window().findChildren<QListView*>(QStringLiteral("summaryCards")))
        if (list->isVisible()) cards = list;
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->model()->rowCount(), 3);
    for (int row : {1, 2, 0}) {
        const QRect card = cards->visualRect(cards->model()->index(row, 0));
        ASSERT_TRUE(cards->viewport()->rect().contains(card.center())) << row;
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, card.center());
        drainEvents();
        ASSERT_TRUE(vm().threads().selectedSubplot()) << row;
        EXPECT_EQ(vm().threads().selectedSubplot()->id, vm().threads().subplots()[row].id) << row;
    }
}

// A 60-letter word and a 150-character web address, as a writer types them into a plan or a provider
// writes them into a failure, break where their line ends: in the plan's title, its quoted logline and scene
// note, and in the failures the window's bar and a sheet report.
TEST_F(FitTest, LongWordsInPlansAndFailuresBreakWhereTheLineEnds) {
    const QString address =
        QStringLiteral("https://lantern-keepers.example.org/archive/") + QString(106, u'x');
    ASSERT_EQ(address.size(), 150);
    const QString text = QStringLiteral("Maren keeps ") + QString(60, u'w') + u' ' + address;
    addBook(QStringLiteral("Book"));
    // A plan on its second step, quoting the logline, and one on its ninth, quoting a scene's note.
    QList<qint64> plans;
    for (const qint64 step : {2, 9}) {
        SnowflakeProject plan;
        plan.title = text;
        plan.step1Logline = text;
        plan.currentStep = step;
        plan = db.saveSnowflakeProject(plan);
        SnowflakeScene scene;
        scene.projectId = *plan.id;
        scene.whatHappens = text;
        db.saveSnowflakeScene(scene);
        plans.append(*plan.id);
    }
    Character character;
    character.name = QStringLiteral("Maren");
    db.saveCharacter(character);
    Location place;
    place.name = QStringLiteral("Lantern Quay");
    db.saveLocation(place);
    showLoaded();
    window().resize(1000, 700);
    vm().setMiddleSection(Section::snowflake);
    ContentViewModelTestAccess::setError(vm(), std::make_exception_ptr(QuilloryError(text)));
    drainEvents();
    ASSERT_TRUE(window().messageBar().isVisible());
    QStringList problems = fitProblemsBesidesPaintedText(&window().messageBar());
    for (const qint64 plan : plans) {
        vm().snowflakePlanner().setSelectedSnowflakeProjectId(plan);
        drainEvents();
        QWidget* page = window().findChild<SnowflakeProjectView*>();
        ASSERT_TRUE(page && page->isVisible());
        if (auto* scenes = page->findChild<QListView*>(QStringLiteral("sceneList"))) {
            QTest::mouseClick(scenes->viewport(), Qt::LeftButton, {},
                              scenes->visualRect(scenes->model()->index(0, 0)).center());
            drainEvents();
            ASSERT_TRUE(page->findChild<QLabel*>(QStringLiteral("spreadsheetNote"))->isVisible());
        }
        problems += fitProblemsBesidesPaintedText(page);
    }
    // A sheet shows its own failure as it shows any other.
    vm().setShowManuscriptEdit(true);
    drainEvents();
    QDialog* sheet = openSheet(QStringLiteral("manuscriptEditSheet"));
    ASSERT_TRUE(sheet);
    auto* error = sheet->findChild<QLabel*>(QStringLiteral("errorText"));
    ASSERT_TRUE(error);
    showFailure(error, text);
    drainEvents();
    problems += fitProblemsBesidesPaintedText(sheet);
    sheet->reject();
    drainEvents();
    // A record's edit form shows a failure in its own line, and a place's form its picture's as well.
    const auto formShowing = [&]<class Dossier>(Section section, Dossier* dossier, auto select) {
        vm().setMiddleSection(section);
        select();
        drainEvents();
        dossier = window().findChildren<Dossier*>().constLast();
        dossier->edit();
        drainEvents();
        QWidget* form = dossier->editView();
        for (const char* line : {"formError", "pictureError"})
            if (auto* label = form->findChild<QLabel*>(QString::fromLatin1(line))) showFailure(label, text);
        drainEvents();
        // The picture's failure is scrolled to, away from the name that took the keyboard on opening;
        // it comes after a picture was chosen, with the keyboard there. Only the fit is asked here.
        if (QWidget* keyboard = QApplication::focusWidget()) keyboard->clearFocus();
        problems += fitProblemsBesidesPaintedText(form);
    };
    formShowing(Section::characters, static_cast<CharacterDossierView*>(nullptr),
                [&] { vm().cast().setSelectedCharacterId(vm().cast().characters().constFirst().id); });
    formShowing(Section::locations, static_cast<LocationDossierView*>(nullptr),
                [&] { vm().cast().setSelectedLocationId(vm().cast().locations().constFirst().id); });
    // A World Bible entry's page shows a refused save above its texts.
    ASSERT_TRUE(
        vm().world().createNewWorldItem(QStringLiteral("The Order of the Rose"), WorldCategory::other));
    WorldLoreView* lore = openFirstWorldEntry();
    ASSERT_TRUE(lore);
    auto* saveError = lore->findChild<QLabel*>(QStringLiteral("saveError"));
    ASSERT_TRUE(saveError);
    showFailure(saveError, text);
    drainEvents();
    problems += fitProblemsBesidesPaintedText(lore);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}
