#include "Views/Components/TextLines.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>

#include "Platform/ScriptNeeds.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"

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

qreal oneLineHeight(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    // Latin text is drawn in the font itself: only a script a fallback draws can stand taller.
    const ScriptNeeds needs = ScriptNeeds::of(text);
    if (!needs.has(ScriptNeeds::Fallback) && !needs.has(ScriptNeeds::Marks)) return metrics.height();
    QTextLayout layout(oneParagraph(text), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return metrics.height();
    // Only what the fallbacks add: a Latin line keeps the font's own height to the pixel.
    return metrics.height() + std::max<qreal>(0, line.ascent() - metrics.ascent()) +
           std::max<qreal>(0, line.descent() - metrics.descent());
}

namespace {

// A text's width on one line, shaped once per text and font: rows and cards ask for their texts' lines
// at every width a layout pass tries, and most fit on one line at all of them. Keyed by the font itself:
// its key() spells out every property, which cost more than the look-up saves.
qreal oneLineWidth(const QString& text, const QFont& font) {
    // Never destroyed: fonts outliving the application would be freed after their engines.
    static auto& widths = *new QHash<std::pair<QString, QFont>, qreal>;
    auto key = std::make_pair(text, font);
    if (const auto found = widths.constFind(key); found != widths.cend()) return *found;
    if (widths.size() >= 20000) widths.clear();
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    widths.insert(std::move(key), width);
    return width;
}

}  // namespace

qreal oneLineAdvance(const QString& text, const QFont& font) {
    return oneLineWidth(oneParagraph(text), font);
}

namespace {

struct CountKey {
    QString text;
    QFont font;
    qreal width;
    int maxLines;
    bool operator==(const CountKey&) const = default;
};

size_t qHash(const CountKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.width, key.maxLines);
}

}  // namespace

int textLineCount(QString text, const QFont& font, qreal width, int maxLines) {
    if (text.isEmpty()) return 0;
    text = oneParagraph(std::move(text));
    // A pixel to spare, so that rounding never calls one line what the layout would wrap.
    if (maxLines >= 1 && oneLineWidth(text, font) <= width - 1) return 1;
    // A card asks again at each width a layout pass tries, and a board is built anew on every visit.
    static auto& counts = *new QHash<CountKey, int>;
    CountKey key{text, font, width, maxLines};
    if (const auto found = counts.constFind(key); found != counts.cend()) return *found;
    if (counts.size() >= 20000) counts.clear();
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping());
    int lines = 0;
    layout.beginLayout();
    for (; lines < maxLines; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
    }
    layout.endLayout();
    counts.insert(std::move(key), lines);
    return lines;
}

namespace {

// The lines as laid out for one text, font, width and device: lists, cards and graphs paint the
// same texts again and again, and shaping them is most of what painting them costs.
struct LaidLines {
    QList<std::pair<QPointF, QStaticText>> lines;  // top-left of each line, from the block's
    qreal height = 0;
    // The last line cut short, and the rest of the text it stands for.
    QString cutShown;
    QString cutWhole;
    qreal cutWidth = 0;
};

// `prepare`: the lines' glyphs made ready for painting; a row or card only measuring needs none.
LaidLines layOut(const QString& given, qreal width, const QFont& font, int maxLines, Qt::Alignment align,
                 QPaintDevice* device, bool prepare = true) {
    const QString text = oneParagraph(given);
    // Each line is shaped on its own: without the paragraph's direction, a line that starts with a word
    // of the other script would take that script's direction and show its words in reverse order.
    const QChar direction = text.isRightToLeft() ? QChar(0x200F) : QChar(0x200E);
    QTextLayout layout(text, font, device);
    layout.setTextOption(wrapping());
    const QFontMetricsF metrics(font, device);
    const auto indent = [&](qreal lineWidth) {
        return align & Qt::AlignHCenter ? std::max<qreal>(0, (width - lineWidth) / 2) : 0;
    };
    LaidLines laid;
    layout.beginLayout();
    for (int n = 0; n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const bool cut = n == maxLines - 1 && line.textStart() + line.textLength() < text.size();
        const QString shown =
            cut ? elidedText(metrics, direction + text.mid(line.textStart()), Qt::ElideRight, width)
                : direction + text.mid(line.textStart(), line.textLength()).trimmed();
        if (cut)
            laid.cutShown = shown, laid.cutWhole = direction + text.mid(line.textStart()),
            laid.cutWidth = width;
        QStaticText staticText(shown);
        staticText.setTextFormat(Qt::PlainText);
        staticText.setPerformanceHint(QStaticText::AggressiveCaching);
        if (prepare) staticText.prepare(QTransform(), font);
        laid.lines.append({QPointF(indent(metrics.horizontalAdvance(shown)), laid.height), staticText});
        // A line of Thai, Devanagari or Chinese is drawn in a taller fallback font: the next line starts
        // below it rather than through its lower strokes.
        laid.height += oneLineHeight(shown, font);
    }
    layout.endLayout();
    return laid;
}

QCache<QString, LaidLines>& laidLines() {
    static QCache<QString, LaidLines> cache(3000);
    return cache;
}

}  // namespace

