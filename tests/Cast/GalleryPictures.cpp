// Pictures of the gallery for a person to look at, not a check: run with
// QUILLORY_PICTURES=<folder> test_Cast --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTest>

#include "Platform/AppPaths.h"
#include "Platform/ImageStore.h"
#include "Views/Cast/CharacterCard.h"
#include "Views/Cast/CharacterGridView.h"
#include "Views/Cast/CharacterNodeView.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/Icons.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Sheets/AIGenerateSheet.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using quillory::test::Internals;

namespace {

// Paints a flat 600 by 800 background with a lighter head and shoulders, writes it to a temporary
// PNG and returns the name the image store gives the import. The path is the same on each call, so
// a later portrait overwrites the file of the one before.
QString portrait(const QColor& color) {
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setBrush(color.lighter(160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(300, 300), 150, 180);
    // Centred on the bottom edge, so only the upper half, from y = 500 down to 800, lands on the
    // image and reads as shoulders.
    painter.drawEllipse(QPoint(300, 800), 280, 300);
    painter.end();
    const QString file = QDir::temp().filePath(QStringLiteral("quillory-portrait.png"));
    image.save(file);
    return *ImageStore::importPicture(file).name;
}

class Pictures : public test::Workspace {
  protected:
    // Takes two grabs because portraits are loaded on demand: the first paint requests them, the
    // wait and the drained events let them arrive, and the second grab is the one written. With
    // the variable unset, the PNG goes to /tmp.
    void save(QWidget& widget, const char* name) {
        widget.grab();  // asks for the portraits
        PortraitCache::shared().waitForIdle();
        test::drainEvents();
        widget.grab().save(QDir(qEnvironmentVariable("QUILLORY_PICTURES", QStringLiteral("/tmp")))
                               .filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
    }
    // Returns what the database hands back rather than the local value, so the views get the
    // character as saved.
    Character stored(const char* name, std::optional<CharacterRole> role, const char* description,
                     QStringList traits = {}, std::optional<QString> image = {}) {
        Character c;
        c.name = QString::fromUtf8(name);
        c.characterRole = role;
        c.description = QString::fromUtf8(description);
        c.traits = traits;
        c.image = image;
        return db.saveCharacter(c);
    }
};

}  // namespace

TEST_F(Pictures, DISABLED_Gallery) {
    using R = CharacterRole;
    Icons::setScheme(ColorScheme::light);
    // The cast mixes the cases that strain a card: five traits against none, an empty description
    // and a long one, a name with an ampersand and a line break, no role, and a picture name that
    // this test never imports.
    Internals::setCharacters(
        vm,
        {
            stored("Maren Holt", R::protagonist, "Keeper of the last lighthouse on the Sable coast.",
                   {"stubborn", "kind", "tireless", "proud", "wry"}, portrait(QColor(70, 110, 140))),
            stored("Tobiah Venn", R::antagonist, "A salvager who wants the light to fail.", {"patient"},
                   portrait(QColor(140, 70, 60))),
            stored("quin", R::mainCharacter, "", {}),
            stored(
                "Old Salt & Pepper\nthe Second of His Name, Harbourmaster", R::supportingCharacter,
                "Has seen every storm since the lamp was lit and talks about each of them at great length.",
                {"gossip"}),
            stored("Ida Marsh", R::supportingCharacter, "Runs the ferry.", {"blunt", "loyal"},
                   portrait(QColor(90, 130, 80))),
            stored("Bram", R::supportingCharacter, "The lamp's last apprentice.", {}),
            stored("Wren", std::nullopt, "A child who found the keeper's boat.", {"curious"},
                   QStringLiteral("GONE.jpg")),
        });
    CharacterGridView view(vm);
    view.resize(1100, 760);
    view.show();
    test::drainEvents();
    save(view, "gallery-by-role");
    view.resize(1100, 1700);
    save(view, "gallery-by-role-whole");
    view.resize(1100, 760);
    // Hover the first card.
    QListView* list = view.grid()->view();
    // The gallery opens in role order, where row 0 is a header, so the first card is row 1.
    const QRect first = list->visualRect(list->model()->index(1, 0));
    QTest::mouseMove(list->viewport(), first.center());
    QHoverEvent hover(QEvent::HoverMove, first.center(), first.center(), first.center());
    // sendEvent delivers the hover before it returns, so the grid has handled it when the picture
    // is taken.
    QCoreApplication::sendEvent(list->viewport(), &hover);
    save(view, "gallery-hovered");

    // The same view is kept while its list is emptied, so the picture shows the change to the
    // empty state, not a fresh start.
    Internals::setCharacters(vm, {});
    test::drainEvents();
    save(view, "gallery-empty");

    AIGenerateSheet sheet(QStringLiteral("Generate Character"),
                          QStringLiteral("Describe your character (e.g., 'A grumpy baker who knows magic')"),
                          {}, true);
    sheet.show();
    save(sheet, "gallery-ai-sheet");
    // Here the last argument is false, for no key, and the third fills in a prompt.
    AIGenerateSheet noKey(QStringLiteral("Generate Character"), QStringLiteral("Describe your character"),
                          QStringLiteral("a baker"), false);
    noKey.show();
    save(noKey, "gallery-ai-sheet-no-key");

    QWidget nodes;
    nodes.resize(360, 150);
    // The nodes are children of the plain widget, which deletes them when it goes.
    auto* a = new CharacterNodeView(
        stored("Maren Holt", R::protagonist, "", {}, portrait(QColor(70, 110, 140))), &nodes);
    auto* b = new CharacterNodeView(stored(" bob", std::nullopt, ""), &nodes);
    auto* c = new CharacterNodeView(stored("Tobiah Venn", R::antagonist, ""), &nodes);
    a->move(10, 10);
    b->move(130, 10);
    c->move(250, 10);
    // Only the third node is hovered, so one picture holds both looks side by side.
    c->setHovered(true);
    nodes.show();
    a->update();
    save(nodes, "graph-nodes");
}
