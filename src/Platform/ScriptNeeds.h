#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>

namespace quillory {

// What a text needs beyond the plain road of Latin text, told by one pass over its UTF-16 code units.
// On the plain road (Latin letters with their accents as single letters, digits, spaces and the common
// punctuation, quotes and dashes) a code unit is a whole letter (CR LF apart), a text is its own
// canonical form, words part only at non-letters, the text's own face draws every letter at its own
// height, and lines run left to right. Work only a script needs (canonical forms, letter and dictionary
// boundaries, fallback faces, tall lines, direction) is done where its need is set; code that keeps a
// text keeps its needs with it rather than telling them again on every search or paint.
//
// The table errs on the side of a need: a block that might hold a mark, a letter the Latin faces lack
// or a right-to-left letter sets that need, so an unusual text takes the full road, never a wrong one.
class ScriptNeeds {
  public:
    enum Need : quint8 {
        // Combining marks, joiners, variation selectors, surrogate pairs, Hangul, compatibility letters:
        // a code unit may be part of a letter, and canonically equivalent spellings may differ.
        Marks = 0x01,
        // Thai, Lao, Khmer, Myanmar, kana and their kin: words part where a dictionary says.
        Unspaced = 0x02,
        // Chinese letters (and what stands among them): each is a word of its own.
        Han = 0x04,
        // Letters a Latin face may lack: drawn in a fallback face, often taller (Thai, Devanagari, CJK).
        Fallback = 0x08,
        // Hebrew, Arabic and other right-to-left letters, and the controls of direction.
        RightToLeft = 0x10,
    };

    constexpr ScriptNeeds() = default;

    // The needs of every code unit of `text`, in one pass.
    static ScriptNeeds of(QStringView text);
    // The needs of one code unit.
    static ScriptNeeds ofUnit(char16_t unit);
    // Every need: for a text whose needs were not told, which then takes the full road.
    static constexpr ScriptNeeds any() {
        return ScriptNeeds(Marks | Unspaced | Han | Fallback | RightToLeft);
    }
    // Whether a letter surely ends between two neighbouring code units: false where either may join
    // the other (a mark, a joiner, half a surrogate pair, Hangul, CR LF), left to a boundary finder.
    // The same beyond the plain road, for letters with marks (Thai, Devanagari …): false also where
    // `after` is a mark, a joiner or a vowel that joins its letter, or `before` a virama (which joins a
    // conjunct), a joiner or a sign written before its number.
    static bool letterBoundary(char16_t before, char16_t after);
    static bool plainBoundary(char16_t before, char16_t after) {
        return !(before == u'\r' && after == u'\n') && !ofUnit(before).has(Marks) &&
               !ofUnit(after).has(Marks);
    }

    // Nothing beyond the plain road.
    bool isPlain() const { return bits_ == 0; }
    bool has(Need need) const { return (bits_ & need) != 0; }
    ScriptNeeds& operator|=(ScriptNeeds other) {
        bits_ |= other.bits_;
        return *this;
    }
    bool operator==(const ScriptNeeds&) const = default;

