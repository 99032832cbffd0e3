#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Hunspell;

namespace quillory {

// Hunspell over one installed dictionary: the user-interface language's, else American English.
// Without either it is unavailable and finds nothing wrong.
class SpellChecker {
  public:
    // The folders Hunspell dictionaries are installed in: those of $DICPATH, then the system's.
    static QStringList defaultSearchPaths();
    // Whether a dictionary the checker would use is there, without reading it.
    static bool isInstalled(const QStringList& searchPaths = defaultSearchPaths(),
                            const QLocale& locale = QLocale());

    explicit SpellChecker(const QStringList& searchPaths = defaultSearchPaths(),
                          const QLocale& locale = QLocale());
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool isAvailable() const { return hunspell_ != nullptr; }
    // A dictionary was found but its files could not be read.
    bool isUnreadable() const { return unreadable_; }
    // The dictionary's name ("en_US"); empty when unavailable.
    const QString& dictionary() const { return dictionary_; }

    // Known when the dictionary knows it, or it is one of the writer's own words: a word of a name
    // of the open book's cast and places (also with "'s"), a word of the personal list, a word
    // ignored in this run. A word with a letter of a script the dictionary does not cover (Devanagari
    // for an English one) is not the dictionary's to judge, and counts as known.
    bool isCorrect(const QString& word);
    // Whether the dictionary judges words of `word`'s letters: every letter is of a script its
    // alphabet holds (all, when the dictionary names no alphabet).
    bool covers(QStringView word) const;

    // The names whose words are correct, replacing the ones given before; true when that changed
    // which words are correct.
    bool setNames(const QStringList& names);
    // The personal word list: one word a line, in the application's data folder. Lines that are not
    // one word are skipped; a list that cannot be read adds nothing.
    static QString personalWordsFile();
    // Correct from now on and kept in the personal list; false when the list could not be written
    // (the word is still correct until the application ends).
    bool addToDictionary(const QString& word);
    // Correct until the application ends.
    void ignoreWord(const QString& word);
    // The dictionary's suggestions for a misspelled word, best first, at most `limit`.
    QStringList suggestions(const QString& word, int limit = 6);

    struct Span {
        int start;
        int length;
        bool operator==(const Span&) const = default;
    };
    // The words of `text` the dictionary does not know, in order. Words with digits are not checked.
    QList<Span> misspelledWords(const QString& text);

  private:
    QByteArray encoded(const QString& word) const;
    void readScripts(const QString& affixFile);
    bool isOwnWord(const QString& word);
    void loadPersonalWords();

    std::unique_ptr<Hunspell> hunspell_;
    QString dictionary_;
    bool utf8_ = true;
    bool unreadable_ = false;
    QSet<int> scripts_;  // QChar::Script of the dictionary's letters; empty for every script
    QHash<QString, bool> known_;
    QSet<QString> names_;
    QSet<QString> personal_;
    QSet<QString> ignored_;
    bool personalLoaded_ = false;
};

// The application's checker. Hunspell reads its dictionary for tens of milliseconds, so it is read on a
// worker, once, when spelling is first wanted; until then there is no checker and nothing is marked.
class SharedSpellChecker : public QObject {
    Q_OBJECT

  public:
    static SharedSpellChecker& instance();

    // Installed (a cheap look at the files) and not found unreadable by a load.
    bool isAvailable();
    // Why spelling cannot be on: no dictionary, or one that could not be read; empty when it can.
    QString problem();
    // The checker once read; null before, and when its dictionary could not be read.
    SpellChecker* checker() const;
    // Starts reading the dictionary unless it was started before; `loaded` follows.
    void load();

  Q_SIGNALS:
    void loaded();

  private:
    SharedSpellChecker() = default;
    void finish(SpellChecker* checker);

    mutable QMutex mutex_;
    std::unique_ptr<SpellChecker> checker_;
    std::optional<bool> installed_;
    bool started_ = false;
    bool unreadable_ = false;
};

}  // namespace quillory
