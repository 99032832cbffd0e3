#include <algorithm>

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Services/AI/AIService.h"
#include "ViewModels/AIArea.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/ManuscriptText.h"
#include "ViewModels/SceneTexts.h"
#include "ViewModels/SettleOnce.h"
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

// A reply handler that delivers the reply as it came.
constexpr auto passOn = [](auto reply) { return reply; };

const QString kNoScene = QStringLiteral("No scene selected.");
const QString kNoManuscript = QStringLiteral("No manuscript selected.");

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
auto ContentViewModel::onReply(QFuture<T> reply, Apply apply, Fail fail) {
    using Value = std::invoke_result_t<Apply&, T>;
    auto outcome = std::make_shared<SettleOnce<Value>>();
    QFuture<Value> settledOutcome = outcome->future();
    whenSettled(this, std::move(reply),
                [outcome, apply = std::move(apply), fail = std::move(fail)](QFuture<T> settled) mutable {
                    std::optional<T> value;
                    try {
                        settled.waitForFinished();  // rethrows the request's error
                        // A service torn down before it answered leaves nothing to apply: the outcome
                        // settles as abandoned when it is dropped.
                        if (settled.resultCount() == 0) return;
                        value = settled.result();
                    } catch (...) {
                        fail();
                        outcome->fail(std::current_exception());
                        return;
                    }
                    try {
                        outcome->succeed(apply(std::move(*value)));
                    } catch (...) {
                        outcome->fail(std::current_exception());
                    }
                });
    return settledOutcome;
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

QFuture<QString> EditorArea::performAIEdit(const QString& text, const QString& instruction) {
    if (text.isEmpty()) return notSent<QString>(QStringLiteral("There is no text to rewrite."));
    return viewModel_.onReply(viewModel_.ai().refineText(text, instruction), passOn, [this] {
        viewModel_.reportEditorFailure(QStringLiteral("❌ AI Edit Failed: "), QStringLiteral("AI Edit Failed"),
                                       QStringLiteral("Could not complete AI edit: "));
    });
}

QFuture<QString> EditorArea::expandText(const QString& prompt) {
    return viewModel_.onReply(viewModel_.ai().expandText(prompt), passOn, [this] {
        viewModel_.reportEditorFailure(QStringLiteral("❌ AI Expansion Failed: "),
                                       QStringLiteral("AI Expansion Failed"),
                                       QStringLiteral("Could not expand text: "));
    });
}

QFuture<QList<AIReplies::ContinuityIssue>> AIArea::analyzeContinuityForSelectedChapter() {
    if (!viewModel_.selectedScene_) return notSent<QList<AIReplies::ContinuityIssue>>(kNoScene);
    // The last typing is part of what is sent: stored first, then taken into the selection.
    viewModel_.flushPendingEditorSave();
    if (const Scene stored = viewModel_.storedScene(*viewModel_.selectedScene_);
        stored.content != viewModel_.selectedScene_->content)
        viewModel_.adoptStoredScene(stored);
    return viewModel_.onReply(
        viewModel_.ai().analyzeContinuity(decodePlainText(viewModel_.selectedScene_->content),
                                          viewModel_.cast().characters(), viewModel_.cast().locations()),
        [this](QList<AIService::ContinuityIssue> issues) {
            setContinuityIssues(issues);
            return issues;
        },
        [] { logFailure(QStringLiteral("❌ Continuity Check Failed: ")); });
}

QFuture<QString> AIArea::critiqueSelectedChapter() {
    if (!viewModel_.selectedScene_) return notSent<QString>(kNoScene);
    // The last typing is part of what is sent: stored first, then taken into the selection.
    viewModel_.flushPendingEditorSave();
    if (const Scene stored = viewModel_.storedScene(*viewModel_.selectedScene_);
        stored.content != viewModel_.selectedScene_->content)
        viewModel_.adoptStoredScene(stored);
    return viewModel_.onReply(
        viewModel_.ai().critiqueChapter(decodePlainText(viewModel_.selectedScene_->content)), passOn,
        [] { logFailure(QStringLiteral("❌ Critique Failed: ")); });
}

QFuture<QStringList> AIArea::generateBrainstormingIdeas() {
    if (!viewModel_.selectedManuscript_ || !viewModel_.selectedManuscript_->id)
        return notSent<QStringList>(kNoManuscript);
    viewModel_.flushPendingEditorSave();
    const Manuscript manuscript = *viewModel_.selectedManuscript_;
    const QString context = ManuscriptText::brainstormingContext(*viewModel_.db_, *manuscript.id);
    return viewModel_.onReply(
        viewModel_.ai().generatePlotIdeas(context, viewModel_.cast().characters(), manuscript.genre), passOn,
        [this] { viewModel_.recordFailure(QStringLiteral("❌ Brainstorming Failed: ")); });
}

QFuture<Character> AIArea::analyzeVoice(const Character& character, const std::optional<QString>& sample) {
    const std::optional<qint64> manuscriptId =
        viewModel_.selectedManuscript_ ? viewModel_.selectedManuscript_->id : std::nullopt;
    QString dialogueSample;
    QString context;
    if (sample && !sample->isEmpty()) {
        dialogueSample = *sample;
    } else if (!manuscriptId) {
        dialogueSample = kNoSample;
    } else {
        viewModel_.flushPendingEditorSave();
        context = ManuscriptText::voiceContext(*viewModel_.db_, *manuscriptId, character.name);
        if (context.isEmpty()) dialogueSample = kNoDialogueFound;
    }
    return viewModel_.onReply(
        viewModel_.ai().analyzeCharacterVoice(character, dialogueSample, context),
        [this, character](const AIService::VoiceAnalysisResponse& reply) {
            // The request takes a while: edits made meanwhile are kept, and a character deleted
            // meanwhile is not stored again.
            std::optional<Character> profiled = storedVersion(*viewModel_.db_, character);
            if (!profiled)
                throw DatabaseError::recordNotFound(
                    QStringLiteral("Character %1").arg(character.id.value_or(-1)));
            addVoiceProfile(*profiled, reply);
            if (!profiled->id) return *profiled;
            const std::optional<Character> stored = viewModel_.cast().updateCharacter(*profiled);
            if (!stored) std::rethrow_exception(viewModel_.error_);
            return *stored;
        },
        [this] { viewModel_.recordFailure(QStringLiteral("❌ Voice Analysis Failed: ")); });
}

QFuture<QString> AIArea::generateDialogue(const QList<Character>& characters, const QString& context,
                                          const QString& topic) {
    const std::optional<qint64> manuscriptId =
        viewModel_.selectedManuscript_ ? viewModel_.selectedManuscript_->id : std::nullopt;
    if (manuscriptId) viewModel_.flushPendingEditorSave();
    const QString sent =
        manuscriptId ? ManuscriptText::dialogueContext(*viewModel_.db_, *manuscriptId) : context;
    return viewModel_.onReply(viewModel_.ai().generateDialogue(characters, sent, topic), passOn, [this] {
        viewModel_.recordFailure(QStringLiteral("❌ Dialogue Generation Failed: "));
    });
}

}  // namespace quillory
