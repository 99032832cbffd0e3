#include "ViewModels/FindReplaceEngine.h"

#include <QCache>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <optional>

#include "Database/DatabaseManager.h"
#include "Platform/SceneText.h"
#include "Platform/SceneTextCache.h"
#include "ViewModels/SceneTexts.h"

namespace quillory {

namespace {

bool isWordCharacter(char32_t cp) {
    return QChar::isLetterOrNumber(cp) || QChar::isMark(cp);
}

// Whole characters beside a candidate, so that a letter outside the Basic Multilingual Plane is a
// letter; a lone surrogate is no letter.
char32_t codePointBefore(QStringView text, qsizetype at) {
    const char16_t u = text[at - 1].unicode();
    if (QChar::isLowSurrogate(u) && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2].unicode(), u);
    return u;
}

char32_t codePointAt(QStringView text, qsizetype at) {
    const char16_t u = text[at].unicode();
    if (QChar::isHighSurrogate(u) && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(u, text[at + 1].unicode());
    return u;
}

// Scripts written without spaces between words: where two of their letters meet, only a dictionary
// (Thai, Lao, Khmer, Myanmar) or the script's own rule tells whether a word ends there.
bool isUnspaced(QChar::Script script) {
    switch (script) {
        case QChar::Script_Thai:
        case QChar::Script_Lao:
        case QChar::Script_Khmer:
        case QChar::Script_Myanmar:
        case QChar::Script_TaiTham:
        case QChar::Script_NewTaiLue:
        case QChar::Script_TaiLe:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            return true;
        default:
            return false;
    }
}

// The word boundaries of a text, found once for the whole text the first time a junction needs them and
// kept with the text: a dictionary's pass (Thai) costs far more than the search itself, so a whole-word
// search asks it once per scene text, not once per hit or per search.
class WordBoundaries {
  public:
    explicit WordBoundaries(QStringView text) : text_(text) {}
    bool isAt(qsizetype at) {
        if (!found_) found_ = kept(text_.toString());
        return (*found_)[std::size_t(at)];
    }

  private:
    static std::shared_ptr<const std::vector<bool>> kept(const QString& text) {
        static QMutex mutex;
        // Keyed by the text itself; never destroyed, as the cache of scene texts is not.
        static auto& cache = *new QCache<QString, std::shared_ptr<const std::vector<bool>>>(8 * 1024 * 1024);
        {
            QMutexLocker lock(&mutex);
            if (const auto* hit = cache.object(text)) return *hit;
        }
        auto boundaries = std::make_shared<std::vector<bool>>(std::size_t(text.size() + 1));
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
        for (qsizetype at = 0; at != -1; at = finder.toNextBoundary()) (*boundaries)[std::size_t(at)] = true;
        std::shared_ptr<const std::vector<bool>> made = std::move(boundaries);
        QMutexLocker lock(&mutex);
        cache.insert(text, new std::shared_ptr<const std::vector<bool>>(made),
                     std::max<qsizetype>(1, text.size()));
        return made;
    }

    QStringView text_;
    std::shared_ptr<const std::vector<bool>> found_;
};

// Whether a word ends between `at - 1` and `at`, two word characters, by the text's word boundaries.
// Each Chinese letter stands as a word of its own there, so a whole-word search in Chinese finds what a
// plain one does; letters of one spaced script never part (only a non-letter ends a word there).
bool wordEndsAt(QStringView text, qsizetype at, WordBoundaries& words) {
    const char32_t before = codePointBefore(text, at), after = codePointAt(text, at);
    if (!isWordCharacter(before) || !isWordCharacter(after)) return false;
    const QChar::Script a = QChar::script(before), b = QChar::script(after);
    if (a == QChar::Script_Han || b == QChar::Script_Han) return true;
    if (a == b && !isUnspaced(a)) return false;
    // A dictionary reads the whole run of word characters around the junction, and nothing outside it
    // changes where its words part: the whole text's boundaries are the run's.
    return words.isAt(at);
}

bool isWholeWord(QStringView text, qsizetype start, qsizetype end, WordBoundaries& words) {
    return (start == 0 || !isWordCharacter(codePointBefore(text, start)) || wordEndsAt(text, start, words)) &&
           (end == text.size() || !isWordCharacter(codePointAt(text, end)) || wordEndsAt(text, end, words));
}

// A search of a whole book hands out tens of thousands of ids; a seeded generator spares a system
// call for each.
QUuid newMatchId() {
    QRandomGenerator& random = *QRandomGenerator::global();
    const quint64 high = random.generate64(), low = random.generate64();
    const auto byte = [&](int i) { return uchar(low >> (56 - 8 * i)); };
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort((high & 0x0FFF) | 0x4000),
                 uchar((byte(0) & 0x3F) | 0x80), byte(1), byte(2), byte(3), byte(4), byte(5), byte(6),
                 byte(7));
}

QString replaced(const QString& text, const std::vector<TextRange>& ranges, const QString& replacement) {
    QString out;
    out.reserve(text.size() + qsizetype(ranges.size()) * (replacement.size() + 1));
    qsizetype at = 0;
    for (const TextRange& r : ranges) {
        out += QStringView(text).mid(at, r.location - at);
        out += replacement;
        at = r.location + r.length;
    }
    out += QStringView(text).mid(at);
    return out;
}

// The format of the character at `position`; at a paragraph break, that of the break.
QTextCharFormat formatAt(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(position)) return it.fragment().charFormat();
    return block.charFormat();
}

