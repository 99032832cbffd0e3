#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace quillory {

// Hunspell over one installed dictionary: the user-interface language's, else American English.
// Without either it is unavailable and finds nothing wrong.
class SpellChecker {
  public:
    // The folders Hunspell dictionaries are installed in: those of $DICPATH, then the system's.
    static QStringList defaultSearchPaths();
    // The checker of the running application, made on first use.
    static SpellChecker& shared();

    explicit SpellChecker(const QStringList& searchPaths = defaultSearchPaths(),
                          const QLocale& locale = QLocale());
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool isAvailable() const { return hunspell_ != nullptr; }
    // The dictionary's name ("en_US"); empty when unavailable.
    const QString& dictionary() const { return dictionary_; }

    bool isCorrect(const QString& word);

    struct Span {
        int start;
        int length;
        bool operator==(const Span&) const = default;
    };
    // The words of `text` the dictionary does not know, in order. Words with digits are not checked.
    QList<Span> misspelledWords(const QString& text);

  private:
    QByteArray encoded(const QString& word) const;

    std::unique_ptr<Hunspell> hunspell_;
    QString dictionary_;
    bool utf8_ = true;
    QHash<QString, bool> known_;
};

}  // namespace quillory
