/*
 * Builds simple screens that show only their name, as a page or as a dialog with a Close button.
 * Both create the layout on the widget they are given, so it must not have one already.
 */
#include "Views/Components/Placeholder.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Views/Style/Theme.h"

namespace quillory::Placeholder {

namespace {

QLabel* nameLabel(const QString& name) {
    auto* label = new QLabel(name);
    label->setObjectName(QStringLiteral("placeholderName"));
    // Otherwise QLabel would guess the format and could read a name as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Theme::TextStyles::title3());
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

void fill(QWidget* page, const QString& name) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(nameLabel(name));
    page->setAccessibleName(name);
}

void fillSheet(QDialog* sheet, const QString& name) {
    auto* layout = new QVBoxLayout(sheet);
    // The stretch gives the label the spare height and keeps the buttons at the bottom.
    layout->addWidget(nameLabel(name), 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role, so clicking it emits rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    layout->addWidget(buttons);
    sheet->setWindowTitle(name);
    sheet->setAccessibleName(name);
    sheet->resize(520, 360);
}

}  // namespace quillory::Placeholder
