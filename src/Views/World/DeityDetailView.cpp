/*
 * Covers the editing and reading of one deity. The edit sheet copies the deity, builds its fields
 * from it in three sections and joins the base class's save request to save(); that method checks
 * the name and gives the callback the deity that edited() puts together. The page hands its base
 * class the WorldArea members it works through and answers with a heading and boxes for the
 * current deity, leaving out an empty title, label or symbols box.
 */
#include "Views/World/DeityDetailView.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ViewModels/WorldArea.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/EditForm.h"
#include "Views/Components/RecordPage.h"
#include "Views/Components/RecordText.h"
#include "Views/Components/StringListEditor.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

// --- Edit form ---

DeityEditView::DeityEditView(const Deity& deity, std::function<void(const Deity&)> onSave,
                             std::function<void()> onCancel, std::function<void()> onDelete, QWidget* parent)
    : RecordEditSheet(QStringLiteral("Edit Deity"), deity.name, QSize(600, 680), parent),
      deity_(deity),
      onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("deityEditView"));
    name_ = editLineField(deity.name, QStringLiteral("Deity name"));
    name_->setObjectName(QStringLiteral("nameField"));
    title_ = editLineField(deity.title, QStringLiteral("God of War, Goddess of the Moon…"));
    title_->setObjectName(QStringLiteral("titleField"));
    domain_ = editLineField(deity.domain, QStringLiteral("War, Death, Life, Nature…"));
    domain_->setObjectName(QStringLiteral("domainField"));
    QStringList alignments;
    // The combo takes texts, so the enum cases become their raw form; the stored alignment is
    // passed beside them as the current value.
    for (Deity::AlignmentType type : allCases<Deity::AlignmentType>()) alignments.append(toRaw(type));
    alignment_ = new TextChoiceCombo(TextChoiceCombo::labelled(alignments), deity.alignment);
    alignment_->setObjectName(QStringLiteral("alignmentField"));
    description_ = editTextField(deity.description, QStringLiteral("Describe this deity…"), 3, 6);
    description_->setObjectName(QStringLiteral("descriptionField"));
    appearance_ =
        editTextField(deity.appearance, QStringLiteral("Physical or manifestation description…"), 2, 4);
    appearance_->setObjectName(QStringLiteral("appearanceField"));
    powers_ = editTextField(deity.powers, QStringLiteral("Abilities and powers…"), 2, 4);
    powers_->setObjectName(QStringLiteral("powersField"));
    myths_ = editTextField(deity.myths, QStringLiteral("Stories and legends surrounding this deity…"), 2, 4);
    myths_->setObjectName(QStringLiteral("mythsField"));

    auto* basic = new EditFormSection(QStringLiteral("Basic Info"));
    const std::pair<const char*, QWidget*> basicRows[] = {{"Name", name_},
                                                          {"Title", title_},
                                                          {"Domain", domain_},
                                                          {"Alignment", alignment_},
                                                          {"Description", description_}};
    for (const auto& [label, field] : basicRows) {
        // Dividers go between rows, not above the first: five rows, four dividers. The name has to
        // stay first in the array for this to hold.
        if (field != name_) basic->addDivider();
        basic->addRow(QString::fromUtf8(label), field);
    }
    auto* lore = new EditFormSection(QStringLiteral("Lore"));
    const std::pair<const char*, QWidget*> loreRows[] = {
        {"Appearance", appearance_}, {"Divine Powers", powers_}, {"Myths & Legends", myths_}};
    for (const auto& [label, field] : loreRows) {
        // Appearance leads this section and plays the part the name has above.
        if (field != appearance_) lore->addDivider();
        lore->addRow(QString::fromUtf8(label), field);
    }
    auto* symbols = new EditFormSection(QStringLiteral("Holy Symbols"));
    symbols_ = new StringListEditor(deity.symbols,
                                    {false, 1, QStringLiteral("Symbol %1"), QStringLiteral("Add a symbol…")});
    symbols_->setObjectName(QStringLiteral("symbolsEditor"));
    symbols->add(symbols_);
    for (QWidget* section : std::initializer_list<QWidget*>{basic, lore, symbols}) form()->addWidget(section);
    // The stretch comes last so that spare height gathers below the sections instead of spreading
    // them apart.
    form()->addStretch();

    bindName(name_);
    // Cancel and delete need nothing from the fields and go to the base class; saving stays here
    // because it has to collect them.
    setActions(std::move(onCancel), std::move(onDelete));
    connect(this, &RecordEditSheet::saveRequested, this, &DeityEditView::save);
}

// Lays the fields over a copy of the deity given at the start, leaving deity_ untouched, so
// members without a field keep their values.
Deity DeityEditView::edited() const {
    Deity copy = deity_;
    copy.name = trimSpacesAndTabs(name_->text());
    copy.title = title_->text();
    copy.domain = domain_->text();
    copy.alignment = alignment_->value();
    copy.description = description_->toPlainText();
    copy.appearance = appearance_->toPlainText();
    copy.powers = powers_->toPlainText();
    copy.myths = myths_->toPlainText();
    copy.symbols = symbols_->items();
    // Stamped on every call, also when no field was changed.
    copy.updatedAt = Timestamp::now();
    return copy;
}

// A name of spaces and tabs alone is empty after trimming, and the save then ends without reaching
// the callback.
void DeityEditView::save() {
    if (trimSpacesAndTabs(name_->text()).isEmpty()) return;
    // Calling an empty std::function would throw, hence the test.
    if (onSave_) onSave_(edited());
}

// --- Page ---

DeityDetailView::DeityDetailView(WorldArea& viewModel, Deity deity, QWidget* parent)
    : RecordDetailView(viewModel, std::move(deity),
                       {&WorldArea::deities, &WorldArea::updateDeity, &WorldArea::deleteDeity,
                        &WorldArea::setSelectedDeity},
                       QStringLiteral("deityDetailView"), parent) {
    // Has to wait for this constructor: during the base one, heading() and boxes() of this class
    // cannot be reached.
    rebuild();
}

RecordHeading DeityDetailView::heading() const {
    const Deity& d = deity();
    RecordHeading heading{QStringLiteral("crown.fill"),
                          Theme::SystemColors::yellow,
                          d.name,
                          d.title.isEmpty() ? std::nullopt : std::optional(d.title),
                          QStringLiteral("recordTitle"),
                          {}};
    // Labels are added one by one so that an empty text leaves no lone symbol: domain "War" with
    // no alignment gives the sparkles label alone.
    if (!d.domain.isEmpty()) heading.labels.append({QStringLiteral("sparkles"), d.domain});
    if (!d.alignment.isEmpty()) heading.labels.append({QStringLiteral("scale.3d"), d.alignment});
    return heading;
}

QList<QWidget*> DeityDetailView::boxes() const {
    const Deity& d = deity();
    // The list has five places whatever the deity holds; without symbols the last one is null.
    return {filledBox(QStringLiteral("Description"), d.description),
            filledBox(QStringLiteral("Appearance"), d.appearance),
            filledBox(QStringLiteral("Divine Powers"), d.powers),
            filledBox(QStringLiteral("Myths & Legends"), d.myths),
            d.symbols.isEmpty()
                ? nullptr
                : new PageBox(QStringLiteral("Holy Symbols"),
                              symbolRows(d.symbols, QStringLiteral("circle.fill"),
                                         Theme::SystemColors::secondary, 7, QStringLiteral("holySymbol")))};
}

}  // namespace quillory

#include "moc_DeityDetailView.cpp"
