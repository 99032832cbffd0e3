#include <QPromise>
#include <QTextCursor>
#include <QTextDocument>

#include "Platform/SceneText.h"
#include "Services/AI/AIService.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/ManuscriptText.h"
#include "ViewModels/Settled.h"

namespace quillory {

namespace {

// A formatted scene whose stored text cannot be read: adding to it would bury the draft in text that
// stays unreadable.
class UnreadableSceneError : public QuilloryError {
  public:
    UnreadableSceneError()
        : QuilloryError(QStringLiteral("The scene's text could not be read, so the draft was not added.")) {}
};

// The stored text with the draft after a blank line (alone in an empty plain scene). In a formatted
// scene the draft takes the format of the last character.
QString withDraftAppended(const QString& stored, const QString& draft) {
    if (!SceneText::isEncoded(stored))
        return stored.isEmpty() ? draft : stored + QStringLiteral("\n\n") + draft;
    const std::unique_ptr<QTextDocument> document = SceneText::toDocument(stored);
    if (!document) throw UnreadableSceneError();
    QTextCursor end(document.get());
    end.movePosition(QTextCursor::End);
    const QTextCharFormat format = document->isEmpty() ? QTextCharFormat() : end.charFormat();
    end.insertText(QStringLiteral("\n\n") + draft, format);
    return SceneText::encode(*document);
}

}  // namespace

QFuture<QString> ContentViewModel::draftChapter(const QList<OutlineItem>& blueprintScenes,
                                                const QString& customPrompt,
                                                const std::function<void(const QString&)>& status) {
    if (!selectedManuscript_ || !selectedManuscript_->id || !selectedChapter_)
        return QtFuture::makeExceptionalFuture<QString>(std::make_exception_ptr(DraftingError()));
    const qint64 manuscriptId = *selectedManuscript_->id;
    const qint64 chapterOrder = selectedChapter_->chapterOrder;
    const auto report = [&status](const QString& text) {
        if (status) status(text);
    };
    report(QStringLiteral("Reading previous chapters for context..."));
    QString priorContext;
    try {
        priorContext = ManuscriptText::priorChapters(*db_, manuscriptId, chapterOrder);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<QString>(std::current_exception());
    }
    const QString blueprint = ManuscriptText::blueprintText(blueprintScenes);
    report(QStringLiteral("Drafting chapter..."));
    return ai().draftChapter(priorContext, blueprint, customPrompt);
}

QFuture<QString> ContentViewModel::draftChapterIntoSelectedScene(
    const QList<OutlineItem>& blueprintScenes, const QString& customPrompt,
    const std::function<void(const QString&)>& status) {
    // The scene is fixed now: the user may open another one before the draft arrives.
    const std::optional<qint64> sceneId = selectedScene_ ? selectedScene_->id : std::nullopt;
    QFuture<QString> draft = draftChapter(blueprintScenes, customPrompt, status);
    if (!sceneId) return draft;
    // Settles with the draft once it is stored, or with the failure; cancelled when this object is
    // gone before the draft arrives.
    auto stored = std::make_shared<QPromise<QString>>();
    stored->start();
    whenSettled(this, std::move(draft), [this, stored, sceneId = *sceneId](QFuture<QString> settled) {
        try {
            const QString text = settled.result();
            insertDraft(sceneId, text);
            stored->addResult(text);
        } catch (...) {
            stored->setException(std::current_exception());
        }
        stored->finish();
    });
    return stored->future();
}

void ContentViewModel::insertDraft(qint64 sceneId, const QString& draft) {
    // Text typed into the open scene but not yet stored goes before the draft; stored after it, it
    // would overwrite the draft.
    if (selectedScene_ && selectedScene_->id == sceneId) flushPendingEditorSave();
    const std::optional<Scene> scene = db_->fetchScene(sceneId);
    if (!scene) throw DatabaseError::recordNotFound(QStringLiteral("Scene %1").arg(sceneId));
    const QString content = withDraftAppended(scene->content, draft);
    const std::exception_ptr earlierError = error_;
    if (!saveSceneContent(sceneId, content)) {
        if (error_ != earlierError) std::rethrow_exception(error_);
        throw DatabaseError::recordNotFound(QStringLiteral("Scene %1").arg(sceneId));
    }
    if (selectedScene_ && selectedScene_->id == sceneId) {
        // The editor holds its own copy of the open scene's text; this tells it to read the new one.
        Scene open = *selectedScene_;
        open.content = content;
        setSelectedScene(std::move(open));
        setSceneContentReloadToken(QUuid::createUuid());
    }
}

}  // namespace quillory
