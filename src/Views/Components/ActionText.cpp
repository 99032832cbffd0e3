/*
 * Turns free text into labels Qt can show in menus. The one-argument actionText() escapes and
 * flattens; the measuring overload wraps it around an elision step, and addNamedAction() uses that
 * overload to decide whether a tooltip is needed.
 */
#include "Views/Components/ActionText.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

#include "Views/Components/ElidedText.h"

namespace quillory {

// "Tom & Co" followed by a tab and "II" becomes "Tom && Co II". Each break character gives its own
// space, so "\r\n" gives two.
QString actionText(const QString& text) {
    QString shown;
    shown.reserve(text.size() + 4);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&':
                shown += QStringLiteral("&&");
                break;
            case u'\t':
            case u'\n':
            case u'\r':
            case QChar::LineSeparator:
            case QChar::ParagraphSeparator:
                shown += u' ';
                break;
            default:
                shown += c;
        }
    }
    return shown;
}

QString actionText(const QString& text, const QFontMetrics& metrics, int maxWidth, bool* cut) {
    // Breaks and tabs first, so the width measured is the width shown.
    QString line = actionText(text);
    // Undoes the doubling, so that "&" is measured once and the cut cannot split a pair; the
    // return below doubles it again.
    line.replace(QStringLiteral("&&"), QStringLiteral("&"));
    const QString shown = elidedText(metrics, line, Qt::ElideRight, maxWidth);
    if (cut) *cut = shown != line;
    return actionText(shown);
}

QAction* addNamedAction(QMenu* menu, const QString& text, int maxWidth) {
    bool cut = false;
    QAction* action = menu->addAction(actionText(text, menu->fontMetrics(), maxWidth, &cut));
    if (cut) {
        action->setToolTip(text);
        menu->setToolTipsVisible(true);
    }
    return action;
}

}  // namespace quillory
