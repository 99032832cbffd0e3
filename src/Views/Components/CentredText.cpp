#include "Views/Components/CentredText.h"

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
    return textWidth + margins.left() + margins.right() + 2 * margin() + std::max(indent(), 0) + slack;
}

QSize CentredText::sizeHint() const {
    const int width = std::min(unwrappedWidth(), maximumWidth());
    return {width, heightForWidth(width)};
}

int CentredText::heightForWidth(int width) const {
    return QLabel::heightForWidth(std::min(width, maximumWidth()));
}

}  // namespace quillory
