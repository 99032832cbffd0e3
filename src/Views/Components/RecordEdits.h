#pragma once

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "Models/RecordCoding.h"

namespace quillory {

// The fields of an edited record that differ from the record its form started from. Applied onto the
// record as stored now, only they change it: what was stored elsewhere while the form was open (a pin
// moved on the map, a voice analysis) stays, and so does every field the form left alone.
template <class R>
class RecordDiff {
  public:
    RecordDiff(const R& base, R edited) : edited_(std::move(edited)) {
        std::size_t i = 0;
        std::apply(
            [&](const auto&... col) {
                ((changed_[i++] = !fieldEquals(base.*(col.member), edited_.*(col.member))), ...);
            },
            R::columns());
    }

    bool isEmpty() const {
        for (bool changed : changed_)
            if (changed) return false;
        return true;
    }

    R applyTo(R stored) const {
        std::size_t i = 0;
        std::apply(
            [&](const auto&... col) {
                ((changed_[i++] ? void(stored.*(col.member) = edited_.*(col.member)) : void()), ...);
            },
            R::columns());
        return stored;
    }

  private:
    R edited_;
    std::array<bool, std::tuple_size_v<decltype(R::columns())>> changed_{};
};

// The save model of an edit form: the record it opened with, or last stored, against which its edits
// are told apart.
template <class R>
class RecordEdits {
  public:
    explicit RecordEdits(R opened) : base_(std::move(opened)) {}

    const R& base() const { return base_; }
    RecordDiff<R> diff(const R& edited) const { return RecordDiff<R>(base_, edited); }
    // `edited` was stored: the next edits are told apart from it.
    void markStored(R edited) { base_ = std::move(edited); }

  private:
    R base_;
};

}  // namespace quillory
