#include "Platform/CanonicalText.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillory {

namespace {

// The first place at or after `from` where `needle` stands in `haystack`, or -1. Where the vector unit
// allows, eight places are tried at a time by their first and last units, and only those pass to a
// full comparison: a rare name is then found across a whole book in a fraction of a general search's time.
qsizetype findUnits(QStringView haystack, QStringView needle, qsizetype from) {
#if defined(__SSE2__)
    const qsizetype n = needle.size();
    if (n >= 2) {
        const char16_t* h = haystack.utf16();
        const char16_t* k = needle.utf16();
        const qsizetype last = n - 1;
        const __m128i first = _mm_set1_epi16(short(k[0]));
        const __m128i final = _mm_set1_epi16(short(k[last]));
        qsizetype at = from;
        for (; at + last + 8 <= haystack.size(); at += 8) {
            const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at));
            const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at + last));
            auto mask = unsigned(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi16(starts, first), _mm_cmpeq_epi16(ends, final))));
            while (mask != 0) {
                const int lane = __builtin_ctz(mask) / 2;
                if (std::equal(k + 1, k + last, h + at + lane + 1)) return at + lane;
                mask &= ~(3u << (lane * 2));
            }
        }
        return haystack.indexOf(needle, at);
    }
#endif
    return haystack.indexOf(needle, from);
}

constexpr char16_t kZeroWidthJoiner = 0x200D;

const char16_t* units(const QString& s) {
    return reinterpret_cast<const char16_t*>(s.utf16());
}

// True when the code unit at `j` (> 0) belongs to the character that started before it. Close to
// grapheme clusters, but decided from two neighbours so that a scan needs no boundary finder: marks,
// Hangul vowel and final jamo (so a decomposed syllable stays one character), joiners and what follows a
// zero-width joiner, skin-tone modifiers, the low half of a surrogate pair, LF after CR.
bool extendsCharacter(const char16_t* t, qsizetype n, qsizetype j) {
    const char16_t u = t[j], p = t[j - 1];
    if (p == kZeroWidthJoiner) return true;
    if (u < 0x300) return u == u'\n' && p == u'\r';
    if (QChar::isLowSurrogate(u)) return QChar::isHighSurrogate(p);
    char32_t cp = u;
    if (QChar::isHighSurrogate(u) && j + 1 < n && QChar::isLowSurrogate(t[j + 1]))
        cp = QChar::surrogateToUcs4(u, t[j + 1]);
    if (cp == 0x200C || cp == kZeroWidthJoiner) return true;
    if ((cp >= 0x1160 && cp <= 0x11FF) || (cp >= 0xD7B0 && cp <= 0xD7FF)) return true;
    if (cp >= 0x1F3FB && cp <= 0x1F3FF) return true;
    switch (QChar::category(cp)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
    }
}

// Full case folding from Qt's simple folding: where the full upper case is longer (ß → SS, ligatures,
// Greek letters with iota), fold that instead. Decomposing first lets a dotted capital I fold to i + dot.
QString folded(const QString& s) {
    QString f = s.normalized(QString::NormalizationForm_D).toCaseFolded();
    const QString upper = f.toUpper();
    return upper.size() != f.size() ? upper.toCaseFolded() : f;
}

// NFC rather than NFD: most stored text is already composed, so keys usually keep the text's length and
// its offsets. Composition never reaches across characters as cut above, so per-character keys join up.
QString characterKey(QStringView c, CanonicalText::Case mode) {
    const QString s = c.toString();
    return (mode == CanonicalText::Case::Insensitive ? folded(s) : s)
        .normalized(QString::NormalizationForm_C);
}

// Keys of single code units, filled in as they are met. Entry: 0 not yet known; kSimple | unit when the
// key is that one unit; kComplex when the key is longer (ß) or the unit is half a surrogate pair.
constexpr std::uint32_t kSimple = 0x10000, kComplex = 0x20000;
using UnitTable = std::array<std::atomic<std::uint32_t>, 0x10000>;

