#pragma once

#include <QString>

class QDialog;
class QWidget;

// Stand-ins for screens that are not built yet: they keep their final names and constructors, so
// the windows that host them need no change when the real screen arrives.
namespace quillory::Placeholder {

// Lays `page` out as the named screen: its name centred in secondary text.
void fill(QWidget* page, const QString& name);
// The same for a sheet, with a "Close" button that dismisses it.
void fillSheet(QDialog* sheet, const QString& name);

}  // namespace quillory::Placeholder
