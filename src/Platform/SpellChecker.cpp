#include "Platform/SpellChecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <hunspell.hxx>

#include "Platform/AppPaths.h"
#include "Platform/BackgroundWork.h"
#include "Platform/ScriptNeeds.h"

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

bool SpellChecker::isInstalled(const QStringList& searchPaths, const QLocale& locale) {
    for (const QString& name : {locale.name(), QStringLiteral("en_US")})
        if (!findDictionary(searchPaths, name).first.isEmpty()) return true;
    return false;
}

SpellChecker::SpellChecker(const QStringList& searchPaths, const QLocale& locale) {
    for (const QString& name : {locale.name(), QStringLiteral("en_US")}) {
        const auto [aff, dic] = findDictionary(searchPaths, name);
        if (aff.isEmpty()) continue;
        // Hunspell reads what it can open and says nothing of the rest.
        QFile affFile(aff), dicFile(dic);
        if (!affFile.open(QIODevice::ReadOnly) || !dicFile.open(QIODevice::ReadOnly) || dicFile.size() == 0) {
            unreadable_ = true;
            return;
        }
        hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                               QFile::encodeName(dic).constData());
        dictionary_ = name;
        utf8_ =
            QString::fromStdString(hunspell_->get_dict_encoding()).compare(u"UTF-8", Qt::CaseInsensitive) ==
            0;
        readScripts(aff);
        return;
    }
}

namespace {

bool isScriptless(QChar::Script script) {
    return script == QChar::Script_Common || script == QChar::Script_Inherited ||
           script == QChar::Script_Unknown;
}

}  // namespace

// The scripts of the letters the affix file's TRY line offers for suggestions: the dictionary's
// alphabet, as every Hunspell dictionary states it.
void SpellChecker::readScripts(const QString& affixFile) {
    QFile file(affixFile);
    if (!file.open(QIODevice::ReadOnly)) return;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.startsWith("TRY ") && !line.startsWith("TRY\t")) continue;
        const QString letters = utf8_ ? QString::fromUtf8(line.mid(4)) : QString::fromLatin1(line.mid(4));
        for (const char32_t c : letters.toUcs4())
            if (QChar::isLetter(c) && !isScriptless(QChar::script(c))) scripts_.insert(QChar::script(c));
        return;
    }
}

bool SpellChecker::covers(QStringView word) const {
    if (scripts_.isEmpty()) return true;
    // The plain road's letters are all Latin or of no script: a Latin dictionary covers them all.
    if (ScriptNeeds::of(word).isPlain() && scripts_.contains(QChar::Script_Latin)) return true;
    for (const char32_t c : word.toUcs4())
        if (QChar::isLetter(c) && !isScriptless(QChar::script(c)) && !scripts_.contains(QChar::script(c)))
            return false;
    return true;
}

SpellChecker::~SpellChecker() = default;

// Dictionaries not in UTF-8 are in one of the ISO 8859 sets; Latin-1 covers the western ones.
QByteArray SpellChecker::encoded(const QString& word) const {
    return utf8_ ? word.toUtf8() : word.toLatin1();
}

bool SpellChecker::isCorrect(const QString& word) {
    if (!hunspell_ || !covers(word)) return true;
    if (const auto found = known_.constFind(word); found != known_.cend()) return *found;
    // Typed apostrophes are turned typographic; the dictionaries spell them straight.
    QString plain = word;
    plain.replace(QChar(0x2019), u'\'');
    const bool correct = isOwnWord(plain) || hunspell_->spell(encoded(plain).toStdString());
    if (known_.size() >= kCacheLimit) known_.clear();
    known_.insert(word, correct);
    return correct;
}

namespace {

// The words of `text` as the checker splits it (letters in them; apostrophes typed straight).
QStringList wordsOf(const QString& text) {
    QStringList words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        QString word = text.mid(start, finder.position() - start);
        start = finder.position();
        if (std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetter(); }))
            words.append(word.replace(QChar(0x2019), u'\''));
    }
    return words;
}

// One word of the personal list: a single word of letters (apostrophes, hyphens and marks inside
// allowed), not too long for a word, and decoded without loss.
bool isListWord(const QString& line) {
    if (line.isEmpty() || line.size() > 64 || line.contains(QChar::ReplacementCharacter)) return false;
    bool letter = false;
    for (QChar c : line) {
        if (c.isLetter()) {
            letter = true;
            continue;
        }
        if (c.isMark() || c == u'\'' || c == QChar(0x2019) || c == u'-') continue;
        return false;
    }
    return letter;
}

}  // namespace

