#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QStyleOptionComboBox>

#include "Support/InkedRows.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/ScenePicker.h"
#include "Views/Editor/CharacterHoverPopover.h"
#include "Views/Plot/ForeshadowingListView.h"
#include "Views/Plot/SceneOrderView.h"
#include "Views/Plot/SubplotEditSheet.h"
#include "Views/Plot/SubplotListView.h"
#include "Views/Plot/SubplotManagerView.h"
#include "Views/Plot/TimelineSceneCard.h"
#include "Views/Style/Appearance.h"
#include "Views/Style/Theme.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Devanagari, Thai and Chinese: each drawn in a fallback font taller than the Latin one, with marks
// above the letters and strokes below them.
const QString kTall = QStringLiteral("सीता की अंगूठी ตลาดน้ำ มาลี ไปตลาด 王小明 在市场");
const QString kThaiChapter = QStringLiteral("บทที่หนึ่ง มาลี ไปตลาด");

// A desktop that says nothing of its appearance.
class QuietDesktop : public SystemAppearance {
  public:
    std::optional<ColorScheme> colorScheme() override { return std::nullopt; }
};

class TallScripts : public Workspace {
  protected:
    TallScripts() {
        book = manuscript(QStringLiteral("Book"));
        Internals::setSelectedManuscript(vm, book);
    }

    // The texts `view` paints on `canvas`, as the recording of a fresh paint notes them.
    static QList<InkAreas::Area> paintedTexts(QWidget& view, QWidget& canvas) {
        InkAreas::setRecording(true);
        InkAreas::clear();
        view.grab();
        QList<InkAreas::Area> texts;
        for (const InkAreas::Area& area : InkAreas::of(&canvas))
            if (!area.text.isEmpty()) texts.append(area);
        InkAreas::setRecording(false);
        return texts;
    }

    Manuscript book;
};

}  // namespace

