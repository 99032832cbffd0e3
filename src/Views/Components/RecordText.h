#pragma once

#include <QString>
#include <memory>

namespace quillory {

// Text rules of the record browsers and edit forms.

// `text` without leading and trailing tabs and Unicode space separators; line breaks stay.
QString trimSpacesAndTabs(const QString& text);

// Whether `text` holds `search` as typed (never trimmed), ignoring case, with canonically equivalent
// spellings equal. An empty search keeps everything.
bool matchesSearch(const QString& text, const QString& search);

class CanonicalText;

// A search text prepared once for many fields.
class SearchText {
  public:
    explicit SearchText(const QString& search = {});
    bool isEmpty() const { return empty_; }
    bool matches(const QString& text) const;
    // The same for a field prepared once (`prepare`) for many searches.
    bool matches(const CanonicalText& field) const;
    static std::shared_ptr<const CanonicalText> prepare(const QString& field);

  private:
    bool empty_;
    QString key_;
};

// The order of code points (not UTF-16 units) of two texts as they are: -1, 0 or 1.
int compareCodePoints(const QString& a, const QString& b);
// Order of names: composed (NFC), then by code point, so "" < "Zeta" < "zeta" and U+FFFD < U+1F600.
bool codePointLess(const QString& a, const QString& b);

}  // namespace quillory
