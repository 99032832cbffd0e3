/*
 * Runs one tween a node between 0 and 1 as the pointer moves from node to node. setHovered starts
 * the moves, each step is reported through the callback, and the painter's side reads amount and
 * isMoving.
 */
#include "Views/Cast/Graph/NodeHoverEases.h"

#include "Views/Cast/CharacterNodeView.h"

namespace quillory::Graph {

NodeHoverEases::NodeHoverEases(QWidget* owner, std::function<void(qint64 id)> changed)
    : owner_(owner), changed_(std::move(changed)) {}

NodeHoverEases::~NodeHoverEases() = default;

void NodeHoverEases::setHovered(std::optional<qint64> id) {
    if (id == hovered_) return;
    const std::optional<qint64> left = hovered_;
    // Recorded before any tween starts, so a callback already finds the new state.
    hovered_ = id;
    // Not from within a step: a tween is never dropped while it moves.
    for (auto it = eases_.begin(); it != eases_.end();)
        if (it->first != id && !it->second->isRunning() && it->second->value() == 0)
            it = eases_.erase(it);
        else
            ++it;
    const auto ease = [this](qint64 node, double target) {
        std::unique_ptr<Motion::Tween<double>>& tween = eases_[node];
        // A node seen for the first time starts at rest; a known one keeps its tween and turns
        // from its present value.
        if (!tween)
            tween = std::make_unique<Motion::Tween<double>>(owner_, 0.0, [this, node](const double&) {
                if (changed_) changed_(node);
            });
        tween->animateTo(target, CharacterNodeView::hoverCurve());
    };
    if (left) ease(*left, 0);
    if (id) ease(*id, 1);
}

double NodeHoverEases::amount(qint64 id) const {
    const auto at = eases_.find(id);
    // A node without a tween counts as at rest.
    return at == eases_.end() ? 0 : at->second->value();
}

bool NodeHoverEases::isMoving() const {
    for (const auto& [id, tween] : eases_)
        if (tween->isRunning()) return true;
    return false;
}

}  // namespace quillory::Graph