template <class T, class Key>
QList<T> fetchedInOrder(const std::function<QList<T>()>& fetch, Key key) {
    QList<T> records;
    try {
        records = fetch();
    } catch (const std::exception&) {
        return {};
    }
    std::stable_sort(records.begin(), records.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
    return records;
}

void appendMatches(QList<SearchMatch>& out, const Chapter& chapter, qint64 sceneId, const QString& title,
                   const QString& plain, ScriptNeeds needs, const std::vector<TextRange>& ranges) {
    const QString sceneTitle = title.isEmpty() ? QStringLiteral("Untitled Scene") : title;
    for (const TextRange& r : ranges) {
        FindReplace::Snippet snippet =
            FindReplace::contextSnippet(plain, r, FindReplace::kSnippetContext, needs);
        out.append(SearchMatch{newMatchId(), sceneId, *chapter.id, chapter.title, sceneTitle, r,
                               std::move(snippet.text), plain.mid(r.location, r.length), snippet.hit,
                               snippet.direction});
    }
}

}  // namespace

TextMatcher::TextMatcher(const QString& term, bool caseSensitive, bool wholeWord)
    : mode_(caseSensitive ? CanonicalText::Case::Sensitive : CanonicalText::Case::Insensitive),
      key_(CanonicalText::key(term, mode_)),
      wholeWord_(wholeWord) {}

std::vector<TextRange> TextMatcher::ranges(const QString& text) const {
    if (isEmpty() || text.isEmpty()) return {};
    return ranges(CanonicalText(text, mode_), text);
}

std::vector<TextRange> TextMatcher::ranges(const QString& text, ScriptNeeds needs) const {
    if (isEmpty() || text.isEmpty()) return {};
    return ranges(CanonicalText(text, mode_, needs), text);
}

std::vector<TextRange> TextMatcher::ranges(const CanonicalText& index, QStringView text) const {
    std::vector<TextRange> out;
    if (isEmpty() || text.isEmpty()) return out;
    WordBoundaries words(text);
    for (qsizetype from = 0; from < text.size();) {
        const auto found = index.find(key_, from);
        if (!found) break;
        if (!wholeWord_ || isWholeWord(text, found->start, found->end, words))
            out.push_back({found->start, found->end - found->start});
        from = found->end;
    }
    return out;
}

