#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <string_view>

namespace quillory {

struct RtfToken {
    enum class Type : std::uint8_t {
        GroupStart,     // {
        GroupEnd,       // }
        ControlWord,    // \name or \nameN: `name`, `param`, `hasParam`
        ControlSymbol,  // \x for a non-letter x, escaped \ { } included: `symbol`
        Text,           // a run of printable ASCII: `text`
        Byte,           // \'hh, or a raw tab or byte ≥ 0x80 of the source: `param` holds the byte
        Binary,         // the data of \binN: `text`
        End,            // end of the buffer
        Error,          // \binN reaching past the end of the buffer
    };
    Type type = Type::End;
    bool hasParam = false;
    char symbol = 0;
    int param = 0;
    std::string_view name;
    std::string_view text;
};

// Splits RTF bytes into tokens without ever reading outside the buffer, which must outlive the tokens.
// Line breaks and other control bytes of the source carry no text in RTF and are dropped, except that a
// backslash followed by a line break is reported as the control word "par": that is how the macOS
// writer ends paragraphs. Parameters are clamped to the int range.
class RtfTokenizer {
  public:
    explicit RtfTokenizer(QByteArrayView data) : pos_(data.data()), end_(data.data() + data.size()) {}

    RtfToken next();

    // Skips the rest of the group whose opening brace was read last, its closing brace included.
    // False when the buffer ends first, when groups inside it nest deeper than `depthBudget`, or when
    // a \bin inside it reaches past the buffer.
    bool skipGroup(int depthBudget);

  private:
    bool controlWord(RtfToken& token);

    const char* pos_;
    const char* end_;
};

}  // namespace quillory
