#include "Views/Components/CharacterInitials.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include "Platform/ScriptNeeds.h"

namespace quillory {

namespace {

// Thai and Lao write these vowels before the consonant they follow in speech; a reader takes the
// consonant for the word's first letter.
bool leadingVowel(QStringView letter) {
    if (letter.size() != 1) return false;
    const char16_t c = letter.front().unicode();
    return (c >= 0x0E40 && c <= 0x0E44) || (c >= 0x0EC0 && c <= 0x0EC4);
}

// The first `n` letters of `word` as initials: whole user-perceived characters, a leading vowel passed
// over for the consonant after it.
QString firstLetters(const QString& word, int n) {
    // A word without marks, joiners or surrogates has a letter per code unit, and no leading vowel.
    if (!ScriptNeeds::of(word).has(ScriptNeeds::Marks)) return word.left(n);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    QString letters;
    qsizetype start = 0;
    for (qsizetype end; n > 0 && (end = finder.toNextBoundary()) != -1; start = end) {
        const QStringView letter = QStringView(word).mid(start, end - start);
        if (leadingVowel(letter) && end < word.size()) continue;
        letters += letter;
        --n;
    }
    return letters;
}

}  // namespace

QString characterInitials(const QString& name) {
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) return QStringLiteral("?");
    if (words.size() == 1) return firstLetters(words.first(), 2).toUpper();
    return (firstLetters(words.at(0), 1) + firstLetters(words.at(1), 1)).toUpper();
}

}  // namespace quillory
