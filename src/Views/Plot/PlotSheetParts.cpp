/*
 * Builds the title, the failure line and the closing row of buttons for a sheet, with the given
 * parent owning the widgets.
 */
#include "Views/Plot/PlotSheetParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "App/Theme.h"
#include "Views/Components/AppearanceFollow.h"

namespace quillory {

QLabel* sheetTitle(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("sheetTitle"));
    QFont font = Theme::TextStyles::title();
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

QLabel* errorLabel(QWidget* parent) {
    auto* error = new QLabel(parent);
    error->setObjectName(QStringLiteral("sheetError"));
    // Plain text keeps a message that holds angle brackets from being read as markup.
    error->setTextFormat(Qt::PlainText);
    error->setWordWrap(true);
    tintText(error, Theme::SystemColors::red);
    error->hide();
    return error;
}

QPushButton* buttonRow(QDialog* sheet, QVBoxLayout* column, const QString& confirm, const QString& name) {
    auto* row = new QHBoxLayout;
    auto* cancel = new QPushButton(QObject::tr("Cancel"), sheet);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused Cancel would
    // then take Return from the confirm button.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    row->addWidget(cancel);
    row->addStretch();
    auto* save = new QPushButton(confirm, sheet);
    save->setObjectName(name);
    save->setDefault(true);
    row->addWidget(save);
    column->addLayout(row);
    // Nothing is connected to this button here; the caller must do so, or confirming has no
    // effect.
    return save;
}

}  // namespace quillory