namespace FindReplace {

namespace {

// Where letters begin and end around `start` and `end`: the first boundary at or after `start` and the
// last at or before `end`. Boundaries depend on a few neighbours only, so a window around the cuts is
// searched rather than the whole scene.
std::pair<qsizetype, qsizetype> wholeLetters(QStringView text, qsizetype start, qsizetype end) {
    constexpr qsizetype kReach = 32;
    const auto boundary = [&](qsizetype at, bool forward) {
        if (at <= 0 || at >= text.size()) return at;
        // Most cuts fall between two letters, or before a mark a step or two on: the boundary finder
        // (a dictionary's pass in Thai) only for what the neighbours leave open.
        for (qsizetype step = 0, to = at; step < 4 && to > 0 && to < text.size();
             ++step, to += forward ? 1 : -1) {
            const char16_t before = text[to - 1].unicode(), after = text[to].unicode();
            if (ScriptNeeds::letterBoundary(before, after)) return to;
            // Only a mark after its letter may be stepped over; anything else goes to the finder.
            if (!QChar::isMark(after) && after != 0x0E33 && after != 0x0EB3) break;
        }
        const qsizetype from = std::max<qsizetype>(0, at - kReach);
        const QString window = text.mid(from, std::min(text.size(), at + kReach) - from).toString();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
        finder.setPosition(at - from);
        if (finder.isAtBoundary()) return at;
        const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
        return found < 0 ? at : from + found;
    };
    return {boundary(start, true), boundary(end, false)};
}

// The direction of the paragraph around `at`: that of its first letter with a direction.
Qt::LayoutDirection paragraphDirection(QStringView text, qsizetype at) {
    const auto isBreak = [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; };
    qsizetype start = std::min(at, text.size());
    while (start > 0 && !isBreak(text[start - 1])) --start;
    qsizetype end = start;
    while (end < text.size() && !isBreak(text[end])) ++end;
    return text.mid(start, end - start).isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

}  // namespace

Snippet contextSnippet(QStringView text, TextRange hit, qsizetype context, ScriptNeeds textNeeds) {
    const qsizetype size = text.size();
    const auto [start, end] = wholeLetters(text, std::max<qsizetype>(0, hit.location - context),
                                           std::min<qsizetype>(hit.location + hit.length + context, size));
    Snippet snippet;
    snippet.text.reserve(end - start + 2);
    if (start > 0) snippet.text += u'…';
    snippet.hit = {hit.location - start + snippet.text.size(), hit.length};
    snippet.text += text.mid(start, end - start);
    if (end < size) snippet.text += u'…';
    // A text without a right-to-left letter or control has only left-to-right paragraphs.
    snippet.direction =
        textNeeds.has(ScriptNeeds::RightToLeft) ? paragraphDirection(text, hit.location) : Qt::LeftToRight;
    return snippet;
}

QList<SearchMatch> sceneMatches(const Chapter& chapter, const Scene& scene, const TextMatcher& matcher) {
    QList<SearchMatch> out;
    if (!scene.id || !chapter.id || matcher.isEmpty()) return out;
    const QString plain = decodePlainText(scene.content);
    const ScriptNeeds needs = ScriptNeeds::of(plain);
    appendMatches(out, chapter, *scene.id, scene.title, plain, needs, matcher.ranges(plain, needs));
    return out;
}

SceneTextCache::Searchable heldSceneText(DatabaseManager& db, const DatabaseManager::SceneHeading& heading,
                                         CanonicalText::Case mode) {
    const SceneTextCache::Key key =
        SceneTextCache::sceneKey(heading.id, heading.updatedAt.toMSecsSinceEpoch(), heading.wordCount);
    return SceneTextCache::shared().searchable(key, mode, [&] {
        try {
            const auto stored = db.fetchSceneText(heading.id);
            if (stored && stored->updatedAt == heading.updatedAt && stored->wordCount == heading.wordCount)
                return stored->content;
        } catch (const std::exception&) {
        }
        return QString();
    });
}

QList<SearchMatch> searchManuscript(DatabaseManager& db, qint64 manuscriptId, const TextMatcher& matcher,
                                    const QHash<qint64, QString>& unsaved) {
    QList<SearchMatch> out;
    if (matcher.isEmpty()) return out;
    const auto chapters = fetchedInOrder<Chapter>([&] { return db.fetchChapters(manuscriptId); },
                                                  [](const Chapter& c) { return c.chapterOrder; });
    QList<DatabaseManager::SceneHeading> headings;
    try {
        headings = db.fetchSceneHeadings(manuscriptId);
    } catch (const std::exception&) {
        return out;
    }
    QHash<qint64, std::pair<qsizetype, qsizetype>> byChapter;  // first heading and count
    for (qsizetype i = 0; i < headings.size(); ++i) {
        auto& range = byChapter[headings[i].chapterId];
        if (range.second++ == 0) range.first = i;
    }
    // Matched first and listed after, so the list of hits is allocated once: a common word has tens of
    // thousands of them.
    struct SceneHits {
        const Chapter* chapter;
        const DatabaseManager::SceneHeading* heading;
        QString plain;
        ScriptNeeds needs;
        std::vector<TextRange> ranges;
    };
    std::vector<SceneHits> found;
    qsizetype total = 0;
    for (const Chapter& chapter : chapters) {
        if (!chapter.id) continue;
        const auto [first, count] = byChapter.value(*chapter.id);
        for (qsizetype i = first; i < first + count; ++i) {
            const DatabaseManager::SceneHeading& heading = headings[i];
            if (const auto typed = unsaved.constFind(heading.id); typed != unsaved.cend()) {
                QString plain = decodePlainText(*typed);
                const ScriptNeeds needs = ScriptNeeds::of(plain);
                auto ranges = matcher.ranges(plain, needs);
                if (ranges.empty()) continue;
                total += qsizetype(ranges.size());
                found.push_back({&chapter, &heading, std::move(plain), needs, std::move(ranges)});
                continue;
            }
            // A scene changed or gone since its heading was read counts as empty for this search.
            const auto text = heldSceneText(db, heading, matcher.mode());
            if (text.plain.isEmpty()) continue;
            auto ranges = matcher.ranges(*text.index, text.plain);
            if (ranges.empty()) continue;
            total += qsizetype(ranges.size());
            found.push_back({&chapter, &heading, text.plain, text.needs, std::move(ranges)});
        }
    }
    out.reserve(total);
    for (const SceneHits& hits : found)
        appendMatches(out, *hits.chapter, hits.heading->id, hits.heading->title, hits.plain, hits.needs,
                      hits.ranges);
    return out;
}

SceneReplacement replaceInSceneContent(const QString& content, const TextMatcher& matcher,
                                       const QString& replacement) {
    if (!SceneText::isEncoded(content)) {
        const auto ranges = matcher.ranges(content);
        if (ranges.empty()) return {content, 0};
        return {replaced(content, ranges, replacement), qint64(ranges.size())};
    }
    const auto document = SceneText::toDocument(content);
    if (!document) return {content, 0};
    const auto ranges = matcher.ranges(SceneText::documentText(*document));
    if (ranges.empty()) return {content, 0};
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    // Last to first, so that the earlier positions stay valid.
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
        const QTextCharFormat format = formatAt(*document, int(r->location));
        cursor.setPosition(int(r->location));
        cursor.setPosition(int(r->location + r->length), QTextCursor::KeepAnchor);
        cursor.insertText(replacement, format);
    }
    cursor.endEditBlock();
    return {SceneText::encode(*document), qint64(ranges.size())};
}

void forEachSceneInReadingOrder(DatabaseManager& db, qint64 manuscriptId,
                                const std::function<void(const Chapter&, const Scene&)>& visit) {
    const auto chapters = fetchedInOrder<Chapter>([&] { return db.fetchChapters(manuscriptId); },
                                                  [](const Chapter& c) { return c.chapterOrder; });
    for (const Chapter& chapter : chapters) {
        if (!chapter.id) continue;
        const auto scenes = fetchedInOrder<Scene>([&] { return db.fetchScenes(*chapter.id); },
                                                  [](const Scene& s) { return s.sceneOrder; });
        for (const Scene& scene : scenes)
            if (scene.id) visit(chapter, scene);
    }
}

TextRange clamped(TextRange range, qsizetype size) {
    const qint64 location = std::clamp<qint64>(range.location, 0, size);
    return {location, std::clamp<qint64>(range.length, 0, size - location)};
}

}  // namespace FindReplace

}  // namespace quillory
