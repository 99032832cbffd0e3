/*
 * Wraps and shortens a text itself and hands QLabel the finished lines. fullText_ holds the whole
 * text, while QLabel's own text is only what relayout last derived from it, so a text set through
 * QLabel::setText is replaced at the next relayout. linesAt serves both relayout and
 * heightForWidth, which keeps the shown lines and the height in step. A new text, a resize or a
 * font change lays the text out again.
 */
#include "Views/Components/ClampedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

#include "Views/Components/ElidedText.h"

namespace quillory {

namespace {

// A width for a text not yet placed: about a line of prose.
constexpr int kHintCharacters = 60;

}  // namespace

// A negative maxLines becomes 0, which means no limit.
ClampedLabel::ClampedLabel(const QString& text, int maxLines, QWidget* parent)
    : QLabel(parent), maxLines_(std::max(0, maxLines)) {
    setTextFormat(Qt::PlainText);
    // The lines arrive already broken; a second wrapping by QLabel could add lines that
    // heightForWidth has not counted.
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFullText(text);
}

void ClampedLabel::setFullText(const QString& text) {
    fullText_ = text;
    setAccessibleName(text);
    relayout();
    updateGeometry();
}

// Wraps each paragraph with a QTextLayout and stops early once maxLines_ is reached. `cut` is
// written first and must not be null.
QStringList ClampedLabel::linesAt(int width, bool* cut) const {
    *cut = false;
    QStringList lines;
    if (fullText_.isEmpty()) return lines;
    // Margins wider than the label leave zero or less.
    width = std::max(1, width);
    const QFontMetrics metrics = fontMetrics();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QString text = fullText_;
    text.replace(u'\r', u'\n').replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
    // A tab would be drawn as wide as the label likes; a space keeps the measure honest.
    text.replace(u'\t', u' ');
    const QStringList paragraphs = text.split(u'\n');
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs.at(p);
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // With maxLines_ 2 and the paragraphs "one", "two" and "three", this holds once "one"
            // is stored: rest becomes "two three", more is true because a paragraph follows, and
            // the joined rest is elided to the width as the final line.
            if (maxLines_ > 0 && lines.size() == maxLines_ - 1) {
                // The last line allowed: what is left of the text, cut short to fit.
                QString rest = paragraph.mid(line.textStart());
                for (qsizetype q = p + 1; q < paragraphs.size(); ++q) rest += u' ' + paragraphs.at(q);
                const bool more =
                    line.textStart() + line.textLength() < paragraph.size() || p + 1 < paragraphs.size();
                if (more) {
                    lines.append(elidedText(metrics, rest.simplified(), Qt::ElideRight, width));
                    *cut = true;
                } else {
                    lines.append(rest.trimmed());
                }
                layout.endLayout();
                return lines;
            }
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        if (paragraph.isEmpty()) lines.append(QString());
    }
    return lines;
}

int ClampedLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    bool cut = false;
    // An empty text has no lines but still takes the height of one.
    const qsizetype lines =
        std::max<qsizetype>(1, linesAt(width - margins.left() - margins.right(), &cut).size());
    return int(lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize ClampedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics = fontMetrics();
    int natural = 0;
    for (const QString& line : fullText_.split(u'\n'))
        natural = std::max(natural, metrics.horizontalAdvance(line));
    // With an average character 7 wide the cap is 420, so a text 900 wide asks for 421 plus
    // margins and wraps. The extra pixel covers advances rounded below the layout's fractional
    // width.
    const int width = std::min(natural, metrics.averageCharWidth() * kHintCharacters) + margins.left() +
                      margins.right() + 1;
    return {width, heightForWidth(width)};
}

QSize ClampedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics = fontMetrics();
    // Room for a few letters and the "…".
    const int least = std::min(metrics.horizontalAdvance(fullText_), metrics.horizontalAdvance(u'M') * 4) + 1;
    return {least + margins.left() + margins.right(),
            metrics.lineSpacing() + margins.top() + margins.bottom()};
}

void ClampedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    relayout();
}

void ClampedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // Another font moves the line breaks even when the width stays the same, so no resize can be
    // relied on to lay the text out again.
    if (event->type() == QEvent::FontChange) {
        relayout();
        updateGeometry();
    }
}

void ClampedLabel::relayout() {
    const QMargins margins = contentsMargins();
    // Until the label has been given a size, width() is only Qt's default for new widgets; the
    // hint's width stands in for it, as on the constructor's call.
    const int width = (testAttribute(Qt::WA_Resized) ? this->width() : sizeHint().width()) - margins.left() -
                      margins.right();
    bool cut = false;
    const QString shown = linesAt(width, &cut).join(u'\n');
    cut_ = cut;
    setToolTip(cut ? fullText_ : QString());
    // This also runs from resizeEvent, and a changed QLabel text makes the layout look again, so
    // an unchanged one is left alone.
    if (shown != text()) QLabel::setText(shown);
}

}  // namespace quillory
