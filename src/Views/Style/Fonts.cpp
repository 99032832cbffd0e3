#include "Views/Style/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <cmath>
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

namespace {

// Whether `font`, with the fallbacks it takes for each script, has a glyph for every visible letter of
// `text`; joiners, marks, spaces and controls are drawn with their letters or not at all.
bool drawsAll(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
            case QChar::Mark_NonSpacing:
            case QChar::Mark_SpacingCombining:
            case QChar::Mark_Enclosing:
            case QChar::Separator_Space:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Other_Surrogate:
            case QChar::Other_PrivateUse:
            case QChar::Other_NotAssigned:
                continue;
            default:
                if (!metrics.inFontUcs4(c)) return false;
        }
    }
    return true;
}

}  // namespace

QFont forText(const QFont& font, const QString& text) {
    if (drawsAll(font, text)) return font;
    if (font.style() != QFont::StyleNormal) {
        QFont upright = font;
        upright.setStyle(QFont::StyleNormal);
        if (drawsAll(upright, text)) return upright;
    }
    QFont general = font;
    general.setFamily(systemFamily());
    return general;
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

namespace {

struct ScriptReach {
    qreal height;
    qreal rise;
};

ScriptReach scriptReach(const QFont& font) {
    // Latin capitals with accents, Thai marks stacked above and strokes below, Devanagari conjuncts
    // and vowel signs, and a Chinese letter: each script's fallback font sets the line's reach.
    static const QString kEveryScript = QStringLiteral("Ág ปฏู น้ำ ठ्ठ अंगूठी 王");
    // Asked at every size query of every field and row: measured once per font.
    static QHash<QString, ScriptReach> reaches;
    const QString key = font.key();
    if (const auto found = reaches.constFind(key); found != reaches.constEnd()) return *found;
    const QFontMetricsF metrics(font);
    QTextLayout layout(kEveryScript, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal rise = std::max<qreal>(0, line.ascent() - metrics.ascent());
    return reaches[key] = {metrics.height() + rise + std::max<qreal>(0, line.descent() - metrics.descent()),
                           rise};
}

}  // namespace

qreal anyScriptLineHeight(const QFont& font) {
    return scriptReach(font).height;
}

int lineFieldRiseRoom(const QFont& font) {
    // Twice the rise keeps the raised text inside once centred; the field's own margins give 3 px of it.
    return std::max(0, int(std::ceil(2 * scriptReach(font).rise)) - 3);
}

}  // namespace quillory::Fonts
