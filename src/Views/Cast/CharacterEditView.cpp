/*
 * Fills a form from one character, tracks what the writer changes, and hands the resulting record
 * to the save callback. The constructor builds the fields, places them through `buildForm()`, then
 * takes `baseline_` from the widgets. `edited()` compares the current `values()` with that
 * baseline and writes the differing fields onto the base record held by `edits_`; `hasChanges()`,
 * `save()` and `markStored()` all rest on it. Pictures live in `images_`, which the carousel
 * mirrors. The age text and the count of running imports together decide whether Save is enabled.
 */
#include "Views/Cast/CharacterEditView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <tuple>

#include "Platform/ImageStore.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/EditForm.h"
#include "Views/Components/ImageCarouselView.h"
#include "Views/Components/PictureImport.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

// Rewrites the digits to ASCII first and leaves signs, spaces and other characters to
// `parseSortKey`, which judges the result. For example "３４" becomes "34", while "3x" passes
// through unchanged.
AgeInput parseAge(const QString& text) {
    // A writer may type the digits of their own script (३४, ๓๔, ３４).
    QString digits = text;
    // Works on single UTF-16 units, so a digit outside the basic plane, stored as a surrogate
    // pair, is not converted. `digitValue()` gives 0 to 9 for the digits that are.
    for (QChar& c : digits)
        if (c.category() == QChar::Number_DecimalDigit) c = QChar(u'0' + c.digitValue());
    return parseSortKey(digits);
}

// "Brave, , Loyal,," gives "Brave" and "Loyal": the pieces between and after the extra commas hold
// nothing once trimmed. Duplicates and the typed order are kept.
QStringList parseTraits(const QString& typed) {
    QStringList traits;
    // Chinese and Japanese keyboards type the full-width comma and the enumeration comma for a comma.
    QString text = typed;
    // Both replacements must come before the split, which knows the ASCII comma alone.
    text.replace(QChar(0xFF0C), u',').replace(QChar(0x3001), u',');
    for (const QString& piece : text.split(u',')) {
        qsizetype start = 0, end = piece.size();
        // Trimmed by hand because `QString::trimmed()` would also remove line breaks, which are
        // kept here as part of the trait.
        const auto blank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; };
        while (start < end && blank(piece[start])) ++start;
        while (end > start && blank(piece[end - 1])) --end;
        if (end > start) traits.append(piece.mid(start, end - start));
    }
    return traits;
}

