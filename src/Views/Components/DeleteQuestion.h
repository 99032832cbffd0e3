#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace quillory {

// The question before a record is deleted for good: `text` (plain) with `detail` under it, "Delete"
// and "Cancel" (the default, also Escape), window-modal over `parent`'s window. `onDelete` runs once
// "Delete" was chosen, even when whatever asked is gone by then.
QMessageBox* askToDelete(QWidget* parent, const QString& title, const QString& text, const QString& detail,
                         const QString& objectName, std::function<void()> onDelete);

// The same question for another destructive step: the confirming button reads `confirm` and is named
// `confirm` in lower case; the one that leaves everything as it was reads `cancel`.
QMessageBox* askToConfirm(QWidget* parent, const QString& title, const QString& text, const QString& detail,
                          const QString& objectName, const QString& confirm, std::function<void()> onConfirm,
                          const QString& cancel = QStringLiteral("Cancel"));

// Leaving an edit form: `leave` runs at once when nothing was changed, else once the writer chose
// "Discard" over "Keep Editing", and not when `form` is gone by then.
void leaveDiscardingAsked(QWidget* form, bool changed, std::function<void()> leave);

}  // namespace quillory
