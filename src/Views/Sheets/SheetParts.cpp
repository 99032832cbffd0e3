/*
 * Builds small widgets for sheets: coloured text, tinted bands, symbol lines and buttons. Each
 * function returns a new widget without a parent, so it belongs to the caller until a layout or
 * parent takes it. symbolLine gets its text from label and so keeps the same plain-text rule.
 */
#include "Views/Sheets/SheetParts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "Views/Components/Decor.h"

namespace quillory::SheetParts {

QLabel* label(const QString& text, const QFont& font, const Theme::Color& color, bool wrap) {
    auto* label = new QLabel(text);
    // Names and paths come from outside: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(wrap);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.color());
    label->setPalette(palette);
    return label;
}

QWidget* band(const Theme::Color& color, double opacity) {
    return new Decor::RoundedPanel(Decor::RoundedPanel::tint(color, opacity), 0);
}

QWidget* symbolLine(const QString& symbol, const Theme::Color& color, const QFont& font, QLabel*& text) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Sized to the font's line height and aligned to the top, so the symbol stays beside the first
    // line when the text wraps.
    row->addWidget(new Decor::SymbolView(symbol, color, QFontMetrics(font).height()), 0, Qt::AlignTop);
    // Starts empty for the caller to fill; the label is a child of the line and is deleted with
    // it.
    text = label(QString(), font, color, true);
    row->addWidget(text, 1);
    return line;
}

QPushButton* button(const QString& text, const QString& objectName) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Return could then
    // press one.
    button->setAutoDefault(false);
    return button;
}

}  // namespace quillory::SheetParts