// The record is copied into `edits_` and its pictures into `images_`, so the caller's object need
// not outlive the constructor. The order below matters: header, fields, form, baseline, then the
// first age check.
CharacterEditView::CharacterEditView(const Character& character, std::function<void(const Character&)> onSave,
                                     std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent),
      onSave_(std::move(onSave)),
      onCancel_(std::move(onCancel)),
      edits_(character),
      images_(character.images) {
    setObjectName(QStringLiteral("characterEdit"));
    picker_ = &pickPictureFile;
    QVBoxLayout* layout = nullptr;
    // `buildHeader()` runs as an argument here and sets `saveButton_`, which `checkAge()` uses
    // later. The call also fills in `layout`, to which the scroll area is added below.
    error_ = editPageFrame(this, buildHeader(), Theme::Colors::burgundy, layout);

    name_ = editLineField(character.name, QStringLiteral("Character name"));
    name_->setObjectName(QStringLiteral("nameField"));
    role_ = new QComboBox;
    role_->setObjectName(QStringLiteral("roleField"));
    role_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The enum value travels as item data, so a role is found and read back by value and not by
    // its position in the list.
    for (CharacterRole role : allCases<CharacterRole>()) role_->addItem(toRaw(role), int(role));
    // A character without a role shows as a supporting character. That is a display default here;
    // `edited()` decides when it is written to the record.
    role_->setCurrentIndex(
        role_->findData(int(character.characterRole.value_or(CharacterRole::supportingCharacter))));
    group_ =
        editLineField(character.group.value_or(QString()), QStringLiteral("e.g. The Watch, House Stark"));
    group_->setObjectName(QStringLiteral("groupField"));
    description_ = editLineField(character.description, QStringLiteral("Brief character description"));
    description_->setObjectName(QStringLiteral("descriptionField"));
    visualDescription_ = editTextField(character.visualDescription.value_or(QString()),
                                       QStringLiteral("Appearance, clothing, mannerisms..."), 3, 6);
    age_ =
        editLineField(character.age ? QString::number(*character.age) : QString(), QStringLiteral("e.g. 34"));
    age_->setObjectName(QStringLiteral("ageField"));
    occupation_ = editLineField(character.occupation.value_or(QString()),
                                QStringLiteral("e.g. Blacksmith, Mage, Merchant"));
    occupation_->setObjectName(QStringLiteral("occupationField"));
    // The joined line is for editing. A stored trait that itself contains a comma would split when
    // parsed back, which is why `edited()` parses this line only after its text has changed.
    traits_ = editLineField(character.traits.join(QStringLiteral(", ")),
                            QStringLiteral("Brave, Stubborn, Loyal..."));
    traits_->setObjectName(QStringLiteral("traitsField"));
    background_ = editTextField(character.background.value_or(QString()),
                                QStringLiteral("Character history and origin..."), 4, 8);
    goals_ = editTextField(character.goals.value_or(QString()), QStringLiteral("What they want..."), 2, 4);
    fears_ = editTextField(character.fears.value_or(QString()), QStringLiteral("What they fear..."), 2, 4);
    secrets_ =
        editTextField(character.secrets.value_or(QString()), QStringLiteral("What they hide..."), 2, 4);
    speechPatterns_ = editTextField(character.speechPatterns.value_or(QString()),
                                    QStringLiteral("How they speak, catchphrases..."), 2, 4);
    notes_ = new QPlainTextEdit(character.notes);
    notes_->setObjectName(QStringLiteral("notesField"));
    Theme::editFieldStyle(notes_);
    notes_->setMinimumHeight(120);
    notes_->setTabChangesFocus(true);
    for (QWidget* field : std::initializer_list<QWidget*>{name_, group_, description_, visualDescription_,
                                                          age_, occupation_, traits_, background_, goals_,
                                                          fears_, secrets_, speechPatterns_, notes_})
        seeThrough(field);
    // Connected after the stored age has been put in, so the opening text sends no signal here.
    // The explicit `checkAge()` below covers that first state.
    connect(age_, &QLineEdit::textChanged, this, &CharacterEditView::checkAge);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // `buildForm()` places the fields made above, so it cannot run before them. It also creates
    // `busy_` and `carousel_`, which the picture handlers use.
    scroll->setWidget(buildForm());
    layout->addWidget(scroll, 1);

    // Taken from the widgets and not from the record: whatever a widget does to a text on display
    // is then on both sides of the comparison and does not count as an edit.
    baseline_ = values();
    checkAge();

    // Return on the main block and Enter on the keypad are different keys to Qt, so both are
    // listed.
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
          QKeySequence(QKeySequence::Save)}) {
        auto* shortcut = new QShortcut(key, this);
        // Keeps the shortcuts working while the focus is in a field of this form, and out of play
        // when it is elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &CharacterEditView::save);
    }
    connect(name_, &QLineEdit::returnPressed, this, &CharacterEditView::save);
}

QWidget* CharacterEditView::buildHeader() {
    QPushButton* cancel = nullptr;
    QWidget* header = editFormHeader(QStringLiteral("Edit Character"), cancel, saveButton_, this);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (onCancel_) onCancel_();
    });
    connect(saveButton_, &QPushButton::clicked, this, &CharacterEditView::save);
    return header;
}

