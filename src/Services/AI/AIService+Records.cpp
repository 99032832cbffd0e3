/*
 * Generates a location or a character dossier from the writer's idea. Both public methods pass
 * their prompt halves to one template, which sends the joined text and decodes the reply into the
 * record type named by the caller. Errors from the request and from decoding share one exit
 * through processing::failAsApiError.
 */
#include "Services/AI/AIService.h"
#include "Services/AI/ProcessingRequest.h"

namespace quillory {

namespace {

// Must stay above the two closing texts: they are built from it at start-up, and objects in one
// source file are initialized in order of definition.
const QString kOutputRule = QStringLiteral(
    "Return ONLY a valid JSON object with this exact structure (no markdown, no code blocks):");

const QString kLocationOpening = QStringLiteral(
    R"(You are a worldbuilding expert for fiction writing. Generate a fictional location based on this prompt:

PROMPT: )");

// The listed types matter for decoding, because LocationResponse reads locationType as an
// enumeration and a text outside its raw values fails the whole reply.
const QString kLocationClosing =
    QStringLiteral("\n\nCreate a vivid and interesting location. ") + kOutputRule + QStringLiteral(R"(
{
  "name": "Location Name",
  "description": "2-3 sentence vivid description focusing on sensory details and atmosphere.",
  "locationType": "One of: City, Town, Village, Landmark, Building, Region, Wilderness, Other",
  "notes": "Additional worldbuilding notes, history, or significance."
}

Ensure the locationType matches one of the valid options exactly.)");

const QString kCharacterOpening = QStringLiteral(
    R"(You are a character development expert for fiction writing. Generate a character dossier based on this prompt:

PROMPT: )");

// The keys are those of CharacterDossierResponse; the number of traits and suggestions is only
// requested, as both are lists of open length.
const QString kCharacterClosing =
    QStringLiteral("\n\nCreate a complete character profile. ") + kOutputRule + QStringLiteral(R"(
{
  "name": "Character's full name",
  "description": "2-3 sentence physical appearance and personality overview",
  "traits": ["trait1", "trait2", "trait3", "trait4", "trait5"],
  "backstory": "2-3 sentence compelling backstory",
  "suggestions": ["development suggestion 1", "development suggestion 2", "development suggestion 3", "development suggestion 4"]
}

Make the character feel real, complex, and interesting. Traits should be specific personality characteristics. Suggestions should be ideas for developing the character further in the story.)");

// The idea goes in unchanged: not trimmed, not shortened.
template <class Record>
QFuture<Record> generateRecord(AIService& service, const QString& opening, const QString& idea,
                               const QString& closing) {
    // The prompt is joined before sending, so the strings need not outlive this call. The service
    // is captured by reference and has to exist when the reply is handled.
    return processing::send(service, opening + idea + closing, [&service](QFuture<QString> reply) {
        try {
            return AIService::parseJSON<Record>(reply.result());
        } catch (const std::exception& error) {
            // No value is returned on this path, so the helper has to throw.
            processing::failAsApiError(service, error);
        }
    });
}

}  // namespace

// The record type is written out because it appears only in the template's return type and cannot
// be deduced.
QFuture<AIService::LocationResponse> AIService::generateLocation(const QString& prompt) {
    return generateRecord<LocationResponse>(*this, kLocationOpening, prompt, kLocationClosing);
}

QFuture<AIService::CharacterDossierResponse> AIService::generateCharacterDossier(const QString& prompt) {
    return generateRecord<CharacterDossierResponse>(*this, kCharacterOpening, prompt, kCharacterClosing);
}

}  // namespace quillory
