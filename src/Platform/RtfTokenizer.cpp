/*
 * Cuts an RTF buffer into tokens by moving one cursor, pos_, towards end_. next() sorts the byte
 * at the cursor through a 256-entry class table, returns text runs, raw bytes and braces itself,
 * and hands whatever follows a backslash to controlWord(). skipGroup() moves the same cursor
 * without building tokens, so it must start inside an open group. Names and text in the tokens are
 * views of the source bytes.
 */
#include "Platform/RtfTokenizer.h"

#include <algorithm>
#include <array>
#include <climits>

namespace quillory {
namespace {

enum ByteClass : std::uint8_t { kText, kSpecial, kDropped, kByte };

constexpr std::array<std::uint8_t, 256> makeClasses() {
    std::array<std::uint8_t, 256> classes{};
    // Tab is tested ahead of the other control bytes; otherwise it would fall into the dropped
    // range below 0x20.
    for (int c = 0; c < 256; ++c) {
        if (c == '\\' || c == '{' || c == '}')
            classes[c] = kSpecial;
        else if (c == '\t' || c >= 0x80)
            classes[c] = kByte;
        else if (c < 0x20 || c == 0x7f)
            classes[c] = kDropped;
        else
            classes[c] = kText;
    }
    return classes;
}
constexpr std::array<std::uint8_t, 256> kClasses = makeClasses();

inline std::uint8_t classOf(char c) {
    // The cast matters where char is signed: byte 0xE9 would otherwise index the table at -23.
    return kClasses[static_cast<unsigned char>(c)];
}
inline bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
inline int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Word {
    std::string_view name;
    long long param = 0;
    bool hasParam = false;
};

// Reads the letters, optional signed parameter and delimiting space of a control word; `p` points at
// the first letter and ends after the word.
Word readWord(const char*& p, const char* end) {
    Word word;
    const char* start = p;
    while (p < end && isLetter(*p)) ++p;
    word.name = std::string_view(start, std::size_t(p - start));
    bool negative = false;
    // A minus belongs to the word if a digit follows: \fi-360 gives -360, while \b-x leaves "-x"
    // as text.
    if (p < end && *p == '-' && p + 1 < end && isDigit(p[1])) {
        negative = true;
        ++p;
    }
    if (p < end && isDigit(*p)) {
        word.hasParam = true;
        long long value = 0;
        for (; p < end && isDigit(*p); ++p) {
            // Growth stops once the value passes INT_MAX, so a long digit string cannot overflow
            // long long, yet its remaining digits are still consumed.
            if (value <= INT_MAX) value = value * 10 + (*p - '0');
        }
        word.param = negative ? -value : value;
    }
    // One space is part of the word; a second one is text.
    if (p < end && *p == ' ') ++p;
    return word;
}

// Moves past the data of \binN; false when it would leave the buffer.
bool skipBinaryData(const char*& p, const char* end, const Word& word, std::string_view* data) {
    const long long size = word.hasParam ? word.param : 0;
    // The size is compared with the bytes left before p moves. A missing parameter counts as 0 and
    // a negative one fails.
    if (size < 0 || size > end - p) return false;
    if (data) *data = std::string_view(p, std::size_t(size));
    p += size;
    return true;
}

}  // namespace

RtfToken RtfTokenizer::next() {
    RtfToken token;
    while (pos_ < end_) {
        const char c = *pos_;
        switch (classOf(c)) {
            case kDropped:
                ++pos_;
                continue;
            case kByte:
                ++pos_;
                token.type = RtfToken::Type::Byte;
                token.param = static_cast<unsigned char>(c);
                return token;
            case kText: {
                const char* start = pos_;
                while (pos_ < end_ && classOf(*pos_) == kText) ++pos_;
                token.type = RtfToken::Type::Text;
                token.text = std::string_view(start, std::size_t(pos_ - start));
                return token;
            }
            default:
                if (c == '{') {
                    ++pos_;
                    token.type = RtfToken::Type::GroupStart;
                    return token;
                }
                if (c == '}') {
                    ++pos_;
                    token.type = RtfToken::Type::GroupEnd;
                    return token;
                }
                ++pos_;
                if (controlWord(token)) return token;
                continue;
        }
    }
    token.type = RtfToken::Type::End;
    return token;
}

// `pos_` is just after the backslash. False when the sequence yields no token (a malformed \'
// or a backslash at the very end).
bool RtfTokenizer::controlWord(RtfToken& token) {
    if (pos_ >= end_) return false;
    const char c = *pos_;
    if (isLetter(c)) {
        const Word word = readWord(pos_, end_);
        if (word.name == "bin") {
            if (!skipBinaryData(pos_, end_, word, &token.text)) {
                token.type = RtfToken::Type::Error;
                // Moving to the end makes the following next() return End rather than tokens cut
                // from binary data.
                pos_ = end_;
                return true;
            }
            token.type = RtfToken::Type::Binary;
            return true;
        }
        token.type = RtfToken::Type::ControlWord;
        token.name = word.name;
        token.hasParam = word.hasParam;
        token.param = int(std::clamp<long long>(word.param, INT_MIN, INT_MAX));
        return true;
    }
    if (c == '\'') {
        ++pos_;
        const int high = pos_ < end_ ? hexValue(pos_[0]) : -1;
        const int low = pos_ + 1 < end_ ? hexValue(pos_[1]) : -1;
        if (high < 0 || low < 0) {
            // A lone valid digit is swallowed with the quote: \'4g resumes at "g", whereas \'zz
            // resumes at "zz".
            if (high >= 0) ++pos_;
            return false;
        }
        pos_ += 2;
        token.type = RtfToken::Type::Byte;
        token.param = high * 16 + low;
        return true;
    }
    ++pos_;
    // For a CR LF pair the CR gives "par" and the following call drops the LF, so one paragraph
    // break results.
    if (c == '\r' || c == '\n') {
        token.type = RtfToken::Type::ControlWord;
        token.name = "par";
        return true;
    }
    token.type = RtfToken::Type::ControlSymbol;
    token.symbol = c;
    return true;
}

bool RtfTokenizer::skipGroup(int depthBudget) {
    // The group being skipped is level 1, so a budget of 1 fails at the first nested brace.
    int depth = 1;
    while (pos_ < end_) {
        const char c = *pos_;
        if (c == '{') {
            ++pos_;
            if (++depth > depthBudget) return false;
        } else if (c == '}') {
            ++pos_;
            if (--depth == 0) return true;
        } else if (c == '\\') {
            ++pos_;
            if (pos_ < end_ && isLetter(*pos_)) {
                const Word word = readWord(pos_, end_);
                // Binary data may contain brace bytes, so it is jumped by length to keep them out
                // of the depth count.
                if (word.name == "bin" && !skipBinaryData(pos_, end_, word, nullptr)) return false;
            } else if (pos_ < end_) {
                // Stepping over the escaped character keeps \{ and \} from changing the depth.
                ++pos_;
            }
        } else {
            ++pos_;
        }
    }
    return false;
}

}  // namespace quillory