// Reparents the fields into titled sections and returns the page for the scroll area. Called once,
// since the fields exist once.
QWidget* CharacterEditView::buildForm() {
    auto* form = new QWidget;
    form->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(form);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(20);

    auto* basic = new EditFormSection(QStringLiteral("Basic Info"), form);
    basic->addRow(QStringLiteral("Name"), name_);
    basic->addDivider();
    basic->addRow(QStringLiteral("Role"), role_);
    basic->addDivider();
    basic->addRow(QStringLiteral("Group / Faction"), group_);
    basic->addDivider();
    basic->addDivider();
    QVBoxLayout* pictureStack = nullptr;
    // Sets `pictureStack`, where the carousel goes, and `busy_`, which is shown while an import
    // runs.
    QWidget* pictures = editPicturesRow(pictureStack, busy_);
    carousel_ = new ImageCarouselView(images_, 0, true, pictures);
    carousel_->setFixedHeight(200);
    connect(carousel_, &ImageCarouselView::addRequested, this, &CharacterEditView::addPicture);
    connect(carousel_, &ImageCarouselView::deleteRequested, this, &CharacterEditView::deletePicture);
    pictureStack->addWidget(carousel_);
    basic->add(pictures);
    stack->addWidget(basic);

    auto* description = new EditFormSection(QStringLiteral("Description"), form);
    description->addRow(QStringLiteral("Short Description"), description_);
    description->addDivider();
    description->addRow(QStringLiteral("Visual Description"), visualDescription_);
    stack->addWidget(description);

    auto* details = new EditFormSection(QStringLiteral("Details"), form);
    details->addRow(QStringLiteral("Age"), age_);
    details->addDivider();
    details->addRow(QStringLiteral("Occupation"), occupation_);
    details->addDivider();
    details->addRow(QStringLiteral("Traits (comma separated)"), traits_);
    stack->addWidget(details);

    auto* personality = new EditFormSection(QStringLiteral("Background & Personality"), form);
    const std::pair<const char*, QPlainTextEdit*> rows[] = {{"Background", background_},
                                                            {"Goals", goals_},
                                                            {"Fears", fears_},
                                                            {"Secrets", secrets_},
                                                            {"Speech Patterns", speechPatterns_}};
    for (const auto& [label, field] : rows) {
        // Puts a divider between rows: the first row, Background, gets none above it.
        if (field != background_) personality->addDivider();
        personality->addRow(QString::fromUtf8(label), field);
    }
    stack->addWidget(personality);

    auto* notes = new EditFormSection(QStringLiteral("Notes"), form);
    auto* notesBox = new QWidget;
    notesBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* notesLayout = new QVBoxLayout(notesBox);
    notesLayout->setContentsMargins(12, 12, 12, 12);
    notesLayout->addWidget(notes_);
    notes->add(notesBox);
    stack->addWidget(notes);
    stack->addStretch();
    return form;
}

// The list is positional and must follow the member order of `Values`. Most members are strings,
// so two swapped entries would still compile and store one field's text in another. The pictures
// come from `images_`, since no text widget holds them.
CharacterEditView::Values CharacterEditView::values() const {
    return {name_->text(),
            CharacterRole(role_->currentData().toInt()),
            group_->text(),
            description_->text(),
            visualDescription_->toPlainText(),
            age_->text(),
            occupation_->text(),
            traits_->text(),
            background_->toPlainText(),
            goals_->toPlainText(),
            fears_->toPlainText(),
            secrets_->toPlainText(),
            speechPatterns_->toPlainText(),
            notes_->toPlainText(),
            images_};
}

// Starts from the base record and overwrites a field when its widget's value differs from the
// baseline. With the name changed from "Ann" to "Anna" and nothing else touched, the result is the
// base record with the new name, plus a role if it had none.
Character CharacterEditView::edited() const {
    const Values now = values();
    const Values& was = baseline_;
    Character character = edits_.base();
    // The entries are tuples of pointers and must share one type. The plain strings therefore have
    // this loop, and the optional strings have their own below.
    for (const auto& [field, value, before] : {std::tuple{&character.name, &now.name, &was.name},
                                               {&character.description, &now.description, &was.description},
                                               {&character.notes, &now.notes, &was.notes}})
        if (*value != *before) *field = *value;
    // The role shown over none is stored too. A stored role this build does not know shows as the
    // default role, and the library keeps it until the writer picks another.
    if (now.role != was.role || !character.characterRole) character.characterRole = now.role;
    // Assigning a string always fills the optional, so a field the writer has emptied holds an
    // empty string and not none. A field that was none and stays untouched remains none.
    for (const auto& [field, value, before] :
         {std::tuple{&character.group, &now.group, &was.group},
          {&character.occupation, &now.occupation, &was.occupation},
          {&character.background, &now.background, &was.background},
          {&character.goals, &now.goals, &was.goals},
          {&character.fears, &now.fears, &was.fears},
          {&character.secrets, &now.secrets, &was.secrets},
          {&character.visualDescription, &now.visualDescription, &was.visualDescription},
          {&character.speechPatterns, &now.speechPatterns, &was.speechPatterns}})
        if (*value != *before) *field = *value;
    // An age that cannot be read is left as stored.
    if (now.age != was.age && parseAge(now.age).isValid()) character.age = parseAge(now.age).key();
    if (now.traits != was.traits) character.traits = parseTraits(now.traits);
    // `image` follows the first entry of `images`, so the two are set together. Removing the last
    // picture clears it.
    if (now.images != was.images) {
        character.images = now.images;
        character.image = now.images.isEmpty() ? std::nullopt : std::optional(now.images.first());
    }
    return character;
}

