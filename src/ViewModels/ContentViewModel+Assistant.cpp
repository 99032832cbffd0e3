#include "Services/AI/AIService.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/ManuscriptText.h"
#include "ViewModels/SettleOnce.h"

namespace quillory {

namespace {

// The service wraps every writing-assistance failure as "API error: API Error: <cause>"; the panel
// shows the cause alone.
QString causeText(const AIError& error) {
    static const QString wrapper = QStringLiteral("API Error: ");
    if (error.kind() == AIError::Kind::apiError && error.text().startsWith(wrapper))
        return error.text().mid(wrapper.size());
    return errorText(error);
}

}  // namespace

AIRequests::WritingAssistanceRequest ContentViewModel::writingAssistanceRequest(
    AIMode mode, const std::optional<QString>& question) const {
    AIRequests::WritingAssistanceRequest request;
    request.mode = mode;
    request.content = selectedScene_ ? decodePlainText(selectedScene_->content) : QString();
    if (mode == AIMode::question) request.question = question;
    // The location mode's input is the place to develop; left blank, the service says none was given.
    if (mode == AIMode::location && question && !question->trimmed().isEmpty())
        request.locationPrompt = question;
    request.characters = characters_;
    request.locations = locations_;
    if (selectedManuscript_) request.genre = selectedManuscript_->genre;
    return request;
}

QFuture<QString> ContentViewModel::askWritingAssistant(AIMode mode, const std::optional<QString>& question) {
    if (!selectedScene_) return notSent<QString>(QStringLiteral("No scene selected."));
    // The last typing is part of what is sent: stored first, then taken into the selection.
    flushPendingEditorSave();
    if (const Scene stored = storedScene(*selectedScene_); stored.content != selectedScene_->content)
        adoptStoredScene(stored);
    return ai()
        .provideWritingAssistance(writingAssistanceRequest(mode, question))
        .onFailed([](const AIError& error) -> QString { throw QuilloryError(causeText(error)); });
}

AIRequests::AppContext ContentViewModel::chatContext() const {
    AIRequests::AppContext context;
    context.manuscriptTitle = selectedManuscript_ ? selectedManuscript_->title : QStringLiteral("Untitled");
    context.chapterTitle = selectedChapter_ ? selectedChapter_->title : QStringLiteral("Unknown Chapter");
    if (selectedScene_) context.currentSceneText = decodePlainText(selectedScene_->content);
    if (selectedManuscript_ && selectedManuscript_->id)
        context.fullManuscriptText = ManuscriptText::fullText(*db_, *selectedManuscript_->id);
    context.characters = characters_;
    context.locations = locations_;
    context.worldItems = worldBible();
    return context;
}

QFuture<QString> ContentViewModel::chatWithAssistant(const QList<AIReplies::ChatMessage>& history) {
    // The last typing is part of what is sent: stored first, then taken into the selection.
    flushPendingEditorSave();
    if (selectedScene_)
        if (const Scene stored = storedScene(*selectedScene_); stored.content != selectedScene_->content)
            adoptStoredScene(stored);
    return ai().chatWithAssistant(history, chatContext());
}

}  // namespace quillory
