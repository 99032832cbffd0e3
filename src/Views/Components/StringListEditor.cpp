#include "Views/Components/StringListEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Views/Components/Decor.h"
#include "Views/Components/EditForm.h"
#include "Views/Components/FocusReveal.h"
#include "Views/Components/RecordText.h"
#include "Views/Components/SymbolButton.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

StringListEditor::StringListEditor(QStringList items, Style style, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), style_(std::move(style)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    auto* addRow = new QWidget(this);
    auto* row = new QHBoxLayout(addRow);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    addField_ = editLineField(QString(), style_.addPlaceholder);
    addField_->setObjectName(QStringLiteral("addField"));
    addField_->setAccessibleName(style_.addPlaceholder);
    row->addWidget(addField_, 1);
    addButton_ = new SymbolButton(QStringLiteral("plus.circle.fill"), 16, Theme::Colors::gold, addRow);
    addButton_->setObjectName(QStringLiteral("addEntry"));
    addButton_->setText(QStringLiteral("Add"));
    row->addWidget(addButton_);
    column_->addWidget(addRow);
    connect(addField_, &QLineEdit::textChanged, this, &StringListEditor::updateAddButton);
    connect(addField_, &QLineEdit::returnPressed, this, &StringListEditor::add);
    connect(addButton_, &SymbolButton::clicked, this, &StringListEditor::add);
    updateAddButton();
    rebuildRows();
}

QWidget* StringListEditor::rowField(int i) const {
    return fields_.value(i);
}

SymbolButton* StringListEditor::removeButton(int i) const {
    return removeButtons_.value(i);
}

void StringListEditor::add() {
    const QString text = trimSpacesAndTabs(addField_->text());
    if (text.isEmpty()) return;
    items_.append(text);
    addField_->clear();
    rebuildRows();
}

void StringListEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new row pushes the add field down, and the rows grow to their lines a turn later: the writer
    // goes on typing there, so it stays in sight.
    if (addField_->hasFocus()) revealWhole(addField_->parentWidget());
}

void StringListEditor::removeAt(int i) {
    if (i < 0 || i >= items_.size()) return;
    // The button goes with its row: the keyboard it held stays in the list, on the button now drawn in
    // its place, so entries go one after another; with none left, on the add field below.
    const bool held = removeButtons_.value(i) && removeButtons_.value(i)->hasFocus();
    items_.removeAt(i);
    rebuildRows();
    if (!held) return;
    if (SymbolButton* next = removeButtons_.value(std::min<int>(i, int(removeButtons_.size()) - 1)))
        next->setFocus(Qt::OtherFocusReason);
    else
        addField_->setFocus(Qt::OtherFocusReason);
}

void StringListEditor::updateAddButton() {
    addButton_->setEnabled(!trimSpacesAndTabs(addField_->text()).isEmpty());
}

void StringListEditor::rebuildRows() {
    // Rows are by position: after a removal every row below takes the next entry and number.
    QWidget* old = rows_;
    if (rows_) {
        rows_->hide();
        rows_->deleteLater();
    }
    fields_.clear();
    removeButtons_.clear();
    rows_ = new QWidget(this);
    auto* stack = new QVBoxLayout(rows_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (int i = 0; i < items_.size(); ++i) {
        if (i > 0) stack->addWidget(new EditDivider(rows_));
        auto* line = new QWidget(rows_);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(12, style_.numbered ? 8 : 4, 12, style_.numbered ? 8 : 4);
        row->setSpacing(8);
        const Qt::Alignment align = style_.numbered ? Qt::AlignTop : Qt::AlignVCenter;
        if (style_.numbered) {
            QLabel* number = tintedLabel(QStringLiteral("%1.").arg(i + 1), Theme::Typography::body(),
                                         Theme::Colors::sepia, line);
            number->setFixedWidth(22);
            row->addWidget(number, 0, align);
        } else {
            const bool dot = style_.bullet == QStringLiteral("circle.fill");
            auto* bullet =
                new Decor::SymbolView(style_.bullet, style_.bulletColor,
                                      dot ? 8 : QFontMetrics(Theme::TextStyles::caption()).height(), line);
            bullet->setFixedWidth(16);
            row->addWidget(bullet, 0, align);
        }
        const QString placeholder = style_.rowPlaceholder.arg(i + 1);
        QWidget* field = nullptr;
        if (style_.maxLines > 1) {
            GrowingTextEdit* text = editTextField(items_.at(i), placeholder, 1, style_.maxLines);
            connect(text, &QPlainTextEdit::textChanged, this,
                    [this, i, text] { items_[i] = text->toPlainText(); });
            field = text;
        } else {
            QLineEdit* text = editLineField(items_.at(i), placeholder);
            connect(text, &QLineEdit::textChanged, this,
                    [this, i](const QString& value) { items_[i] = value; });
            field = text;
        }
        field->setObjectName(QStringLiteral("entry%1").arg(i + 1));
        field->setAccessibleName(placeholder);
        row->addWidget(field, 1, align);
        auto* remove = new SymbolButton(QStringLiteral("minus.circle.fill"), 15,
                                        Theme::Colors::glyph(Theme::Colors::burgundy), line);
        remove->setObjectName(QStringLiteral("remove%1").arg(i + 1));
        remove->setText(QStringLiteral("Remove %1").arg(placeholder));
        connect(remove, &SymbolButton::clicked, this, [this, i] { removeAt(i); });
        row->addWidget(remove, 0, align);
        stack->addWidget(line);
        fields_.append(field);
        removeButtons_.append(remove);
    }
    if (!items_.isEmpty()) stack->addWidget(new EditDivider(rows_));
    column_->insertWidget(0, rows_);
    keepTabOrderAsDrawn(old);
}

void StringListEditor::keepTabOrderAsDrawn(const QWidget* old) {
    // New rows join the window's Tab order at its end; they go where they are drawn, before the add row,
    // after the control that comes before the editor.
    QWidget* before = addField_->previousInFocusChain();
    while (before != addField_ &&
           (before == addButton_ || rows_->isAncestorOf(before) || (old && old->isAncestorOf(before)) ||
            before->focusPolicy() == Qt::NoFocus))
        before = before->previousInFocusChain();
    QList<QWidget*> order;
    for (qsizetype i = 0; i < fields_.size(); ++i) order << fields_.at(i) << removeButtons_.at(i);
    order << addField_ << addButton_;
    // Alone in its chain (not yet in a window), the editor's own order is all there is to set.
    if (before == addField_) before = order.takeFirst();
    for (QWidget* next : std::as_const(order)) {
        QWidget::setTabOrder(before, next);
        before = next;
    }
}

}  // namespace quillory

#include "moc_StringListEditor.cpp"
