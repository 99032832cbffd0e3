/*
 * Shows one faction as a page and edits it in a form. The form's constructor keeps a copy of the
 * faction and fills its fields from it; `edited()` lays the fields' current values over that copy,
 * and `save()` passes the result to the callback. The page builds its heading and boxes from the
 * record it holds. Ratings are set with sliders in the form and drawn as segment bars on the page.
 */
#include "Views/World/FactionDetailView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ViewModels/WorldArea.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/EditForm.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/RatingSlider.h"
#include "Views/Components/RecordPage.h"
#include "Views/Components/RecordText.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

// `sizeHint()` and `paintEvent()` both work from these, so the space asked for and the drawing
// change together. The accessible name in `ratingColumn` spells out its own 10, which has to
// follow `kSegments`.
constexpr int kSegments = 10;
constexpr int kSegmentWidth = 20;
constexpr int kSegmentHeight = 8;
constexpr int kSegmentGap = 6;

// A caption over a rating bar.
QWidget* ratingColumn(const QString& title, qint64 rating, Theme::Color fill, const QString& objectName) {
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    stack->addWidget(
        tintedLabel(title, Theme::TextStyles::caption(), Theme::SystemColors::secondary, column));
    auto* bar = new RatingBar(rating, fill, column);
    bar->setObjectName(objectName);
    // A rating of 7 reads "Wealth Level 7 of 10". The chained `arg` calls would also replace a
    // place marker inside the title, so titles must not contain one.
    bar->setAccessibleName(QStringLiteral("%1 %2 of 10").arg(title).arg(rating));
    stack->addWidget(bar);
    return column;
}

}  // namespace

// --- Rating bar ---