// A card or row painted with a long Devanagari, Thai and Chinese text reserves the height its lines
// take in the fonts that draw them: every text it paints lies inside it (the sidebar card's
// description and counts, the manager row's counts, the hint card's "Not yet paid off").
TEST_F(TallScripts, PaintedCardsAndRowsHoldTheirTallLines) {
    Subplot subplot;
    subplot.manuscriptId = *book.id;
    subplot.name = QString(kTall + u' ').repeated(4).trimmed();
    subplot.description = kTall;
    subplot.color = QStringLiteral("#6B7280");
    db.saveSubplot(subplot);
    Internals::setSubplots(vm, db.fetchSubplots(*book.id));
    Scene setup = scene(chapter(book, 1), 1);
    Foreshadowing hint;
    hint.manuscriptId = *book.id;
    hint.setupSceneId = *setup.id;
    hint.hintText = QString(kTall + u' ').repeated(2).trimmed();
    hint.category = QString(kTall + u' ').repeated(3).trimmed();
    db.saveForeshadowing(hint);
    vm.threads().loadForeshadowing();
    drainEvents();

    const struct {
        const char* kind;
        std::function<std::unique_ptr<QWidget>(ContentViewModel&)> make;
        QSize size;
    } kinds[] = {
        {"subplot sidebar card",
         [](ContentViewModel& vm) { return std::make_unique<SubplotListView>(vm.threads()); },
         {300, 700}},
        {"subplot manager row",
         [](ContentViewModel& vm) { return std::make_unique<SubplotManagerView>(vm.threads()); },
         {1000, 700}},
        {"foreshadowing sidebar card",
         [](ContentViewModel& vm) { return std::make_unique<ForeshadowingListView>(vm.threads()); },
         {300, 700}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        const std::unique_ptr<QWidget> view = kind.make(vm);
        view->resize(kind.size);
        view->show();
        drainEvents();
        auto* list = view->findChild<QListView*>();
        ASSERT_TRUE(list);
        ASSERT_GT(list->model()->rowCount(), 0);
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const QList<InkAreas::Area> texts = paintedTexts(*view, *list->viewport());
        EXPECT_GE(texts.size(), 2);
        for (const InkAreas::Area& text : texts)
            EXPECT_TRUE(row.contains(text.rect))
                << text.text.left(20).toStdString() << " at y " << text.rect.top() << "–"
                << text.rect.bottom() << " in a row of " << row.top() << "–" << row.bottom();
    }
}

// The timeline's card and the editor's hover card keep their tall lines inside them: the card's
// word count is not drawn on its bottom border, the hover card's third line is not cut.
TEST_F(TallScripts, PaintedWidgetsHoldTheirTallLines) {
    Character pov;
    pov.name = QStringLiteral("มาลี");
    pov = db.saveCharacter(pov);
    Internals::setCharacters(vm, {pov});
    const Chapter first = chapter(book, 1);
    Scene tall = scene(first, 1);
    tall.title = kThaiChapter;
    tall.summary = QString(kTall + u' ').repeated(3).trimmed();
    tall.storyDateLabel = QStringLiteral("วันที่ ๑๒ มีนาคม");
    tall.povCharacterId = pov.id;
    tall = db.saveScene(tall);

    Character described;
    described.name = QStringLiteral("सीता");
    described.description = QString(kTall + u' ').repeated(3).trimmed();

    const struct {
        const char* kind;
        std::function<std::unique_ptr<QWidget>()> make;
        const char* canvas;  // the child that paints the texts; the whole when empty
        int footer;          // below the face: a shadow
    } kinds[] = {
        {"timeline scene card",
         [&] {
             auto card = std::make_unique<TimelineSceneCard>(vm.outline(), tall, first);
             card->resize(220, card->heightForWidth(220));
             return card;
         },
         "", 6},
        {"hover card description",
         [&] {
             auto card = std::make_unique<CharacterHoverPopover>(described, QList<Relationship>(),
                                                                 QList<Character>{described});
             card->adjustSize();
             return card;
         },
         "hoverDescription", 0},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        const std::unique_ptr<QWidget> view = kind.make();
        QWidget* canvas = *kind.canvas ? view->findChild<QWidget*>(kind.canvas) : view.get();
        ASSERT_TRUE(canvas);
        const QRect face = canvas->rect().adjusted(0, 0, 0, -kind.footer);
        const QList<InkAreas::Area> texts = paintedTexts(*view, *canvas);
        EXPECT_GE(texts.size(), 1);
        for (const InkAreas::Area& text : texts)
            EXPECT_TRUE(face.contains(text.rect))
                << text.text.left(20).toStdString() << " at y " << text.rect.top() << "–"
                << text.rect.bottom() << " in a face of " << face.top() << "–" << face.bottom();
    }
}

// Scene Order's rows are of one height: a Thai chapter line keeps every mark above its letters
// (drawn as tall as with room all round), not clipped at the Latin line's top.
TEST_F(TallScripts, SceneOrderDrawsAThaiChapterLineWhole) {
    Chapter thai = chapter(book, 1);
    thai.title = kThaiChapter;
    thai = db.saveChapter(thai);
    Scene untitled = scene(thai, 1);
    untitled.title = QString();
    db.saveScene(untitled);
    vm.threads().loadTimeline();
    drainEvents();

    SceneOrderView view(vm.threads());
    view.resize(1000, 700);
    view.show();
    drainEvents();
    auto* list = view.findChild<QListView*>(QStringLiteral("sceneOrderList"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->model()->rowCount(), 1);
    const QRect row = list->visualRect(list->model()->index(0, 0));
    const QImage picture = list->viewport()->grab().toImage();
    // The band of the title and chapter, between the badge and the word count; the title is empty.
    const int textLeft = row.left() + 16 + 28 + 12 + 28 + 12;
    const QRect band(textLeft, row.top(), 200, row.height() - 1);
    const QColor ground = picture.pixelColor(textLeft - 4, row.top() + 2);
    EXPECT_GE(inkedRows(picture, band, ground), freeInkRows(kThaiChapter, Theme::TextStyles::caption()));
}

// The New Subplot sheet's character checklist keeps a Devanagari first name whole inside the list's
// top edge, as with room all round.
TEST_F(TallScripts, TheChecklistDrawsATallFirstNameWhole) {
    QList<Character> cast;
    for (const QString& name : {QStringLiteral("सीता"), QStringLiteral("มาลี"), QStringLiteral("José")}) {
        Character each;
        each.name = name;
        cast.append(db.saveCharacter(each));
    }
    Internals::setCharacters(vm, cast);
    SubplotEditSheet sheet(vm.threads(), std::nullopt);
    sheet.show();
    drainEvents();
    auto* list = sheet.findChild<QListWidget*>(QStringLiteral("characters"));
    ASSERT_TRUE(list);
    const QRect row = list->visualItemRect(list->item(0));
    const QImage picture = list->viewport()->grab().toImage();
    // Right of the tick box.
    const QRect band(row.left() + 22, row.top(), 80, row.height());
    const QColor ground = picture.pixelColor(row.right() - 2, row.center().y());
    EXPECT_GE(inkedRows(picture, band, ground), freeInkRows(cast[0].name, list->font()));
    // Clear of the list's top edge, which would cut what reaches it.
    EXPECT_EQ(inkedRows(picture, band.adjusted(0, 0, 0, 1 - band.height()), ground), 0);
}

// A scene picker's open list keeps the marks above a Thai first entry inside its rows, clear of the
// list's top edge, as with room all round.
TEST_F(TallScripts, TheScenePickersListDrawsAThaiFirstEntryWhole) {
    SceneWithChapter entry;
    entry.chapter.title = kThaiChapter;
    entry.scene.id = 1;
    entry.scene.title = QStringLiteral("ตลาดน้ำ");
    // The application's style, which sizes the list's rows.
    Appearance appearance{std::make_unique<QuietDesktop>()};
    ScenePicker picker({entry}, std::nullopt);
    picker.resize(400, picker.sizeHint().height());
    picker.show();
    picker.showPopup();
    drainEvents();
    QAbstractItemView* list = picker.view();
    const QRect row = list->visualRect(list->model()->index(0, 0));
    const QImage picture = list->viewport()->grab().toImage();
    const QRect band(row.left() + 8, row.top(), 120, row.height());
    // The chosen entry's highlight is edged: each row of pixels is measured against its own ground.
    const auto inked = [&](const QRect& area) {
        int rows = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            rows += inkedRows(picture, QRect(area.left(), y, area.width(), 1),
                              picture.pixelColor(picture.width() - 3, y));
        return rows;
    };
    EXPECT_GE(inked(band), freeInkRows(kThaiChapter, picker.font()));
    EXPECT_EQ(inked(band.adjusted(0, 0, 0, 1 - band.height())), 0);
    picker.hidePopup();
}

// A closed scene picker keeps the marks above and below a tall-script choice inside its field, as
// with room all round.
TEST_F(TallScripts, AClosedScenePickerDrawsATallChoiceWhole) {
    Appearance appearance{std::make_unique<QuietDesktop>()};
    for (const QString& title : {QStringLiteral("ตลาดน้ำ"), QStringLiteral("सीता की अंगूठी")}) {
        SCOPED_TRACE(title.toStdString());
        SceneWithChapter entry;
        entry.chapter.title = QStringLiteral("ปู่");
        entry.scene.id = 1;
        entry.scene.title = title;
        ScenePicker picker({entry}, std::nullopt);
        picker.resize(400, picker.sizeHint().height());
        picker.show();
        drainEvents();
        const QImage picture = picker.grab().toImage();
        QStyleOptionComboBox option;
        option.initFrom(&picker);
        option.editable = false;
        option.frame = true;
        const QRect field = picker.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, &picker);
        const QColor ground = picture.pixelColor(field.right() - 2, field.center().y());
        // Inside the field's edge, which is drawn over its ground.
        const QRect inside = field.adjusted(0, 2, -4, -2);
        EXPECT_GE(inkedRows(picture, inside, ground), freeInkRows(picker.currentText(), picker.font()))
            << "a box " << picker.height() << " high";
    }
}
