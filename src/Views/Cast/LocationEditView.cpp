/*
 * Builds the location form's widgets once, in the constructor, and from then on treats them as the
 * state: `edited()` reads the fields back over the base record whenever a save, a change check or
 * a store needs the result. The description, its selection and the picture list are the exception,
 * kept in members that the editor's signals, the toolbar and the picture handlers update. Changes
 * to the name, the coordinates, the map checkbox or the running imports go through
 * `refreshSaveState`, which marks bad coordinates and switches Save. Saving and cancelling end in
 * the caller's callbacks; the form neither stores nor closes itself, so the caller reports a
 * successful store with `markStored`.
 */
#include "Views/Cast/LocationEditView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/EditForm.h"
#include "Views/Components/ImageCarouselView.h"
#include "Views/Components/PictureImport.h"
#include "Views/Components/RoundedOutline.h"
#include "Views/Components/SymbolButton.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// A rounded frame drawn around (not under) its children: the carousel's and the editor's outline,
// the toolbar's card.
class RoundedFrame : public QWidget {
  public:
    // Without a `fill` only the outline is painted and `fillOpacity` has no effect.
    RoundedFrame(double radius, std::optional<Theme::Color> fill, double fillOpacity, double lineOpacity,
                 QWidget* parent = nullptr)
        : QWidget(parent),
          radius_(radius),
          fill_(fill),
          fillOpacity_(fillOpacity),
          lineOpacity_(lineOpacity) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a pixel in on each side: the 1-pixel pen is centred on the path, so at the widget's
        // very edge half of the line would be cut off.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
        if (fill_) painter.fillPath(shape, fill_->color(fillOpacity_));
        painter.setPen(QPen(Theme::Colors::sepia.color(lineOpacity_), 1));
        painter.drawPath(shape);
    }

  private:
    double radius_;
    std::optional<Theme::Color> fill_;
    double fillOpacity_;
    double lineOpacity_;
};

// `name` becomes the object name, not a visible label. The palette is read back after
// `editFieldStyle`, so only its Base role is replaced and the section's background shows through
// the field.
QLineEdit* lineField(const QString& text, const QString& placeholder, const char* name) {
    auto* field = new QLineEdit(text);
    field->setObjectName(QString::fromUtf8(name));
    field->setPlaceholderText(placeholder);
    Theme::editFieldStyle(field);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    return field;
}

}  // namespace

// Both ends count: "0" and "1" parse, "1.01" and an empty text give none. The finite check is
// needed as well as the range, because a NaN compares false with both bounds and would pass them.
std::optional<double> parseMapCoordinate(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > 1) return std::nullopt;
    return value;
}

// The shortest form that reads back as the same double, so 0.25 shows as "0.25" and a coordinate
// nobody touches returns from `parseMapCoordinate` unchanged.
QString formatMapCoordinate(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

// The order matters: `edits_`, `images_` and `descriptionText_` are filled before `buildForm`
// reads them, and `initial_` is taken last, when the widgets `edited()` reads exist. It is taken
// from `edited()` and not from `location`, so what the form itself settles, such as "Other" for a
// missing type, does not count as a change by the writer.
LocationEditView::LocationEditView(const Location& location, std::function<void(const Location&)> onSave,
                                   std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent),
      edits_(location),
      onSave_(std::move(onSave)),
      onCancel_(std::move(onCancel)),
      images_(location.images),
      descriptionText_(location.description) {
    setObjectName(QStringLiteral("locationEdit"));
    // The default picker; `setPicturePicker` can replace it after construction.
    picker_ = &pickPictureFile;
    QVBoxLayout* layout = nullptr;
    error_ = editPageFrame(this, buildHeader(), Theme::SystemColors::red, layout);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The bar's room is taken from the start, so the form does not change width when the map
    // fields appear or go.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(buildForm());
    layout->addWidget(scroll, 1);

    // Return and Enter are separate keys in Qt, the second being the one on the number pad, so
    // each needs its own shortcut.
    const struct {
        QKeySequence key;
        void (LocationEditView::*action)();
    } keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Return), &LocationEditView::save},
                {QKeySequence(Qt::CTRL | Qt::Key_Enter), &LocationEditView::save},
                {QKeySequence(QKeySequence::Save), &LocationEditView::save}};
    for (const auto& [key, action] : keys) {
        auto* shortcut = new QShortcut(key, this);
        // The shortcuts answer only while the focus is in this form or one of its children, not
        // elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    }
    connect(name_, &QLineEdit::returnPressed, this, &LocationEditView::save);
    // The fields got their first texts before their signals were connected, so nothing has set the
    // Save button or the coordinate marks yet.
    refreshSaveState();
    initial_ = edited();
}

