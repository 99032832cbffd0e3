#pragma once

#include <QPointF>
#include <QVariant>
#include <QWidget>
#include <optional>

namespace quillory {

// A board whose items are painted, not widgets (a graph's nodes), keeps to what every list does: it
// draws its current item while it holds the keyboard, the arrows move it, Return opens it and Escape
// leaves the board. It says how many items it shows, for checks from outside.
inline constexpr const char* kPaintedItems = "quilloryPaintedItems";

inline void setPaintedItems(QWidget* board, int items) {
    board->setProperty(kPaintedItems, items);
}

// None for a widget that is no painted board.
inline std::optional<int> paintedItems(const QWidget* board) {
    const QVariant items = board->property(kPaintedItems);
    if (!items.isValid()) return std::nullopt;
    return items.toInt();
}

// How far an item at `to` lies the way of the arrow `key` from `from`: its distance along the arrow, with
// its distance off the arrow's line counted double, so the neighbour in the same row or column comes
// first. None for an item not that way.
std::optional<double> towardScore(int key, QPointF from, QPointF to);

// Escape on a board of a window, as on a list: the keyboard goes on to the control after it; false in a
// sheet, which closes on Escape instead.
bool leaveBoard(QWidget* board);

}  // namespace quillory
