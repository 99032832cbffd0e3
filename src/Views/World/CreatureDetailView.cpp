/*
 * Lets one creature be read on a page and edited in a sheet. The sheet fills its fields from a
 * creature and keeps a copy of it; a save request runs save(), which turns down a blank name, has
 * edited() lay the field contents over a fresh copy and passes the result to the callback. The
 * page supplies a heading and a list of boxes made from the current record, while its base class
 * receives the WorldArea members for listing, updating, deleting and selecting. The two classes
 * share no state here: changes travel as whole Creature values.
 */
#include "Views/World/CreatureDetailView.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ViewModels/WorldArea.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/EditForm.h"
#include "Views/Components/RatingSlider.h"
#include "Views/Components/RecordPage.h"
#include "Views/Components/RecordText.h"
#include "Views/Components/StringListEditor.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

// Turns an enum into combo choices by the raw text of its cases, in the order allCases() gives
// them. The combo works on text because the creature stores these values as text too.
template <class E>
QList<TextChoiceCombo::Choice> choicesOf() {
    QStringList values;
    for (E each : allCases<E>()) values.append(toRaw(each));
    return TextChoiceCombo::labelled(values);
}

// The box of one row per entry after the symbol, none without entries.
QWidget* listBox(const QString& title, const QStringList& entries, const QString& symbol, Theme::Color color,
                 const QString& objectName) {
    // boxes() puts this null into its list as it is, so the code that lays the list out has to
    // accept null entries.
    if (entries.isEmpty()) return nullptr;
    return new PageBox(title, symbolRows(entries, symbol, color,
                                         QFontMetrics(Theme::TextStyles::caption()).height(), objectName));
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
        // The name is the first row and gets no divider above it, so four rows end up with three
        // dividers. Putting another row first means changing this test as well.
        if (field != name_) basic->addDivider();
        basic->addRow(QString::fromUtf8(label), field);
    }
    auto* traits = new EditFormSection(QStringLiteral("Traits"));
    traits->addRow(QStringLiteral("Intelligence"), intelligence_);
    traits->addDivider();
    traits->addRow(QStringLiteral("Size"), size_);
    traits->addDivider();
    // The slider is made by the call that adds its row, so threat_ has no value before this point.
    // That is why the traits are added in two parts around it.
    threat_ = RatingSlider::addRow(traits, QStringLiteral("Threat Level"), creature.threatLevel,
                                   Theme::SystemColors::red, QStringLiteral("threatLevelField"));
    const std::pair<const char*, QWidget*> traitRows[] = {
        {"Behavior", behavior_}, {"Diet", diet_}, {"Lifespan", lifespan_}};
    for (const auto& [label, field] : traitRows) {
        // Rows already stand above these three, so none is exempt from the divider.
        traits->addDivider();
        traits->addRow(QString::fromUtf8(label), field);
    }
    auto* abilities = new EditFormSection(QStringLiteral("Special Abilities"));
    // Symbol and colour match those boxes() uses for the same list, and the weaknesses below do
    // likewise; change them in both places.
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

// Starts from the creature the sheet was opened with, so what has no field here survives.
// creature_ itself is left as it was, and a second call reads the fields again.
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

// Uses the same trimming as edited(), so a name of two spaces counts as empty and nothing is
// handed over, while " Griffin " goes out as "Griffin". The sheet is not closed here.
void CreatureEditView::save() {
    if (trimSpacesAndTabs(name_->text()).isEmpty()) return;
    if (onSave_) onSave_(edited());
}

// --- Page ---

CreatureDetailView::CreatureDetailView(WorldArea& viewModel, Creature creature, QWidget* parent)
    : RecordDetailView(viewModel, std::move(creature),
                       {&WorldArea::creatures, &WorldArea::updateCreature, &WorldArea::deleteCreature,
                        &WorldArea::setSelectedCreature},
                       QStringLiteral("creatureDetailView"), parent) {
    // Virtual calls made while the base constructor runs do not reach the heading() and boxes() of
    // this class, so the first build is started from this body instead.
    rebuild();
}

// The species line is dropped when empty, but the three labels stay even with empty texts. The
// threat is printed as stored, without clamping: 7 gives "Threat: 7/10" and 12 gives "Threat:
// 12/10".
RecordHeading CreatureDetailView::heading() const {
    const Creature& c = creature();
    return {
        QStringLiteral("hare.fill"),
        Theme::SystemColors::brown,
        c.name,
        c.species.isEmpty() ? std::nullopt : std::optional(c.species),
        QStringLiteral("recordSpecies"),
        {{QStringLiteral("ruler"), c.sizeCategory},
         {QStringLiteral("brain"), c.intelligenceLevel},
         {QStringLiteral("exclamationmark.triangle"), QStringLiteral("Threat: %1/10").arg(c.threatLevel)}}};
}

// Makes new widgets on each call and keeps no pointer to them, so they belong to the caller.
QList<QWidget*> CreatureDetailView::boxes() const {
    const Creature& c = creature();
    return {filledBox(QStringLiteral("Description"), c.description),
            filledBox(QStringLiteral("Appearance"), c.appearance),
            filledBox(QStringLiteral("Behavior"), c.behavior),
            filledBox(QStringLiteral("Diet"), c.diet),
            filledBox(QStringLiteral("Lifespan"), c.lifespan),
            listBox(QStringLiteral("Special Abilities"), c.abilities, QStringLiteral("bolt.fill"),
                    Theme::SystemColors::orange, QStringLiteral("ability")),
            listBox(QStringLiteral("Weaknesses"), c.weaknesses, QStringLiteral("shield.slash"),
                    Theme::SystemColors::red, QStringLiteral("weakness"))};
}

}  // namespace quillory

#include "moc_CreatureDetailView.cpp"
