#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "Views/Components/Motion.h"

class QWidget;

namespace quillory::Graph {

// How far each node is into its hovered look, springing there when the pointer comes over it and back
// when it leaves; a new hover midway turns from where the node is. Nodes settled back are forgotten.
class NodeHoverEases {
  public:
    // `changed` hears of every step of node `id`.
    NodeHoverEases(QWidget* owner, std::function<void(qint64 id)> changed);
    ~NodeHoverEases();
    NodeHoverEases(const NodeHoverEases&) = delete;
    NodeHoverEases& operator=(const NodeHoverEases&) = delete;

    void setHovered(std::optional<qint64> id);
    // 0 at rest, 1 hovered (a spring passes 1 a little on its way).
    double amount(qint64 id) const;
    bool isMoving() const;

  private:
    QWidget* owner_;
    std::function<void(qint64)> changed_;
    std::optional<qint64> hovered_;
    std::unordered_map<qint64, std::unique_ptr<Motion::Tween<double>>> eases_;
};

}  // namespace quillory::Graph
