/*
 * Compares, trims and searches the texts of records. A SearchText folds the search once and then
 * looks for that key in many fields, each folded on the spot or beforehand by prepare. Sorting
 * goes through codePointLess, which composes both names before compareCodePoints walks them.
 */
#include "Views/Components/RecordText.h"

#include <algorithm>

#include "Platform/CanonicalText.h"

namespace quillory {

namespace {

bool isTrimmed(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

}  // namespace

// UTF-16 order with surrogates moved above U+E000–U+FFFF: the order of code points.
int compareCodePoints(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x == y) continue;
        const auto lift = [](char16_t c) -> int {
            // U+1F600 starts with D83D, which becomes F83D, while FFFD becomes F7FD, so U+FFFD
            // sorts first; the raw units would give the opposite.
            if (c >= 0xD800 && c <= 0xDFFF) return c + 0x2000;
            return c >= 0xE000 ? c - 0x800 : c;
        };
        return lift(x) < lift(y) ? -1 : 1;
    }
    // With no difference in the shared length the shorter text comes first: "Ann" before "Anna".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString trimSpacesAndTabs(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && isTrimmed(text.at(start))) ++start;
    while (end > start && isTrimmed(text.at(end - 1))) --end;
    return start == 0 && end == text.size() ? text : text.mid(start, end - start);
}

SearchText::SearchText(const QString& search)
    : empty_(search.isEmpty()),
      key_(search.isEmpty() ? QString() : CanonicalText::key(search, CanonicalText::Case::Insensitive)) {}

bool SearchText::matches(const QString& text) const {
    if (empty_) return true;
    if (text.isEmpty()) return false;
    return CanonicalText(text, CanonicalText::Case::Insensitive).find(key_, 0).has_value();
}

bool SearchText::matches(const CanonicalText& field) const {
    return empty_ || field.find(key_, 0).has_value();
}

std::shared_ptr<const CanonicalText> SearchText::prepare(const QString& field) {
    return std::make_shared<const CanonicalText>(field, CanonicalText::Case::Insensitive);
}

bool matchesSearch(const QString& text, const QString& search) {
    return search.isEmpty() || SearchText(search).matches(text);
}

bool codePointLess(const QString& a, const QString& b) {
    return compareCodePoints(a.normalized(QString::NormalizationForm_C),
                             b.normalized(QString::NormalizationForm_C)) < 0;
}

}  // namespace quillory
