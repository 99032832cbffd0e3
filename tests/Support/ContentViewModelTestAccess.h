/*
 * Gives tests static functions that reach into a ContentViewModel: its library, its AI service,
 * its clock and the setters of the fields its operations own. The setters are generated from the
 * same field lists that the included headers provide, once for the view model itself and once for
 * each of its areas, where the call goes through the area's accessor. Tests pass the view model in
 * both cases and need not name the area. The helper macros are undefined after use, so that they
 * don't leak into the including file.
 */
#pragma once

#include <type_traits>
#include <utility>

#include "ViewModels/AIArea.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/ThreadsArea.h"
#include "ViewModels/WorldArea.h"

namespace quillory {

// A declaration is enough here, since the struct only passes on a reference.
class DatabaseManager;

// What only the view model may do, for tests that arrange a state directly: its library and AI
// service, and the assignment of the fields its operations own (each announces as it does inside).
struct ContentViewModelTestAccess {
    // A const view model still gives a library that can be written to, so a test can arrange rows
    // through it.
    static DatabaseManager& db(const ContentViewModel& vm) { return vm.db(); }
    static AIService& ai(const ContentViewModel& vm) { return vm.ai(); }
    // The view model's clock from now on.
    static void setClock(ContentViewModel& vm, ContentViewModel::Clock clock) {
        // Assigned straight to the member, unlike the fields below, which go through their
        // setters.
        vm.clock_ = std::move(clock);
    }

// Makes one static function, named like the field's setter, that forwards to it. The parameter
// type is taken from what the getter returns, without reference and const: a getter returning
// const QString& gives a QString parameter. Taking the value by copy also lets a test pass the
// field's own current value, as the copy is made before the setter runs. The trailing dots accept
// further list columns that aren't needed here.
#define QUILLORY_TEST_OWNED_SETTER(type, name, setter, ...)                                    \
    static void setter(                                                                        \
        ContentViewModel& vm,                                                                  \
        std::remove_cvref_t<decltype(std::declval<const ContentViewModel&>().name())> value) { \
        vm.setter(std::move(value));                                                           \
    }
    // The list takes one macro for each kind of field, and the owned ones go to the second. All
    // generated functions share this struct, so two fields with the same setter name and value
    // type, even from different areas, would not compile.
    QUILLORY_CONTENT_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_TEST_OWNED_SETTER, QUILLORY_FIELD_NONE,
                            QUILLORY_FIELD_NONE)
#undef QUILLORY_TEST_OWNED_SETTER

    // Each area's owned fields, reached through its view model.
#define QUILLORY_TEST_AREA_SETTER(Area, area, type, name, setter)                                 \
    static void setter(ContentViewModel& vm,                                                      \
                       std::remove_cvref_t<decltype(std::declval<const Area&>().name())> value) { \
        vm.area().setter(std::move(value));                                                       \
    }
#define QUILLORY_TEST_WORLD_SETTER(type, name, setter, ...) \
    QUILLORY_TEST_AREA_SETTER(WorldArea, world, type, name, setter)
    QUILLORY_WORLD_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_TEST_WORLD_SETTER)
#undef QUILLORY_TEST_WORLD_SETTER
#define QUILLORY_TEST_CAST_SETTER(type, name, setter, ...) \
    QUILLORY_TEST_AREA_SETTER(CastArea, cast, type, name, setter)
    QUILLORY_CAST_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_TEST_CAST_SETTER)
#undef QUILLORY_TEST_CAST_SETTER
#define QUILLORY_TEST_OUTLINE_SETTER(type, name, setter, ...) \
    QUILLORY_TEST_AREA_SETTER(OutlineArea, outline, type, name, setter)
    QUILLORY_OUTLINE_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_TEST_OUTLINE_SETTER)
#undef QUILLORY_TEST_OUTLINE_SETTER
#define QUILLORY_TEST_THREADS_SETTER(type, name, setter, ...) \
    QUILLORY_TEST_AREA_SETTER(ThreadsArea, threads, type, name, setter)
    QUILLORY_THREADS_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_TEST_THREADS_SETTER)
#undef QUILLORY_TEST_THREADS_SETTER
#define QUILLORY_TEST_AI_SETTER(type, name, setter, ...) \
    QUILLORY_TEST_AREA_SETTER(AIArea, assistant, type, name, setter)
    QUILLORY_AI_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_TEST_AI_SETTER)
#undef QUILLORY_TEST_AI_SETTER
#define QUILLORY_TEST_EDITOR_SETTER(type, name, setter, ...) \
    QUILLORY_TEST_AREA_SETTER(EditorArea, editor, type, name, setter)
    QUILLORY_EDITOR_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_TEST_EDITOR_SETTER)
#undef QUILLORY_TEST_EDITOR_SETTER
#undef QUILLORY_TEST_AREA_SETTER
};

namespace test {
using Internals = ContentViewModelTestAccess;
}  // namespace test

}  // namespace quillory
