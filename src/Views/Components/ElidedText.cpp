/*
 * Cuts texts to a width and keeps the whole behind each cut one. Both elidedText overloads and
 * noteCut end in kept(), which hands the whole to the list of a running textsCutBy() or, while
 * InkAreas records, to the table that cutsOf() and wholesOf() read and forgetElided() clears. For
 * a tooltip, showCutTextsOnHover paints again into a scratch image inside textsCutBy(), and
 * wholeOnHover() matches what was cut to the caller's texts. The list pointer and the table are
 * shared without locks, so use them from one thread.
 */
#include "Views/Components/ElidedText.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>

#include "Views/Components/InkAreas.h"

namespace quillory {

namespace {
QStringList* collecting = nullptr;

QHash<QString, QList<Cut>>& cuts() {
    static QHash<QString, QList<Cut>> all;
    return all;
}

QString kept(const QString& shown, const QString& whole, std::optional<qreal> width) {
    if (shown == whole) return shown;
    // textsCutBy() switches recording on itself, so without the second test a hover would add to
    // the table.
    if (InkAreas::recording() && !collecting) {
        QList<Cut>& of = cuts()[shown];
        const auto same = [&](const Cut& cut) { return cut.whole == whole && cut.width == width; };
        if (std::none_of(of.cbegin(), of.cend(), same)) of.append({whole, width});
    }
    if (collecting) collecting->append(whole);
    return shown;
}

}  // namespace

QString elidedText(const QFontMetrics& metrics, const QString& text, Qt::TextElideMode mode, int width) {
    return kept(metrics.elidedText(text, mode, width), text, width);
}

QString elidedText(const QFontMetricsF& metrics, const QString& text, Qt::TextElideMode mode, qreal width) {
    return kept(metrics.elidedText(text, mode, width), text, width);
}

QString shownOnOneLine(const QString& text) {
    QString line;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            line += u' ';
        else if (!(c == u'\u200e' || c == u'\u200f' || (c >= u'\u202a' && c <= u'\u202e') ||
                   (c >= u'\u2066' && c <= u'\u2069')))
            line += c;
    }
    // Joins runs of spaces and trims the ends; a text of nothing but breaks comes out empty.
    return line.simplified();
}

namespace {
// A tooltip renders text that looks like markup as rich text, so such text is escaped first; other
// text stays plain.
QString asTyped(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
}  // namespace

void noteCut(const QString& shown, const QString& whole, std::optional<qreal> width) {
    kept(shown, whole, width);
}

QList<Cut> cutsOf(const QString& shown) {
    return cuts().value(shown);
}

QStringList wholesOf(const QString& shown) {
    QStringList wholes;
    for (const Cut& cut : cuts().value(shown))
        if (!wholes.contains(cut.whole)) wholes.append(cut.whole);
    return wholes;
}

void forgetElided() {
    cuts().clear();
}

QStringList textsCutBy(const std::function<void()>& paint) {
    QStringList cut;
    // Calls may nest: the outer list is put back afterwards and also receives what was cut inside.
    QStringList* outer = collecting;
    collecting = &cut;
    // Kept pictures of cards and rows are drawn afresh, as for a check, so that their texts are cut anew.
    const bool recording = InkAreas::detail::recordingOn;
    InkAreas::detail::recordingOn = true;
    paint();
    InkAreas::detail::recordingOn = recording;
    collecting = outer;
    if (outer) outer->append(cut);
    return cut;
}

QString wholeOnHover(const QStringList& cut, const QStringList& texts) {
    QStringList lines;
    for (const QString& whole : cut) {
        const QString rest = shownOnOneLine(whole);
        // An empty string lies in every text and would match the first one.
        if (rest.isEmpty()) continue;
        // Both sides are brought to one line and compared without case, so a piece painted in
        // capitals still finds its text: "RITE OF ASH" finds "The Rite of Ash".
        const auto owner = std::find_if(texts.cbegin(), texts.cend(), [&](const QString& text) {
            return shownOnOneLine(text).contains(rest, Qt::CaseInsensitive);
        });
        const QString line = owner == texts.cend() ? whole : *owner;
        if (!lines.contains(line)) lines.append(line);
    }
    return lines.join(u'\n');
}

void showWholeTip(const QPoint& globalPos, const QString& whole, QWidget* widget, const QRect& rect) {
    QToolTip::showText(globalPos, asTyped(whole), widget, rect);
}

bool showCutTextsOnHover(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                         const QModelIndex& index, const QAbstractItemDelegate& delegate,
                         const QStringList& texts) {
    if (event->type() != QEvent::ToolTip || option.rect.isEmpty()) return false;
    QImage scratch(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    QStyleOptionViewItem aside(option);
    // The scratch image is only as large as the item, so an item at y 400 must move to the origin
    // or it would paint outside.
    aside.rect.moveTo(0, 0);
    const QStringList cut = textsCutBy([&] {
        QPainter painter(&scratch);
        delegate.paint(&painter, aside, index);
    });
    const QString tip = wholeOnHover(cut, texts);
    if (tip.isEmpty()) return false;
    showWholeTip(event->globalPos(), tip, view, option.rect);
    return true;
}

bool showCutTextsOnHover(QHelpEvent* event, QWidget* widget, const QStringList& texts) {
    if (event->type() != QEvent::ToolTip || widget->size().isEmpty()) return false;
    QImage scratch(widget->size(), QImage::Format_ARGB32_Premultiplied);
    const QStringList cut = textsCutBy([&] { widget->render(&scratch, QPoint(), QRegion(), {}); });
    const QString tip = wholeOnHover(cut, texts);
    if (tip.isEmpty()) return false;
    // The widget's own tip follows, as it would show it.
    const QString own = widget->toolTip();
    // A rich tip of the widget's own keeps its markup, so the cut texts are turned into rich text
    // to stand before it; asTyped() would show its tags as letters.
    if (Qt::mightBeRichText(own))
        QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal) + own,
                           widget, widget->rect());
    else
        showWholeTip(event->globalPos(), own.isEmpty() ? tip : tip + u'\n' + own, widget, widget->rect());
    return true;
}

}  // namespace quillory
