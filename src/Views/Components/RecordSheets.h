#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

#include "ViewModels/RecordLists.h"
#include "Views/Components/RecordEdits.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace quillory {

class WorldArea;
class EditFormSection;

// The small window-modal sheet that creates a world-building record: its title, one "Basic
// Information" section of fields, "Cancel" (also Escape) and "Create" (also Return in a one-line
// field), enabled while the first field is not empty (as typed). It closes only when the record was
// stored; otherwise it shows why and keeps what was typed.
class RecordCreateSheet : public QDialog {
    Q_OBJECT
  public:
    // Stores the record from the fields; false when that failed (the view model's error says why).
    using Create = std::function<bool()>;

    RecordCreateSheet(WorldArea& viewModel, const QString& title, QSize size, QWidget* parent = nullptr);
    void setCreate(Create create) { createRecord_ = std::move(create); }

    QLineEdit* addLineField(const QString& label, const QString& objectName);
    QPlainTextEdit* addTextField(const QString& label, const QString& objectName, int minLines, int maxLines);
    // A pop-up of fixed texts showing `initial`, or no choice while `initial` is none of them.
    QComboBox* addChoiceField(const QString& label, const QString& objectName, const QStringList& choices,
                              const QString& initial);

    QPushButton* createButton() const { return create_; }
    QString errorText() const;

  private:
    void updateCreate();

    WorldArea& viewModel_;
    Create createRecord_;
    EditFormSection* section_;
    QLineEdit* first_ = nullptr;
    QLabel* error_;
    QPushButton* create_;
};

// The window-modal sheet that edits one world-building record: a header of "Cancel", the title, the
// trash and "Save" (also Ctrl+Return and Ctrl+S, in every field), a line for a failure, and the form's
// sections below (`form()`). No button is pressed by Return alone. The trash asks `Delete "<stored name>"?`
// ("This cannot be undone.", Cancel by default) before `deleteRequested`. What Save and Delete do,
// and when the sheet closes, is the owner's.
class RecordEditSheet : public QDialog {
    Q_OBJECT
  public:
    RecordEditSheet(const QString& title, const QString& storedName, QSize minimumSize,
                    QWidget* parent = nullptr);

    // The column the sections go into (inset 24, 20 apart).
    QVBoxLayout* form() const { return form_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* deleteButton() const { return delete_; }
    void setSaveEnabled(bool enabled);
    // A failure in words under the header; an empty text hides it.
    void showError(const QString& text);
    QString errorText() const;
    // Save is enabled while `name` holds more than spaces and tabs.
    void bindName(QLineEdit* name);
    // Leaving without saving (Cancel, Escape) calls `onCancel`; a confirmed delete calls `onDelete`.
    void setActions(std::function<void()> onCancel, std::function<void()> onDelete);
    // Runs the owner's store with the sheet owning its failure: true when it stored; otherwise the
    // sheet shows the view model's error and keeps what was typed.
    bool run(WorldArea& viewModel, const std::function<bool()>& store);

  Q_SIGNALS:
    void saveRequested();
    void deleteRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void askToDelete();

    QString storedName_;
    QVBoxLayout* form_;
    QPushButton* save_;
    QPushButton* delete_;
    QLabel* error_;
};

// How a record page applies its edit sheet's answers: a save goes through `update` and makes the
// stored record the selection, a delete goes through `remove` and clears the selection. The sheet
// closes only when that was stored; otherwise it shows why.
template <class R>
struct RecordEditRoad {
    // The stored records, the saved edits go onto.
    const QList<R>& (WorldArea::*list)() const;
    std::optional<R> (WorldArea::*update)(const R&);
    bool (WorldArea::*remove)(const R&);
    void (WorldArea::*select)(std::optional<R>);
};

// Opens the page's edit sheet on `*shown` (once: an open one is returned). `Sheet` is built as
// `Sheet(record, onSave, onCancel, onDelete, parent)`; the page's `editor` follows it. A save stores the
// fields the sheet changed (`RecordEdits`) onto the record as stored now.
template <class Sheet, class R>
Sheet* openRecordEditor(QWidget* page, QPointer<Sheet>& editor, WorldArea& viewModel, RecordEditRoad<R> road,
                        const R* shown) {
    if (editor) return editor;
    editor = new Sheet(
        *shown,
        [&viewModel, &editor, road, edits = RecordEdits<R>(*shown)](const R& edited) {
            const R* current = RecordLists::findFirst((viewModel.*road.list)(), edits.base().id);
            const R record = edits.diff(edited).applyTo(current ? *current : edits.base());
            std::optional<R> stored;
            if (!editor->run(viewModel,
                             [&] { return (stored = (viewModel.*road.update)(record)).has_value(); }))
                return;
            (viewModel.*road.select)(*stored);
            editor->accept();
        },
        nullptr,
        [&viewModel, &editor, road, shown] {
            if (!editor->run(viewModel, [&] { return (viewModel.*road.remove)(*shown); })) return;
            editor->accept();
            (viewModel.*road.select)(std::nullopt);
        },
        page);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
    return editor;
}

}  // namespace quillory
