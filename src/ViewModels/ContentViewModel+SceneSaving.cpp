#include <QCache>
#include <QMutex>
#include <cmath>

#include "Models/WordCount.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/RecordLists.h"

namespace quillory {

namespace {

// At most one automatic version per scene in this many seconds of saving.
constexpr double kAutoVersionInterval = 300.0;
constexpr qint64 kAutoVersionsKept = 50;

// Decoding a formatted scene costs far more than hashing its stored text, and the same texts are read
// over and over: every search, every redraw of untitled scenes in a list, every AI context. Entries are
// keyed by the stored text's 64-bit hash and length and evicted oldest-used first.
class PlainTextCache {
  public:
    QString plainText(const QString& stored) {
        const Key key{qHash(stored), stored.size()};
        {
            QMutexLocker lock(&mutex_);
            if (const QString* hit = cache_.object(key)) return *hit;
        }
        QString plain = SceneText::plainText(stored);
        QMutexLocker lock(&mutex_);
        cache_.insert(key, new QString(plain), std::max<qsizetype>(plain.size(), 1));
        return plain;
    }

  private:
    struct Key {
        size_t hash;
        qsizetype size;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.hash, key.size); }
    };
    QMutex mutex_;
    QCache<Key, QString> cache_{16 * 1024 * 1024};  // characters of plain text: several books' worth
};

}  // namespace

QString ContentViewModel::decodePlainText(const QString& stored) {
    if (!SceneText::isEncoded(stored)) return stored;
    static PlainTextCache cache;
    return cache.plainText(stored);
}

bool ContentViewModel::saveSceneContent(qint64 sceneId, const QString& content) {
    std::optional<Scene> row;
    try {
        row = db_->fetchScene(sceneId);
    } catch (...) {
        return false;
    }
    if (!row) return false;

    Scene scene = std::move(*row);
    const bool textChanged = scene.content != content;
    const qint64 baseline = lastSavedWordCounts_.value(sceneId, scene.wordCount);
    scene.content = content;

    // The store counts the words by the one rule; its count is the count of this save.
    Scene stored;
    try {
        stored = db_->saveScene(scene);
    } catch (...) {
        // Nothing was stored, so nothing is booked and the baseline stays that of the stored text.
        recordFailure(QStringLiteral("❌ Failed to save scene: "));
        return false;
    }
    const qint64 newCount = stored.wordCount;
    lastSavedWordCounts_.insert(sceneId, newCount);

    if (textChanged) {
        const qint64 delta = newCount - baseline;
        const qint64 added = std::max<qint64>(delta, 0);
        const qint64 cut = std::max<qint64>(-delta, 0);
        post([this, added, cut] {
            if (added > 0) setSessionWordsWritten(sessionWordsWritten_ + added);
            if (cut > 0) setSessionWordsRevised(sessionWordsRevised_ + cut);
            recordWritingActivity(added, cut);
        });
    }

    // A late save of a scene the user has left must not pull the editor back to it, nor put back a
    // row that a later operation on the scene (a rewrite finished or abandoned, a restore) replaced.
    post([this, stored, epoch = sceneRowEpochs_.value(sceneId)] {
        if (sceneRowEpochs_.value(*stored.id) == epoch) adoptStoredScene(stored);
        Log::line(QStringLiteral("✅ Scene saved: %1 words").arg(stored.wordCount));
    });

    if (selectedManuscript_ && selectedManuscript_->id) {
        try {
            if (const auto manuscript = db_->fetchManuscript(*selectedManuscript_->id)) {
                post([this, m = *manuscript] {
                    QList<Manuscript> list = manuscripts_;
                    if (RecordLists::replaceFirst(list, m)) setManuscripts(std::move(list));
                    setSelectedManuscript(m);
                });
            }
        } catch (...) {
        }
    }
    if (selectedChapter_ && selectedChapter_->id) {
        try {
            if (const auto chapter = db_->fetchChapter(*selectedChapter_->id))
                post([this, c = *chapter] { setSelectedChapter(c); });
        } catch (...) {
        }
    }

    saveVersionIfNeeded(sceneId, content, newCount);
    return true;
}

void ContentViewModel::recordWritingActivity(qint64 wordsAdded, qint64 wordsCut) {
    const std::optional<qint64> manuscriptId = selectedManuscript_ ? selectedManuscript_->id : std::nullopt;
    const qint64 seconds = accrueWritingTime();
    if (wordsAdded <= 0 && wordsCut <= 0 && seconds < 1) return;
    WritingSession row;
    try {
        row = db_->addWritingActivity(manuscriptId, WritingSession::dayString(now()), wordsAdded, wordsCut,
                                      seconds);
    } catch (...) {
        return;
    }
    post([this, written = row.wordsWritten, revised = row.wordsRevised] {
        if (todayWordsWritten_ != written) setTodayWordsWritten(written);
        if (todayWordsRevised_ != revised) setTodayWordsRevised(revised);
    });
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

void ContentViewModel::saveVersionIfNeeded(qint64 sceneId, const QString& content, qint64 wordCount) {
    std::optional<SceneVersion> latest;
    try {
        latest = db_->fetchLatestSceneVersion(sceneId);
    } catch (...) {
    }
    const QDateTime moment = now();
    if (latest) {
        if (latest->content == content) return;
        const double age = double(latest->createdAt.msecsTo(moment)) / 1000.0;
        if (!latest->isManualSnapshot && age < kAutoVersionInterval) return;
    }
    SceneVersion version;
    version.sceneId = sceneId;
    version.content = content;
    version.wordCount = wordCount;
    version.isManualSnapshot = false;
    version.revisionNumber = 0;
    version.createdAt = moment;
    // The copy and the pruning share one commit (each commit waits for the disk); a failure of either
    // leaves the other standing.
    try {
        db_->writeTransaction([&](Database&) {
            try {
                db_->saveSceneVersion(version);
            } catch (...) {
            }
            try {
                db_->pruneOldAutoSaves(sceneId, kAutoVersionsKept);
            } catch (...) {
            }
        });
    } catch (...) {
    }
}

}  // namespace quillory
