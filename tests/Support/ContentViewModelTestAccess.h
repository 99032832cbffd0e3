#pragma once

#include <type_traits>
#include <utility>

#include "ViewModels/ContentViewModel.h"
#include "ViewModels/WorldArea.h"

namespace quillory {

class DatabaseManager;

// What only the view model may do, for tests that arrange a state directly: its library and AI
// service, and the assignment of the fields its operations own (each announces as it does inside).
struct ContentViewModelTestAccess {
    static DatabaseManager& db(const ContentViewModel& vm) { return vm.db(); }
    static AIService& ai(const ContentViewModel& vm) { return vm.ai(); }

#define QUILLORY_TEST_OWNED_SETTER(type, name, setter, ...)                                    \
    static void setter(                                                                        \
        ContentViewModel& vm,                                                                  \
        std::remove_cvref_t<decltype(std::declval<const ContentViewModel&>().name())> value) { \
        vm.setter(std::move(value));                                                           \
    }
    QUILLORY_CONTENT_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_TEST_OWNED_SETTER, QUILLORY_FIELD_NONE,
                            QUILLORY_FIELD_NONE)
#undef QUILLORY_TEST_OWNED_SETTER

    // The world area's owned fields, reached through its view model.
#define QUILLORY_TEST_WORLD_SETTER(type, name, setter, ...)                                            \
    static void setter(ContentViewModel& vm,                                                           \
                       std::remove_cvref_t<decltype(std::declval<const WorldArea&>().name())> value) { \
        vm.world().setter(std::move(value));                                                           \
    }
    QUILLORY_WORLD_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_TEST_WORLD_SETTER)
#undef QUILLORY_TEST_WORLD_SETTER
};

namespace test {
using Internals = ContentViewModelTestAccess;
}  // namespace test

}  // namespace quillory
