#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "Models/Enumerations.h"
#include "Models/Location.h"
#include "Services/AI/JsonRecord.h"

// Records decoded from AI replies, and the chat turn. AIService re-exports each of them under its
// own name (AIService::ContinuityIssue, …). JSON keys are the member names exactly.

namespace quillory::AIReplies {

struct LocationResponse {
    QString name;
    QString description;
    LocationType locationType = LocationType::other;  // exactly one of the raw texts, or the reply fails
    QString notes;

    static auto jsonFields() {
        using R = LocationResponse;
        return std::tuple{jsonField("name", &R::name), jsonField("description", &R::description),
                          jsonField("locationType", &R::locationType), jsonField("notes", &R::notes)};
    }
    bool operator==(const LocationResponse&) const = default;
};

struct CharacterDossierResponse {
    QString name;
    QString description;
    QStringList traits;
    QString backstory;
    QStringList suggestions;

    static auto jsonFields() {
        using R = CharacterDossierResponse;
        return std::tuple{jsonField("name", &R::name), jsonField("description", &R::description),
                          jsonField("traits", &R::traits), jsonField("backstory", &R::backstory),
                          jsonField("suggestions", &R::suggestions)};
    }
    bool operator==(const CharacterDossierResponse&) const = default;
};

struct VoiceAnalysisResponse {
    QString analysis;
    double consistency_score = 0;
    QStringList voice_traits;
    QStringList suggestions;

    static auto jsonFields() {
        using R = VoiceAnalysisResponse;
        return std::tuple{
            jsonField("analysis", &R::analysis), jsonField("consistency_score", &R::consistency_score),
            jsonField("voice_traits", &R::voice_traits), jsonField("suggestions", &R::suggestions)};
    }
    bool operator==(const VoiceAnalysisResponse&) const = default;
};

struct ContinuityIssue {
    QString segment;
    QString issueDescription;
    QString severity;  // free text, as the model wrote it

    // Lists need an identity; an issue has none of its own, so every read gives a fresh one.
    QUuid id() const { return QUuid::createUuid(); }

    static auto jsonFields() {
        using R = ContinuityIssue;
        return std::tuple{jsonField("segment", &R::segment),
                          jsonField("issueDescription", &R::issueDescription),
                          jsonField("severity", &R::severity)};
    }
    bool operator==(const ContinuityIssue&) const = default;
};

struct ContinuityAnalysisResponse {
    QList<ContinuityIssue> issues;

    static auto jsonFields() { return std::tuple{jsonField("issues", &ContinuityAnalysisResponse::issues)}; }
    bool operator==(const ContinuityAnalysisResponse&) const = default;
};

struct RewriteFeedbackResponse {
    QString verdict;
    QString direction;  // free text; not checked against the words the prompt offers
    QStringList improvements;
    QStringList losses;
    QStringList suggestions;

    static auto jsonFields() {
        using R = RewriteFeedbackResponse;
        return std::tuple{jsonField("verdict", &R::verdict), jsonField("direction", &R::direction),
                          jsonField("improvements", &R::improvements), jsonField("losses", &R::losses),
                          jsonField("suggestions", &R::suggestions)};
    }
    bool operator==(const RewriteFeedbackResponse&) const = default;
};

struct OutlineGenerationResponse {
    struct GeneratedItem {
        QString title;
        QString synopsis;
        QString type;     // mapped onto an outline item type by the caller
        QString tension;  // likewise onto a tension level

        static auto jsonFields() {
            using R = GeneratedItem;
            return std::tuple{jsonField("title", &R::title), jsonField("synopsis", &R::synopsis),
                              jsonField("type", &R::type), jsonField("tension", &R::tension)};
        }
        bool operator==(const GeneratedItem&) const = default;
    };

    QList<GeneratedItem> items;

    static auto jsonFields() { return std::tuple{jsonField("items", &OutlineGenerationResponse::items)}; }
    bool operator==(const OutlineGenerationResponse&) const = default;
};

struct IdeasResponse {
    QStringList ideas;

    static auto jsonFields() { return std::tuple{jsonField("ideas", &IdeasResponse::ideas)}; }
    bool operator==(const IdeasResponse&) const = default;
};

// One turn of the assistant chat; kept in memory only.
struct ChatMessage {
    enum class Role { user, assistant };

    QUuid id;
    Role role = Role::user;
    QString content;
    QDateTime timestamp;

    // A new turn with a fresh identity, stamped now.
    static ChatMessage make(Role role, const QString& content) {
        return ChatMessage{QUuid::createUuid(), role, content, Timestamp::now()};
    }
    bool operator==(const ChatMessage&) const = default;
};

}  // namespace quillory::AIReplies

namespace quillory {
QUILLORY_RAW_ENUM(AIReplies::ChatMessage::Role, {AIReplies::ChatMessage::Role::user, QStringLiteral("user")},
                  {AIReplies::ChatMessage::Role::assistant, QStringLiteral("assistant")});
}  // namespace quillory