// Compares records and not texts, so an age retyped from "34" to " 34" is no change. An unreadable
// age is none either, because `edited()` leaves the stored age in place.
bool CharacterEditView::hasChanges() const {
    Character now = edited();
    // The role shown over none is stored with the writer's edits, but is no edit of its own.
    if (values().role == baseline_.role) now.characterRole = edits_.base().characterRole;
    return !edits_.diff(now).isEmpty();
}

// The order is essential: `edited()` compares against `baseline_`. With the baseline moved first,
// nothing would differ, and the old record would be marked as stored.
void CharacterEditView::markStored() {
    edits_.markStored(edited());
    baseline_ = values();
}

void CharacterEditView::showError(const QString& text) {
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
}

QString CharacterEditView::errorText() const {
    return error_->text();
}

// An empty age is valid, as it means none.
bool CharacterEditView::canSave() const {
    return parseAge(age_->text()).isValid();
}

// Marks the age field and sets the Save button. It runs on every change of the age text and
// whenever an import starts or ends, because either can block saving.
void CharacterEditView::checkAge() {
    const bool valid = canSave();
    age_->setProperty("invalid", !valid);
    age_->setToolTip(valid ? QString() : QStringLiteral("Type the age as a whole number."));
    age_->setStyleSheet(valid ? QString()
                              : QStringLiteral("QLineEdit { color: %1; background: %2; }")
                                    .arg(Theme::Colors::burgundy.color().name(),
                                         Theme::Colors::burgundy.color(0.1).name(QColor::HexArgb)));
    saveButton_->setEnabled(valid && importing_ == 0);
}

void CharacterEditView::save() {
    // The shortcuts and Return in the name arrive here without passing the disabled button, so the
    // same conditions are checked again.
    if (!canSave() || importing_ > 0) return;
    if (onSave_) onSave_(edited());
}

void CharacterEditView::addPicture() {
    // An unset picker or a cancelled dialog gives an empty path, and nothing happens.
    const QString path = picker_ ? picker_(this) : QString();
    if (path.isEmpty()) return;
    // A count and not a flag, since a second picture can be added while the first is still being
    // read. With two running, the first to finish leaves 1, so the indicator stays and Save
    // remains disabled.
    ++importing_;
    busy_->show();
    checkAge();
    // A large photo is read and copied off the GUI thread; Save waits for it.
    importPictureAsync(this, path, [this](const ImageStore::Imported& imported) {
        // Lowered before the outcome is looked at, so a refused picture frees Save as well.
        if (--importing_ == 0) busy_->hide();
        checkAge();
        if (!imported.name) {
            showError(imported.refusal);
            return;
        }
        showError(QString());
        // Pictures join in the order in which their imports finish. The first to join an empty
        // list becomes the character's main image in `edited()`.
        images_.append(*imported.name);
        carousel_->setImages(images_);
    });
}

// Changes the form's list and the carousel; the record learns of it through `edited()`.
void CharacterEditView::deletePicture(const QString& name) {
    images_.removeOne(name);
    carousel_->setImages(images_);
}

}  // namespace quillory

#include "moc_CharacterEditView.cpp"
