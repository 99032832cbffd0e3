/*
 * Decides from a typed character and the one before it whether typographic text goes in instead.
 * substitute() only returns the change, which the caller has to apply; opensWord() chooses between
 * the opening and closing quote.
 */
#include "Views/Editor/SmartPunctuation.h"

namespace quillory::SmartPunctuation {

namespace {

bool opensWord(QChar before) {
    if (before.isNull() || before.isSpace()) return true;
    switch (before.unicode()) {
        case u'(':
        case u'[':
        case u'{':
        case u'<':
        case u'\u2014':  // em dash
        case u'\u2013':  // en dash
        case u'\u201C':  // opening double quote
        case u'\u2018':  // opening single quote
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<Substitution> substitute(QChar typed, QChar before, bool quotes, bool dashes) {
    if (quotes && typed == u'"') return Substitution{0, QString(QChar(opensWord(before) ? 0x201C : 0x201D))};
    if (quotes && typed == u'\'') return Substitution{0, QString(QChar(opensWord(before) ? 0x2018 : 0x2019))};
    // The first hyphen is already in the text, so one character is taken back and a single dash
    // stands for both.
    if (dashes && typed == u'-' && before == u'-') return Substitution{1, QString(QChar(0x2014))};
    return std::nullopt;
}

}  // namespace quillory::SmartPunctuation
