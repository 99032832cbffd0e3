#pragma once

namespace quillory {

// A read whose failure counts as an empty result.
template <class F>
auto orEmpty(F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (...) {
        return {};
    }
}

}  // namespace quillory
