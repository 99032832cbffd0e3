#include <cmath>

#include "Database/DatabaseManager.h"
#include "Models/WordCount.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "Platform/SceneTextCache.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/RecordLists.h"
#include "ViewModels/SceneEditSession.h"
#include "ViewModels/SceneTexts.h"

namespace quillory {

namespace {

// At most one automatic version per scene in this many seconds of saving.
constexpr double kAutoVersionInterval = 300.0;
constexpr qint64 kAutoVersionsKept = 50;

}  // namespace

// The scene, the day's activity, the automatic version and its pruning are stored in one transaction:
// one commit and one disk sync per save. Inside a caller's transaction the save is a step of it.
bool ContentViewModel::saveSceneContent(qint64 sceneId, const QString& content) {
    const WritingClock clock = writingClock();
    std::optional<SceneSaveStep> step;
    try {
        db_->writeTransaction([&](Database&) { step = storeSceneContentStep(sceneId, content); });
    } catch (...) {
        rollBackWritingClock(clock);
        recordFailure(QStringLiteral("❌ Failed to save scene: "));
        noteFailedRecord(Scene::tableName, sceneId);
        return false;
    }
    if (!step) return false;
    noteStoredRecord(Scene::tableName, sceneId);
    settleSceneSave(*step);
    return true;
}

void ContentViewModel::reportKeptSceneText(qint64 sceneId, const std::exception_ptr& error) {
    QString title;
    try {
        if (const std::optional<Scene> row = db_->fetchScene(sceneId)) title = sceneDisplayTitle(*row);
    } catch (...) {
    }
    setError(std::make_exception_ptr(QuilloryError(SceneEditSession::keptText(title, error))));
    noteFailedRecord(Scene::tableName, sceneId);
}

void ContentViewModel::withdrawKeptSceneTextReport(qint64 sceneId) {
    noteStoredRecord(Scene::tableName, sceneId);
}

std::optional<QString> ContentViewModel::storedTextNotAdopted(qint64 sceneId) const {
    const auto waiting = unadoptedSceneTexts_.constFind(sceneId);
    if (waiting == unadoptedSceneTexts_.cend()) return std::nullopt;
    return waiting->second;
}

void ContentViewModel::rollBackWritingClock(const WritingClock& clock) {
    lastActivityAt_ = clock.lastActivityAt;
    sessionActiveSeconds_ = clock.activeSeconds;
    pendingTodayCounts_.reset();
}

std::optional<ContentViewModel::SceneSaveStep> ContentViewModel::storeSceneContentStep(
    qint64 sceneId, const QString& content) {
    std::optional<Scene> row;
    try {
        row = db_->fetchScene(sceneId);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!row) return std::nullopt;
    SceneSaveStep step;
    Scene scene = std::move(*row);
    step.textChanged = scene.content != content;
    const bool keptTheirs = keepTextWrittenElsewhere(scene);
    const qint64 baseline = lastSavedWordCounts_.value(sceneId, scene.wordCount);
    scene.content = content;
    // The store counts the words by the one rule; its count is the count of this save.
    step.stored = db_->saveScene(scene);
    // Only a text the store took is ours: a refused one would make the stored text look written
    // elsewhere at the next save.
    storedTextHashes_.insert(sceneId, qHash(content));
    if (step.textChanged) {
        const qint64 delta = step.stored.wordCount - baseline;
        step.added = std::max<qint64>(delta, 0);
        step.cut = std::max<qint64>(-delta, 0);
        recordWritingActivity(step.added, step.cut);
    }
    if (selectedManuscript_ && selectedManuscript_->id) {
        try {
            step.manuscript = db_->fetchManuscript(*selectedManuscript_->id);
        } catch (const std::exception&) {
        }
    }
    if (selectedChapter_ && selectedChapter_->id) {
        try {
            step.chapter = db_->fetchChapter(*selectedChapter_->id);
        } catch (const std::exception&) {
        }
    }
    saveVersionIfNeeded(sceneId, content, step.stored.wordCount, keptTheirs);
    return step;
}

void ContentViewModel::settleSceneSave(const SceneSaveStep& step) {
    const qint64 sceneId = *step.stored.id;
    lastSavedWordCounts_.insert(sceneId, step.stored.wordCount);

    if (step.textChanged) {
        post([this, added = step.added, cut = step.cut] {
            if (added > 0) editor().setSessionWordsWritten(editor().sessionWordsWritten_ + added);
            if (cut > 0) editor().setSessionWordsRevised(editor().sessionWordsRevised_ + cut);
        });
    }
    // A late save of a scene the user has left must not pull the editor back to it, nor put back a
    // row that a later operation on the scene (a rewrite finished or abandoned, a restore) replaced.
    static qint64 saves = 0;
    const qint64 serial = ++saves;
    unadoptedSceneTexts_.insert(sceneId, {serial, step.stored.content});
    post([this, s = step.stored, epoch = sceneRowEpochs_.value(sceneId), serial] {
        if (const auto waiting = unadoptedSceneTexts_.constFind(*s.id);
            waiting != unadoptedSceneTexts_.cend() && waiting->first == serial)
            unadoptedSceneTexts_.erase(waiting);
        if (sceneRowEpochs_.value(*s.id) == epoch) adoptStoredScene(s);
        Log::line(QStringLiteral("✅ Scene saved: %1 words").arg(s.wordCount));
    });
    if (step.manuscript) {
        post([this, m = *step.manuscript] {
            QList<Manuscript> list = manuscripts_;
            if (RecordLists::replaceFirst(list, m)) setManuscripts(std::move(list));
            // Another book or chapter chosen since (a save flushed just before a switch) stays chosen.
            if (selectedManuscript_ && selectedManuscript_->id == m.id) setSelectedManuscript(m);
        });
    }
    if (step.chapter) {
        post([this, c = *step.chapter] {
            if (selectedChapter_ && selectedChapter_->id == c.id) setSelectedChapter(c);
        });
    }
    // The day's counters follow the booked row, after the other follow-ups.
    if (const auto today = std::exchange(pendingTodayCounts_, std::nullopt)) {
        post([this, written = today->first, revised = today->second] {
            if (editor().todayWordsWritten_ != written) editor().setTodayWordsWritten(written);
            if (editor().todayWordsRevised_ != revised) editor().setTodayWordsRevised(revised);
        });
    }
}

// Runs inside the save's transaction; a failure to book leaves the save standing.
void ContentViewModel::recordWritingActivity(qint64 wordsAdded, qint64 wordsCut) {
    const std::optional<qint64> manuscriptId = selectedManuscript_ ? selectedManuscript_->id : std::nullopt;
    const qint64 seconds = accrueWritingTime();
    if (wordsAdded <= 0 && wordsCut <= 0 && seconds < 1) return;
    try {
        const WritingSession row = db_->addWritingActivity(manuscriptId, WritingSession::dayString(now()),
                                                           wordsAdded, wordsCut, seconds);
        pendingTodayCounts_ = std::make_pair(row.wordsWritten, row.wordsRevised);
    } catch (const std::exception&) {
    }
}

qint64 ContentViewModel::accrueWritingTime() {
    const QDateTime moment = now();
    const std::optional<QDateTime> last = std::exchange(lastActivityAt_, moment);
    if (!last) return 0;
    const double gap = double(last->msecsTo(moment)) / 1000.0;
    if (gap <= 0 || gap > writingIdleCutoff) return 0;
    const auto seconds = qint64(std::floor(gap));
    sessionActiveSeconds_ += seconds;
    return seconds;
}

void ContentViewModel::startWritingTimer() {
    lastActivityAt_ = now();
}

void ContentViewModel::pauseWritingTimer() {
    accrueWritingTime();
    lastActivityAt_.reset();
}

bool ContentViewModel::keepTextWrittenElsewhere(const Scene& stored) {
    const auto known = storedTextHashes_.constFind(*stored.id);
    const bool ours = known != storedTextHashes_.cend() && *known == qHash(stored.content);
    const bool open =
        selectedScene_ && selectedScene_->id == stored.id && selectedScene_->content == stored.content;
    if (ours || open || stored.content.isEmpty()) return false;
    std::optional<SceneVersion> latest;
    try {
        latest = db_->fetchLatestSceneVersion(*stored.id);
    } catch (...) {
    }
    if (latest && latest->content == stored.content) return false;
    SceneVersion version;
    version.sceneId = *stored.id;
    version.content = stored.content;
    version.wordCount = stored.wordCount;
    version.isManualSnapshot = false;
    version.revisionNumber = 0;
    version.createdAt = now();
    try {
        db_->saveSceneVersion(version);
        Log::line(QStringLiteral("Scene text changed in another window kept as a version"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ContentViewModel::saveVersionIfNeeded(qint64 sceneId, const QString& content, qint64 wordCount,
                                           bool afterTheirs) {
    std::optional<SceneVersion> latest;
    try {
        latest = db_->fetchLatestSceneVersion(sceneId);
    } catch (...) {
    }
    const QDateTime moment = now();
    if (latest) {
        if (latest->content == content) return;
        const double age = double(latest->createdAt.msecsTo(moment)) / 1000.0;
        // Another window's text just kept is no version of this writer's: theirs goes in beside it,
        // so the newest version is the scene as stored.
        if (!latest->isManualSnapshot && age < kAutoVersionInterval && !afterTheirs) return;
    }
    SceneVersion version;
    version.sceneId = sceneId;
    version.content = content;
    version.wordCount = wordCount;
    version.isManualSnapshot = false;
    version.revisionNumber = 0;
    version.createdAt = moment;
    // Inside the save's transaction; a failure of either step leaves the other and the save standing.
    try {
        db_->saveSceneVersion(version);
    } catch (const std::exception&) {
    }
    try {
        db_->pruneOldAutoSaves(sceneId, kAutoVersionsKept);
    } catch (const std::exception&) {
    }
}

void ContentViewModel::flushPendingEditorSave() {
    Q_EMIT pendingSaveFlushRequested();
}

void ContentViewModel::flushPendingEditorSaveIntoSelection() {
    flushPendingEditorSave();
    if (selectedScene_ && selectedScene_->id) adoptRowNow(*selectedScene_->id);
}

}  // namespace quillory
