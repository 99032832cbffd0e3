/*
 * Edits a magic system in a form and lays it out as a page. The form fills its fields from a copy
 * of the record, `edited()` writes the fields back over that copy, and `save()` hands the result
 * on unless the name is blank. The page reads the record it holds to make the heading, the text
 * boxes and a numbered list of rules. Rules keep their order from the editor to the page, where
 * their position gives them their number.
 */
#include "Views/World/MagicSystemDetailView.h"

#include <QGridLayout>
#include <QLabel>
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

QList<TextChoiceCombo::Choice> MagicSystemEditView::sourceOptions() {
    // Each choice pairs the stored text with its label. Picking "None" stores an empty source,
    // which `heading()` then leaves out. The other choices store the label itself, so rewording
    // one here does not change records that already hold the old word.
    QList<TextChoiceCombo::Choice> options{{QString(), QStringLiteral("None")}};
    for (const char* source : {"Innate", "Learned", "Divine", "Arcane", "Elemental", "Blood", "Other"})
        options.append({QString::fromLatin1(source), QString::fromLatin1(source)});
    return options;
}

MagicSystemEditView::MagicSystemEditView(const MagicSystem& system,
                                         std::function<void(const MagicSystem&)> onSave,
                                         std::function<void()> onCancel, std::function<void()> onDelete,
                                         QWidget* parent)
    : RecordEditSheet(QStringLiteral("Edit Magic System"), system.name, QSize(600, 700), parent),
      system_(system),
      onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("magicSystemEditView"));
    name_ = editLineField(system.name, QStringLiteral("Magic system name"));
    name_->setObjectName(QStringLiteral("nameField"));
    source_ = new TextChoiceCombo(sourceOptions(), system.source);
    source_->setObjectName(QStringLiteral("sourceField"));
    description_ = editTextField(system.description, QStringLiteral("Describe this magic system..."), 3, 6);
    cost_ = editTextField(system.cost,
                          QStringLiteral("What does using magic cost? (energy, lifespan, sanity…)"), 2, 4);
    limitations_ =
        editTextField(system.limitations, QStringLiteral("What are the limits and weaknesses?"), 2, 4);
    visualEffects_ =
        editTextField(system.visualEffects, QStringLiteral("How does magic look, sound, or feel?"), 2, 4);
    culturalPerception_ =
        editTextField(system.culturalPerception, QStringLiteral("How does society view magic users?"), 2, 4);
    description_->setObjectName(QStringLiteral("descriptionField"));
    cost_->setObjectName(QStringLiteral("costField"));
    limitations_->setObjectName(QStringLiteral("limitationsField"));
    visualEffects_->setObjectName(QStringLiteral("visualEffectsField"));
    culturalPerception_->setObjectName(QStringLiteral("culturalPerceptionField"));

    auto* basic = new EditFormSection(QStringLiteral("Basic Info"));
    basic->addRow(QStringLiteral("Name"), name_);
    basic->addDivider();
    basic->addRow(QStringLiteral("Source"), source_);
    basic->addDivider();
    basic->addRow(QStringLiteral("Description"), description_);
    auto* mechanics = new EditFormSection(QStringLiteral("Mechanics"));
    mechanics->addRow(QStringLiteral("Cost"), cost_);
    mechanics->addDivider();
    mechanics->addRow(QStringLiteral("Limitations"), limitations_);
    mechanics->addDivider();
    mechanics->addRow(QStringLiteral("Visual Effects"), visualEffects_);
    auto* world = new EditFormSection(QStringLiteral("World & Culture"));
    world->addRow(QStringLiteral("Cultural Perception"), culturalPerception_);
    auto* rules = new EditFormSection(QStringLiteral("Magic Rules"));
    rules_ = new StringListEditor(system.rules,
                                  {true, 3, QStringLiteral("Rule %1"), QStringLiteral("Add a new rule…")});
    rules_->setObjectName(QStringLiteral("rulesEditor"));
    rules->add(rules_);
    // This order is the order on the form. The stretch after the loop takes the spare height, so
    // the sections stay together at the top.
    for (QWidget* section : std::initializer_list<QWidget*>{basic, mechanics, world, rules})
        form()->addWidget(section);
    form()->addStretch();

    bindName(name_);
    // The cancel and delete callbacks are given away here and must not be used afterwards; the
    // save callback stays in `onSave_` for `save()`.
    setActions(std::move(onCancel), std::move(onDelete));
    connect(this, &RecordEditSheet::saveRequested, this, &MagicSystemEditView::save);
}

