#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QMutex>
#include <QObject>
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
    bool unreadable_ = false;
    QHash<QString, bool> known_;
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
