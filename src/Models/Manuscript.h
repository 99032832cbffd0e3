#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// Stage of work of a book; screens label the cases themselves.
enum class ManuscriptStatus { planning, drafting, revision, complete };

QUILLORY_RAW_ENUM(ManuscriptStatus, {ManuscriptStatus::planning, QStringLiteral("planning")},
                  {ManuscriptStatus::drafting, QStringLiteral("drafting")},
                  {ManuscriptStatus::revision, QStringLiteral("revision")},
                  {ManuscriptStatus::complete, QStringLiteral("complete")});

// The plot structure a book is planned on.
enum class StructureTemplate { threeAct, herosJourney, saveTheCat, fichteanCurve, custom };

QUILLORY_RAW_ENUM(StructureTemplate, {StructureTemplate::threeAct, QStringLiteral("three_act")},
                  {StructureTemplate::herosJourney, QStringLiteral("heros_journey")},
                  {StructureTemplate::saveTheCat, QStringLiteral("save_the_cat")},
                  {StructureTemplate::fichteanCurve, QStringLiteral("fichtean_curve")},
                  {StructureTemplate::custom, QStringLiteral("custom")});

// What the plot board explains about a structure; never stored.
struct StructureLearningGuide {
    QString title;
    QString summary;
    QString whyUseIt;
    QString howToUseIt;
    QStringList pros;
    QStringList cons;
    bool operator==(const StructureLearningGuide&) const = default;
};

QString displayName(StructureTemplate structure);
QString description(StructureTemplate structure);
// The custom board starts blank: 0, and nothing shows it.
qint64 beatCount(StructureTemplate structure);
StructureLearningGuide learningGuide(StructureTemplate structure);

// One book of the library. `currentWordCount` is the sum of its chapters' counts, kept by
// DatabaseManager.
struct Manuscript {
    std::optional<qint64> id;
    QString title;
    QString description;
    QString genre;
    qint64 targetWordCount = 0;
    qint64 currentWordCount = 0;
    StructureTemplate structureTemplate = StructureTemplate::threeAct;
    ManuscriptStatus status = ManuscriptStatus::planning;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = createdAt;

    static auto columns() {
        return std::make_tuple(
            column("id", &Manuscript::id), column("title", &Manuscript::title),
            column("description", &Manuscript::description), column("genre", &Manuscript::genre),
            column("target_word_count", &Manuscript::targetWordCount),
            column("current_word_count", &Manuscript::currentWordCount),
            column("structure_template", &Manuscript::structureTemplate),
            column("status", &Manuscript::status), column("created_at", &Manuscript::createdAt),
            column("updated_at", &Manuscript::updatedAt));
    }
    QUILLORY_RECORD(Manuscript, "manuscripts")
};

}  // namespace quillory
