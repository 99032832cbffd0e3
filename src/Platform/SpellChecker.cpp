#include "Platform/SpellChecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QThreadPool>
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
    QThreadPool::globalInstance()->start([this] {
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