RatingBar::RatingBar(qint64 rating, Theme::Color fill, QWidget* parent)
    : QWidget(parent), rating_(rating), fill_(fill) {
    // The segments have a fixed size, so a stretched bar would only gain blank space; this holds
    // the widget to `sizeHint()`.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Applies the same test as `paintEvent()`, so the count agrees with what is drawn. A rating of 7
// passes for segments 0 to 6 and gives 7; a rating of 12 stops at 10 because the loop ends there.
// The rating is compared as 64 bits and never narrowed to `int`, so a huge value cannot wrap
// around.
int RatingBar::filledCount() const {
    int filled = 0;
    for (int i = 0; i < kSegments; ++i)
        if (i < rating_) ++filled;
    return filled;
}

QSize RatingBar::sizeHint() const {
    // Ten segments with nine gaps between them: 10 * 20 + 9 * 6 = 254 wide and 8 high. There is no
    // gap after the last one.
    return {kSegments * kSegmentWidth + (kSegments - 1) * kSegmentGap, kSegmentHeight};
}

// The filled segments are the mark that tells the rating: the tint as a glyph (yellow is too pale
// to read on paper); an empty segment is an outline in the edge colour around the page.
void RatingBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor filled = Theme::Colors::glyph(fill_).color();
    for (int i = 0; i < kSegments; ++i) {
        // Segments start 26 apart, at 0, 26, 52 and so on; the last starts at 234 and ends at 254,
        // the full width of `sizeHint()`.
        const QRectF segment(i * (kSegmentWidth + kSegmentGap), 0, kSegmentWidth, kSegmentHeight);
        if (i < rating_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(filled);
            painter.drawRect(segment);
        } else {
            painter.setPen(QPen(Theme::Colors::edge.color(), 1));
            painter.setBrush(Qt::NoBrush);
            // A pen one unit wide is centred on the rectangle's edge. Moving each side in by half
            // a unit keeps the whole stroke inside the 20 by 8 segment, so an empty segment takes
            // up the same area as a filled one; otherwise half the line would fall outside and be
            // cut off at the widget's border.
            painter.drawRect(segment.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
}

// --- Edit form ---

FactionEditView::FactionEditView(const Faction& faction, std::function<void(const Faction&)> onSave,
                                 std::function<void()> onCancel, std::function<void()> onDelete,
                                 QWidget* parent)
    : RecordEditSheet(QStringLiteral("Edit Faction"), faction.name, QSize(620, 720), parent),
      faction_(faction),
      onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("factionEditView"));
    name_ = editLineField(faction.name, QStringLiteral("Faction name"));
    name_->setObjectName(QStringLiteral("nameField"));
    QStringList types;
    // The record stores its type as text, so the choices are the enum's raw texts and not the enum
    // values.
    for (Faction::FactionTypeEnum type : allCases<Faction::FactionTypeEnum>()) types.append(toRaw(type));
    type_ = new TextChoiceCombo(TextChoiceCombo::labelled(types), faction.factionType);
    type_->setObjectName(QStringLiteral("typeField"));
    government_ = editLineField(faction.governmentType, QStringLiteral("Monarchy, Democracy, Theocracy…"));
    government_->setObjectName(QStringLiteral("governmentField"));
    description_ = editTextField(faction.description, QStringLiteral("Describe this faction…"), 3, 6);
    description_->setObjectName(QStringLiteral("descriptionField"));
    goals_ = editTextField(faction.goals, QStringLiteral("What does this faction want?"), 2, 4);
    goals_->setObjectName(QStringLiteral("goalsField"));
    resources_ = editTextField(faction.resources, QStringLiteral("What resources do they control?"), 2, 4);
    resources_->setObjectName(QStringLiteral("resourcesField"));
    secrets_ = editTextField(faction.secrets, QStringLiteral("Hidden agendas and secrets…"), 2, 4);
    secrets_->setObjectName(QStringLiteral("secretsField"));

    auto* basic = new EditFormSection(QStringLiteral("Basic Info"));
    // The array copies the field pointers, so the fields must have been created by this point.
    const std::pair<const char*, QWidget*> basicRows[] = {
        {"Name", name_}, {"Type", type_}, {"Government", government_}, {"Description", description_}};
    for (const auto& [label, field] : basicRows) {
        // Dividers go between rows, not above the first: four rows get three. The first row is
        // recognised by its field, so putting another row in front of the name means changing this
        // test too. The details section does the same with `goals_`.
        if (field != name_) basic->addDivider();
        basic->addRow(QString::fromUtf8(label), field);
    }
    auto* power = new EditFormSection(QStringLiteral("Power"));
    military_ = RatingSlider::addRow(power, QStringLiteral("Military Strength"), faction.militaryStrength,
                                     Theme::Colors::burgundy, QStringLiteral("militaryStrengthField"));
    power->addDivider();
    wealth_ = RatingSlider::addRow(power, QStringLiteral("Wealth Level"), faction.wealthLevel,
                                   Theme::Colors::gold, QStringLiteral("wealthLevelField"));
    auto* details = new EditFormSection(QStringLiteral("Details"));
    const std::pair<const char*, QWidget*> detailRows[] = {
        {"Goals", goals_}, {"Resources", resources_}, {"Secrets", secrets_}};
    for (const auto& [label, field] : detailRows) {
        if (field != goals_) details->addDivider();
        details->addRow(QString::fromUtf8(label), field);
    }
    for (QWidget* section : std::initializer_list<QWidget*>{basic, power, details})
        form()->addWidget(section);
    // Spare height collects below the last section, so the stretch has to be added after all of
    // them.
    form()->addStretch();

    bindName(name_);
    // Both callbacks are moved away here and must not be used further down. `onSave` is kept as a
    // member instead, because `save()` calls it with the edited faction.
    setActions(std::move(onCancel), std::move(onDelete));
    connect(this, &RecordEditSheet::saveRequested, this, &FactionEditView::save);
}

// Starting from the stored copy and not from a blank faction is what carries over the id and
// everything else the form has no field for; a field added to the form needs a line here or its
// edits are lost. The time stamp is taken anew at each call, even when nothing was changed, so two
// results can differ in `updatedAt` alone.
Faction FactionEditView::edited() const {
    Faction copy = faction_;
    copy.name = trimSpacesAndTabs(name_->text());
    copy.factionType = type_->value();
    copy.governmentType = government_->text();
    copy.description = description_->toPlainText();
    copy.militaryStrength = military_->rating();
    copy.wealthLevel = wealth_->rating();
    copy.goals = goals_->toPlainText();
    copy.resources = resources_->toPlainText();
    copy.secrets = secrets_->toPlainText();
    copy.updatedAt = Timestamp::now();
    return copy;
}

// Being public, this can be called without the sheet's signal, so it checks for a blank name
// itself: a name of spaces and tabs trims to nothing and is not saved. An empty callback is
// skipped because calling an empty `std::function` throws.
void FactionEditView::save() {
    if (trimSpacesAndTabs(name_->text()).isEmpty()) return;
    if (onSave_) onSave_(edited());
}

// --- Page ---

FactionDetailView::FactionDetailView(WorldArea& viewModel, Faction faction, QWidget* parent)
    : RecordDetailView(viewModel, std::move(faction),
                       {&WorldArea::factions, &WorldArea::updateFaction, &WorldArea::deleteFaction,
                        &WorldArea::setSelectedFaction},
                       QStringLiteral("factionDetailView"), parent) {
    // Done here because virtual calls made while the base constructor runs do not reach this
    // class's `heading()` and `boxes()`.
    rebuild();
}

RecordHeading FactionDetailView::heading() const {
    return {QStringLiteral("shield.fill"), Theme::SystemColors::blue,    faction().name,
            faction().factionType,         QStringLiteral("recordType"), {}};
}

// Makes new widgets at each call. `ratings` is created without a parent, so the caller has to take
// it over. The ratings are put in whatever their values, while the texts go through `filledBox`.
QList<QWidget*> FactionDetailView::boxes() const {
    const Faction& f = faction();
    QWidget* description = filledBox(QStringLiteral("Description"), f.description);
    auto* ratings = new QWidget;
    // Side by side while the column has room; in a narrower one the wealth bar goes under the strength
    // bar rather than widening the page past "Edit".
    auto* ratingRow = new FlowLayout(20, ratings);
    ratingRow->setContentsMargins(0, 0, 0, 0);
    ratingRow->addWidget(ratingColumn(QStringLiteral("Military Strength"), f.militaryStrength,
                                      Theme::SystemColors::red, QStringLiteral("militaryStrength")));
    ratingRow->addWidget(ratingColumn(QStringLiteral("Wealth Level"), f.wealthLevel,
                                      Theme::SystemColors::yellow, QStringLiteral("wealthLevel")));
    return {description,
            ratings,
            filledBox(QStringLiteral("Government"), f.governmentType),
            filledBox(QStringLiteral("Goals"), f.goals),
            filledBox(QStringLiteral("Resources"), f.resources),
            filledBox(QStringLiteral("Secrets"), f.secrets)};
}

}  // namespace quillory

#include "moc_FactionDetailView.cpp"
