#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Services/AI/AIService.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/SceneTexts.h"
#include "ViewModels/Settled.h"

namespace quillory {

namespace {

SceneVersion manualSnapshot(const Scene& scene, const std::optional<QString>& label, const QDateTime& at) {
    SceneVersion version;
    version.sceneId = *scene.id;
    version.content = scene.content;
    version.wordCount = scene.wordCount;
    version.label = label;
    version.isManualSnapshot = true;
    version.revisionNumber = 0;
    version.createdAt = at;
    return version;
}

}  // namespace

void EditorArea::loadVersionHistory(qint64 sceneId) {
    QList<SceneVersion> versions;
    try {
        versions = viewModel_.db_->fetchSceneVersions(sceneId);
    } catch (...) {
        versions.clear();
    }
    setSceneVersions(std::move(versions));
}

bool EditorArea::createManualSnapshot(const Scene& scene, const std::optional<QString>& label) {
    if (!scene.id) return false;
    // The snapshot keeps what the user sees: text typed but not yet stored is stored first, and the
    // stored text is kept, not the caller's copy, which can be older than the last save.
    viewModel_.flushPendingEditorSave();
    try {
        const std::optional<Scene> stored = viewModel_.db_->fetchScene(*scene.id);
        if (!stored) throw DatabaseError::recordNotFound(QStringLiteral("Scene %1").arg(*scene.id));
        viewModel_.db_->saveSceneVersion(manualSnapshot(*stored, label, now()));
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to create snapshot: "));
        return false;
    }
    loadVersionHistory(*scene.id);
    Log::line(QStringLiteral("✅ Manual snapshot saved: ") + label.value_or(QStringLiteral("unlabeled")));
    return true;
}

bool EditorArea::restoreVersion(const SceneVersion& version, const Scene& scene) {
    if (!scene.id) return false;
    const qint64 sceneId = *scene.id;
    // Another scene's version would overwrite this scene with a foreign text.
    if (version.sceneId != sceneId) return false;
    // Text typed but not yet stored belongs in the copy below, not dropped by the reload.
    viewModel_.flushPendingEditorSave();
    try {
        // The copy keeps the text the restore overwrites, which is the stored one: the caller's
        // copy of the scene can be older than the last save.
        const std::optional<Scene> current = viewModel_.db_->fetchScene(sceneId);
        if (!current) throw DatabaseError::recordNotFound(QStringLiteral("Scene %1").arg(sceneId));
        viewModel_.db_->saveSceneVersion(manualSnapshot(*current, QStringLiteral("Before restore"), now()));
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to restore version: "));
        return false;
    }
    if (!viewModel_.saveSceneContent(sceneId, version.content)) {
        // The save logged its failure; the history shows the copy that was kept.
        loadVersionHistory(sceneId);
        return false;
    }
    // The editor reloads from the selection when the token moves, so the selection holds the restored
    // text first; read before, the editor would show the old text and autosave it back.
    viewModel_.adoptRowNow(sceneId);
    viewModel_.setSceneContentReloadToken(QUuid::createUuid());
    loadVersionHistory(sceneId);
    Log::line(QStringLiteral("✅ Restored version from ") + version.relativeTimeString(now()));
    return true;
}

void EditorArea::loadRewriteBaseline(const std::optional<Scene>& scene) {
    std::optional<SceneVersion> baseline;
    if (scene && scene->rewriteBaselineVersionId) {
        try {
            baseline = viewModel_.db_->fetchSceneVersion(*scene->rewriteBaselineVersionId);
            if (!baseline && scene->id) {
                // An original the library no longer holds (changed outside the program) stands as an
                // empty one, so the rewrite can still be kept or discarded.
                SceneVersion lost;
                lost.sceneId = *scene->id;
                lost.revisionNumber = std::max<qint64>(scene->revisionNumber - 1, 1);
                baseline = lost;
            }
        } catch (...) {
            baseline.reset();
        }
    }
    setRewriteBaseline(std::move(baseline));
}

void EditorArea::refreshScenesAfterRewrite(qint64 chapterId) {
    try {
        viewModel_.db_->updateWordCounts();
    } catch (...) {
    }
    viewModel_.refreshScenes(chapterId);
    // The book's and chapter's totals as the library now holds them, for the sidebar and an export.
    viewModel_.refreshTotals(chapterId);
}

namespace {
// A rewrite's start or end is answered by the next start or end of it, not by a save of its text.
constexpr const char* kRewrite = "rewrite";
}  // namespace

bool EditorArea::beginRewrite(const Scene& scene) {
    if (!scene.id) return false;
    const qint64 sceneId = *scene.id;
    try {
        // A second start would freeze the half-done rewrite as the original and lose the way back.
        const std::optional<Scene> current = viewModel_.db_->fetchScene(sceneId);
        if (current && current->isRewriting()) {
            Log::line(
                QStringLiteral("⚠️ Refusing to start a rewrite: scene %1 is already being rewritten")
                    .arg(sceneId));
            return false;
        }
    } catch (...) {
        // The start below reads the scene again and reports the failure.
    }
    DatabaseManager::RewriteStart start;
    try {
        start = viewModel_.db_->beginRewrite(sceneId);
    } catch (...) {
        viewModel_.setError(std::current_exception());
        viewModel_.noteFailedRecord(kRewrite, sceneId);
        return false;
    }
    viewModel_.noteStoredRecord(kRewrite, sceneId);
    // A save queued before the start would put the copy without the baseline back.
    viewModel_.supersedeQueuedAdoptions(sceneId);
    setRewriteBaseline(start.baseline);
    setRewriteFeedback(std::nullopt);
    setRewriteFeedbackError(std::nullopt);
    viewModel_.setSelectedScene(start.scene);
    refreshScenesAfterRewrite(start.scene.chapterId);
    loadVersionHistory(sceneId);
    Log::line(
        QStringLiteral("✅ Rewrite started — original frozen as Draft %1").arg(start.baseline.revisionNumber));
    return true;
}

bool EditorArea::finishRewrite(const Scene& scene) {
    if (!scene.id) return false;
    // The rewrite kept is the text on screen.
    viewModel_.flushPendingEditorSave();
    Scene kept;
    try {
        kept = viewModel_.db_->finishRewrite(*scene.id);
    } catch (...) {
        viewModel_.setError(std::current_exception());
        viewModel_.noteFailedRecord(kRewrite, *scene.id);
        return false;
    }
    viewModel_.noteStoredRecord(kRewrite, *scene.id);
    viewModel_.supersedeQueuedAdoptions(*scene.id);
    setRewriteBaseline(std::nullopt);
    viewModel_.setSelectedScene(kept);
    refreshScenesAfterRewrite(kept.chapterId);
    loadVersionHistory(*scene.id);
    Log::line(QStringLiteral("✅ Rewrite kept as Draft %1").arg(kept.revisionNumber));
    return true;
}

bool EditorArea::abandonRewrite(const Scene& scene) {
    if (!scene.id) return false;
    // Text typed into the rewrite but not yet stored belongs in the rewrite that is kept as a version.
    viewModel_.flushPendingEditorSave();
    Scene restored;
    try {
        restored = viewModel_.db_->abandonRewrite(*scene.id);
    } catch (...) {
        viewModel_.setError(std::current_exception());
        viewModel_.noteFailedRecord(kRewrite, *scene.id);
        return false;
    }
    viewModel_.noteStoredRecord(kRewrite, *scene.id);
    viewModel_.supersedeQueuedAdoptions(*scene.id);
    // The text changed behind the save road: the next save measures its words from the original.
    viewModel_.lastSavedWordCounts_.insert(*scene.id, restored.wordCount);
    setRewriteBaseline(std::nullopt);
    setRewriteFeedback(std::nullopt);
    viewModel_.setSelectedScene(restored);
    viewModel_.setSceneContentReloadToken(QUuid::createUuid());
    refreshScenesAfterRewrite(restored.chapterId);
    loadVersionHistory(*scene.id);
    Log::line(QStringLiteral("✅ Rewrite abandoned — original restored"));
    return true;
}

void EditorArea::analyzeRewrite(const Scene& scene) {
    if (!rewriteBaseline_) return;
    const QString original = decodePlainText(rewriteBaseline_->content);
    const QString revised = decodePlainText(scene.content);
    // The toggle would close a panel that already shows the feedback the user asks for.
    const auto showFeedback = [this] {
        if (!viewModel_.showAIPanel_ || viewModel_.aiPanelMode_ != ContentViewModel::AIPanelMode::feedback)
            viewModel_.openAIPanel(ContentViewModel::AIPanelMode::feedback);
    };
    if (revised.trimmed().isEmpty()) {
        setRewriteFeedbackError(
            QStringLiteral("Write some of the new draft first — there's nothing to compare yet."));
        showFeedback();
        return;
    }
    showFeedback();
    setIsAnalyzingRewrite(true);
    setRewriteFeedback(std::nullopt);
    setRewriteFeedbackError(std::nullopt);
    QString context;
    if (viewModel_.selectedManuscript_) {
        context = QStringLiteral("Novel: ") + viewModel_.selectedManuscript_->title + QStringLiteral(" — ") +
                  viewModel_.selectedManuscript_->genre + QStringLiteral(". ") +
                  viewModel_.selectedManuscript_->description;
    }
    whenSettled(this, viewModel_.ai().analyzeRewrite(scene.title, original, revised, context),
                [this](QFuture<AIService::RewriteFeedbackResponse> reply) {
                    try {
                        setRewriteFeedback(reply.result());
                    } catch (...) {
                        setRewriteFeedbackError(errorText(std::current_exception()));
                    }
                    setIsAnalyzingRewrite(false);
                });
}

}  // namespace quillory
