#include "Models/Foreshadowing.h"

namespace quillory {

namespace {
struct Look {
    const char* displayName;
    const char* color;
};
// In declaration order of ForeshadowingStatus.
constexpr Look looks[] = {{"Planted", "orange"}, {"Paid Off", "green"}, {"Abandoned", "gray"}};
static_assert(std::size(looks) == size_t(ForeshadowingStatus::abandoned) + 1);
}  // namespace

QString displayName(ForeshadowingStatus status) {
    return QString::fromLatin1(looks[size_t(status)].displayName);
}

QString color(ForeshadowingStatus status) {
    return QString::fromLatin1(looks[size_t(status)].color);
}

}  // namespace quillory
