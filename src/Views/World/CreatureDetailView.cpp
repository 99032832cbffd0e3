#include "Views/World/CreatureDetailView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ViewModels/WorldArea.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/EditForm.h"
#include "Views/Components/RatingSlider.h"
#include "Views/Components/RecordPage.h"
#include "Views/Components/RecordText.h"
#include "Views/Components/StringListEditor.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

template <class E>
QList<TextChoiceCombo::Choice> choicesOf() {
    QStringList values;
    for (E each : allCases<E>()) values.append(toRaw(each));
    return TextChoiceCombo::labelled(values);
}

// A box of one row per entry, each after the symbol: equal and empty entries get their rows too.
QWidget* listBox(const QString& title, const QStringList& entries, const QString& symbol, Theme::Color color,
                 const QString& objectName) {
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (const QString& entry : entries) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(
            new Decor::SymbolView(symbol, color, QFontMetrics(Theme::TextStyles::caption()).height(), list),
            0, Qt::AlignVCenter);
        QLabel* text = paragraphLabel(entry, Theme::TextStyles::body(), Theme::Colors::ink, 1, list);
        text->setObjectName(objectName);
        row->addWidget(text, 1);
        rows->addLayout(row);
    }
    return new PageBox(title, list);
}

}  // namespace

// --- Edit form ---

CreatureEditView::CreatureEditView(const Creature& creature, std::function<void(const Creature&)> onSave,
                                   std::function<void()> onCancel, std::function<void()> onDelete,
                                   QWidget* parent)
    : RecordEditSheet(QStringLiteral("Edit Creature"), creature.name, QSize(620, 760), parent),
      creature_(creature),
      onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("creatureEditView"));
    name_ = editLineField(creature.name, QStringLiteral("Creature name"));
    name_->setObjectName(QStringLiteral("nameField"));
    species_ = editLineField(creature.species, QStringLiteral("Species or type"));
    species_->setObjectName(QStringLiteral("speciesField"));
    description_ = editTextField(creature.description, QStringLiteral("Describe this creature…"), 3, 6);
    description_->setObjectName(QStringLiteral("descriptionField"));
    appearance_ = editTextField(creature.appearance, QStringLiteral("Physical appearance…"), 2, 4);
    appearance_->setObjectName(QStringLiteral("appearanceField"));
    intelligence_ = new TextChoiceCombo(choicesOf<Creature::IntelligenceLevel>(), creature.intelligenceLevel);
    intelligence_->setObjectName(QStringLiteral("intelligenceField"));
    size_ = new TextChoiceCombo(choicesOf<Creature::SizeCategory>(), creature.sizeCategory);
    size_->setObjectName(QStringLiteral("sizeField"));
    behavior_ = editTextField(creature.behavior, QStringLiteral("How does this creature behave?"), 2, 4);
    behavior_->setObjectName(QStringLiteral("behaviorField"));
    diet_ = editLineField(creature.diet, QStringLiteral("What does it eat?"));
    diet_->setObjectName(QStringLiteral("dietField"));
    lifespan_ = editLineField(creature.lifespan, QStringLiteral("How long does it live?"));
    lifespan_->setObjectName(QStringLiteral("lifespanField"));

    auto* basic = new EditFormSection(QStringLiteral("Basic Info"));
    const std::pair<const char*, QWidget*> basicRows[] = {
        {"Name", name_}, {"Species", species_}, {"Description", description_}, {"Appearance", appearance_}};
    for (const auto& [label, field] : basicRows) {
        if (field != name_) basic->addDivider();
        basic->addRow(QString::fromUtf8(label), field);
    }
    auto* traits = new EditFormSection(QStringLiteral("Traits"));
    traits->addRow(QStringLiteral("Intelligence"), intelligence_);
    traits->addDivider();
    traits->addRow(QStringLiteral("Size"), size_);
    traits->addDivider();
    threat_ = RatingSlider::addRow(traits, QStringLiteral("Threat Level"), creature.threatLevel,
                                   Theme::SystemColors::red, QStringLiteral("threatLevelField"));
    const std::pair<const char*, QWidget*> traitRows[] = {
        {"Behavior", behavior_}, {"Diet", diet_}, {"Lifespan", lifespan_}};
    for (const auto& [label, field] : traitRows) {
        traits->addDivider();
        traits->addRow(QString::fromUtf8(label), field);
    }
    auto* abilities = new EditFormSection(QStringLiteral("Special Abilities"));
    abilities_ = new StringListEditor(
        creature.abilities, {false, 1, QStringLiteral("Ability %1"), QStringLiteral("Add an ability…"),
                             QStringLiteral("bolt.fill"), Theme::SystemColors::orange});
    abilities_->setObjectName(QStringLiteral("abilitiesEditor"));
    abilities->add(abilities_);
    auto* weaknesses = new EditFormSection(QStringLiteral("Weaknesses"));
    weaknesses_ = new StringListEditor(
        creature.weaknesses, {false, 1, QStringLiteral("Weakness %1"), QStringLiteral("Add a weakness…"),
                              QStringLiteral("shield.slash"), Theme::SystemColors::red});
    weaknesses_->setObjectName(QStringLiteral("weaknessesEditor"));
    weaknesses->add(weaknesses_);
    for (QWidget* section : std::initializer_list<QWidget*>{basic, traits, abilities, weaknesses})
        form()->addWidget(section);
    form()->addStretch();

    bindName(name_);
    setActions(std::move(onCancel), std::move(onDelete));
    connect(this, &RecordEditSheet::saveRequested, this, &CreatureEditView::save);
}