  private:
    constexpr explicit ScriptNeeds(quint8 bits) : bits_(bits) {}
    quint8 bits_ = 0;
};

// The table behind ScriptNeeds: kept in the header so that telling a text's needs is inlined where it
// is asked.
namespace scriptneeds {

inline constexpr quint8 M = 0x01, U = 0x02, H = 0x04, F = 0x08, R = 0x10;
inline constexpr quint8 kEvery = M | U | H | F | R;

// Below this every unit is plain: ASCII, Latin-1 and the Latin extensions A and B.
inline constexpr char16_t kPlainBelow = 0x250;

struct Block {
    char16_t last;  // the block runs from the previous row's last + 1 to here
    quint8 needs;
};

// The blocks of the Basic Multilingual Plane from U+0250 up, by their last unit.
inline constexpr Block kBlocks[] = {
    {0x02FF, F},              // IPA, spacing modifier letters
    {0x036F, M},              // combining diacritical marks
    {0x03FF, M | F},          // Greek (a few of its signs are other letters' canonical forms)
    {0x0482, F},              // Cyrillic
    {0x0489, M | F},          // Cyrillic combining marks
    {0x058F, F},              // Cyrillic supplement, Armenian
    {0x08FF, R | M | F},      // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic
    {0x0DFF, M | F},          // Devanagari to Sinhala
    {0x0EFF, M | U | F},      // Thai, Lao
    {0x0FFF, M | F},          // Tibetan
    {0x109F, M | U | F},      // Myanmar
    {0x10FF, F},              // Georgian
    {0x11FF, M | F},          // Hangul jamo
    {0x177F, M | F},          // Ethiopic to Tagbanwa
    {0x17FF, M | U | F},      // Khmer
    {0x1DFF, M | U | F},      // Mongolian to the combining marks supplement, the Tai scripts among them
    {0x1FFF, M | F},          // Latin extended additional, Greek extended
    {0x2001, M},              // quads (canonically the en and em spaces)
    {0x200A, 0},              // spaces
    {0x200D, M},              // zero-width space, non-joiner and joiner
    {0x200F, R},              // direction marks
    {0x2027, 0},              // dashes, quotes, bullets, ellipsis, line and paragraph separators
    {0x202E, R},              // direction embeddings and overrides
    {0x205F, 0},              // per mille, primes, guillemets, more punctuation
    {0x206F, M | R},          // word joiner, invisible operators, direction isolates
    {0x20AB, F},              // superscripts, currencies before the euro
    {0x20AC, 0},              // the euro sign
    {0x20CF, F},              // the other currencies
    {0x20FF, M | F},          // combining marks for symbols
    {0x2DDF, M | F},          // symbols (the ohm and kelvin signs are letters' canonical forms), arrows,
                              // shapes, Glagolitic, Coptic, Tifinagh
    {0x2DFF, M | F},          // Cyrillic extended A
    {0x2E7F, F},              // supplemental punctuation
    {0x303F, H | M | F},      // CJK radicals, ideographic punctuation and its marks
    {0x30FF, U | M | F},      // hiragana, katakana
    {0x31FF, H | U | M | F},  // bopomofo, Hangul compatibility jamo, strokes, katakana extension
    {0x4DBF, H | U | M | F},  // enclosed (circled katakana) and compatibility CJK, extension A
    {0x4DFF, F},              // hexagram symbols
    {0x9FFF, H | F},          // CJK unified ideographs
    {0xABFF, M | U | F},      // Yi to Meetei Mayek, Tai Viet and Myanmar extensions among them
    {0xD7FF, M | F},          // Hangul syllables and jamo extension
    {0xDFFF, kEvery},         // surrogates: letters beyond the plane, emoji, their modifiers
    {0xF8FF, F},              // private use
    {0xFAFF, H | M | F},      // CJK compatibility ideographs (each decomposes to another)
    {0xFDFF, R | M | F},      // ligatures, Hebrew and Arabic presentation forms
    {0xFE0F, M},              // variation selectors
    {0xFE1F, H | F},          // vertical forms
    {0xFE2F, M},              // combining half marks
    {0xFE6F, H | F},          // CJK compatibility forms, small forms
    {0xFEFF, R | M | F},      // Arabic presentation forms B, the byte order mark
    {0xFFEF, H | U | M | F},  // half- and full-width forms
    {0xFFFF, M | F},          // specials
};

inline quint8 blockNeeds(char16_t u) {
    if (u < kPlainBelow) return 0;
    for (const Block& block : kBlocks)
        if (u <= block.last) return block.needs;
    return kEvery;
}

// Per 256 units, their needs when the same for all of them, else kMixed: then the blocks are asked.
inline constexpr quint8 kMixed = 0x80;
using PageTable = std::array<quint8, 256>;

inline const PageTable& pages() {
    static const PageTable table = [] {
        PageTable t{};
        for (int page = 0; page < 256; ++page) t[page] = blockNeeds(char16_t(page << 8));
        // A page in which one block ends and another with other needs begins is mixed.
        char16_t start = kPlainBelow;
        quint8 before = 0;
        for (const Block& block : kBlocks) {
            if ((start & 0xFF) != 0 && block.needs != before) t[start >> 8] = kMixed;
            before = block.needs;
            start = char16_t(block.last + 1);
        }
        return t;
    }();
    return table;
}

inline quint8 needsOf(const PageTable& table, char16_t u) {
    const quint8 page = table[u >> 8];
    return page == kMixed ? blockNeeds(u) : page;
}

}  // namespace scriptneeds

inline ScriptNeeds ScriptNeeds::ofUnit(char16_t unit) {
    return ScriptNeeds(scriptneeds::needsOf(scriptneeds::pages(), unit));
}

inline bool ScriptNeeds::letterBoundary(char16_t before, char16_t after) {
    if (plainBoundary(before, after)) return true;
    const auto joins = [](char16_t u) {
        return QChar::isSurrogate(u) || (u >= 0x1100 && u <= 0x11FF) || (u >= 0xA960 && u <= 0xA97F) ||
               (u >= 0xAC00 && u <= 0xD7FF) || u == 0x200C || u == 0x200D;
    };
    if (joins(before) || joins(after) || (before == u'\r' && after == u'\n')) return false;
    if (QChar::isMark(after) || after == 0x0E33 || after == 0x0EB3 || after == 0xFF9E || after == 0xFF9F)
        return false;
    const bool prepend = (before >= 0x0600 && before <= 0x0605) || before == 0x06DD || before == 0x070F ||
                         before == 0x08E2 || before == 0x0D4E;
    return !prepend && QChar::combiningClass(before) != 9;
}

inline ScriptNeeds ScriptNeeds::of(QStringView text) {
    const scriptneeds::PageTable& table = scriptneeds::pages();
    const char16_t* u = text.utf16();
    const char16_t* const end = u + text.size();
    quint8 bits = 0;
    for (; u != end; ++u) {
        // Latin prose runs through this test alone.
        if (*u < scriptneeds::kPlainBelow) continue;
        bits |= scriptneeds::needsOf(table, *u);
        if (bits == scriptneeds::kEvery) break;
    }
    return ScriptNeeds(bits);
}

}  // namespace quillory
