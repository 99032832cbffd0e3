#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

enum class KnowledgeCategory { secret, revelation, clue, backstory, prophecy, misdirection, other };
QUILLORY_RAW_ENUM(KnowledgeCategory, {KnowledgeCategory::secret, "Secret"},
                  {KnowledgeCategory::revelation, "Revelation"}, {KnowledgeCategory::clue, "Clue"},
                  {KnowledgeCategory::backstory, "Backstory"}, {KnowledgeCategory::prophecy, "Prophecy"},
                  {KnowledgeCategory::misdirection, "Misdirection"}, {KnowledgeCategory::other, "Other"});

// System symbol name shown beside the category.
QString icon(KnowledgeCategory category);
// "#RRGGBB".
QString color(KnowledgeCategory category);

// One piece of story knowledge and who knows it. Rows are read leniently: damaged lists, notes
// and categories take fallbacks so that one bad row never hides the knowledge map.
struct POVKnowledgeEntry {
    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    std::optional<qint64> sceneId;
    QString title;
    QString notes;
    QList<qint64> knownByCharacterIds;
    QList<qint64> unknownToCharacterIds;
    KnowledgeCategory category = KnowledgeCategory::secret;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    // NULL or a missing column reads as the empty text.
    struct TextOrEmpty {
        SqlValue encode(const QString& v) const { return v; }
        QString decode(const Row& row, const char* c) const {
            return row.isNull(c) ? QString() : row.text(c);
        }
    };

    static auto columns() {
        using P = POVKnowledgeEntry;
        return std::make_tuple(
            column("id", &P::id), column("manuscript_id", &P::manuscriptId), column("scene_id", &P::sceneId),
            column("title", &P::title), column("notes", &P::notes, TextOrEmpty{}),
            column("category", &P::category, EnumWithFallback<KnowledgeCategory>{KnowledgeCategory::other}),
            column("created_at", &P::createdAt), column("updated_at", &P::updatedAt),
            column("known_by_character_ids", &P::knownByCharacterIds, LenientIdList{}),
            column("unknown_to_character_ids", &P::unknownToCharacterIds, LenientIdList{}));
    }
    QUILLORY_RECORD(POVKnowledgeEntry, "pov_knowledge_entries")
};

}  // namespace quillory