Creature CreatureEditView::edited() const {
    Creature copy = creature_;
    copy.name = trimSpacesAndTabs(name_->text());
    copy.species = species_->text();
    copy.description = description_->toPlainText();
    copy.appearance = appearance_->toPlainText();
    copy.behavior = behavior_->toPlainText();
    copy.diet = diet_->text();
    copy.lifespan = lifespan_->text();
    copy.intelligenceLevel = intelligence_->value();
    copy.sizeCategory = size_->value();
    copy.threatLevel = threat_->rating();
    copy.abilities = abilities_->items();
    copy.weaknesses = weaknesses_->items();
    copy.updatedAt = Timestamp::now();
    return copy;
}

void CreatureEditView::save() {
    if (trimSpacesAndTabs(name_->text()).isEmpty()) return;
    if (onSave_) onSave_(edited());
}

// --- Page ---

CreatureDetailView::CreatureDetailView(WorldArea& viewModel, Creature creature, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), creature_(std::move(creature)) {
    setObjectName(QStringLiteral("creatureDetailView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = new RecordPage(this);
    layout->addWidget(page_);
    connect(page_, &RecordPage::editRequested, this, &CreatureDetailView::openEditor);
    rebuild();
}

void CreatureDetailView::setCreature(Creature creature) {
    if (creature == creature_) return;
    creature_ = std::move(creature);
    rebuild();
}

void CreatureDetailView::rebuild() {
    QList<QWidget*> parts;
    auto* heading = new QWidget;
    auto* stack = new QVBoxLayout(heading);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto* hareRow = new QHBoxLayout;
    hareRow->setSpacing(8);
    hareRow->addWidget(new Decor::SymbolView(QStringLiteral("hare.fill"), Theme::SystemColors::brown,
                                             QFontMetrics(Theme::TextStyles::largeTitle()).height(), heading),
                       0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* name = paragraphLabel(creature_.name, Theme::TextStyles::title(), Theme::Colors::ink, 1, heading);
    name->setObjectName(QStringLiteral("recordName"));
    names->addWidget(name);
    if (!creature_.species.isEmpty()) {
        QLabel* species = paragraphLabel(creature_.species, Theme::TextStyles::title3(),
                                         Theme::SystemColors::secondary, 1, heading);
        species->setObjectName(QStringLiteral("recordSpecies"));
        names->addWidget(species);
    }
    hareRow->addLayout(names, 1);
    stack->addLayout(hareRow);
    auto* labels = new QHBoxLayout;
    labels->setSpacing(16);
    const std::pair<const char*, QString> facts[] = {
        {"ruler", creature_.sizeCategory},
        {"brain", creature_.intelligenceLevel},
        {"exclamationmark.triangle", QStringLiteral("Threat: %1/10").arg(creature_.threatLevel)}};
    for (const auto& [symbol, text] : facts)
        labels->addWidget(symbolLabel(QString::fromLatin1(symbol), text, Theme::TextStyles::subheadline(),
                                      Theme::SystemColors::secondary, heading));
    labels->addStretch();
    stack->addLayout(labels);
    parts.append(heading);
    const std::pair<const char*, const QString*> boxes[] = {{"Description", &creature_.description},
                                                            {"Appearance", &creature_.appearance},
                                                            {"Behavior", &creature_.behavior},
                                                            {"Diet", &creature_.diet},
                                                            {"Lifespan", &creature_.lifespan}};
    for (const auto& [title, text] : boxes)
        if (!text->isEmpty()) parts.append(new PageBox(QString::fromUtf8(title), *text));
    if (!creature_.abilities.isEmpty())
        parts.append(listBox(QStringLiteral("Special Abilities"), creature_.abilities,
                             QStringLiteral("bolt.fill"), Theme::SystemColors::orange,
                             QStringLiteral("ability")));
    if (!creature_.weaknesses.isEmpty())
        parts.append(listBox(QStringLiteral("Weaknesses"), creature_.weaknesses,
                             QStringLiteral("shield.slash"), Theme::SystemColors::red,
                             QStringLiteral("weakness")));
    page_->setParts(parts);
}

CreatureEditView* CreatureDetailView::openEditor() {
    return openRecordEditor(this, editor_, *viewModel_,
                            RecordEditRoad<Creature>{&WorldArea::updateCreature, &WorldArea::deleteCreature,
                                                     &WorldArea::setSelectedCreature},
                            &creature_);
}

}  // namespace quillory
