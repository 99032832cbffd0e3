#include <QListView>

#include "Support/FitCheck.h"
#include "Support/LongNames.h"
#include "Views/Components/ElidedText.h"
#include "Views/Plot/ForeshadowingListView.h"
#include "Views/Plot/ForeshadowingManagerView.h"
#include "Views/Plot/KnowledgeMapView.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Plot/TimelineView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A book whose every name is the same long one: chapters, scenes, their summaries, story dates and
// point of view, a beat and a plot card, a hint and a knowledge entry.
class PaintedNames : public Workspace {
  protected:
    void store(const QString& name) {
        Character pov;
        pov.name = name;
        pov = db.saveCharacter(pov);
        book = manuscript(QStringLiteral("Book"));
        // Chapters enough that the timeline's columns are narrow.
        Scene opening;
        for (int order = 5; order >= 1; --order) {
            Chapter each = chapter(book, order);
            each.title = name;
            each = db.saveChapter(each);
            opening = scene(each, 1);
            opening.title = name;
            opening.summary = name + u' ' + name + u' ' + name;
            opening.storyDateLabel = name;
            opening.povCharacterId = pov.id;
            opening = db.saveScene(opening);
        }

        OutlineItem beat;
        beat.manuscriptId = *book.id;
        beat.title = name;
        beat.synopsis = name + u' ' + name + u' ' + name + u' ' + name;
        beat.type = OutlineItemType::beat;
        beat = db.saveOutlineItem(beat);
        OutlineItem card;
        card.manuscriptId = *book.id;
        card.title = name + u' ' + name;
        card.synopsis = name + u' ' + name + u' ' + name + u' ' + name;
        card.povCharacterId = pov.id;
        card.parentId = beat.id;
        db.saveOutlineItem(card);

        Foreshadowing hint;
        hint.manuscriptId = *book.id;
        hint.setupSceneId = *opening.id;
        hint.hintText = name + u' ' + name + u' ' + name;
        hint.category = name + QStringLiteral(" (lore)");
        db.saveForeshadowing(hint);

        POVKnowledgeEntry entry;
        entry.manuscriptId = *book.id;
        entry.title = name;
        db.savePOVKnowledgeEntry(entry);

        Internals::setCharacters(vm, db.fetchCharacters());
        vm.selectManuscript(book);
        vm.outline().loadOutlineItems();
        vm.outline().loadTimeline();
        drainEvents();
    }

    Manuscript book;
};

const QString kNames[] = {
    QStringLiteral("Captain Ysolde Marchetti-Varga of the Ninth Lantern Fleetmark"),
    QStringLiteral("Leuchtturm").repeated(6),
    QStringLiteral("सीता ने दीपक जलाया ผู้ดูแลประภาคารคนสุดท้ายแห่งท่าเรือเกลือ"),
};

}  // namespace

// Each painted card and row of the plot screens that cuts a long name short, at the width the
// window gives it, shows the whole on hover where it is drawn; nothing is cut that would fit.
TEST_F(PaintedNames, EveryCutNameOfThePlotCardsShowsWholeOnHover) {
    const struct {
        const char* kind;
        std::function<std::unique_ptr<QWidget>(ContentViewModel&)> make;
        QSize size;
    } kinds[] = {
        {"foreshadowing card",
         [](ContentViewModel& vm) { return std::make_unique<ForeshadowingListView>(vm.threads()); },
         {300, 600}},
        {"knowledge row",
         [](ContentViewModel& vm) { return std::make_unique<KnowledgeMapView>(vm.threads()); },
         {1000, 700}},
        {"beat and plot cards",
         [](ContentViewModel& vm) { return std::make_unique<OutlineBoardView>(vm.outline()); },
         {1000, 700}},
        {"timeline scene card and column",
         [](ContentViewModel& vm) { return std::make_unique<TimelineView>(vm.outline()); },
         {1000, 700}},
    };
    bool first = true;
    for (const QString& name : kNames) {
        if (!first) vm.selectManuscript(std::nullopt);
        first = false;
        store(name);
        for (const auto& kind : kinds) {
            const std::unique_ptr<QWidget> view = kind.make(vm);
            drainEvents();
            expectCutTextsWholeOnHover(*view, kind.size, std::string(kind.kind) + " " + name.toStdString());
        }
    }
}

// A hint's category has no line limit: in the sidebar's cards, the tracker's rows and its warning of
// unpaid hints a long one wraps, and no part of it is cut.
TEST_F(PaintedNames, AHintsCategoryWrapsInItsCardRowAndWarning) {
    const struct {
        const char* kind;
        std::function<std::unique_ptr<QWidget>(ContentViewModel&)> make;
        QSize size;
        const char* shown;  // the part that must show, if any
    } kinds[] = {
        {"card",
         [](ContentViewModel& vm) { return std::make_unique<ForeshadowingListView>(vm.threads()); },
         {300, 600},
         nullptr},
        {"row",
         [](ContentViewModel& vm) { return std::make_unique<ForeshadowingManagerView>(vm.threads()); },
         {1000, 700},
         nullptr},
        {"unpaid warning",
         [](ContentViewModel& vm) { return std::make_unique<ForeshadowingManagerView>(vm.threads()); },
         {760, 700},
         "unpaidHints"},
    };
    bool first = true;
    for (const QString& name : kNames) {
        if (!first) vm.selectManuscript(std::nullopt);
        first = false;
        store(name);
        const QString category = name + QStringLiteral(" (lore)");
        for (const auto& kind : kinds) {
            const std::unique_ptr<QWidget> view = kind.make(vm);
            view->resize(kind.size);
            view->show();
            drainEvents();
            if (kind.shown) {
                const auto* part = view->findChild<QWidget*>(QString::fromLatin1(kind.shown));
                ASSERT_TRUE(part && part->isVisible()) << kind.shown;
            }
            const QStringList cut = textsCutBy([&] { view->grab(); });
            for (QString whole : cut) {
                whole.remove(QChar(0x200E)).remove(QChar(0x200F));
                EXPECT_FALSE(category.endsWith(whole.trimmed()))
                    << kind.kind << " cut " << whole.toStdString();
            }
        }
    }
}
