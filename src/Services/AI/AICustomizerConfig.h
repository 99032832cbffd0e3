#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "Models/Enumerations.h"

namespace quillory {

// The response-style settings: levels that shape the instructions sent with writing-assistance
// requests. Any integer is kept as it is; the prompt builder decides what an unusual one means.
struct AICustomizerConfig {
    enum class Genre {
        general,
        fantasy,
        scifi,
        romance,
        mysteryThriller,
        literaryFiction,
        ya,
        horror,
        historicalFiction,
    };

    qint64 feedbackIntensity = 3;
    qint64 detailLevel = 3;
    qint64 positivityBalance = 3;
    qint64 professionalLevel = 2;
    qint64 prosePolish = 2;
    qint64 dialogueEmphasis = 2;
    qint64 showVsTell = 1;
    qint64 pacingAnalysis = 1;
    Genre selectedGenre = Genre::general;
    qint64 worldBuilding = 1;
    qint64 romanticTension = 1;
    qint64 suspensePacing = 1;
    qint64 characterAuthenticity = 1;
    qint64 atmosphericElements = 1;
    qint64 historicalAccuracy = 1;
    qint64 developmentDepth = 2;
    qint64 plotStructure = 1;
    qint64 conflictAnalysis = 2;
    qint64 relationshipDynamics = 1;
    qint64 responseLength = 2;
    qint64 exampleInclusion = 1;
    qint64 creativityLevel = 3;
    qint64 readerFocus = 3;

    static const AICustomizerConfig& gentleMentor();
    static const AICustomizerConfig& professionalEditor();
    static const AICustomizerConfig& genreExpert();

    // One member per field, named like the field; the genre as its raw text.
    QJsonObject toJson() const;
    // Strict: every member present and of its kind, else nullopt with the reason in `error`.
    // Members it does not know are ignored.
    static std::optional<AICustomizerConfig> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const AICustomizerConfig&) const = default;
};

QUILLORY_RAW_ENUM(AICustomizerConfig::Genre, {AICustomizerConfig::Genre::general, "General"},
                  {AICustomizerConfig::Genre::fantasy, "Fantasy"},
                  {AICustomizerConfig::Genre::scifi, "Science Fiction"},
                  {AICustomizerConfig::Genre::romance, "Romance"},
                  {AICustomizerConfig::Genre::mysteryThriller, "Mystery/Thriller"},
                  {AICustomizerConfig::Genre::literaryFiction, "Literary Fiction"},
                  {AICustomizerConfig::Genre::ya, "Young Adult"},
                  {AICustomizerConfig::Genre::horror, "Horror"},
                  {AICustomizerConfig::Genre::historicalFiction, "Historical Fiction"});

}  // namespace quillory