UnitTable& unitTable(CanonicalText::Case mode) {
    static UnitTable sensitive{}, insensitive{};
    return mode == CanonicalText::Case::Insensitive ? insensitive : sensitive;
}

std::uint32_t unitKey(UnitTable& table, char16_t u, CanonicalText::Case mode) {
    std::uint32_t entry = table[u].load(std::memory_order_relaxed);
    if (entry) return entry;
    if (u < 0x80 || QChar::isSurrogate(u)) {
        const bool lower = mode == CanonicalText::Case::Insensitive && u >= u'A' && u <= u'Z';
        entry = kSimple | (lower ? u + 0x20 : u);
    } else {
        const QString key = characterKey(QStringView(&u, 1), mode);
        entry = key.size() == 1 ? kSimple | key.front().unicode() : kComplex;
    }
    table[u].store(entry, std::memory_order_relaxed);
    return entry;
}

// Builds the key of a text character by character, with the offset tables once lengths diverge.
// Runs for every scene of a search, so the common case (a code unit below U+0300 followed by another:
// one character that cannot extend) skips the boundary test, and nothing is copied until a key unit
// differs from the text.
class KeyBuilder {
  public:
    KeyBuilder(const QString& text, CanonicalText::Case mode, bool plain = false)
        : text_(text),
          t_(units(text)),
          n_(text.size()),
          mode_(mode),
          table_(unitTable(mode)),
          plain_(plain) {}

    void run() {
        for (qsizetype i = 0; i < n_;) {
            if (!mapped_) i = asciiRun(i);
            if (i == n_) break;
            const char16_t u = t_[i];
            qsizetype j = i + 1;
            // On the plain road no unit joins its neighbour but LF its CR.
            const bool crlf = u == u'\r' && j < n_ && t_[j] == u'\n';
            const bool single = !crlf && (plain_ || (u < 0x300 && (j == n_ || t_[j] < 0x300)));
            if (!single)
                while (j < n_ && extendsCharacter(t_, n_, j)) ++j;
            const std::uint32_t entry = j == i + 1 ? unitKey(table_, u, mode_) : kComplex;
            if (entry & kSimple) {
                const char16_t k = char16_t(entry & 0xFFFF);
                if (out_ && !mapped_ && written_ < capacity_)
                    out_[written_++] = k;
                else if (out_ || k != u)
                    append(i, j, &k, 1);
            } else {
                const QString k = characterKey(QStringView(t_ + i, j - i), mode_);
                if (out_ || k != QStringView(t_ + i, j - i)) append(i, j, units(k), k.size());
            }
            i = j;
        }
    }

    // Plain ASCII, each unit a character of its own (no mark or CR LF follows), in one tight loop; returns
    // where the run ends.
    qsizetype asciiRun(qsizetype i) {
        const bool lower = mode_ == CanonicalText::Case::Insensitive;
        for (; i + 1 < n_; ++i) {
            const char16_t u = t_[i], next = t_[i + 1];
            if (u >= 0x80 || next >= 0x300 || u == u'\r') break;
            const char16_t k = lower && u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u;
            if (out_ && written_ < capacity_)
                out_[written_++] = k;
            else if (out_ || k != u)
                append(i, i + 1, &k, 1);
        }
        return i;
    }

    QString key() {
        if (!out_) return text_;
        buffer_.resize(written_);
        return std::move(buffer_);
    }
    bool mapped() const { return mapped_; }
    std::vector<qsizetype> keyOfOriginal() {
        keyOfOriginal_.push_back(written_);
        return std::move(keyOfOriginal_);
    }
    std::vector<qsizetype> originalOfKey() {
        originalOfKey_.push_back(n_);
        return std::move(originalOfKey_);
    }

