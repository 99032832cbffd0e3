#pragma once

#include <QList>
#include <optional>

namespace quillory::RecordLists {

// Records in the published lists are found by their optional id: two absent ids are equal, an
// absent id never equals a present one.

// Puts `record` in place of the first element with its id; false when none has it.
template <class R>
bool replaceFirst(QList<R>& list, const R& record) {
    for (R& element : list) {
        if (element.id == record.id) {
            element = record;
            return true;
        }
    }
    return false;
}

// The first element with that id, or null; absent ids find nothing.
template <class R>
const R* findFirst(const QList<R>& list, const std::optional<qint64>& id) {
    if (!id) return nullptr;
    for (const R& element : list)
        if (element.id == id) return &element;
    return nullptr;
}

// Removes every element with that id; returns how many went.
template <class R>
qsizetype removeAll(QList<R>& list, const std::optional<qint64>& id) {
    return list.removeIf([&](const R& element) { return element.id == id; });
}

}  // namespace quillory::RecordLists