// Compares parsed values, not typed text: "0.50" in place of "0.5" is no change, and neither is a
// coordinate edited and then hidden by unticking the map box, if the location was not placed at
// the start.
bool LocationEditView::hasChanges() const {
    return !(edited() == initial_);
}

// Names one reason at a time, the name first. Coordinates count only while the map box is ticked,
// so a wrong value left in the hidden fields does not hold a store back.
QString LocationEditView::invalidReason() const {
    if (name_->text().trimmed().isEmpty()) return QStringLiteral("the name is empty");
    if (placed_->isChecked() && !(parseMapCoordinate(mapX_->text()) && parseMapCoordinate(mapY_->text())))
        return QStringLiteral("a map coordinate is not between 0 and 1");
    return QString();
}

// The order matters. `edited()` takes the type from the picker only while its index differs from
// `typeShown_`; with `typeShown_` moved first, a newly picked type would be missing from the
// record passed on. `initial_` comes last, so it is built with the same `typeShown_` that later
// `hasChanges` calls use.
void LocationEditView::markStored() {
    edits_.markStored(edited());
    typeShown_ = type_->currentIndex();
    initial_ = edited();
}

void LocationEditView::focusFirstField() {
    name_->setFocus(Qt::OtherFocusReason);
}

// `editFormHeader` hands both buttons back through its reference arguments. `saveButton_` is
// therefore set before the form is built, and `refreshSaveState` can rely on it later.
QWidget* LocationEditView::buildHeader() {
    QPushButton* cancel = nullptr;
    QWidget* header = editFormHeader(QStringLiteral("Edit Location"), cancel, saveButton_, this);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (onCancel_) onCancel_();
    });
    connect(saveButton_, &QPushButton::clicked, this, &LocationEditView::save);
    return header;
}

