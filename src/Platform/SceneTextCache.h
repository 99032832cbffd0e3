#pragma once

#include <QCache>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

#include "Platform/CanonicalText.h"
#include "Platform/ScriptNeeds.h"

namespace quillory {

// The decoded plain text of stored scene texts, and for searching its comparison index, kept between
// searches, exports and AI requests. Decoding a formatted scene costs far more than any look-up, and a
// look-up must not cost what it saves: a stored scene is found by its id, the moment of its last save
// and its word count, all read without its text; a text without a scene by its hash. Two saves can
// share both moment and count, so every write of a scene's row forgets its entries (forgetScene), and
// a text decoded while its scene was written is handed out but not kept. Entries are evicted
// oldest-used first once their decoded forms pass the byte budget.
class SceneTextCache {
  public:
    struct Key {
        qint64 sceneId = -1;  // -1: keyed by the text's hash
        qint64 updatedAtMs = 0;
        qint64 wordCount = 0;
        size_t hash = 0;

        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& k, size_t seed = 0) {
            return qHashMulti(seed, k.sceneId, k.updatedAtMs, k.wordCount, k.hash);
        }
    };
    static Key sceneKey(qint64 sceneId, qint64 updatedAtMs, qint64 wordCount) {
        return {sceneId, updatedAtMs, wordCount, 0};
    }
    static Key textKey(const QString& stored) { return {-1, stored.size(), 0, qHash(stored)}; }

    // The plain text and, once asked for, its comparison index in each case mode.
    struct Entry {
        QString plain;
        ScriptNeeds needs;  // of the plain text, told once as it is decoded
        qsizetype storedLength = 0;
        std::shared_ptr<const CanonicalText> index[2];
    };

    explicit SceneTextCache(qsizetype budgetBytes = kDefaultBudget) : cache_(budgetBytes) {}
    static SceneTextCache& shared();

    // The plain text of the stored text under `key`; `stored` is called only on a miss. A hit whose
    // stored text had another length than `storedLength` (when given) counts as a miss.
    QString plainText(const Key& key, const std::function<QString()>& stored, qsizetype storedLength = -1);

    struct Searchable {
        QString plain;
        ScriptNeeds needs;
        std::shared_ptr<const CanonicalText> index;
    };
    Searchable searchable(const Key& key, CanonicalText::Case mode, const std::function<QString()>& stored);

    // Drops every entry of the stored scene; a decode of it under way is not kept.
    void forgetScene(qint64 sceneId);

    // Whether the stored scene under `key` is decoded already, with no decoding.
    bool contains(const Key& key) const;

    // Bytes held by the decoded texts and indexes.
    qsizetype bytes() const;
    void clear();

    static constexpr qsizetype kDefaultBudget = 64 * 1024 * 1024;

  private:
    std::shared_ptr<Entry> entry(const Key& key, const std::function<QString()>& stored,
                                 qsizetype storedLength);
    // Keeps `entry` unless its scene was written since `generation` was read.
    void put(const Key& key, const std::shared_ptr<Entry>& entry, quint64 generation);
    quint64 generationLocked(const Key& key) const {
        return key.sceneId < 0 ? 0 : writes_.value(key.sceneId);
    }

    mutable QMutex mutex_;
    QCache<Key, std::shared_ptr<Entry>> cache_;
    QHash<qint64, quint64> writes_;  // scene id → writes seen
};

}  // namespace quillory
