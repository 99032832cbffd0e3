#include "Platform/SpellChecker.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <hunspell.hxx>

namespace quillory {

namespace {

constexpr qsizetype kCacheLimit = 50000;

// The dictionary named `name` in the first folder that has both of its files; empty paths if none.
std::pair<QString, QString> findDictionary(const QStringList& searchPaths, const QString& name) {
    for (const QString& folder : searchPaths) {
        const QDir dir(folder);
        const QString aff = dir.filePath(name + QStringLiteral(".aff"));
        const QString dic = dir.filePath(name + QStringLiteral(".dic"));
        if (QFileInfo::exists(aff) && QFileInfo::exists(dic)) return {aff, dic};
    }
    return {};
}

}  // namespace

QStringList SpellChecker::defaultSearchPaths() {
    QStringList paths = qEnvironmentVariable("DICPATH").split(u':', Qt::SkipEmptyParts);
    paths << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell")
          << QStringLiteral("/usr/share/myspell/dicts");
    return paths;
}

SpellChecker& SpellChecker::shared() {
    static SpellChecker checker;
    return checker;
}

SpellChecker::SpellChecker(const QStringList& searchPaths, const QLocale& locale) {
    for (const QString& name : {locale.name(), QStringLiteral("en_US")}) {
        const auto [aff, dic] = findDictionary(searchPaths, name);
        if (aff.isEmpty()) continue;
        hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                               QFile::encodeName(dic).constData());
        dictionary_ = name;
        utf8_ =
            QString::fromStdString(hunspell_->get_dict_encoding()).compare(u"UTF-8", Qt::CaseInsensitive) ==
            0;
        return;
    }
}

SpellChecker::~SpellChecker() = default;

// Dictionaries not in UTF-8 are in one of the ISO 8859 sets; Latin-1 covers the western ones.
QByteArray SpellChecker::encoded(const QString& word) const {
    return utf8_ ? word.toUtf8() : word.toLatin1();
}

bool SpellChecker::isCorrect(const QString& word) {
    if (!hunspell_) return true;
    if (const auto found = known_.constFind(word); found != known_.cend()) return *found;
    // Typed apostrophes are turned typographic; the dictionaries spell them straight.
    QString plain = word;
    plain.replace(QChar(0x2019), u'\'');
    const bool correct = hunspell_->spell(encoded(plain).toStdString());
    if (known_.size() >= kCacheLimit) known_.clear();
    known_.insert(word, correct);
    return correct;
}

QList<SpellChecker::Span> SpellChecker::misspelledWords(const QString& text) {
    QList<Span> wrong;
    if (!hunspell_) return wrong;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        const QStringView word = QStringView(text).mid(start, end - start);
        bool letters = false, digits = false;
        for (QChar c : word) {
            letters = letters || c.isLetter();
            digits = digits || c.isDigit();
        }
        if (letters && !digits && !isCorrect(word.toString())) wrong.append({int(start), int(word.size())});
        start = end;
    }
    return wrong;
}

}  // namespace quillory