QWidget* LocationEditView::buildToolbar() {
    auto* bar = new RoundedFrame(6, Theme::Colors::parchment, 1, 0.15);
    bar->setObjectName(QStringLiteral("markdownToolbar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    // `wraps` picks the action: true puts the marker around the selection, false puts it at the
    // start of a line.
    const struct {
        const char* name;
        const char* icon;
        const char* help;
        const char* marker;
        bool wraps;
    } buttons[] = {{"boldButton", "bold", "Bold (**text**)", "**", true},
                   {"italicButton", "italic", "Italic (*text*)", "*", true},
                   {"strikethroughButton", "strikethrough", "Strikethrough (~~text~~)", "~~", true},
                   {"bulletButton", "list.bullet", "Bullet list", "- ", false},
                   {"numberedButton", "list.number", "Numbered list", "1. ", false}};
    for (const auto& b : buttons) {
        // A thin line parts the wrapping buttons from the list buttons. It hangs on the "- "
        // marker, so it goes in once, before the bullet button; changing that marker or the order
        // of the table moves or drops it.
        if (!b.wraps && QLatin1String(b.marker) == QLatin1String("- ")) {
            auto* line = new QWidget(bar);
            line->setFixedSize(1, 16);
            line->setAutoFillBackground(true);
            // A palette holds a fixed colour, so the line's sepia has to be set anew for each
            // appearance.
            onAppearanceChange(line, [line] {
                QPalette palette = line->palette();
                palette.setColor(QPalette::Window, Theme::Colors::sepia.color(0.3));
                line->setPalette(palette);
            });
            row->addWidget(line);
        }
        auto* button = new SymbolButton(QString::fromUtf8(b.icon), 12, Theme::Colors::sepia, bar);
        button->setObjectName(QString::fromUtf8(b.name));
        button->setFixedSize(26, 22);
        button->setToolTip(QString::fromUtf8(b.help));
        button->setAccessibleName(QString::fromUtf8(b.help));
        // Copied out of the table for the click handler: `buttons` is gone once this method
        // returns, long before a click. The inner lambda may capture by reference, as
        // `applyToDescription` runs it at once.
        const QString marker = QString::fromUtf8(b.marker);
        const bool wraps = b.wraps;
        connect(button, &QToolButton::clicked, this, [this, marker, wraps] {
            applyToDescription([&](const QString& text, TextRange range) {
                return wraps ? wrapSelection(text, range, marker) : prependLine(text, range, marker);
            });
        });
        row->addWidget(button);
    }
    row->addStretch();
    return bar;
}

// Fills the widget members that `edited()`, `canSave` and `refreshSaveState` read. Signals are
// connected after the first values are set, so building the form does not set off the handlers.
QWidget* LocationEditView::buildForm() {
    const Location& location = edits_.base();
    auto* form = new QWidget;
    form->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(form);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(20);

    // Basic info: name, type, pictures.
    auto* basic = new EditFormSection(QStringLiteral("Basic Info"), form);
    name_ = lineField(location.name, QStringLiteral("Location name"), "nameField");
    connect(name_, &QLineEdit::textChanged, this, &LocationEditView::refreshSaveState);
    basic->addRow(QStringLiteral("Name"), name_);
    basic->addDivider();
    type_ = new QComboBox;
    type_->setObjectName(QStringLiteral("typeField"));
    type_->setAccessibleName(QStringLiteral("Type"));
    type_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Each entry carries its enum value as data. `edited()` reads that back, so the order of the
    // entries can change without changing what is stored.
    for (LocationType type : allCases<LocationType>())
        type_->addItem(Icons::icon(icon(type)), toRaw(type), int(type));
    type_->setCurrentIndex(type_->findData(int(location.locationType.value_or(LocationType::other))));
    typeShown_ = type_->currentIndex();
    basic->addRow(QStringLiteral("Type"), type_);
    basic->addDivider();
    basic->addDivider();

    // `editPicturesRow` returns the row and sets `pictureStack`, the layout the carousel and the
    // error go into, and `busy_`, which `addPicture` shows and hides.
    QVBoxLayout* pictureStack = nullptr;
    QWidget* pictures = editPicturesRow(pictureStack, busy_);
    auto* carouselBox = new QWidget(pictures);
    carouselBox->setFixedHeight(200);
    auto* carouselLayout = new QVBoxLayout(carouselBox);
    carouselLayout->setContentsMargins(0, 0, 0, 0);
    carousel_ = new ImageCarouselView(images_, 0, true, carouselBox);
    connect(carousel_, &ImageCarouselView::addRequested, this, &LocationEditView::addPicture);
    connect(carousel_, &ImageCarouselView::deleteRequested, this, &LocationEditView::deletePicture);
    carouselLayout->addWidget(carousel_);
    new RoundedOutline(carousel_, 10, Theme::Colors::parchment, 0.15);
    pictureStack->addWidget(carouselBox);
    // It names the picture's file, whose path can be longer than the form is wide.
    pictureError_ = paragraphLabel(QString(), Theme::Typography::caption(),
                                   Theme::Colors::text(Theme::SystemColors::red), 1, pictures);
    pictureError_->setObjectName(QStringLiteral("pictureError"));
    // Hidden also means "no refusal": `pictureErrorText` goes by this flag, not by the text alone.
    pictureError_->hide();
    pictureStack->addWidget(pictureError_);
    basic->add(pictures);
    stack->addWidget(basic);

    // Description: toolbar and Markdown source.
    auto* descriptionSection = new EditFormSection(QStringLiteral("Description"), form);
    auto* descriptionBox = new QWidget;
    descriptionBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* descriptionLayout = new QVBoxLayout(descriptionBox);
    descriptionLayout->setContentsMargins(12, 12, 12, 12);
    descriptionLayout->setSpacing(8);
    descriptionLayout->addWidget(buildToolbar());
    // The field's edge: sepia this deep reads as the theme's field edge on the page.
    auto* editorFrame = new RoundedFrame(6, Theme::Colors::paper, 0.5, 0.7);
    auto* editorLayout = new QVBoxLayout(editorFrame);
    // The 1-pixel margin keeps the editor off the outline, which the frame paints before its
    // children are drawn on top.
    editorLayout->setContentsMargins(1, 1, 1, 1);
    description_ = new MarkdownTextEditor(descriptionText_, editorFrame);
    description_->setObjectName(QStringLiteral("descriptionField"));
    description_->setAccessibleName(QStringLiteral("Description"));
    editorLayout->addWidget(description_);
    editorFrame->setMinimumHeight(140);
    editorFrame->setMaximumHeight(280);
    editorFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // These two handlers keep the members level with the editor. `edited()` and the toolbar read
    // only the members, so typing that failed to reach them would be missing from the saved record
    // and undone by the next toolbar click.
    connect(description_, &MarkdownTextEditor::textEdited, this,
            [this](const QString& text) { descriptionText_ = text; });
    connect(description_, &MarkdownTextEditor::selectionEdited, this,
            [this](TextRange range) { descriptionRange_ = range; });
    descriptionLayout->addWidget(editorFrame);
    descriptionSection->add(descriptionBox);
    stack->addWidget(descriptionSection);

    // Map coordinates.
    auto* map = new EditFormSection(QStringLiteral("Map Coordinates"), form);
    placed_ = new QCheckBox(QStringLiteral("Place on World Map"));
    placed_->setObjectName(QStringLiteral("placeOnMap"));
    // Placed means both coordinates are there. With X 0.3 and no Y the box starts unticked, and
    // `edited()` then gives none for both.
    placed_->setChecked(location.mapX && location.mapY);
    auto* placedBox = new QWidget;
    placedBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* placedLayout = new QHBoxLayout(placedBox);
    placedLayout->setContentsMargins(12, 8, 12, 8);
    placedLayout->addWidget(placed_);
    placedLayout->addStretch();
    map->add(placedBox);
    mapFields_ = new QWidget;
    mapFields_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* mapColumn = new QVBoxLayout(mapFields_);
    mapColumn->setContentsMargins(0, 0, 0, 0);
    mapColumn->setSpacing(0);
    mapColumn->addWidget(new EditDivider(mapFields_));
    auto* coordinates = new QWidget;
    auto* coordinateRow = new QHBoxLayout(coordinates);
    coordinateRow->setContentsMargins(0, 0, 0, 0);
    coordinateRow->setSpacing(16);
    // A missing coordinate starts at 0.5, so ticking the box for an unplaced location gives a
    // valid position in the middle and Save stays available.
    const auto coordinateField = [&](const char* caption, const char* name, std::optional<double> value) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(8);
        pair->addWidget(tintedLabel(QString::fromUtf8(caption), Theme::systemFont(12, QFont::Medium),
                                    Theme::Colors::sepia, coordinates));
        auto* field = lineField(formatMapCoordinate(value.value_or(0.5)), QStringLiteral("0.0"), name);
        field->setAccessibleName(QString::fromUtf8(caption));
        field->setFixedWidth(70);
        field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(field, &QLineEdit::textChanged, this, &LocationEditView::refreshSaveState);
        pair->addWidget(field);
        coordinateRow->addLayout(pair);
        return field;
    };
    mapX_ = coordinateField("X", "mapXField", location.mapX);
    mapY_ = coordinateField("Y", "mapYField", location.mapY);
    mapError_ = tintedLabel(QStringLiteral("Between 0 and 1"), Theme::Typography::caption(),
                            Theme::Colors::text(Theme::SystemColors::red), coordinates);
    mapError_->setObjectName(QStringLiteral("mapError"));
    coordinateRow->addWidget(mapError_);
    coordinateRow->addStretch();
    mapColumn->addWidget(new EditRow(QStringLiteral("Position (0.0 – 1.0)"), coordinates, mapFields_));
    auto* info = new QWidget;
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(12, 8, 12, 8);
    infoRow->setSpacing(6);
    auto* infoSymbol = new QLabel(info);
    tintSymbol(infoSymbol, QStringLiteral("info.circle"), 11, Theme::Colors::sepia);
    infoRow->addWidget(infoSymbol);
    infoRow->addWidget(tintedLabel(QStringLiteral("These coordinates place the location on the world map."),
                                   Theme::systemFont(12), Theme::Colors::text(Theme::Colors::inkDust), info));
    infoRow->addStretch();
    mapColumn->addWidget(info);
    map->add(mapFields_);
    // Set by hand, as the box got its state before the handler below was connected. It comes after
    // `add`, because showing a widget that has no parent opens it as a window of its own.
    mapFields_->setVisible(placed_->isChecked());
    // Save must be judged again here: with "2" in X it is off, and unticking the box takes the
    // coordinates out of the check.
    connect(placed_, &QCheckBox::toggled, this, [this](bool on) {
        mapFields_->setVisible(on);
        refreshSaveState();
    });
    stack->addWidget(map);

    // Notes.
    auto* notes = new EditFormSection(QStringLiteral("Notes"), form);
    notes_ = new QPlainTextEdit(location.notes);
    notes_->setObjectName(QStringLiteral("notesField"));
    notes_->setAccessibleName(QStringLiteral("Notes"));
    Theme::editFieldStyle(notes_);
    notes_->setMinimumHeight(120);
    // Tab moves on to the next field instead of putting a tab character into the notes.
    notes_->setTabChangesFocus(true);
    QPalette palette = notes_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    notes_->setPalette(palette);
    // A text edit draws its text on the viewport, a child widget, so that must leave its
    // background unfilled too.
    notes_->viewport()->setAutoFillBackground(false);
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

// The action works on the members, and its result goes to the members and then to the editor. The
// text is set before the range, which counts in the new text. The focus returns to the editor, so
// the writer can type on after a toolbar click.
void LocationEditView::applyToDescription(
    const std::function<MarkdownEdit(const QString&, TextRange)>& action) {
    const MarkdownEdit edit = action(descriptionText_, descriptionRange_);
    descriptionText_ = edit.text;
    descriptionRange_ = edit.range;
    description_->setText(descriptionText_);
    description_->setSelectedRange(descriptionRange_);
    description_->setFocus(Qt::OtherFocusReason);
}

// Starts from a copy of the base record, so fields the form does not show are carried along. The
// name is taken as typed; trimming serves only to test for a blank one. The result is not checked:
// callers need `canSave` or `invalidReason` first.
Location LocationEditView::edited() const {
    Location location = edits_.base();
    location.name = name_->text();
    location.description = descriptionText_;
    location.notes = notes_->toPlainText();
    // The type shown over none is stored too. A stored type this build does not know shows as
    // "Other", and the library keeps it until the writer picks another.
    if (type_->currentIndex() != typeShown_ || !location.locationType)
        location.locationType = LocationType(type_->currentData().toInt());
    // A coordinate that does not parse becomes none here while the other keeps its value, which is
    // why `save` asks `canSave` before it calls this.
    if (placed_->isChecked()) {
        location.mapX = parseMapCoordinate(mapX_->text());
        location.mapY = parseMapCoordinate(mapY_->text());
    } else {
        location.mapX = location.mapY = std::nullopt;
    }
    location.images = images_;
    // The single `image` always follows the first entry of `images`: removing the first picture
    // makes the next one the image, and an empty list clears it.
    location.image = images_.isEmpty() ? std::nullopt : std::optional(images_.first());
    return location;
}

// A running import holds Save back, since its picture joins `images_` only when it ends and would
// be missing from the record. A coordinate of 0 passes, as the test asks whether there is a value,
// not whether it is nonzero.
bool LocationEditView::canSave() const {
    if (name_->text().trimmed().isEmpty() || importing_ > 0) return false;
    return !placed_->isChecked() || (parseMapCoordinate(mapX_->text()) && parseMapCoordinate(mapY_->text()));
}

void LocationEditView::refreshSaveState() {
    // Does nothing until the button, both coordinate fields and the checkbox exist.
    if (!saveButton_ || !mapX_ || !mapY_ || !placed_) return;
    const auto mark = [](QLineEdit* field) {
        const bool valid = parseMapCoordinate(field->text()).has_value();
        // Its red is taken again when the appearance changes while the value stays wrong.
        setThemedStyleSheet(field, [valid] {
            return valid ? QString()
                         : QStringLiteral("QLineEdit { color: %1; background: transparent; }")
                               .arg(Theme::Colors::text(Theme::SystemColors::red).color().name());
        });
        return valid;
    };
    // Both calls are made before the results are combined. Written as `mark(mapX_) &&
    // mark(mapY_)`, a wrong X would skip Y and leave its colour out of date.
    const bool xValid = mark(mapX_), yValid = mark(mapY_);
    mapError_->setVisible(!(xValid && yValid));
    saveButton_->setEnabled(canSave());
    saveButton_->setToolTip(name_->text().trimmed().isEmpty() ? QStringLiteral("Give the location a name.")
                                                              : QStringLiteral("Save (Ctrl+Return)"));
}

// Checks for itself, because the shortcuts and Return in the name come here without passing the
// disabled button. The form stays open with its edits until the caller acts.
void LocationEditView::save() {
    if (!canSave()) return;
    if (onSave_) onSave_(edited());
}

void LocationEditView::showError(const QString& text) {
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
}

// Asks `isHidden` and not `isVisible`, which is also false while the form or its window is not
// shown and would then lose a message that is set.
QString LocationEditView::errorText() const {
    return error_->isHidden() ? QString() : error_->text();
}

QString LocationEditView::pictureErrorText() const {
    return pictureError_->isHidden() ? QString() : pictureError_->text();
}

void LocationEditView::addPicture() {
    const QString path = picker_ ? picker_(this) : QString();
    // An empty path means nothing was picked, and nothing has been changed up to here.
    if (path.isEmpty()) return;
    // A count, not a flag, because another picture can be picked while one imports. With two
    // running it goes 2, 1, 0, and the indicator hides and Save may return only at 0.
    ++importing_;
    busy_->show();
    refreshSaveState();
    // Runs when the import ends, so pictures are appended in the order they finish, not the order
    // they were picked. A success also clears the refusal of an earlier file; a refusal leaves the
    // list as it was.
    importPictureAsync(this, path, [this](const ImageStore::Imported& imported) {
        if (--importing_ == 0) busy_->hide();
        if (imported.name) {
            pictureError_->hide();
            images_.append(*imported.name);
            carousel_->setImages(images_);
        } else {
            pictureError_->setText(imported.refusal);
            pictureError_->show();
        }
        refreshSaveState();
    });
}

// Takes out one entry: a name listed twice stays once, and a name not in the list changes nothing.
// The carousel is handed the new list, as in `addPicture`, to keep it level with what `edited()`
// stores.
void LocationEditView::deletePicture(const QString& name) {
    images_.removeOne(name);
    carousel_->setImages(images_);
}

}  // namespace quillory

#include "moc_LocationEditView.cpp"
