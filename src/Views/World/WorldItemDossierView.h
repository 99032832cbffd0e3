#pragma once

#include <QWidget>
#include <functional>

#include "Models/WorldItem.h"

class QLabel;
class QLineEdit;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;

namespace quillory {

namespace Decor {
class SymbolView;
}

class WorldArea;

// The page of one lore entry in place of the bible's grid: its name and category, the definition and
// the content, which "Edit" lets the user rewrite. Save stores the two texts only and leaves edit mode
// once they are stored; a failure stays in edit mode with the typing and says why. "Back to Wiki"
// asks before dropping changed texts, and "Delete" asks unless the entry is still as created. Leaving
// any other way (another section, quitting) stores changed texts (`storeEdits`).
class WorldItemDossierView : public QWidget {
    Q_OBJECT
  public:
    WorldItemDossierView(WorldArea& viewModel, WorldItem item, std::function<void()> onClose,
                         QWidget* parent = nullptr);

    const WorldItem& item() const { return item_; }
    bool isEditing() const { return editing_; }

    void startEditing();
    void saveChanges();
    void cancelEditing();
    // Back to the grid; with changed texts in the form, only after "Discard".
    void close();
    void remove();
    // Stores changed texts of the open form, staying in edit mode; false when that failed (the
    // failure shows in the page and in the shell's bar, or in the quit question).
    bool storeEdits();
    // Back in edit mode with typing that could not be stored when the page last went, and why.
    void resumeEditing(const QString& definition, const QString& content, const QString& failure);

    QLineEdit* definitionField() const { return definitionField_; }
    QPlainTextEdit* contentField() const { return contentField_; }
    QString errorText() const;
    // Whether Delete goes without a question: nothing written beyond what creating gave it.
    static bool isUntouched(const WorldItem& item);

  private:
    void showItem();
    // Runs `then` at once without changed texts, else once the writer chose "Discard".
    void askToDiscard(const std::function<void()>& then);
    void setEditing(bool editing);
    bool hasChanges() const;

    WorldArea& viewModel_;
    WorldItem item_;
    std::function<void()> onClose_;
    bool editing_ = false;
    QPushButton* delete_;
    QPushButton* edit_;
    QPushButton* cancel_;
    QPushButton* save_;
    QLabel* name_;
    QLabel* category_;
    Decor::SymbolView* symbol_;
    QLabel* definition_;
    QLineEdit* definitionField_;
    QLabel* content_;
    QLabel* noContent_;
    QPlainTextEdit* contentField_;
    QLabel* error_;
};

}  // namespace quillory