// Begins with the record the form was opened with, so whatever has no field here, such as its
// identity, is kept. A new field in the form also needs its line here. `updatedAt` is set to the
// present at each call, whether or not a field was changed.
MagicSystem MagicSystemEditView::edited() const {
    MagicSystem copy = system_;
    copy.name = trimSpacesAndTabs(name_->text());
    copy.source = source_->value();
    copy.description = description_->toPlainText();
    copy.cost = cost_->toPlainText();
    copy.limitations = limitations_->toPlainText();
    copy.visualEffects = visualEffects_->toPlainText();
    copy.culturalPerception = culturalPerception_->toPlainText();
    copy.rules = rules_->items();
    copy.updatedAt = Timestamp::now();
    return copy;
}

// Checks the name again because it is public and can be called directly, not just through
// `saveRequested`. The test uses the same trimming as `edited()`, so a name that passes is never
// saved empty. The callback may be unset, and calling an empty `std::function` would throw.
void MagicSystemEditView::save() {
    if (trimSpacesAndTabs(name_->text()).isEmpty()) return;
    if (onSave_) onSave_(edited());
}

// --- Page ---

MagicSystemDetailView::MagicSystemDetailView(WorldArea& viewModel, MagicSystem system, QWidget* parent)
    : RecordDetailView(viewModel, std::move(system),
                       {&WorldArea::magicSystems, &WorldArea::updateMagicSystem,
                        &WorldArea::deleteMagicSystem, &WorldArea::setSelectedMagicSystem},
                       QStringLiteral("magicSystemDetailView"), parent) {
    // The page is built from this constructor because the overrides below cannot be reached by
    // virtual calls until the base constructor has finished.
    rebuild();
}

RecordHeading MagicSystemDetailView::heading() const {
    const MagicSystem& m = system();
    // With no source the line is left out altogether, since the prefix alone would otherwise show
    // as "Source: " with nothing after it.
    return {QString(),
            Theme::SystemColors::secondary,
            m.name,
            m.source.isEmpty() ? std::nullopt : std::optional(QStringLiteral("Source: ") + m.source),
            QStringLiteral("recordSource"),
            {}};
}

// The widgets are new at each call and belong to the caller, which has to place or delete them.
QList<QWidget*> MagicSystemDetailView::boxes() const {
    const MagicSystem& m = system();
    QList<QWidget*> boxes{filledBox(QStringLiteral("Description"), m.description),
                          filledBox(QStringLiteral("Cost"), m.cost),
                          filledBox(QStringLiteral("Limitations"), m.limitations),
                          filledBox(QStringLiteral("Visual Effects"), m.visualEffects),
                          filledBox(QStringLiteral("Cultural Perception"), m.culturalPerception)};
    // Without this test a system with no rules would get a titled box with nothing in it.
    if (!m.rules.isEmpty()) {
        auto* list = new QWidget;
        auto* grid = new QGridLayout(list);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(8);
        // Rows count from 0 and labels from 1, so the rule at index 0 is shown as "1.". Blank
        // rules are not skipped: with three rules of which the second is blank, the third still
        // reads "3.", matching its place in the list.
        for (int i = 0; i < m.rules.size(); ++i) {
            // Aligned to the top so that the number stays beside the first line when its rule
            // wraps over several.
            grid->addWidget(tintedLabel(QStringLiteral("%1.").arg(i + 1), Theme::TextStyles::body(),
                                        Theme::SystemColors::secondary, list),
                            i, 0, Qt::AlignTop);
            grid->addWidget(pageText(m.rules.at(i), Theme::TextStyles::body(), Theme::Colors::ink, list), i,
                            1, Qt::AlignTop);
        }
        // All spare width goes to the rule texts, which keeps the number column narrow and the
        // texts close to it.
        grid->setColumnStretch(1, 1);
        boxes.append(new PageBox(QStringLiteral("Magic Rules"), list));
    }
    return boxes;
}

}  // namespace quillory

#include "moc_MagicSystemDetailView.cpp"
