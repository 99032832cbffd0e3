#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <vector>

#include "Database/DatabaseManager.h"
#include "Models/Chapter.h"
#include "Models/Scene.h"
#include "Models/SceneComment.h"
#include "Platform/CanonicalText.h"
#include "Platform/SceneTextCache.h"
#include "ViewModels/SearchMatch.h"

namespace quillory {

// The find-and-replace rule. The term is literal text (never a pattern); canonically equivalent
// spellings match, letter case only when asked; no other folding. Scanning resumes after each candidate,
// accepted or not, so hits never overlap. A whole-word candidate needs a character that is not a letter,
// mark or digit (or the end of the text) on both sides; punctuation of any kind is a boundary. In a
// script written without spaces (Thai, Lao, Khmer, Japanese kana) a word boundary found by the text's
// word breaking counts as well, and every Chinese letter is a word of its own.
class TextMatcher {
  public:
    TextMatcher(const QString& term, bool caseSensitive, bool wholeWord);

    bool isEmpty() const { return key_.isEmpty(); }
    CanonicalText::Case mode() const { return mode_; }
    std::vector<TextRange> ranges(const QString& text) const;
    // With the text's needs told already.
    std::vector<TextRange> ranges(const QString& text, ScriptNeeds needs) const;
    // With the text's index built already (in this matcher's mode).
    std::vector<TextRange> ranges(const CanonicalText& index, QStringView text) const;

  private:
    CanonicalText::Case mode_;
    QString key_;
    bool wholeWord_;
};

namespace FindReplace {

inline constexpr qsizetype kSnippetContext = 55;

struct Snippet {
    QString text;
    TextRange hit;  // where the hit stands in `text`
    // The direction of the hit's paragraph, which the snippet keeps wherever it starts.
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

// The hit with up to `context` code units on either side and "…" where the text goes on. The cuts fall
// between whole letters (a letter with its marks, a surrogate pair, a joined emoji), so the context
// may come out a few units shorter.
// `textNeeds`, when told, spares the letter and direction tests a Latin text does not need.
Snippet contextSnippet(QStringView text, TextRange hit, qsizetype context = kSnippetContext,
                       ScriptNeeds textNeeds = ScriptNeeds::any());

// The hits of one scene's stored text (plain or formatted), in text order.
QList<SearchMatch> sceneMatches(const Chapter& chapter, const Scene& scene, const TextMatcher& matcher);

struct SceneReplacement {
    QString newContent;
    qint64 count = 0;
};

// A scene's plain text and comparison index in `mode` from the shared cache, read and decoded (and
// kept) when missing. Empty when the scene changed or went since its heading was read.
SceneTextCache::Searchable heldSceneText(DatabaseManager& db, const DatabaseManager::SceneHeading& heading,
                                         CanonicalText::Case mode);

// The hits of every scene of the manuscript in reading order (see forEachSceneInReadingOrder). Scene
// texts come decoded and indexed from the shared cache; only texts it lacks are read and decoded. A
// scene in `unsaved` is searched in that text (typed, not stored yet) instead.
QList<SearchMatch> searchManuscript(DatabaseManager& db, qint64 manuscriptId, const TextMatcher& matcher,
                                    const QHash<qint64, QString>& unsaved = {});

// Every accepted occurrence replaced, in the stored form the content came in. In a formatted scene
// each replacement takes the character format of the first character it replaces, so fonts, styles,
// colours and the AI mark survive. Content that cannot be read comes back unchanged with count 0.
SceneReplacement replaceInSceneContent(const QString& content, const TextMatcher& matcher,
                                       const QString& replacement);

// The chapters of a manuscript by chapterOrder and each one's scenes by sceneOrder (both stable);
// records without an id are skipped, and a failing fetch counts as an empty list.
void forEachSceneInReadingOrder(DatabaseManager& db, qint64 manuscriptId,
                                const std::function<void(const Chapter&, const Scene&)>& visit);

// A range cut down to lie inside a text of `size` code units (a hit can go stale when its scene changes).
TextRange clamped(TextRange range, qsizetype size);

}  // namespace FindReplace

}  // namespace quillory
