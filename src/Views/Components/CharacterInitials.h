#pragma once

#include <QString>

namespace quillory {

// The letters shown in place of a character's portrait: the first letters of the first two words
// (words split at spaces only), else the first two letters of the one word, upper-cased; "?" for a
// name without letters. Letters are user-perceived characters, so an accent or an emoji sequence
// stays whole, and a Thai or Lao vowel written before its consonant gives way to that consonant.
QString characterInitials(const QString& name);

}  // namespace quillory
