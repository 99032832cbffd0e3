/*
 * Gives each knowledge category a symbol and a colour from unlabelled lists, which must both
 * follow the declaration order of KnowledgeCategory, `secret` first.
 */
#include "Models/POVKnowledgeEntry.h"

#include "Models/CaseTexts.h"

namespace quillory {

QString icon(KnowledgeCategory category) {
    return caseText(category, {"lock.fill", "eye.fill", "magnifyingglass", "clock.arrow.circlepath",
                               "star.fill", "arrow.triangle.2.circlepath", "tag.fill"});
}

QString color(KnowledgeCategory category) {
    return caseText(category, {"#8B5CF6", "#F59E0B", "#3B82F6", "#6B7280", "#EC4899", "#EF4444", "#10B981"});
}

}  // namespace quillory
