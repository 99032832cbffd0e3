#include "Views/Style/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <mutex>

#include "Platform/BackgroundWork.h"

namespace quillory::Fonts {

const QList<Substitute>& table() {
    static const QList<Substitute> rows = {
        {QStringLiteral("Georgia"), QStringLiteral("TeX Gyre Schola")},
        {QStringLiteral("Palatino"), QStringLiteral("TeX Gyre Pagella")},
        {QStringLiteral("Baskerville"), QStringLiteral("Linux Libertine O")},
        {QStringLiteral("Helvetica Neue"), QStringLiteral("TeX Gyre Heros")},
        {QStringLiteral("Avenir"), QStringLiteral("TeX Gyre Adventor")},
        {QStringLiteral("System"), QString()},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
    };
    return rows;
}

QString systemFamily() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QString serifFamily() {
    return installedFamily(QStringLiteral("Georgia"));
}

QString installedFamily(const QString& family) {
    for (const Substitute& row : table())
        if (row.family.compare(family, Qt::CaseInsensitive) == 0)
            return row.installed.isEmpty() ? systemFamily() : row.installed;
    return family;
}

void install() {
    for (const Substitute& row : table()) {
        const QString installed = row.installed.isEmpty() ? systemFamily() : row.installed;
        QFont::insertSubstitution(row.family, installed);
    }
}

void warmUpInBackground() {
    static std::once_flag once;
    // The database is filled under its own lock, so text asked for meanwhile waits for it, never
    // fills it twice; the pool is waited for before the application ends.
    std::call_once(once, [] { BackgroundWork::pool()->start([] { QFontDatabase::families(); }); });
}

}  // namespace quillory::Fonts
