#include "Models/POVKnowledgeEntry.h"

namespace quillory {

namespace {
struct Look {
    const char* icon;
    const char* color;
};
// In declaration order of KnowledgeCategory.
constexpr Look looks[] = {
    {"lock.fill", "#8B5CF6"},       {"eye.fill", "#F59E0B"},
    {"magnifyingglass", "#3B82F6"}, {"clock.arrow.circlepath", "#6B7280"},
    {"star.fill", "#EC4899"},       {"arrow.triangle.2.circlepath", "#EF4444"},
    {"tag.fill", "#10B981"},
};
static_assert(std::size(looks) == size_t(KnowledgeCategory::other) + 1);
}  // namespace

QString icon(KnowledgeCategory category) {
    return QString::fromLatin1(looks[size_t(category)].icon);
}

QString color(KnowledgeCategory category) {
    return QString::fromLatin1(looks[size_t(category)].color);
}

}  // namespace quillory
