#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

#include "Models/Chapter.h"
#include "Models/Character.h"
#include "Models/Manuscript.h"
#include "Models/OutlineItem.h"
#include "Models/Scene.h"
#include "Services/AI/AIMode.h"
#include "Services/AI/AIReplyRecords.h"
#include "ViewModels/ErrorText.h"

namespace quillory {

class ContentViewModel;

// The AI side panel and its tools, reached as `ContentViewModel::assistant()`. It holds nothing of its
// own: the fields stay in the view model, whose announcements of them it relays under the same
// names, so that its screens include this header only. GUI thread only.
class AIArea : public QObject {
    Q_OBJECT

  public:
    // The view model's fields the panel shows, in its declaration order.
    enum class Field {
        characters,
        selectedManuscript,
        selectedChapter,
        selectedScene,
        showAIPanel,
        continuityIssues,
        rewriteFeedback,
        isAnalyzingRewrite,
        rewriteFeedbackError
    };

    const QList<Character>& characters() const;
    const std::optional<Manuscript>& selectedManuscript() const;
    const std::optional<Chapter>& selectedChapter() const;
    const std::optional<Scene>& selectedScene() const;
    bool showAIPanel() const;
    void setShowAIPanel(bool value);
    const QList<AIReplies::ContinuityIssue>& continuityIssues() const;
    const std::optional<AIReplies::RewriteFeedbackResponse>& rewriteFeedback() const;
    bool isAnalyzingRewrite() const;
    const std::optional<QString>& rewriteFeedbackError() const;
    // The view model's last failure.
    std::exception_ptr error() const;

    // The selected scene checked against the characters and locations; the reply also replaces
    // `continuityIssues`. A failure leaves them as they were (and is not "no issues").
    QFuture<QList<AIReplies::ContinuityIssue>> analyzeContinuityForSelectedChapter();
    // A critique of the selected scene.
    QFuture<QString> critiqueSelectedChapter();
    // Plot ideas from the whole selected manuscript; needs a stored selected manuscript.
    QFuture<QStringList> generateBrainstormingIdeas();
    // Profiles the character's voice from the sample, else from the scenes of the selected manuscript
    // that name the character, else from the traits, and stores the profile in the character as it is
    // stored when the reply comes; settles with that stored character. A character deleted meanwhile
    // stays deleted (the future fails).
    QFuture<Character> analyzeVoice(const Character& character, const std::optional<QString>& sample);
    // A dialogue between the characters, set in the selected manuscript's text (the last 50,000
    // characters of it), or in `context` when no manuscript is selected.
    QFuture<QString> generateDialogue(const QList<Character>& characters, const QString& context,
                                      const QString& topic);
    // Sends the writing assistant's request about the selected scene as things are now
    // (RequestNotSentError without a selected scene); a failure carries the cause's own text.
    QFuture<QString> askWritingAssistant(AIMode mode, const std::optional<QString>& question);
    // The assistant's answer to the conversation (the newest turn last), with what the chat knows now.
    QFuture<QString> chatWithAssistant(const QList<AIReplies::ChatMessage>& history);
    // The selected chapter drafted from its blueprint, then appended after a blank line to the scene
    // selected at this call (not the one selected when the reply comes), in that scene's own
    // formatting, and stored; an editor showing the scene is told to reload. Fails, storing nothing,
    // when the scene is gone or its text unreadable. With no stored scene selected the draft is only
    // returned.
    QFuture<QString> draftChapterIntoSelectedScene(const QList<OutlineItem>& blueprintScenes,
                                                   const QString& customPrompt,
                                                   const std::function<void(const QString&)>& status);
    // Appends `separator` and `text` to the scene's stored text, also when it is empty, after the open
    // editor stored its pending text. False, storing nothing and with the reason in `error` (no alert:
    // the caller reports it), when the scene is gone, its formatted text cannot be read or the save
    // fails.
    bool appendTextToScene(qint64 sceneId, const QString& text,
                           const QString& separator = QStringLiteral("\n\n"));
    // The scene cards a chapter is drafted from: those linked to it, and the scene cards of a beat
    // linked to it (a converted beat links itself, not its cards), grouped under the beat. Ordered by
    // orderIndex; equal values keep their order in outlineItems. Beat and note cards are left out.
    QList<OutlineItem> chapterBlueprint(qint64 chapterId) const;

  Q_SIGNALS:
    void changed(quillory::AIArea::Field field);

  private:
    friend class ContentViewModel;

    explicit AIArea(ContentViewModel& viewModel);

    ContentViewModel& viewModel_;
};

}  // namespace quillory
