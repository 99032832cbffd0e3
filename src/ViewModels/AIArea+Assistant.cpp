#include "Services/AI/AIService.h"
#include "ViewModels/AIArea.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/ManuscriptText.h"
#include "ViewModels/SceneTexts.h"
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

AIRequests::WritingAssistanceRequest AIArea::writingAssistanceRequest(
    AIMode mode, const std::optional<QString>& question) const {
    AIRequests::WritingAssistanceRequest request;
    request.mode = mode;
    request.content =
        viewModel_.selectedScene_ ? decodePlainText(viewModel_.selectedScene_->content) : QString();
    if (mode == AIMode::question) request.question = question;
    // The location mode's input is the place to develop; left blank, the service says none was given.
    if (mode == AIMode::location && question && !question->trimmed().isEmpty())
        request.locationPrompt = question;
    request.characters = viewModel_.cast().characters();
    request.locations = viewModel_.cast().locations();
    if (viewModel_.selectedManuscript_) request.genre = viewModel_.selectedManuscript_->genre;
    return request;
}

QFuture<QString> AIArea::askWritingAssistant(AIMode mode, const std::optional<QString>& question) {
    if (!viewModel_.selectedScene_) return notSent<QString>(QStringLiteral("No scene selected."));
    // The last typing is part of what is sent: stored first, then taken into the selection.
    viewModel_.flushPendingEditorSave();
    if (const Scene stored = viewModel_.storedScene(*viewModel_.selectedScene_);
        stored.content != viewModel_.selectedScene_->content)
        viewModel_.adoptStoredScene(stored);
    return viewModel_.ai()
        .provideWritingAssistance(writingAssistanceRequest(mode, question))
        .onFailed([](const AIError& error) -> QString { throw QuilloryError(causeText(error)); });
}

AIRequests::AppContext AIArea::chatContext() const {
    AIRequests::AppContext context;
    context.manuscriptTitle =
        viewModel_.selectedManuscript_ ? viewModel_.selectedManuscript_->title : QStringLiteral("Untitled");
    context.chapterTitle =
        viewModel_.selectedChapter_ ? viewModel_.selectedChapter_->title : QStringLiteral("Unknown Chapter");
    if (viewModel_.selectedScene_)
        context.currentSceneText = decodePlainText(viewModel_.selectedScene_->content);
    if (viewModel_.selectedManuscript_ && viewModel_.selectedManuscript_->id)
        context.fullManuscriptText =
            ManuscriptText::fullText(*viewModel_.db_, *viewModel_.selectedManuscript_->id);
    context.characters = viewModel_.cast().characters();
    context.locations = viewModel_.cast().locations();
    context.worldItems = viewModel_.worldBible();
    return context;
}

QFuture<QString> AIArea::chatWithAssistant(const QList<AIReplies::ChatMessage>& history) {
    // The last typing is part of what is sent: stored first, then taken into the selection.
    viewModel_.flushPendingEditorSave();
    if (viewModel_.selectedScene_)
        if (const Scene stored = viewModel_.storedScene(*viewModel_.selectedScene_);
            stored.content != viewModel_.selectedScene_->content)
            viewModel_.adoptStoredScene(stored);
    return viewModel_.ai().chatWithAssistant(history, chatContext());
}

}  // namespace quillory
