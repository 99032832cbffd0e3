#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <optional>

#include "Views/Style/Theme.h"

// The symbols the screens name, drawn from one icon family (Phosphor) kept as a Qt resource.
namespace quillory::Icons {

struct Entry {
    const char* symbol;  // the name the screens use, e.g. "book.closed"
    const char* file;    // its SVG under :/icons: Phosphor's regular/ and fill/, or own/ drawn alike
};

// Every symbol the screens use, sorted by symbol.
const QList<Entry>& table();

// The icon for a symbol in the appearance's ink (read when painted); the neutral fallback for a
// symbol not in the table.
QIcon icon(const QString& symbol);
// The icon drawn in one colour (for the screens' tinted symbols); follows nothing: rebuild on change.
QIcon tinted(const QString& symbol, const QColor& color);
// The neutral icon shown for a missing symbol or a picture that does not load.
QIcon fallback();
// Whether a symbol is in the table and its picture loads.
bool resolves(const QString& symbol);
// An SVG drawn as the table's are: `currentColor` becomes the tint (the ink when none), at the
// device's pixel ratio; the fallback where the file does not load.
QIcon fromFile(const QString& path, std::optional<QColor> tint = std::nullopt);

// A picture in its own colours (the application's icon), drawn by the same engine at any size the
// desktop asks for, so that no icon plugin has to load for it.
QIcon picture(const QString& path);

// The desktop icon theme for a scheme ("breeze" or "breeze-dark"): only Qt's own dialogs use it.
void setScheme(ColorScheme scheme);

}  // namespace quillory::Icons
