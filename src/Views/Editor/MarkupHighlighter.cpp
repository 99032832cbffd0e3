/*
 * Colours one paragraph at a time as Qt asks for it: the base font first, then quoted speech, then
 * the patterns of inlineRules, so a later format replaces an earlier one on the same characters.
 * The paragraph's state carries an open quotation into the next paragraph, and Qt goes on to that
 * paragraph when the state changes. Only layout formats are set, so the text itself stays as it
 * is.
 */
#include "Views/Editor/MarkupHighlighter.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace quillory {

namespace {

// Block state: the paragraph ends inside a quotation whose closing quote comes later.
constexpr int kInsideQuote = 1;

QColor rgb(double red, double green, double blue) {
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

struct Rule {
    QRegularExpression expression;
    bool bold;
    bool italic;
    QColor color;
};

// The three rules that never cross a line break; dialogue is handled on its own.
const QList<Rule>& inlineRules() {
    static const QList<Rule> rules = {
        {QRegularExpression(QStringLiteral("\\*\\*(.*?)\\*\\*")), true, false, rgb(0.769, 0.573, 0.227)},
        {QRegularExpression(QStringLiteral("_(.*?)_")), false, true, rgb(0.361, 0.29, 0.196)},
        {QRegularExpression(QStringLiteral("\\+\\+(.*?)\\+\\+")), true, false, rgb(0.239, 0.298, 0.369)},
    };
    return rules;
}

}  // namespace

MarkupHighlighter::MarkupHighlighter(QObject* parent) : QSyntaxHighlighter(parent) {}

void MarkupHighlighter::setBaseFont(const QFont& font) {
    baseFont_ = font;
    rehighlight();
}

void MarkupHighlighter::highlightBlock(const QString& text) {
    QTextCharFormat base;
    base.setFont(baseFont_);
    setFormat(0, int(text.size()), base);

    // Quotes pair up from the start of the text; an opening quote without a closing one anywhere
    // after it colours nothing.
    QTextCharFormat dialogue = base;
    dialogue.setForeground(rgb(0.239, 0.361, 0.227));
    const QChar quote = u'"';
    bool inside = previousBlockState() == kInsideQuote;
    qsizetype from = 0;
    // The first quote found here closes the quotation from above; without one the whole paragraph
    // is dialogue and the state is passed on.
    if (inside) {
        const qsizetype close = text.indexOf(quote);
        setFormat(0, int(close < 0 ? text.size() : close + 1), dialogue);
        inside = close < 0;
        from = close + 1;
    }
    while (!inside) {
        const qsizetype open = text.indexOf(quote, from);
        if (open < 0) break;
        const qsizetype close = text.indexOf(quote, open + 1);
        if (close >= 0) {
            // In `a "b" c` open is 2 and close is 4, so three characters are coloured, both quotes
            // included.
            setFormat(int(open), int(close + 1 - open), dialogue);
            from = close + 1;
            continue;
        }
        // A quotation left open here counts only if some later paragraph holds a quote; it then
        // colours to the paragraph's end and ends the loop with `inside` set.
        const QTextBlock next = currentBlock().next();
        if (!next.isValid() || document()->find(QString(quote), next.position()).isNull()) break;
        setFormat(int(open), int(text.size() - open), dialogue);
        inside = true;
    }
    setCurrentBlockState(inside ? kInsideQuote : 0);

    for (const Rule& rule : inlineRules()) {
        // Starting from the base, not from the format already there, makes bold words inside
        // dialogue lose the dialogue colour. The match includes the markers, so they are coloured
        // too.
        QTextCharFormat format = base;
        if (rule.bold) format.setFontWeight(QFont::Bold);
        if (rule.italic) format.setFontItalic(true);
        format.setForeground(rule.color);
        for (auto it = rule.expression.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), format);
        }
    }
}

}  // namespace quillory

#include "moc_MarkupHighlighter.cpp"
