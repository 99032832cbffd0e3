#include "Views/Editor/CharacterNames.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "Platform/CanonicalText.h"

namespace quillory {

namespace {

bool isHorizontalSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isBlank(const QString& name) {
    return std::all_of(name.cbegin(), name.cend(), isHorizontalSpace);
}

// Compiling a whole cast's expression (into machine code) costs a hundred scans of a long scene: the
// last one is kept for the passes that follow until a name changes.
const QRegularExpression& namesExpression(const QString& pattern) {
    thread_local QString cachedPattern;
    thread_local QRegularExpression cached;
    if (pattern != cachedPattern || !cached.isValid()) {
        // Unicode word characters, so that the boundaries hold around names such as "Zoë".
        cached = QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
        cached.optimize();
        cachedPattern = pattern;
    }
    return cached;
}

// A word boundary that keeps a letter's marks (a vowel sign, a separate accent) and joiners in its word:
// PCRE's \b sees an edge after every mark, so a name ending in one was never found. Scripts written
// without spaces between words (Chinese, Japanese, Thai, Lao, Khmer, Burmese) may end a word at any
// letter.
const QString& wordBoundary() {
    static const QString word = QStringLiteral("[\\p{L}\\p{M}\\p{Nd}\\p{Nl}\\p{Pc}\\x{200C}\\x{200D}]");
    static const QString unspaced =
        QStringLiteral("[\\p{Han}\\p{Hiragana}\\p{Katakana}\\p{Thai}\\p{Lao}\\p{Khmer}\\p{Myanmar}]");
    static const QString boundary =
        QStringLiteral("(?:(?<=%1)(?!%1)|(?<!%1)(?=%1)|(?<=%2)(?=(?!\\p{M})%2))").arg(word, unspaced);
    return boundary;
}

}  // namespace

QList<NameMark> findCharacterNames(const QString& text, const QList<Character>& characters) {
    constexpr auto sensitive = CanonicalText::Case::Sensitive;
    QStringList alternatives;
    QList<char32_t> firstLetters;
    QHash<QString, std::optional<qint64>> idByName;
    for (const Character& character : characters) {
        if (isBlank(character.name)) continue;
        // Names and text are compared composed, so a name typed with a separate accent finds the
        // same name typed with a composed one, and the other way round.
        const QString name = CanonicalText::key(character.name, sensitive);
        alternatives.append(QRegularExpression::escape(name));
        const QList<uint> points = name.toUcs4();
        if (!points.isEmpty() && !firstLetters.contains(points.front())) firstLetters.append(points.front());
        // The first character of a shared name keeps it.
        if (!idByName.contains(name)) idByName.insert(name, character.id);
    }
    if (alternatives.isEmpty()) return {};

    // The letters a name can start with, asked first: the boundary's lookarounds alone leave the
    // expression nothing to skip ahead by, and it tried them at every letter of the text.
    QString starts;
    for (const char32_t letter : std::as_const(firstLetters))
        starts += QStringLiteral("\\x{%1}").arg(uint(letter), 0, 16);
    const QRegularExpression& names =
        namesExpression(QStringLiteral("(?=[%1])").arg(starts) + wordBoundary() + u'(' +
                        alternatives.join(u'|') + u')' + wordBoundary());
    if (!names.isValid()) return {};
    const CanonicalText composed(text, sensitive);
    QList<NameMark> marks;
    for (auto it = names.globalMatch(composed.key()); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto found = idByName.constFind(match.captured(1));
        if (found == idByName.cend()) continue;
        const qsizetype start = composed.originalOffset(match.capturedStart(0));
        const qsizetype end = composed.originalOffset(match.capturedEnd(0));
        if (start < 0 || end < 0) continue;
        marks.append({int(start), int(end - start), *found});
    }
    return marks;
}

}  // namespace quillory
