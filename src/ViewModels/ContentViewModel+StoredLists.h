#pragma once

// The shared roads of the story-bible operations (characters, locations, relationships, world
// entries and genre records): included only by the files that define those operations.

#include <functional>

#include "ViewModels/ContentViewModel.h"
#include "ViewModels/RecordLists.h"

namespace quillory {

// `owner` is the object holding the list: the view model itself or one of its areas (whose lists are
// named in the area's own file).
#define QUILLORY_LIST_OF(Type, owner, getter, setter)                                              \
    template <>                                                                                    \
    struct ContentViewModel::ListOf<Type> {                                                        \
        static QList<Type> get(ContentViewModel& vm) { return owner.getter(); }                    \
        static void set(ContentViewModel& vm, QList<Type> list) { owner.setter(std::move(list)); } \
    };

template <class R, class Save>
std::optional<R> ContentViewModel::trySave(const R& record, Save save, const QString& failurePrefix) {
    try {
        return std::invoke(save, db_, record);
    } catch (...) {
        recordFailure(failurePrefix);
        return std::nullopt;
    }
}

template <class R, class Save>
std::optional<R> ContentViewModel::appendSaved(const R& record, Save save, const QString& failurePrefix) {
    const std::optional<R> stored = trySave(record, save, failurePrefix);
    if (!stored) return std::nullopt;
    QList<R> list = ListOf<R>::get(*this);
    list.append(*stored);
    ListOf<R>::set(*this, std::move(list));
    return stored;
}

template <class R, class Save>
std::optional<R> ContentViewModel::replaceSaved(const R& record, Save save, const QString& failurePrefix) {
    const std::optional<R> stored = trySave(record, save, failurePrefix);
    if (!stored) {
        noteFailedRecord(R::tableName, record.id);
        return std::nullopt;
    }
    noteStoredRecord(R::tableName, stored->id);
    QList<R> list = ListOf<R>::get(*this);
    if (RecordLists::replaceFirst(list, *stored)) ListOf<R>::set(*this, std::move(list));
    return stored;
}

template <class R, class Remove>
bool ContentViewModel::removeDeleted(const R& record, Remove remove, const QString& failurePrefix) {
    if (!record.id) return false;
    try {
        std::invoke(remove, db_, *record.id);
    } catch (...) {
        recordFailure(failurePrefix);
        return false;
    }
    QList<R> list = ListOf<R>::get(*this);
    RecordLists::removeAll(list, record.id);
    ListOf<R>::set(*this, std::move(list));
    return true;
}

}  // namespace quillory
