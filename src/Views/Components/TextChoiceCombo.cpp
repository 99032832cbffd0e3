/*
 * Fills a combo box whose items show a label and carry their value as item data, so value()
 * returns the stored text whatever the label says.
 */
#include "Views/Components/TextChoiceCombo.h"

namespace quillory {

TextChoiceCombo::TextChoiceCombo(QList<Choice> choices, const QString& value, QWidget* parent)
    : QComboBox(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    int current = -1;
    for (const Choice& choice : choices) {
        // Before addItem(), count() is the index the new item will get; among duplicate values the
        // first is selected.
        if (current < 0 && choice.value == value) current = count();
        addItem(choice.label);
        setItemData(count() - 1, choice.value, kValueRole);
    }
    // The separator takes an index too: after three choices it is 3 and the extra item 4.
    if (current < 0) {
        insertSeparator(count());
        addItem(value);
        setItemData(count() - 1, value, kValueRole);
        current = count() - 1;
    }
    setCurrentIndex(current);
}

QList<TextChoiceCombo::Choice> TextChoiceCombo::labelled(const QStringList& values) {
    QList<Choice> choices;
    for (const QString& value : values) choices.append({value, value});
    return choices;
}

QString TextChoiceCombo::value() const {
    return currentData(kValueRole).toString();
}

}  // namespace quillory

#include "moc_TextChoiceCombo.cpp"
