/*
 * Looks up decoded scene texts and fills the cache on a miss. entry() returns a hit or decodes
 * through SceneText and hands the result to put(); searchable() builds on it and adds the index
 * for one case mode. The mutex guards the cache and the write counts, but is released while text
 * is fetched, decoded or indexed. To make up for that, a scene's write count is read before the
 * work and compared again in put().
 */
#include "Platform/SceneTextCache.h"

#include "Platform/SceneText.h"

namespace quillory {

namespace {

// Measured once, at insertion; an index added to an entry already in the cache would go uncounted.
qsizetype footprint(const SceneTextCache::Entry& entry) {
    qsizetype bytes = entry.plain.size() * qsizetype(sizeof(QChar)) + qsizetype(sizeof(entry));
    for (const auto& index : entry.index)
        if (index) bytes += index->footprint();
    return std::max<qsizetype>(bytes, 1);
}

}  // namespace

SceneTextCache& SceneTextCache::shared() {
    static SceneTextCache cache;
    return cache;
}

std::shared_ptr<SceneTextCache::Entry> SceneTextCache::entry(const Key& key,
                                                             const std::function<QString()>& stored,
                                                             qsizetype storedLength) {
    quint64 generation = 0;
    {
        QMutexLocker lock(&mutex_);
        if (const auto* hit = cache_.object(key))
            if (storedLength < 0 || (*hit)->storedLength == storedLength) return *hit;
        // Must be read before stored() runs: a write that comes after it raises the count, and
        // put() then refuses the older text.
        generation = generationLocked(key);
    }
    // Decoded outside the lock: another thread may decode the same text meanwhile, which is harmless.
    const QString text = stored();
    auto made = std::make_shared<Entry>();
    made->plain = SceneText::plainText(text);
    made->needs = ScriptNeeds::of(made->plain);
    // The length of the stored form, not of the decoded text, since that is what callers pass for
    // comparison.
    made->storedLength = text.size();
    put(key, made, generation);
    return made;
}

void SceneTextCache::put(const Key& key, const std::shared_ptr<Entry>& entry, quint64 generation) {
    QMutexLocker lock(&mutex_);
    if (generationLocked(key) != generation) return;
    // The cache owns this heap-allocated pointer and may delete it at once if the cost exceeds the
    // budget. Callers hold their own shared_ptr, so their entry outlives eviction.
    cache_.insert(key, new std::shared_ptr<Entry>(entry), footprint(*entry));
}

void SceneTextCache::forgetScene(qint64 sceneId) {
    QMutexLocker lock(&mutex_);
    // Counted even when the cache is empty, because a decode under way may still be about to call
    // put().
    ++writes_[sceneId];
    if (cache_.isEmpty()) return;
    // keys() returns a copy, so removing inside the loop is fine.
    for (const Key& key : cache_.keys())
        if (key.sceneId == sceneId) cache_.remove(key);
}

bool SceneTextCache::contains(const Key& key) const {
    QMutexLocker lock(&mutex_);
    return cache_.contains(key);
}

QString SceneTextCache::plainText(const Key& key, const std::function<QString()>& stored,
                                  qsizetype storedLength) {
    return entry(key, stored, storedLength)->plain;
}

SceneTextCache::Searchable SceneTextCache::searchable(const Key& key, CanonicalText::Case mode,
                                                      const std::function<QString()>& stored) {
    // Taken before entry(), so that a write during either the decode or the index building keeps
    // the grown entry out.
    quint64 generation = 0;
    {
        QMutexLocker lock(&mutex_);
        generation = generationLocked(key);
    }
    const std::shared_ptr<Entry> found = entry(key, stored, -1);
    const int slot = mode == CanonicalText::Case::Insensitive ? 1 : 0;
    std::shared_ptr<const CanonicalText> index;
    {
        QMutexLocker lock(&mutex_);
        index = found->index[slot];
    }
    if (!index) {
        index = std::make_shared<const CanonicalText>(found->plain, mode, found->needs);
        // A new entry rather than a changed one, so that its cost is counted again.
        auto grown = std::make_shared<Entry>(*found);
        {
            QMutexLocker lock(&mutex_);
            grown->index[1 - slot] = found->index[1 - slot];
        }
        grown->index[slot] = index;
        put(key, grown, generation);
    }
    return {found->plain, found->needs, index};
}

qsizetype SceneTextCache::bytes() const {
    QMutexLocker lock(&mutex_);
    return cache_.totalCost();
}

void SceneTextCache::clear() {
    QMutexLocker lock(&mutex_);
    // The write counts stay: starting them again could let an outdated decode match.
    cache_.clear();
}

}  // namespace quillory
