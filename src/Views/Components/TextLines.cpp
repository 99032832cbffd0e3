#include "Views/Components/TextLines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace quillory {

namespace {

QString oneParagraph(QString text) {
    return text.replace(u'\n', u' ').replace(u'\r', u' ').replace(QChar::LineSeparator, u' ');
}

QTextOption wrapping() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

}  // namespace

int textLineCount(QString text, const QFont& font, qreal width, int maxLines) {
    if (text.isEmpty()) return 0;
    QTextLayout layout(oneParagraph(std::move(text)), font);
    layout.setTextOption(wrapping());
    int lines = 0;
    layout.beginLayout();
    for (; lines < maxLines; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
    }
    layout.endLayout();
    return lines;
}

qreal drawTextLines(QPainter* painter, const QPointF& topLeft, qreal width, QString text, const QFont& font,
                    int maxLines, Qt::Alignment align) {
    text = oneParagraph(std::move(text));
    QTextLayout layout(text, font, painter->device());
    layout.setTextOption(wrapping());
    const QFontMetricsF metrics(font, painter->device());
    painter->setFont(font);
    const auto indent = [&](qreal lineWidth) {
        return align & Qt::AlignHCenter ? std::max<qreal>(0, (width - lineWidth) / 2) : 0;
    };
    qreal y = 0;
    layout.beginLayout();
    for (int n = 0; n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const bool cut = n == maxLines - 1 && line.textStart() + line.textLength() < text.size();
        const QString shown = cut ? metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width)
                                  : text.mid(line.textStart(), line.textLength()).trimmed();
        painter->drawText(QPointF(topLeft.x() + indent(metrics.horizontalAdvance(shown)),
                                  topLeft.y() + y + metrics.ascent()),
                          shown);
        y += metrics.height();
    }
    layout.endLayout();
    return y;
}

}  // namespace quillory
