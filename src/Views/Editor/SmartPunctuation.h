#pragma once

#include <QChar>
#include <QString>
#include <optional>

// Typographic substitution of typed quotes and double hyphens.
namespace quillory::SmartPunctuation {

struct Substitution {
    int removeBefore = 0;  // characters before the caret that the substitution takes back
    QString insert;
};

// What typing `typed` after `before` (a null QChar at the start of a paragraph) puts in the text in
// place of the typed character; nullopt when the character goes in as typed. Straight quotes become
// opening quotes at the start of a word (after a space, a bracket, a dash or an opening quote) and
// closing quotes or apostrophes otherwise; a hyphen typed after a hyphen makes an em dash of both.
std::optional<Substitution> substitute(QChar typed, QChar before, bool quotes, bool dashes);

}  // namespace quillory::SmartPunctuation