  private:
    void append(qsizetype i, qsizetype j, const char16_t* k, qsizetype size) {
        if (!out_) {
            reserve(n_ + n_ / 8 + 8);
            std::copy(t_, t_ + i, out_);
            written_ = i;
        }
        if (!mapped_ && size != j - i) startMapping(i);
        if (mapped_) {
            keyOfOriginal_.push_back(written_);
            keyOfOriginal_.insert(keyOfOriginal_.end(), std::size_t(j - i - 1), -1);
            originalOfKey_.push_back(i);
            originalOfKey_.insert(originalOfKey_.end(), std::size_t(size - 1), -1);
        }
        if (written_ + size > capacity_) reserve(2 * (written_ + size));
        std::copy(k, k + size, out_ + written_);
        written_ += size;
    }

    void reserve(qsizetype size) {
        buffer_.resize(size);
        out_ = reinterpret_cast<char16_t*>(buffer_.data());
        capacity_ = size;
    }

    // Everything before `end` kept its length, character by character.
    void startMapping(qsizetype end) {
        mapped_ = true;
        keyOfOriginal_.reserve(std::size_t(n_ + 1));
        originalOfKey_.reserve(std::size_t(n_ + n_ / 8 + 8));
        for (qsizetype i = 0; i < end; ++i) {
            const qsizetype at = i == 0 || !extendsCharacter(t_, n_, i) ? i : -1;
            keyOfOriginal_.push_back(at);
            originalOfKey_.push_back(at);
        }
    }

    const QString& text_;
    const char16_t* t_;
    qsizetype n_;
    CanonicalText::Case mode_;
    UnitTable& table_;
    bool plain_;
    QString buffer_;
    char16_t* out_ = nullptr;  // into buffer_, once the key differs from the text
    qsizetype written_ = 0;
    qsizetype capacity_ = 0;
    bool mapped_ = false;
    std::vector<qsizetype> keyOfOriginal_, originalOfKey_;
};

}  // namespace

CanonicalText::CanonicalText(const QString& text, Case mode)
    : CanonicalText(text, mode, ScriptNeeds::of(text)) {}

CanonicalText::CanonicalText(const QString& text, Case mode, ScriptNeeds needs)
    : size_(text.size()), plain_(!needs.has(ScriptNeeds::Marks)) {
    KeyBuilder builder(text, mode, plain_);
    builder.run();
    key_ = builder.key();
    if (builder.mapped()) {
        keyOfOriginal_ = builder.keyOfOriginal();
        originalOfKey_ = builder.originalOfKey();
    } else {
        original_ = text;  // offsets coincide; character boundaries are read off the text itself
    }
}

QString CanonicalText::key(const QString& needle, Case mode) {
    KeyBuilder builder(needle, mode);
    builder.run();
    return builder.key();
}

qsizetype CanonicalText::footprint() const {
    const qsizetype key = key_.isSharedWith(original_) ? 0 : key_.size() * qsizetype(sizeof(QChar));
    return qsizetype(sizeof(*this)) + key +
           qsizetype((keyOfOriginal_.capacity() + originalOfKey_.capacity()) * sizeof(qsizetype));
}

qsizetype CanonicalText::keyOffset(qsizetype original) const {
    if (keyOfOriginal_.empty()) return original;
    while (keyOfOriginal_[std::size_t(original)] < 0) ++original;
    return keyOfOriginal_[std::size_t(original)];
}

qsizetype CanonicalText::originalOffset(qsizetype at) const {
    if (!originalOfKey_.empty()) return originalOfKey_[std::size_t(at)];
    if (at == 0 || at == size_) return at;
    const char16_t* t = units(original_);
    if (plain_) return t[at - 1] == u'\r' && t[at] == u'\n' ? -1 : at;
    return extendsCharacter(t, size_, at) ? -1 : at;
}

std::optional<CanonicalText::Span> CanonicalText::find(QStringView needleKey, qsizetype from) const {
    if (needleKey.isEmpty() || from < 0 || from >= size_) return std::nullopt;
    const QStringView key(key_);
    for (qsizetype at = keyOffset(from); (at = findUnits(key, needleKey, at)) >= 0; ++at) {
        const qsizetype start = originalOffset(at), end = originalOffset(at + needleKey.size());
        if (start >= 0 && end >= 0) return Span{start, end};
    }
    return std::nullopt;
}

}  // namespace quillory
