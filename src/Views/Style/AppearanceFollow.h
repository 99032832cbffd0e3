#pragma once

#include <QColor>
#include <functional>

#include "Views/Style/Theme.h"

class QAbstractButton;
class QLabel;
class QWidget;

namespace quillory {

// Runs `apply` now and again after every change of appearance (a new application palette), for
// colours a widget keeps (palettes, pixmaps), until `widget` is gone.
void onAppearanceChange(QWidget* widget, std::function<void()> apply);
// The same, under `role`: a later call for the same widget and role replaces the earlier `apply`, so
// code that restyles a widget on every change of its state keeps one follower, not one per change.
void onAppearanceChange(QWidget* widget, const char* role, std::function<void()> apply);
// The widget's style sheet, built by `build` now and again after every change of appearance.
void setThemedStyleSheet(QWidget* widget, std::function<QString()> build);
// The button's icon: `symbol` in the colour `tint` gives, now and after every change of appearance.
void setThemedIcon(QAbstractButton* button, const QString& symbol, std::function<QColor()> tint);
// Before the scheme and the application palette change: the followers wait for `followNewAppearance`.
void beginNewAppearance();
// After a new application palette: runs what `onAppearanceChange` registered for widgets Qt told
// nothing (a widget with a style sheet of its own hears of no palette change).
void followNewAppearance();

// The widget's own background filled with `color` at `opacity`, following the appearance.
void fillBackground(QWidget* widget, Theme::Color color, double opacity = 1);
// The widget's text in `color` at `opacity`, following the appearance.
void tintText(QWidget* widget, Theme::Color color, double opacity = 1);
// A menu whose disabled items are section headers: they read as captions, at the body floor, still
// fainter than the ink of the items.
void disabledItemsReadAsCaptions(QWidget* menu);
// A plain-text label in `font` and `color` at `opacity`, following the appearance.
QLabel* tintedLabel(const QString& text, const QFont& font, Theme::Color color, QWidget* parent,
                    double opacity = 1);
// The label shows the symbol at `size` in `color` at `opacity`, following the appearance; a faded
// symbol still reaches the symbol floor on the page.
void tintSymbol(QLabel* label, const QString& symbol, int size, Theme::Color color, double opacity = 1);

// `color` with its alpha multiplied by `opacity`.
QColor withOpacity(QColor color, double opacity);
// `top` as painted over the opaque `base`, as one opaque colour. The raster engine strokes and fills
// translucent colours many times slower than opaque ones.
QColor paintedOver(const QColor& top, const QColor& base);

}  // namespace quillory
