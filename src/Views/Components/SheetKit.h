#pragma once

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QString>

#include "ViewModels/ErrorText.h"
#include "Views/Components/MessageBar.h"
#include "Views/Style/Theme.h"

class QHBoxLayout;
class QMargins;
class QPainter;
class QPushButton;
class QRectF;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The sheet kit: what the sheets of every area share.
namespace quillory {

// The sheet's bold, centred title.
QLabel* sheetTitle(const QString& text, QWidget* parent);
// A wrapped, plain-text line for a failure in `color` (red unless told); hidden until given a text.
QLabel* errorLabel(QWidget* parent, Theme::Color color = Theme::SystemColors::red);
// Shows `text` in `error` (hides it when empty), scrolled into view where the form scrolls.
void showFailure(QLabel* error, const QString& text);
// "Cancel" on Escape, then a spacer; the caller adds the default button after it.
QHBoxLayout* cancelRow(QDialog* sheet, const QString& cancelName = QStringLiteral("cancel"));
// "Cancel" on Escape, a spacer, the default button on Return; returns the default button.
QPushButton* buttonRow(QDialog* sheet, QVBoxLayout* column, const QString& confirm, const QString& name);

// Runs the store with the sheet owning its failure: closes on success, else shows the error of the
// view model (or of its area) and keeps what was typed. Closes through QDialog's own accept, so a
// sheet whose accept() stores may call this from there.
template <class Source, class Store>
void storeInSheet(QDialog* sheet, Source& viewModel, QLabel* error, Store store) {
    bool stored = false;
    {
        MessageBar::Scope scope;
        stored = store();
    }
    if (stored) {
        sheet->QDialog::accept();
        return;
    }
    showFailure(error, storeFailureText(viewModel.error()));
}

}  // namespace quillory

// The framed sheets (import, export, search): header band, lines and buttons.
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
