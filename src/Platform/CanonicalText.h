#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

#include "Platform/ScriptNeeds.h"

namespace quillory {

// Literal search in which canonically equivalent spellings are equal (a precomposed letter matches the
// letter followed by its combining mark), optionally without regard to letter case (full case folding,
// so "ß" matches "SS"). No other folding: accents, width and compatibility forms stay distinct.
//
// A match never splits a user-perceived character: it starts and ends where a letter and its combining
// marks, a surrogate pair, a Hangul syllable, CR LF or a joined emoji sequence begin. Offsets are UTF-16
// code units of the original text; a match may differ in length from the needle.
class CanonicalText {
  public:
    enum class Case { Sensitive, Insensitive };

    struct Span {
        qsizetype start = 0;
        qsizetype end = 0;
    };

    CanonicalText(const QString& text, Case mode);
    // With the text's needs told already: a text on the plain road skips the tests for marks.
    CanonicalText(const QString& text, Case mode, ScriptNeeds needs);

    // The form a needle is searched in; build it with the mode of the text.
    static QString key(const QString& needle, Case mode);

    // The first match of `needleKey` that starts at or after `from` (an original offset).
    // An empty needle never matches.
    std::optional<Span> find(QStringView needleKey, qsizetype from) const;

    // Bytes this index holds beyond the text it was built from (which it shares).
    qsizetype footprint() const;

    // The whole text in the form needles are searched in, for a scan of its own (a pattern of keys).
    const QString& key() const { return key_; }
    // The original offset of a boundary in the key; -1 inside a user-perceived character.
    qsizetype originalOffset(qsizetype keyOffset) const;

  private:
    qsizetype keyOffset(qsizetype original) const;

    QString key_;
    QString original_;
    qsizetype size_ = 0;
    bool plain_ = false;  // every code unit a character of its own, CR LF apart
    // Both empty while key and original offsets coincide (the text holds no character whose key has
    // another length): the usual case, so most scenes need no offset tables. Otherwise, per offset, the
    // other side's offset of the same character boundary, or -1 inside a character.
    std::vector<qsizetype> keyOfOriginal_;
    std::vector<qsizetype> originalOfKey_;
};

}  // namespace quillory
