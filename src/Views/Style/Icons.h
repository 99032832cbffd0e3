#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

#include "Views/Style/Theme.h"

// The symbols the screens name, drawn from the Breeze icon theme.
namespace quillory::Icons {

struct Entry {
    const char* symbol;  // the name the screens use, e.g. "book.closed"
    const char* breeze;  // the freedesktop icon name in Breeze; null: drawn here (a letter in a circle)
};

// Every symbol the screens use, sorted by symbol.
const QList<Entry>& table();

// The icon for a symbol; the neutral fallback for a symbol not in the table or not in the theme.
QIcon icon(const QString& symbol);
// The icon drawn in one colour (for the screens' tinted symbols); follows nothing: rebuild on change.
QIcon tinted(const QString& symbol, const QColor& color);
// The neutral icon shown for a missing symbol.
QIcon fallback();
// Whether a symbol has its own icon (in the table and in the theme, or drawn here).
bool resolves(const QString& symbol);

// The icon theme for a scheme ("breeze" or "breeze-dark"), set by the appearance.
void setScheme(ColorScheme scheme);

}  // namespace quillory::Icons
