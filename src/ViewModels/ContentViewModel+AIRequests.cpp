#include <algorithm>

#include "Platform/Log.h"
#include "Services/AI/AIService.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/ManuscriptText.h"
#include "ViewModels/Settled.h"

namespace quillory {

namespace {

// What the AI service reads as "no sample given".
const QString kNoSample = QStringLiteral("No sample provided. Please infer from traits.");
// Sent as the sample when the book has no scene naming the character.
const QString kNoDialogueFound = QStringLiteral("No specific dialogue found. Please infer from traits.");

// Inside a catch block: whether the error being handled says the provider has no key or model.
bool notConfigured() {
    try {
        throw;
    } catch (const AIError& error) {
        return error.kind() == AIError::Kind::notConfigured;
    } catch (...) {
        return false;
    }
}

// Inside a catch block: the log line alone.
void logFailure(const QString& prefix) {
    Log::line(prefix + errorText(std::current_exception()));
}

// A reply handler that passes the reply to the caller's completion, which may be empty.
template <class... Args>
auto handOver(std::function<void(Args...)> completion) {
    return [completion = std::move(completion)](const std::decay_t<Args>&... reply) {
        if (completion) completion(reply...);
    };
}

// The voice profile goes into the speech patterns; the voice traits join the traits, each text once,
// in code-point order.
void addVoiceProfile(Character& character, const AIService::VoiceAnalysisResponse& reply) {
    character.speechPatterns = reply.analysis;
    QStringList traits = character.traits + reply.voice_traits;
    std::sort(traits.begin(), traits.end(), [](const QString& a, const QString& b) {
        return QStringView(a).toUcs4() < QStringView(b).toUcs4();
    });
    traits.erase(std::unique(traits.begin(), traits.end()), traits.end());
    character.traits = std::move(traits);
}

// The character as stored now: nothing once it has been deleted; as given when it was never stored
// or the library cannot be read.
std::optional<Character> storedVersion(DatabaseManager& db, const Character& character) {
    if (!character.id) return character;
    try {
        const QList<Character> stored = db.fetchCharacters();
        const auto it = std::find_if(stored.cbegin(), stored.cend(),
                                     [&](const Character& c) { return c.id == character.id; });
        if (it == stored.cend()) return std::nullopt;
        return *it;
    } catch (...) {
        return character;
    }
}

}  // namespace

template <class T, class Apply, class Fail>
void ContentViewModel::onReply(QFuture<T> reply, Apply apply, Fail fail) {
    whenSettled(this, std::move(reply),
                [apply = std::move(apply), fail = std::move(fail)](QFuture<T> settled) mutable {
                    std::optional<T> value;
                    try {
                        settled.waitForFinished();  // rethrows the request's error
                        // A service torn down before it answered leaves nothing to apply and nothing to
                        // report.
                        if (settled.resultCount() == 0) return;
                        value = settled.result();
                    } catch (...) {
                        fail();
                        return;
                    }
                    apply(std::move(*value));
                });
}

void ContentViewModel::reportEditorFailure(const QString& logPrefix, const QString& title,
                                           const QString& messagePrefix) {
    recordFailure(logPrefix);
    if (notConfigured())
        showAlert(QStringLiteral("AI Not Configured"),
                  QStringLiteral(
                      "Please configure your AI API key in Settings → AI Assistant to use AI features."));
    else
        showAlert(title, messagePrefix + errorText(error_));
}

void ContentViewModel::performAIEdit(const QString& text, const QString& instruction,
                                     TextCompletion completion) {
    if (text.isEmpty()) return;
    onReply(ai().refineText(text, instruction), handOver(std::move(completion)), [this] {
        reportEditorFailure(QStringLiteral("❌ AI Edit Failed: "), QStringLiteral("AI Edit Failed"),
                            QStringLiteral("Could not complete AI edit: "));
    });
}

void ContentViewModel::expandText(const QString& prompt, TextCompletion completion) {
    onReply(ai().expandText(prompt), handOver(std::move(completion)), [this] {
        reportEditorFailure(QStringLiteral("❌ AI Expansion Failed: "), QStringLiteral("AI Expansion Failed"),
                            QStringLiteral("Could not expand text: "));
    });
}

void ContentViewModel::analyzeContinuityForSelectedChapter() {
    if (!selectedScene_) return;
    onReply(
        ai().analyzeContinuity(decodePlainText(selectedScene_->content), characters_, locations_),
        [this](QList<AIService::ContinuityIssue> issues) { setContinuityIssues(std::move(issues)); },
        [] { logFailure(QStringLiteral("❌ Continuity Check Failed: ")); });
}

void ContentViewModel::critiqueSelectedChapter(TextCompletion completion) {
    if (!selectedScene_) return;
    onReply(ai().critiqueChapter(decodePlainText(selectedScene_->content)), handOver(std::move(completion)),
            [] { logFailure(QStringLiteral("❌ Critique Failed: ")); });
}

void ContentViewModel::generateBrainstormingIdeas(std::function<void(const QStringList&)> completion) {
    if (!selectedManuscript_ || !selectedManuscript_->id) return;
    const Manuscript manuscript = *selectedManuscript_;
    const QString context = ManuscriptText::brainstormingContext(*db_, *manuscript.id);
    onReply(ai().generatePlotIdeas(context, characters_, manuscript.genre), handOver(std::move(completion)),
            [this] { recordFailure(QStringLiteral("❌ Brainstorming Failed: ")); });
}

void ContentViewModel::analyzeVoice(const Character& character, const std::optional<QString>& sample,
                                    std::function<void()> completion) {
    const std::optional<qint64> manuscriptId = selectedManuscript_ ? selectedManuscript_->id : std::nullopt;
    QString dialogueSample;
    QString context;
    if (sample && !sample->isEmpty()) {
        dialogueSample = *sample;
    } else if (!manuscriptId) {
        dialogueSample = kNoSample;
    } else {
        context = ManuscriptText::voiceContext(*db_, *manuscriptId, character.name);
        if (context.isEmpty()) dialogueSample = kNoDialogueFound;
    }
    onReply(
        ai().analyzeCharacterVoice(character, dialogueSample, context),
        [this, character, completion = std::move(completion)](const AIService::VoiceAnalysisResponse& reply) {
            // The request takes a while: edits made meanwhile are kept, and a character deleted
            // meanwhile is not stored again.
            if (std::optional<Character> profiled = storedVersion(*db_, character)) {
                addVoiceProfile(*profiled, reply);
                updateCharacter(*profiled);
            }
            if (completion) completion();
        },
        [this] { recordFailure(QStringLiteral("❌ Voice Analysis Failed: ")); });
}

void ContentViewModel::generateDialogue(const QList<Character>& characters, const QString& context,
                                        const QString& topic, TextCompletion completion) {
    const std::optional<qint64> manuscriptId = selectedManuscript_ ? selectedManuscript_->id : std::nullopt;
    const QString sent = manuscriptId ? ManuscriptText::dialogueContext(*db_, *manuscriptId) : context;
    onReply(ai().generateDialogue(characters, sent, topic), handOver(std::move(completion)),
            [this] { recordFailure(QStringLiteral("❌ Dialogue Generation Failed: ")); });
}

}  // namespace quillory
