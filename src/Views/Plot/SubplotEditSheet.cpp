/*
 * Lets the user create a subplot or edit an existing one in a window-modal sheet. The optional
 * subplot handed to the constructor decides between the two throughout: it gives the title and
 * starting values, and at the end selects creating or updating. Name, description and ticks live
 * in their widgets until saving, while the colour is kept as a hex string beside its button.
 * Saving gathers these, merges the ticks with the stored character list and sends the result to
 * the view model.
 */
#include "Views/Plot/SubplotEditSheet.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "ViewModels/ThreadsArea.h"
#include "Views/Components/HexColor.h"
#include "Views/Components/SheetKit.h"
#include "Views/Style/Fonts.h"

namespace quillory {

namespace {

// The colour a new subplot starts with; an existing one keeps its own.
constexpr auto kDefaultColor = "#6B7280";

// A checklist row as tall as a name in any script the application has fonts for: a Devanagari or Thai
// name keeps the marks above its letters inside its row and the list.
class ChecklistRow : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only ever raises the standard height. With a standard height of 20 and a script height of
    // 23.2, the row becomes 24 + 2 = 26; rounding up keeps the fraction from being cut off.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), int(std::ceil(Fonts::anyScriptLineHeight(option.font))) + 2));
        return size;
    }
};

}  // namespace

// Without a subplot the fields start empty and saving creates one. The view model is kept by
// pointer, so it has to outlive the sheet.
SubplotEditSheet::SubplotEditSheet(ThreadsArea& viewModel, std::optional<Subplot> subplot, QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel), subplot_(std::move(subplot)) {
    setObjectName(QStringLiteral("subplotEditSheet"));
    setWindowModality(Qt::WindowModal);
    const QString title = subplot_ ? tr("Edit Subplot") : tr("New Subplot");
    setWindowTitle(title);
    setFixedSize(440, 500);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    column->addWidget(sheetTitle(title, this));

    auto* form = new QFormLayout;
    name_ = new QLineEdit(subplot_ ? subplot_->name : QString(), this);
    name_->setObjectName(QStringLiteral("name"));
    name_->setAccessibleName(tr("Name"));
    form->addRow(tr("Name"), name_);

    // A plain text editor keeps Return for itself: it breaks the line.
    description_ = new QPlainTextEdit(subplot_ ? subplot_->description : QString(), this);
    description_->setObjectName(QStringLiteral("description"));
    description_->setAccessibleName(tr("Description"));
    // Without this, Tab would type a tab into the text and keyboard users could not move on to the
    // next field.
    description_->setTabChangesFocus(true);
    // The limits follow the font: a line spacing of 16 gives a height between 60 and 108, roughly
    // three to six lines.
    const int line = description_->fontMetrics().lineSpacing();
    description_->setMinimumHeight(3 * line + 12);
    description_->setMaximumHeight(6 * line + 12);
    form->addRow(tr("Description"), description_);

    color_ = subplot_ ? subplot_->color : QString::fromLatin1(kDefaultColor);
    colorButton_ = new QPushButton(this);
    colorButton_->setObjectName(QStringLiteral("color"));
    colorButton_->setAccessibleName(tr("Color"));
    // Push buttons in a dialog are auto-default unless told otherwise, so Return in the name field
    // could open the colour dialog.
    colorButton_->setAutoDefault(false);
    colorButton_->setIconSize({40, 18});
    connect(colorButton_, &QPushButton::clicked, this, &SubplotEditSheet::openColorDialog);
    form->addRow(tr("Color"), colorButton_);
    // Addresses the row just added, so it must stay directly after that addRow. The alignment
    // keeps the button at its own width instead of filling the field column.
    form->itemAt(form->rowCount() - 1, QFormLayout::FieldRole)->setAlignment(Qt::AlignLeft);
    showColor();

    characters_ = new QListWidget(this);
    characters_->setObjectName(QStringLiteral("characters"));
    characters_->setAccessibleName(tr("Characters"));
    characters_->setUniformItemSizes(true);
    characters_->setItemDelegate(new ChecklistRow(characters_));
    const QList<qint64> chosen = subplot_ ? subplot_->characterIds : QList<qint64>();
    for (const Character& character : viewModel.characters()) {
        // A character without an id cannot be referred to from a subplot, so it is not offered.
        if (!character.id) continue;
        auto* item = new QListWidgetItem(character.name, characters_);
        // Rows can be ticked but not selected; the tick is the only state that counts.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // A name the row cuts short shows whole on hover.
        item->setToolTip(character.name);
        item->setCheckState(chosen.contains(*character.id) ? Qt::Checked : Qt::Unchecked);
        // characterIds reads the id back from this role, so names may repeat without confusion.
        item->setData(Qt::UserRole, *character.id);
    }
    // The placeholder carries no id and cannot be ticked, which is how characterIds knows to pass
    // over it.
    if (characters_->count() == 0) {
        auto* none = new QListWidgetItem(tr("No characters yet"), characters_);
        none->setFlags(Qt::NoItemFlags);
    }
    form->addRow(tr("Characters"), characters_);
    column->addLayout(form, 1);

    error_ = errorLabel(this);
    column->addWidget(error_);
    save_ = buttonRow(this, column, tr("Save"), QStringLiteral("save"));
    connect(save_, &QPushButton::clicked, this, &SubplotEditSheet::save);
    auto update = [this] { save_->setEnabled(!name_->text().trimmed().isEmpty()); };
    connect(name_, &QLineEdit::textChanged, this, update);
    // The signal comes only with a change, so the button's first state has to be set by hand. A
    // new subplot starts with Save disabled.
    update();
    name_->setFocus();
}

