#include "Views/World/DeityDetailView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ViewModels/WorldArea.h"
#include "Views/Components/Decor.h"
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
        if (field != name_) basic->addDivider();
        basic->addRow(QString::fromUtf8(label), field);
    }
    auto* lore = new EditFormSection(QStringLiteral("Lore"));
    const std::pair<const char*, QWidget*> loreRows[] = {
        {"Appearance", appearance_}, {"Divine Powers", powers_}, {"Myths & Legends", myths_}};
    for (const auto& [label, field] : loreRows) {
        if (field != appearance_) lore->addDivider();
        lore->addRow(QString::fromUtf8(label), field);
    }
    auto* symbols = new EditFormSection(QStringLiteral("Holy Symbols"));
    symbols_ = new StringListEditor(deity.symbols,
                                    {false, 1, QStringLiteral("Symbol %1"), QStringLiteral("Add a symbol…")});
    symbols_->setObjectName(QStringLiteral("symbolsEditor"));
    symbols->add(symbols_);
    for (QWidget* section : std::initializer_list<QWidget*>{basic, lore, symbols}) form()->addWidget(section);
    form()->addStretch();

    bindName(name_);
    setActions(std::move(onCancel), std::move(onDelete));
    connect(this, &RecordEditSheet::saveRequested, this, &DeityEditView::save);
}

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
    copy.updatedAt = Timestamp::now();
    return copy;
}

void DeityEditView::save() {
    if (trimSpacesAndTabs(name_->text()).isEmpty()) return;
    if (onSave_) onSave_(edited());
}

// --- Page ---

DeityDetailView::DeityDetailView(WorldArea& viewModel, Deity deity, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), deity_(std::move(deity)) {
    setObjectName(QStringLiteral("deityDetailView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = new RecordPage(this);
    layout->addWidget(page_);
    connect(page_, &RecordPage::editRequested, this, &DeityDetailView::openEditor);
    rebuild();
}

void DeityDetailView::setDeity(Deity deity) {
    if (deity == deity_) return;
    deity_ = std::move(deity);
    rebuild();
}

void DeityDetailView::rebuild() {
    QList<QWidget*> parts;
    auto* heading = new QWidget;
    auto* stack = new QVBoxLayout(heading);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto* crownRow = new QHBoxLayout;
    crownRow->setSpacing(8);
    crownRow->addWidget(
        new Decor::SymbolView(QStringLiteral("crown.fill"), Theme::SystemColors::yellow,
                              QFontMetrics(Theme::TextStyles::largeTitle()).height(), heading),
        0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* name = paragraphLabel(deity_.name, Theme::TextStyles::title(), Theme::Colors::ink, 1, heading);
    name->setObjectName(QStringLiteral("recordName"));
    names->addWidget(name);
    if (!deity_.title.isEmpty()) {
        QLabel* title = paragraphLabel(deity_.title, Theme::TextStyles::title3(),
                                       Theme::SystemColors::secondary, 1, heading);
        title->setObjectName(QStringLiteral("recordTitle"));
        names->addWidget(title);
    }
    crownRow->addLayout(names, 1);
    stack->addLayout(crownRow);
    auto* labels = new QHBoxLayout;
    labels->setSpacing(16);
    if (!deity_.domain.isEmpty())
        labels->addWidget(symbolLabel(QStringLiteral("sparkles"), deity_.domain,
                                      Theme::TextStyles::subheadline(), Theme::SystemColors::secondary,
                                      heading));
    if (!deity_.alignment.isEmpty())
        labels->addWidget(symbolLabel(QStringLiteral("scale.3d"), deity_.alignment,
                                      Theme::TextStyles::subheadline(), Theme::SystemColors::secondary,
                                      heading));
    labels->addStretch();
    stack->addLayout(labels);
    parts.append(heading);
    const std::pair<const char*, const QString*> boxes[] = {{"Description", &deity_.description},
                                                            {"Appearance", &deity_.appearance},
                                                            {"Divine Powers", &deity_.powers},
                                                            {"Myths & Legends", &deity_.myths}};
    for (const auto& [title, text] : boxes)
        if (!text->isEmpty()) parts.append(new PageBox(QString::fromUtf8(title), *text));
    if (!deity_.symbols.isEmpty()) {
        // One row per entry, equal texts too.
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        for (const QString& symbol : deity_.symbols) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(
                new Decor::SymbolView(QStringLiteral("circle.fill"), Theme::SystemColors::secondary, 7, list),
                0, Qt::AlignVCenter);
            QLabel* text = paragraphLabel(symbol, Theme::TextStyles::body(), Theme::Colors::ink, 1, list);
            text->setObjectName(QStringLiteral("holySymbol"));
            row->addWidget(text, 1);
            rows->addLayout(row);
        }
        parts.append(new PageBox(QStringLiteral("Holy Symbols"), list));
    }
    page_->setParts(parts);
}

DeityEditView* DeityDetailView::openEditor() {
    return openRecordEditor(
        this, editor_, *viewModel_,
        RecordEditRoad<Deity>{&WorldArea::updateDeity, &WorldArea::deleteDeity, &WorldArea::setSelectedDeity},
        &deity_);
}

}  // namespace quillory
