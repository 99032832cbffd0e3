/*
 * Sizes and draws a wrapped, centred label so that the height reported for a width is the height
 * the painted text takes. Plain text passes through one document setup, layOut, for both
 * heightForWidth and paintEvent; rich and Markdown text goes back to QLabel for both, and only its
 * one-line width is measured here. The documents are built anew from the label's current text,
 * font and margins, so no stored layout can go stale.
 */
#include "Views/Components/CentredText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// Rounding in the text's own measure must never turn one line into two.
constexpr int slack = 2;

}  // namespace

CentredText::CentredText(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter);
    // For the fit check: a word wider than the line is broken on purpose, not cut.
    setProperty("breaksLongWords", true);
}

bool CentredText::isPlain() const {
    return textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
}

void CentredText::layOut(QTextDocument& document, int width) const {
    document.setDefaultFont(font());
    // A QTextDocument brings a margin of its own, which neither the measured width nor the height
    // here accounts for.
    document.setDocumentMargin(0);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text());
    // At least 1, as margins may exceed the width, and a negative text width would turn wrapping
    // off.
    document.setTextWidth(std::max(1, width));
}

int CentredText::unwrappedWidth() const {
    int textWidth = 0;
    const bool rich = textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText ||
                      (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(font());
        document.setDocumentMargin(0);
        if (textFormat() == Qt::MarkdownText)
            document.setMarkdown(text());
        else
            document.setHtml(text());
        textWidth = int(std::ceil(document.idealWidth()));
    } else {
        textWidth = fontMetrics().size(Qt::TextExpandTabs, text()).width();
    }
    const QMargins margins = contentsMargins();
    // An indent of -1 (unset) counts as 0. With a text 100 wide, no contents margins and margin()
    // 4 this gives 100 + 8 + 2 = 110; heightForWidth takes the 8 off again and wraps at 102, so
    // the text stays on one line.
    return textWidth + margins.left() + margins.right() + 2 * margin() + std::max(indent(), 0) + slack;
}

QSize CentredText::sizeHint() const {
    const int width = std::min(unwrappedWidth(), maximumWidth());
    return {width, heightForWidth(width)};
}

int CentredText::heightForWidth(int width) const {
    if (!isPlain()) return QLabel::heightForWidth(std::min(width, maximumWidth()));
    const QMargins margins = contentsMargins();
    QTextDocument document;
    // A layout may ask about a whole column, but the label gets no wider than its maximum, so the
    // lines are counted at the narrower width.
    layOut(document, std::min(width, maximumWidth()) - margins.left() - margins.right() - 2 * margin());
    return int(std::ceil(document.size().height())) + margins.top() + margins.bottom() + 2 * margin();
}

void CentredText::paintEvent(QPaintEvent* event) {
    if (!isPlain()) return QLabel::paintEvent(event);
    const QRect inside = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextDocument document;
    layOut(document, inside.width());
    QPainter painter(this);
    // A text taller than the label starts at the top, so its first lines stay visible.
    const int top =
        inside.top() + std::max(0, (inside.height() - int(std::ceil(document.size().height()))) / 2);
    painter.translate(inside.left(), top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document draws in the palette's Text colour, while a label's colour is that of its
    // foreground role, so the one is put in place of the other.
    context.palette.setColor(
        QPalette::Text,
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    context.clip = QRectF(0, 0, inside.width(), inside.height());
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
}

}  // namespace quillory