// Returns at once; the choice arrives later through pickColor. Cancelling sends no colour, so the
// old one stays.
void SubplotEditSheet::openColorDialog() {
    auto* dialog = new QColorDialog(colorFromHex(color_), this);
    dialog->setObjectName(QStringLiteral("colorDialog"));
    // The colour is stored without opacity, so none is offered.
    dialog->setOptions(QColorDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, &SubplotEditSheet::pickColor);
    dialog->open();
}

// A colour with no hex form leaves the current one in place.
void SubplotEditSheet::pickColor(const QColor& color) {
    if (const std::optional<QString> hex = colorToHex(color)) color_ = *hex;
    showColor();
}

// Draws the swatch at the screen's real resolution: at a ratio of 2 the pixmap is 80 by 36 pixels,
// still painted in 40 by 18 units.
void SubplotEditSheet::showColor() {
    const qreal ratio = devicePixelRatioF();
    QPixmap swatch(QSize(40, 18) * ratio);
    swatch.setDevicePixelRatio(ratio);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(colorFromHex(color_));
    // The half-unit offset puts the one-unit outline fully inside the swatch instead of half
    // beyond its edge.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 39, 17), 4, 4);
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    colorButton_->setIcon(QIcon(swatch));
    colorButton_->setToolTip(color_);
}

// Merges the ticks with the stored list. With 1, 2 and 9 stored and 1, 2 and 3 offered, unticking
// 1 and ticking 3 gives 2, 3, 9: ticked rows in list order, then the stored ids that had no row.
// The comparison uses sets, so a mere difference in order does not count as a change.
QList<qint64> SubplotEditSheet::characterIds() const {
    const QList<qint64> before = subplot_ ? subplot_->characterIds : QList<qint64>();
    QList<qint64> checked;
    QSet<qint64> offered;
    for (int row = 0; row < characters_->count(); ++row) {
        const QListWidgetItem* item = characters_->item(row);
        const QVariant id = item->data(Qt::UserRole);
        if (!id.isValid()) continue;
        offered.insert(id.toLongLong());
        if (item->checkState() == Qt::Checked) checked.append(id.toLongLong());
    }
    QSet<qint64> wasChecked;
    for (const qint64 id : before)
        if (offered.contains(id)) wasChecked.insert(id);
    // An untouched choice keeps the stored list as it was.
    if (wasChecked == QSet<qint64>(checked.cbegin(), checked.cend())) return before;
    // Characters not loaded here cannot be unticked, so they stay.
    for (const qint64 id : before)
        if (!offered.contains(id) && !checked.contains(id)) checked.append(id);
    return checked;
}

// Blank names are refused here as well as by the disabled button. Trimming serves only that test;
// the name is passed on as typed.
void SubplotEditSheet::save() {
    const QString name = name_->text();
    if (name.trimmed().isEmpty()) return;
    const QString description = description_->toPlainText();
    const QList<qint64> ids = characterIds();
    storeInSheet(this, *viewModel_, error_, [&] {
        if (!subplot_) return viewModel_->createSubplot(name, description, color_, ids).has_value();
        // Starts from a copy of the stored subplot, so its id and whatever the sheet does not edit
        // are carried over, and the sheet's original stays unchanged.
        Subplot edited = *subplot_;
        edited.name = name;
        edited.description = description;
        edited.color = color_;
        edited.characterIds = ids;
        return viewModel_->updateSubplot(edited).has_value();
    });
}

}  // namespace quillory

#include "moc_SubplotEditSheet.cpp"
