/*
 * Parses a sort key digit by digit, collecting an unsigned magnitude and applying the sign last.
 */
#include "Views/Components/SortKeyInput.h"

#include <limits>

namespace quillory {

SortKeyInput parseSortKey(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {SortKeyInput::Kind::noKey, 0};
    const SortKeyInput invalid{SortKeyInput::Kind::invalid, 0};
    qsizetype at = 0;
    const bool negative = trimmed[0] == u'-';
    if (negative || trimmed[0] == u'+') ++at;
    // A sign alone is no number.
    if (at == trimmed.size()) return invalid;
    // Magnitudes up to 2^63 (the negative end of the range) fit without overflow.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (; at < trimmed.size(); ++at) {
        const char16_t c = trimmed[at].unicode();
        if (c < u'0' || c > u'9') return invalid;
        const quint64 digit = c - u'0';
        // Tested before multiplying: after 922337203685477580 a positive key may still take a 7,
        // but an 8 is refused.
        if (magnitude > (limit - digit) / 10) return invalid;
        magnitude = magnitude * 10 + digit;
    }
    // Negated while unsigned, because 2^63 has no positive qint64 to negate.
    const qint64 value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return {SortKeyInput::Kind::number, value};
}

}  // namespace quillory