bool SpellChecker::setNames(const QStringList& names) {
    QSet<QString> words;
    for (const QString& name : names)
        for (const QString& word : wordsOf(name)) words.insert(word);
    if (words == names_) return false;
    names_ = std::move(words);
    known_.clear();
    return true;
}

bool SpellChecker::isOwnWord(const QString& word) {
    loadPersonalWords();
    if (names_.contains(word) || personal_.contains(word) || ignored_.contains(word)) return true;
    // A name's possessive: "Mara's".
    if (word.endsWith(QStringLiteral("'s")) || word.endsWith(QStringLiteral("'S"))) {
        const QString stem = word.chopped(2);
        return names_.contains(stem) || personal_.contains(stem);
    }
    return false;
}

QString SpellChecker::personalWordsFile() {
    return QDir(AppPaths::libraryFolder()).filePath(QStringLiteral("personal-words.txt"));
}

// Read once, line by line: a line that is not one word is skipped, never the whole list.
void SpellChecker::loadPersonalWords() {
    if (personalLoaded_) return;
    personalLoaded_ = true;
    QFile file(personalWordsFile());
    if (!file.open(QIODevice::ReadOnly)) return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        QString word = QString::fromUtf8(line).trimmed();
        if (isListWord(word)) personal_.insert(word.replace(QChar(0x2019), u'\''));
    }
}

bool SpellChecker::addToDictionary(const QString& word) {
    QString plain = word.trimmed();
    plain.replace(QChar(0x2019), u'\'');
    if (!isListWord(plain)) return false;
    loadPersonalWords();
    personal_.insert(plain);
    known_.clear();
    QDir().mkpath(AppPaths::libraryFolder());
    QFile file(personalWordsFile());
    if (!file.open(QIODevice::Append)) return false;
    // A list whose last line has no end gets one first, so the word is a line of its own.
    if (file.size() > 0) {
        QFile tail(personalWordsFile());
        if (tail.open(QIODevice::ReadOnly) && tail.seek(tail.size() - 1) && tail.read(1) != "\n")
            file.write("\n");
    }
    return file.write(plain.toUtf8() + '\n') > 0 && file.flush();
}

void SpellChecker::ignoreWord(const QString& word) {
    QString plain = word;
    plain.replace(QChar(0x2019), u'\'');
    ignored_.insert(plain);
    known_.clear();
}

QStringList SpellChecker::suggestions(const QString& word, int limit) {
    QStringList found;
    if (!hunspell_) return found;
    QString plain = word;
    plain.replace(QChar(0x2019), u'\'');
    for (const std::string& s : hunspell_->suggest(encoded(plain).toStdString())) {
        if (found.size() >= limit) break;
        found.append(utf8_ ? QString::fromStdString(s) : QString::fromLatin1(s.data(), qsizetype(s.size())));
    }
    return found;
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

SharedSpellChecker& SharedSpellChecker::instance() {
    // Never destroyed: a read under way may outlast the statics.
    static auto* shared = new SharedSpellChecker;
    return *shared;
}

bool SharedSpellChecker::isAvailable() {
    return problem().isEmpty();
}

QString SharedSpellChecker::problem() {
    QMutexLocker lock(&mutex_);
    if (unreadable_) return QStringLiteral("The spelling dictionary could not be read");
    if (!installed_) installed_ = SpellChecker::isInstalled();
    return *installed_ ? QString() : QStringLiteral("No spelling dictionary installed");
}

SpellChecker* SharedSpellChecker::checker() const {
    QMutexLocker lock(&mutex_);
    return checker_.get();
}

void SharedSpellChecker::load() {
    {
        QMutexLocker lock(&mutex_);
        if (started_) return;
        started_ = true;
    }
    BackgroundWork::pool()->start([this] {
        auto* made = new SpellChecker;
        QMetaObject::invokeMethod(
            this, [this, made] { finish(made); }, Qt::QueuedConnection);
    });
}

void SharedSpellChecker::finish(SpellChecker* made) {
    std::unique_ptr<SpellChecker> checker(made);
    {
        QMutexLocker lock(&mutex_);
        if (checker->isAvailable())
            checker_ = std::move(checker);
        else if (checker->isUnreadable())
            unreadable_ = true;
        else
            installed_ = false;
    }
    Q_EMIT loaded();
}

}  // namespace quillory

#include "moc_SpellChecker.cpp"
