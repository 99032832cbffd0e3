#pragma once

#include <QStringList>
#include <QWidget>

#include "Views/Style/Theme.h"

class QLineEdit;
class QVBoxLayout;

namespace quillory {

class SymbolButton;

// The editor of an ordered list of texts inside an edit-form section (magic rules, holy symbols):
// one row per entry by position — its number or bullet, its field ("Rule 1" …) and a remove button —
// then the add field with its plus button. Return in the add field or the plus adds the text trimmed
// of spaces and tabs (nothing when that is empty; the field keeps its text). Entries are kept as
// typed: an emptied entry stays empty.
class StringListEditor : public QWidget {
    Q_OBJECT
  public:
    struct Style {
        bool numbered = false;   // "1." before each row, else a bullet
        int maxLines = 1;        // a row's field grows up to these lines (1: a one-line field)
        QString rowPlaceholder;  // with %1 for the row's number: "Rule %1"
        QString addPlaceholder;  // "Add a new rule…"
        QString bullet = QStringLiteral("circle.fill");  // the symbol before an unnumbered row
        Theme::Color bulletColor = Theme::Colors::sepia;
    };

    StringListEditor(QStringList items, Style style, QWidget* parent = nullptr);

    const QStringList& items() const { return items_; }
    QLineEdit* addField() const { return addField_; }
    SymbolButton* addButton() const { return addButton_; }
    // The field and the remove button of row `i`.
    QWidget* rowField(int i) const;
    SymbolButton* removeButton(int i) const;

    void add();
    void removeAt(int i);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rebuildRows();
    void updateAddButton();
    // `old`: the rows being replaced, still in the Tab order until they go.
    void keepTabOrderAsDrawn(const QWidget* old);

    QStringList items_;
    Style style_;
    QWidget* rows_ = nullptr;
    QVBoxLayout* column_;
    QLineEdit* addField_;
    SymbolButton* addButton_;
    QList<QWidget*> fields_;
    QList<SymbolButton*> removeButtons_;
};

}  // namespace quillory
