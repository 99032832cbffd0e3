#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "ViewModels/CastArea.h"
#include "Views/Cast/Graph/GraphLayout.h"

namespace quillory::Graph {

// The node positions the writer arranged, one JSON object per book and layout mode in `UserDefaults`:
// {"<character id>": {"x": …, "y": …}, …}.
namespace NodePositionStore {

// "nodePositions_<book id or 0>_<role|group>".
QString key(std::optional<qint64> manuscriptId, CastArea::RelationshipLayoutMode mode);

// Lenient per entry (a name that is no decimal id, or an entry without "x" or "y", is skipped),
// strict per shape (anything but an object of objects of numbers reads as nothing saved).
Positions decode(const QByteArray& json);
QByteArray encode(const Positions& positions);

Positions load(const QString& key);
void save(const QString& key, const Positions& positions);
void forget(const QString& key);

}  // namespace NodePositionStore

}  // namespace quillory::Graph
