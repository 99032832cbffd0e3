#pragma once

#include <QFont>
#include <QString>

#include "App/Theme.h"

class QDialog;
class QHBoxLayout;
class QLabel;
class QMargins;
class QPainter;
class QRectF;
class QPushButton;
class QToolButton;
class QWidget;

// Pieces the import and export sheets share.
namespace quillory::SheetParts {

// Names the sheet, puts it on paper in a column without margins or spacing (its layout()), and adds
// the header band: `symbol` (if any) in gold, `title` in `titleFont` and ink, on parchment within `margins`.
// Returns the header's row, its title already followed by the flexible space.
QHBoxLayout* frame(QDialog* sheet, const QString& objectName, const QString& title, const QString& symbol,
                   int symbolSize, const QFont& titleFont, const QMargins& margins);
// Plain text in `font` and `color`, wrapping when asked.
QLabel* label(const QString& text, const QFont& font, const Theme::Color& color, bool wrap = false);
// A band across the sheet on `color` at `opacity` (header and footer).
QWidget* band(const Theme::Color& color, double opacity = 1);
// A symbol as the icon theme draws it and a wrapping text in `color` beside it; `text` receives the
// label. Full-colour symbols (warning, information) lose their shape when tinted.
QWidget* symbolLine(const QString& symbol, const Theme::Color& color, const QFont& font, QLabel*& text);
// A filled circle in `color` with a white check mark (the "checkmark.circle.fill" of the sheets).
void drawCheckCircle(QPainter* painter, const QRectF& square, const QColor& color);
// A check circle in `color` and a text in `color` and `font` beside it.
QWidget* checkLine(const QString& text, const Theme::Color& color, const QFont& font);
// The header's close button ("xmark.circle.fill" in the secondary colour at `iconSize`): rejects the sheet.
QToolButton* closeButton(QDialog* sheet, int iconSize, const QString& objectName);
// A push button that Return alone never presses.
QPushButton* button(const QString& text, const QString& objectName);

}  // namespace quillory::SheetParts
