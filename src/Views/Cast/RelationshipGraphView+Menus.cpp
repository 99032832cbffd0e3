/*
 * Builds the menu for a point of the canvas: that of a node near it, else that of a line near it,
 * else none. The actions hold copies of the character, the relationship or the id, so they act on
 * the data as it was when the menu was made, even if the view model's lists change meanwhile. Edit
 * and add entries end in openEditPanel(), while delete entries ask first.
 */
#include <QMenu>

#include "ViewModels/CastArea.h"
#include "Views/Cast/Graph/GraphInput.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

// The node's and the line's context menus.
namespace quillory {

using namespace Graph;

// Returns null when neither a node nor a line is near, which showContextMenu() takes as no menu.
// Nodes are tried first because the lines end under them, and near an end both could match.
QMenu* RelationshipGraphView::makeContextMenu(QPointF viewPoint) {
    const QList<Character>& characters = viewModel_.characters();
    // Only shown nodes answer: the group filter hides, the orphan filter only dims.
    const GraphVisibility visibility(characters, viewModel_.relationships(),
                                     {viewModel_.selectedGroupFilter(), false, false});
    Positions shown;
    for (const Character& c : characters)
        if (c.id && positions_.contains(*c.id) && visibility.isNodeVisible(*c.id))
            shown.insert(*c.id, positions_.value(*c.id));
    if (const std::optional<qint64> id = nearestNode(shown, viewport_.modelPoint(viewPoint)))
        for (const Character& c : characters)
            if (c.id == id) return nodeMenu(c);
    const std::optional<PairKey> pair = nearestPairKey(lines_, viewport_.modelPoint(viewPoint));
    return pair ? edgeMenu(*pair) : nullptr;
}

namespace {

// A stored type that is not recognised is labelled as other. Only the label changes, and the
// relationship handed to the panel keeps its own text.
QString typeText(const Relationship& r) {
    return toRaw(fromRaw<RelationshipType>(r.relationshipType).value_or(RelationshipType::other));
}

}  // namespace

QMenu* RelationshipGraphView::nodeMenu(const Character& character) {
    auto* menu = new QMenu(canvas_);
    menu->setObjectName(QStringLiteral("graphNodeMenu"));
    // "Edit Relationship:" heads the list as a disabled item.
    disabledItemsReadAsCaptions(menu);
    const QFont font = menu->font();
    QAction* focus = menu->addAction(Icons::icon(QStringLiteral("scope")),
                                     QStringLiteral("Focus on ") + menuText(character.name, font));
    connect(focus, &QAction::triggered, this, [this, character] { focusOn(character); });
    menu->addSeparator();
    // The character must have an id; makeContextMenu() passes only characters matched by theirs.
    const qint64 id = *character.id;
    QAction* add =
        menu->addAction(Icons::icon(QStringLiteral("plus.circle")), QStringLiteral("Add Relationship\u2026"));
    // A relationship needs two different characters.
    add->setEnabled(viewModel_.characters().size() > 1);
    connect(add, &QAction::triggered, this, [this, id] {
        // The toolbar's add button reads this too, so its next panel also starts with this
        // character.
        contextMenuCharacterId_ = id;
        openEditPanel(std::nullopt, id);
    });
    QList<Relationship> own;
    for (const Relationship& r : viewModel_.relationships())
        if (r.characterAId == id || r.characterBId == id) own.append(r);
    // Without relationships the menu ends here, with no caption over an empty list.
    if (own.isEmpty()) return menu;
    menu->addSeparator();
    menu->addAction(QStringLiteral("Edit Relationship:"))->setEnabled(false);
    for (const Relationship& r : own) {
        // Takes the other end: for id 7, the pair 7 and 9 gives 9, and the pair 4 and 7 gives 4.
        // If that character is not in the list, the name stays "Unknown".
        const qint64 partner = r.characterAId != id ? r.characterAId : r.characterBId;
        QString name = QStringLiteral("Unknown");
        for (const Character& c : viewModel_.characters())
            if (c.id == partner) {
                name = c.name;
                break;
            }
        // Indented under the label.
        QAction* edit = menu->addAction(
            Icons::icon(QStringLiteral("pencil")),
            QStringLiteral("    ") + menuText(name, font) + QStringLiteral(" (") + typeText(r) + u')');
        connect(edit, &QAction::triggered, this, [this, r] { openEditPanel(r, std::nullopt); });
    }
    return menu;
}

// One line can stand for several relationships of the same pair, so each gets its own edit and
// delete entry. Null is returned instead of an empty menu when none matches.
QMenu* RelationshipGraphView::edgeMenu(const PairKey& key) {
    QList<Relationship> pair;
    for (const Relationship& r : viewModel_.relationships())
        if (PairKey::of(r) == key) pair.append(r);
    if (pair.isEmpty()) return nullptr;
    auto* menu = new QMenu(canvas_);
    menu->setObjectName(QStringLiteral("graphEdgeMenu"));
    for (qsizetype i = 0; i < pair.size(); ++i) {
        const Relationship& r = pair[i];
        if (i > 0) menu->addSeparator();
        QAction* edit =
            menu->addAction(Icons::icon(QStringLiteral("pencil")), QStringLiteral("Edit ") + typeText(r));
        connect(edit, &QAction::triggered, this, [this, r] { openEditPanel(r, std::nullopt); });
        QAction* remove =
            menu->addAction(Icons::icon(QStringLiteral("trash")), QStringLiteral("Delete ") + typeText(r));
        connect(remove, &QAction::triggered, this, [this, r] { confirmDelete(r); });
    }
    return menu;
}

// The hover is cleared so that the pair's card does not stay up behind the box. The relationship
// is captured by value because the answer comes after this method has returned.
void RelationshipGraphView::confirmDelete(const Relationship& relationship) {
    hover(std::nullopt);
    // A failure shows in the message bar.
    RelationshipEditPanel::askDelete(this,
                                     [this, relationship] { viewModel_.deleteRelationship(relationship); });
}

void RelationshipGraphView::showContextMenu(QPointF viewPoint, QPoint globalPos) {
    QMenu* menu = makeContextMenu(viewPoint);
    if (!menu) return;
    // The menu covers the graph: what the pointer hovered is no longer pointed at until it comes back.
    hover(std::nullopt);
    // popup() returns at once, so the menu has to delete itself. Otherwise each one would live on
    // as a child of the canvas.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

}  // namespace quillory
