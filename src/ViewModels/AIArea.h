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
#include "Platform/QuilloryError.h"
#include "Services/AI/AIMode.h"
#include "Services/AI/AIReplyRecords.h"
#include "Services/AI/AppContext.h"
#include "Services/AI/WritingAssistanceRequest.h"
#include "ViewModels/AreaFields.h"
#include "ViewModels/ErrorText.h"

namespace quillory {

class ContentViewModel;

// The AI area's own fields (ViewModels/AreaFields.h), then the view model's fields its tools show.
#define QUILLORY_AI_FIELDS(PUBLISHED, OWNED) \
    OWNED(QList<AIReplies::ContinuityIssue>, continuityIssues, setContinuityIssues, {})
#define QUILLORY_AI_RELAYED(RELAY) \
    QUILLORY_AI_FROM_CAST(RELAY) QUILLORY_AI_FROM_VIEW_MODEL(RELAY) QUILLORY_AI_FROM_EDITOR(RELAY)
#define QUILLORY_AI_FROM_CAST(RELAY) RELAY(characters, characters)
#define QUILLORY_AI_FROM_VIEW_MODEL(RELAY)        \
    RELAY(selectedManuscript, selectedManuscript) \
    RELAY(selectedChapter, selectedChapter)       \
    RELAY(selectedScene, selectedScene)           \
    RELAY(showAIPanel, showAIPanel)
#define QUILLORY_AI_FROM_EDITOR(RELAY)      \
    RELAY(rewriteFeedback, rewriteFeedback) \
    RELAY(isAnalyzingRewrite, isAnalyzingRewrite) RELAY(rewriteFeedbackError, rewriteFeedbackError)

// The AI side panel's tools: the assistant, the chat, drafting and the analysis requests, reached as
// `ContentViewModel::assistant()`. Its screens include this header only. GUI thread only.
//
// Each request gathers its context now, returns at once and applies the reply on this object's
// thread. Its future settles exactly once: with the value, after the reply has been applied, or with
// the failure (after the failure's log line, `error` and alert as each says; RequestNotSentError when
// what it needs is missing and nothing was sent; RequestAbandonedError when the view model went away
// first). Hand it to whenSettled() with the screen as context. Scene text is always sent as plain text.
class AIArea : public QObject {
    Q_OBJECT

  public:
    QUILLORY_AREA_PUBLIC(QUILLORY_AI_FIELDS, QUILLORY_AI_RELAYED)

    const QList<Character>& characters() const;
    const std::optional<Manuscript>& selectedManuscript() const;
    const std::optional<Chapter>& selectedChapter() const;
    const std::optional<Scene>& selectedScene() const;
    bool showAIPanel() const;
    void setShowAIPanel(bool value);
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
    // The writing assistant's request about the selected scene as things are now: the scene's plain
    // text (empty without a scene, or when it cannot be decoded), the question only in `question`
    // mode, all characters and locations, the selected manuscript's genre.
    AIRequests::WritingAssistanceRequest writingAssistanceRequest(
        AIMode mode, const std::optional<QString>& question) const;
    // Sends writingAssistanceRequest() (RequestNotSentError without a selected scene); a failure
    // carries the cause's own text.
    QFuture<QString> askWritingAssistant(AIMode mode, const std::optional<QString>& question);
    // What the assistant chat knows: the selected titles ("Untitled", "Unknown Chapter" without
    // them), the selected scene's plain text, the whole selected stored manuscript read from the
    // library in reading order (each scene's plain text and a blank line), and the story bible lists.
    AIRequests::AppContext chatContext() const;
    // The assistant's answer to the conversation (the newest turn last), with chatContext() of now.
    QFuture<QString> chatWithAssistant(const QList<AIReplies::ChatMessage>& history);

    // Drafting without a selected stored manuscript or a selected chapter.
    class DraftingError : public QuilloryError {
      public:
        DraftingError() : QuilloryError(QStringLiteral("No manuscript or chapter selected.")) {}
        static QString domain() { return QStringLiteral("ContentViewModel"); }
        static int code() { return 400; }
    };
    // The selected chapter written from its blueprint, in the voice of the chapters before it. Reports
    // "Reading previous chapters for context..." and "Drafting chapter..." through `status` as it goes.
    // Fails with DraftingError without a selected stored manuscript or a selected chapter, with the
    // chapter read's error, or with the AI service's error; stores nothing.
    QFuture<QString> draftChapter(const QList<OutlineItem>& blueprintScenes, const QString& customPrompt,
                                  const std::function<void(const QString&)>& status);
    // A draft that arrived but could not be added to its scene: the draft and the scene travel with
    // the failure, so the draft can be stored again (storeDraft) without a new request.
    class DraftNotStoredError : public QuilloryError {
      public:
        DraftNotStoredError(QString draft, qint64 sceneId, const std::exception_ptr& cause);
        const QString& draft() const { return draft_; }
        qint64 sceneId() const { return sceneId_; }

      private:
        QString draft_;
        qint64 sceneId_;
    };
    // draftChapter(), then the draft appended after a blank line to the scene selected at this call (not
    // the one selected when the reply comes), in that scene's own formatting, and stored; an editor
    // showing the scene is told to reload. Fails with DraftNotStoredError, storing nothing, when the
    // scene is gone, its text unreadable or the library refuses the store. With no stored scene
    // selected the draft is only returned.
    QFuture<QString> draftChapterIntoSelectedScene(const QList<OutlineItem>& blueprintScenes,
                                                   const QString& customPrompt,
                                                   const std::function<void(const QString&)>& status);
    // Appends `separator` and `text` to the scene's stored text, also when it is empty, after the open
    // editor stored its pending text: to plain text as text, to formatted text in the format of its
    // last character. Stores through saveSceneContent and, when the scene is open, puts the stored
    // row into the selection and moves `sceneContentReloadToken`. False, storing nothing and with the
    // reason in `error` (no alert: the caller reports it), when the scene is gone, its formatted text
    // cannot be read or the save fails.
    bool appendTextToScene(qint64 sceneId, const QString& text,
                           const QString& separator = QStringLiteral("\n\n"));
    // Adds a draft that arrived earlier to the scene as draftChapterIntoSelectedScene does; no request.
    // False, storing nothing, with the reason in `error`.
    bool storeDraft(qint64 sceneId, const QString& draft);
    // The scene cards a chapter is drafted from (OutlineArea::chapterBlueprint).
    QList<OutlineItem> chapterBlueprint(qint64 chapterId) const;

  Q_SIGNALS:
    void changed(quillory::AIArea::Field field);

  private:
    // appendTextToScene(); a drafted chapter goes into an empty plain scene without the separator, and
    // a refusal names it.
    enum class Addition { text, draftedChapter };
    bool appendToScene(qint64 sceneId, const QString& text, const QString& separator, Addition addition);

    QUILLORY_AREA_PRIVATE(AIArea, QUILLORY_AI_FIELDS)
};

}  // namespace quillory
