#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <optional>

class QAbstractItemDelegate;
class QAbstractItemView;
class QFontMetrics;
class QFontMetricsF;
class QHelpEvent;
class QModelIndex;
class QStyleOptionViewItem;
class QWidget;

namespace quillory {

// `text` cut short with "…" to `width` as `metrics` measure it; whole when it fits. Every painted text
// cut short goes through here: while a check records the drawing (InkAreas::recording()), the whole
// behind each cut text is kept, so that the check can ask for it on hover where the cut one is drawn.
QString elidedText(const QFontMetrics& metrics, const QString& text, Qt::TextElideMode mode, int width);
QString elidedText(const QFontMetricsF& metrics, const QString& text, Qt::TextElideMode mode, qreal width);

// A writer's text as drawn on one line: breaks and tabs as spaces, without the marks that set a line's
// direction (a cut line of a wrapped text starts with one).
QString shownOnOneLine(const QString& text);

// Tells of a text cut short elsewhere (kept from an earlier elidedText()) as elidedText() tells its own,
// with the width it was cut to where known.
void noteCut(const QString& shown, const QString& whole, std::optional<qreal> width = std::nullopt);

// A text cut short while a check recorded the drawing: its whole, and the width it was cut to (the
// room its painter gave it, in the painter's units) where known.
struct Cut {
    QString whole;
    std::optional<qreal> width;
};
// The cuts behind a text cut short: more than one where two texts cut short alike. Forgotten with the
// notes of InkAreas.
QList<Cut> cutsOf(const QString& shown);
QStringList wholesOf(const QString& shown);
void forgetElided();

// The texts `paint` cuts short through elidedText(), whole, in the order cut (the rest of a clamped
// text from its last line on): what a painted card or row shows on hover.
QStringList textsCutBy(const std::function<void()>& paint);

// What a painted card or row shows on hover: each of its `texts` that was cut short (one of `cut`
// lies in it), whole, one a line; empty when none was.
QString wholeOnHover(const QStringList& cut, const QStringList& texts);

// Shows `whole` (a writer's texts cut short where drawn) as `widget`'s tooltip over `rect`, as typed even
// where it reads like markup ("<b>Ash</b> Rite").
void showWholeTip(const QPoint& globalPos, const QString& whole, QWidget* widget, const QRect& rect = {});

// For a delegate's helpEvent: on a tooltip event, paints the item aside and shows on hover each of
// its `texts` that the painting cut short, whole. False where none was cut (the caller may then
// show its own tooltip).
bool showCutTextsOnHover(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                         const QModelIndex& index, const QAbstractItemDelegate& delegate,
                         const QStringList& texts);

// For a painted widget's event(): on a tooltip event, paints the widget aside (without its children)
// and shows on hover each of its `texts` that the painting cut short, whole, above the widget's own
// tooltip. False where none was cut (the caller then shows its own tooltip as ever).
bool showCutTextsOnHover(QHelpEvent* event, QWidget* widget, const QStringList& texts);

}  // namespace quillory