qreal drawTextLines(QPainter* painter, const QPointF& topLeft, qreal width, QString text, const QFont& font,
                    int maxLines, Qt::Alignment align) {
    QPaintDevice* device = painter->device();
    const QString key = text + u'\x1f' + font.key() + u'\x1f' + QString::number(width) + u'\x1f' +
                        QString::number(maxLines) + u'\x1f' + QString::number(int(align)) + u'\x1f' +
                        QString::number(device ? device->logicalDpiY() : 0);
    const LaidLines* laid = laidLines().object(key);
    LaidLines fresh;
    // Laid out before: its cut is told again, as elidedText() tells a fresh one.
    if (laid && !laid->cutWhole.isEmpty()) noteCut(laid->cutShown, laid->cutWhole, laid->cutWidth);
    if (!laid) {
        fresh = layOut(text, width, font, maxLines, align, device);
        laid = &fresh;
        laidLines().insert(key, new LaidLines(fresh));
    }
    painter->setFont(font);
    QRectF inked;
    for (const auto& [at, line] : laid->lines) {
        painter->drawStaticText(topLeft + at, line);
        if (InkAreas::recording()) inked |= QRectF(topLeft + at, line.size());
    }
    if (InkAreas::recording()) InkAreas::note(*painter, inked, text);
    return laid->height;
}

}  // namespace quillory

namespace quillory {

namespace {

struct LinesKey {
    QString text;
    QFont font;
    qreal width;
    int maxLines;
    bool operator==(const LinesKey&) const = default;
};

size_t qHash(const LinesKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.width, key.maxLines);
}

// The lines laid out without a device, kept with drawTextLines' own.
LaidLines laidWithoutDevice(const QString& text, const QFont& font, qreal width, int maxLines,
                            Qt::Alignment align) {
    const QString key = text + u'\x1f' + font.key() + u'\x1f' + QString::number(width) + u'\x1f' +
                        QString::number(maxLines) + u'\x1f' + QString::number(int(align)) + u'\x1f' +
                        QString::number(0);
    if (const LaidLines* laid = laidLines().object(key)) return *laid;
    auto* laid = new LaidLines(layOut(text, width, font, maxLines, align, nullptr));
    const LaidLines copy = *laid;
    laidLines().insert(key, laid);
    return copy;
}

}  // namespace

qreal textLinesHeight(const QString& text, const QFont& font, qreal width, int maxLines) {
    if (text.isEmpty() || maxLines < 1) return 0;
    // A Latin text that fits on one line is one line of the font's own height: no layout at all.
    const ScriptNeeds needs = ScriptNeeds::of(text);
    if (!needs.has(ScriptNeeds::Fallback) && !needs.has(ScriptNeeds::Marks) &&
        oneLineWidth(oneParagraph(text), font) <= width - 1)
        return QFontMetricsF(font).height();
    // Lists size every row on every layout pass, a thousand rows in two widths: the heights alone are
    // kept, many more of them than laid-out lines.
    static auto& heights = *new QHash<LinesKey, qreal>;
    LinesKey key{text, font, width, maxLines};
    if (const auto found = heights.constFind(key); found != heights.cend()) return *found;
    if (heights.size() >= 20000) heights.clear();
    const qreal height = layOut(text, width, font, maxLines, Qt::AlignLeft, nullptr, false).height;
    heights.insert(std::move(key), height);
    return height;
}

QList<QRectF> textLineBoxes(const QString& text, const QFont& font, qreal width, int maxLines,
                            Qt::Alignment align) {
    QList<QRectF> boxes;
    if (text.isEmpty()) return boxes;
    const LaidLines laid = laidWithoutDevice(text, font, width, maxLines, align);
    for (qsizetype i = 0; i < laid.lines.size(); ++i) {
        const auto& [at, line] = laid.lines.at(i);
        const qreal bottom = i + 1 < laid.lines.size() ? laid.lines.at(i + 1).first.y() : laid.height;
        boxes.append(QRectF(at, QSizeF(QFontMetricsF(font).horizontalAdvance(line.text()), bottom - at.y())));
    }
    return boxes;
}

}  // namespace quillory
