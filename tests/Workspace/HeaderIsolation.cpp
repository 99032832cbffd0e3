// Compiled for what the view model's header leaves out: a screen that includes it gets neither the
// database layer (SQLiteCpp included) nor the AI service.
#include "ViewModels/ContentViewModel.h"

#ifdef SQLITECPP_PURE_FUNC
#error "ContentViewModel.h brings SQLiteCpp along"
#endif

namespace {

template <class T>
constexpr bool isComplete = requires {
    sizeof(T);
};

static_assert(!isComplete<SQLite::Statement>);
static_assert(!isComplete<quillory::DatabaseManager>);
static_assert(!isComplete<quillory::AIService>);
static_assert(!isComplete<quillory::AIConfiguration>);

}  // namespace
