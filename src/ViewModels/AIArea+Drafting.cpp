#include <QPromise>
#include <QTextCursor>
#include <QTextDocument>

#include "Database/DatabaseManager.h"
#include "Platform/SceneText.h"
#include "Services/AI/AIService.h"
#include "ViewModels/AIArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/ErrorText.h"
#include "ViewModels/ManuscriptText.h"
#include "ViewModels/SettleOnce.h"
#include "ViewModels/Settled.h"

namespace quillory {

namespace {

// A formatted scene whose stored text cannot be read: adding to it would bury the new text in text
// that stays unreadable.
class UnreadableSceneError : public QuilloryError {
  public:
    explicit UnreadableSceneError(const QString& notAdded)
        : QuilloryError(QStringLiteral("The scene's text could not be read, so %1.").arg(notAdded)) {}
};

// The stored text with the separator and the text after it. In a formatted scene they take the format
// of the last character.
QString withTextAppended(const QString& stored, const QString& separator, const QString& text,
                         const QString& notAdded) {
    if (!SceneText::isEncoded(stored)) return stored + separator + text;
    const std::unique_ptr<QTextDocument> document = SceneText::toDocument(stored);
    if (!document) throw UnreadableSceneError(notAdded);
    QTextCursor end(document.get());
    end.movePosition(QTextCursor::End);
    const QTextCharFormat format = document->isEmpty() ? QTextCharFormat() : end.charFormat();
    end.insertText(separator + text, format);
    return SceneText::encode(*document);
}

}  // namespace

QFuture<QString> AIArea::draftChapter(const QList<OutlineItem>& blueprintScenes, const QString& customPrompt,
                                      const std::function<void(const QString&)>& status) {
    if (!viewModel_.selectedManuscript_ || !viewModel_.selectedManuscript_->id ||
        !viewModel_.selectedChapter_)
        return QtFuture::makeExceptionalFuture<QString>(std::make_exception_ptr(DraftingError()));
    const qint64 manuscriptId = *viewModel_.selectedManuscript_->id;
    const qint64 chapterOrder = viewModel_.selectedChapter_->chapterOrder;
    const auto report = [&status](const QString& text) {
        if (status) status(text);
    };
    report(QStringLiteral("Reading previous chapters for context..."));
    QString priorContext;
    try {
        priorContext = ManuscriptText::priorChapters(*viewModel_.db_, manuscriptId, chapterOrder);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<QString>(std::current_exception());
    }
    const QString blueprint = ManuscriptText::blueprintText(blueprintScenes);
    report(QStringLiteral("Drafting chapter..."));
    return viewModel_.ai().draftChapter(priorContext, blueprint, customPrompt);
}

QFuture<QString> AIArea::draftChapterIntoSelectedScene(const QList<OutlineItem>& blueprintScenes,
                                                       const QString& customPrompt,
                                                       const std::function<void(const QString&)>& status) {
    // The scene is fixed now: the user may open another one before the draft arrives.
    const std::optional<qint64> sceneId =
        viewModel_.selectedScene_ ? viewModel_.selectedScene_->id : std::nullopt;
    QFuture<QString> draft = draftChapter(blueprintScenes, customPrompt, status);
    if (!sceneId) return draft;
    // Settles with the draft once it is stored, or with the failure; abandoned when this object is
    // gone before the draft arrives.
    auto stored = std::make_shared<SettleOnce<QString>>();
    whenSettled(this, std::move(draft), [this, stored, sceneId = *sceneId](QFuture<QString> settled) {
        try {
            const QString text = settled.result();
            // A draft the library refuses is paid for: it goes back with the failure, to be kept.
            if (!storeDraft(sceneId, text)) throw DraftNotStoredError(text, sceneId, viewModel_.error_);
            stored->succeed(text);
        } catch (...) {
            stored->fail(std::current_exception());
        }
    });
    return stored->future();
}

AIArea::DraftNotStoredError::DraftNotStoredError(QString draft, qint64 sceneId,
                                                 const std::exception_ptr& cause)
    : QuilloryError(
          errorText(cause) +
          QStringLiteral(" The draft is kept in this panel; \"Add Draft to Scene\" stores it without a new "
                         "request.")),
      draft_(std::move(draft)),
      sceneId_(sceneId) {}

bool AIArea::storeDraft(qint64 sceneId, const QString& draft) {
    // The drafted chapter stands alone in an empty plain scene.
    return appendToScene(sceneId, draft, QStringLiteral("\n\n"), Addition::draftedChapter);
}

bool AIArea::appendTextToScene(qint64 sceneId, const QString& text, const QString& separator) {
    return appendToScene(sceneId, text, separator, Addition::text);
}

bool AIArea::appendToScene(qint64 sceneId, const QString& text, const QString& separator, Addition addition) {
    // Text typed into the open scene but not yet stored goes before the new text; stored after it, it
    // would overwrite it.
    if (viewModel_.selectedScene_ && viewModel_.selectedScene_->id == sceneId)
        viewModel_.flushPendingEditorSave();
    QString content;
    try {
        const std::optional<Scene> scene = viewModel_.db_->fetchScene(sceneId);
        if (!scene) throw DatabaseError::recordNotFound(QStringLiteral("Scene %1").arg(sceneId));
        const bool draft = addition == Addition::draftedChapter;
        const bool alone = draft && scene->content.isEmpty();
        content = withTextAppended(
            scene->content, alone ? QString() : separator, text,
            draft ? QStringLiteral("the draft was not added") : QStringLiteral("nothing was added"));
    } catch (...) {
        viewModel_.setError(std::current_exception());
        return false;
    }
    const std::exception_ptr earlierError = viewModel_.error_;
    if (!viewModel_.saveSceneContent(sceneId, content)) {
        if (viewModel_.error_ == earlierError)
            viewModel_.setError(std::make_exception_ptr(
                DatabaseError::recordNotFound(QStringLiteral("Scene %1").arg(sceneId))));
        return false;
    }
    // The editor holds its own copy of the open scene's text; the selection takes the stored row and
    // the token tells the editor to read it.
    if (viewModel_.selectedScene_ && viewModel_.selectedScene_->id == sceneId) {
        viewModel_.adoptRowNow(sceneId);
        viewModel_.setSceneContentReloadToken(QUuid::createUuid());
    }
    return true;
}

}  // namespace quillory
