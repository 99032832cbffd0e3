/*
 * Builds and runs the dialog in which a relationship between two characters is created, or a
 * stored one edited or deleted. The constructor first makes the widgets and then copies the record
 * into members and controls; from then on the choosers, buttons and slider write to a member and
 * call refresh(), which brings the controls back in line with the members. The description text is
 * the exception: it lives in its text field and is read when saving. Saving and deleting go
 * through storeInSheet(), with a function that calls the view model and answers whether that
 * worked. Flags note which of type, status and intensity the user has touched, so that an edit
 * leaves the others as stored.
 */
#include "Views/Cast/RelationshipEditPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "ViewModels/CastArea.h"
#include "Views/Cast/Graph/GraphInput.h"
#include "Views/Components/ActionText.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/SheetKit.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Also the marker refresh() compares a name with to choose the fainter ink and drop the tooltip,
// so characterName() has to return this very text when there is nobody to show.
const QString noCharacter = QStringLiteral("Select character...");

// Asked for at each paint instead of being kept in a constant, so the outline uses the gray in
// force at that moment.
QColor grayEdge() {
    return Theme::SystemColors::gray.color(0.2);
}

// One type or status choice: a symbol and its text on a rounded, outlined face.
class ChoiceButton : public QAbstractButton {
  public:
    // Filled by position in typeSection() and statusSection(), so a change in the order of the
    // fields must be made there too.
    struct Look {
        QString symbol;
        QString text;
        QColor color;
        int fontSize;
        int symbolSize;
        int radius;
        QMargins padding;
        bool filledWhenChosen;  // filled with the colour (type), or tinted at 15 % (status)
    };

    ChoiceButton(Look look, QWidget* parent) : QAbstractButton(parent), look_(std::move(look)) {
        // A click flips the button's own state before `clicked` is sent. The panel's handler then
        // sets all the checks again in refresh(), so a click on the chosen button leaves it
        // chosen.
        setCheckable(true);
        setText(look_.text);
        setAccessibleName(look_.text);
        setCursor(Qt::PointingHandCursor);
        QFont f = Theme::systemFont(look_.fontSize, QFont::Medium);
        setFont(f);
    }

    // Symbol, a gap of 6 and the text, plus the padding. For a type button with a text 50 wide
    // that is 12 + 6 + 50 + 20 = 88. paintEvent() relies on the same gap and sum to place the
    // content.
    QSize sizeHint() const override {
        const int width = look_.symbolSize + 6 + fontMetrics().horizontalAdvance(look_.text);
        const int height = std::max(look_.symbolSize, fontMetrics().height());
        return {width + look_.padding.left() + look_.padding.right(),
                height + look_.padding.top() + look_.padding.bottom()};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixel puts the 1 px outline on pixel centres, so it is drawn sharp and not cut
        // at the widget's edge.
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool chosen = isChecked();
        QColor fill = Qt::transparent;
        QColor ink = look_.filledWhenChosen ? Theme::SystemColors::primary.color()
                                            : Theme::SystemColors::secondary.color();
        // Chosen, a type gets its full colour with ink picked to read on it, while a status gets a
        // 15 % tint with ink derived from the colour. Not chosen, a type has the palette's base as
        // its face and a status stays transparent.
        if (chosen) {
            fill = look_.filledWhenChosen ? look_.color : withOpacity(look_.color, 0.15);
            ink = look_.filledWhenChosen ? Theme::Colors::labelOn(look_.color)
                                         : Theme::Colors::text(look_.color).color();
        } else if (look_.filledWhenChosen) {
            fill = palette().color(QPalette::Base);
        }
        painter.setPen(QPen(chosen ? look_.color : grayEdge(), 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(face, look_.radius, look_.radius);
        const QRect inner = rect().marginsRemoved(look_.padding);
        const QSize content = sizeHint().shrunkBy(look_.padding);
        // Type buttons stretch with their grid column, so their symbols start at the left and line
        // up. A status is centred: with 100 to fill and content 80 wide it starts 10 in.
        const int left =
            look_.filledWhenChosen ? inner.left() : inner.left() + (inner.width() - content.width()) / 2;
        const QRect symbol(left, inner.top() + (inner.height() - look_.symbolSize) / 2, look_.symbolSize,
                           look_.symbolSize);
        Icons::tinted(look_.symbol, ink).paint(&painter, symbol);
        InkAreas::note(painter, symbol, {});
        painter.setPen(ink);
        // QRect::right() is the last pixel inside, hence 7 for a gap of 6: a symbol at 10, 12
        // wide, has right() 21, and the text starts at 28 = 10 + 12 + 6. The width makes it end at
        // inner.right().
        const QRect text(symbol.right() + 7, inner.top(), inner.right() - symbol.right() - 6, inner.height());
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, look_.text);
        InkAreas::noteText(painter, text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, look_.text);
    }

  private:
    Look look_;
};

// The line this relationship will draw: a rounded bar in the type's colour, as thick as the intensity.
class LinePreview : public QWidget {
  public:
    // Takes functions, not values, so each paint reads the panel's current type and intensity. A
    // change shows only after update(), which refresh() calls.
    LinePreview(std::function<QColor()> color, std::function<double()> thickness, QWidget* parent)
        : QWidget(parent), color_(std::move(color)), thickness_(std::move(thickness)) {
        setFixedHeight(14);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The slider's range gives 1.9 to 5.5, well inside the height of 14. The limits matter for
        // a stored intensity beyond that range: 40 would give 17.5 and is drawn 14 thick.
        const double t = std::clamp(thickness_(), 0.5, double(height()));
        const QRectF bar((width() - 160) / 2.0, (height() - t) / 2, 160, t);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_());
        painter.drawRoundedRect(bar, t / 2, t / 2);
    }

  private:
    std::function<QColor()> color_;
    std::function<double()> thickness_;
};

QLabel* sectionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Without this QLabel guesses the format, and a text that looks like markup would be rendered
    // as such.
    label->setTextFormat(Qt::PlainText);
    QFont font = Theme::TextStyles::subheadline();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* captionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::TextStyles::caption());
    tintText(label, Theme::SystemColors::secondary);
    return label;
}

}  // namespace

// `viewModel` is kept as a pointer and must outlive the panel; `existing` is the panel's own copy,
// so edits reach the stored record only through save(). Without `existing` the panel creates a new
// relationship, with `preselectedCharacterAId`, if given, as its first character.
RelationshipEditPanel::RelationshipEditPanel(CastArea& viewModel, std::optional<Relationship> existing,
                                             std::optional<qint64> preselectedCharacterAId, QWidget* parent)
    : QDialog(parent),
      viewModel_(&viewModel),
      existing_(std::move(existing)),
      preselectedCharacterAId_(preselectedCharacterAId) {
    setObjectName(QStringLiteral("relationshipEditPanel"));
    setWindowModality(Qt::WindowModal);
    // Set before build(), because buildHeader() reads windowTitle() for the visible title.
    setWindowTitle(existing_ ? tr("Edit Relationship") : tr("New Relationship"));
    setMinimumSize(520, 600);
    // Must come before populate(), which writes to the slider and the description and ends in
    // refresh(), where nearly every control made here is used.
    build();
    populate();
    // The keyboard starts on the first character still to choose, not on the close button.
    (existing_ || !preselectedCharacterAId_ ? characterA_ : characterB_)->setFocus();
}

void RelationshipEditPanel::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(buildHeader());
    column->addWidget(Decor::divider(this));
    // The form alone takes spare height and scrolls; the error line and the footer stay outside
    // it, in view however far the form is scrolled.
    column->addWidget(buildForm(), 1);
    error_ = errorLabel(this);
    error_->setContentsMargins(16, 6, 16, 0);
    column->addWidget(error_);
    column->addWidget(Decor::divider(this));
    column->addLayout(buildFooter());
}

// The title and a close button that drops the edits.
QLayout* RelationshipEditPanel::buildHeader() {
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 14, 12, 14);
    auto* title = new QLabel(windowTitle(), this);
    title->setObjectName(QStringLiteral("panelTitle"));
    QFont titleFont = Theme::TextStyles::title2();
    titleFont.setBold(true);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch(1);
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("closePanel"));
    close->setAccessibleName(tr("Close"));
    close->setFlat(true);
    setThemedIcon(close, QStringLiteral("xmark.circle.fill"),
                  [] { return Theme::SystemColors::secondary.color(); });
    close->setIconSize(QSize(20, 20));
    // Push buttons in a QDialog are auto-default: with the focus here, Enter would close the panel
    // and drop the edits instead of pressing the primary button.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    return header;
}

// The sections, divided, in a scroll area; "Delete Relationship" under them for a stored one.
QWidget* RelationshipEditPanel::buildForm() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("panelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body take the width of the view; with the horizontal bar off, there is no bar to
    // reach anything wider.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* items = new QVBoxLayout(body);
    items->setContentsMargins(16, 16, 16, 16);
    items->setSpacing(20);
    items->addLayout(charactersSection(body));
    items->addWidget(Decor::divider(body));
    items->addLayout(typeSection(body));
    items->addWidget(Decor::divider(body));
    items->addLayout(statusSection(body));
    items->addWidget(Decor::divider(body));
    items->addLayout(intensitySection(body));
    items->addWidget(Decor::divider(body));
    items->addLayout(descriptionSection(body));

    if (existing_) {
        auto* remove = new QPushButton(Icons::icon(QStringLiteral("trash")), tr("Delete Relationship"), body);
        remove->setObjectName(QStringLiteral("deleteRelationship"));
        remove->setAutoDefault(false);
        styleBorderedButton(remove, Theme::SystemColors::red);
        // Nothing is deleted on this click: deleteExisting() runs only once the question has been
        // answered with Delete.
        connect(remove, &QPushButton::clicked, this,
                [this] { askDelete(this, [this] { deleteExisting(); }); });
        // With the spacing of 20 set above this is 8 - 20 = -12, which offsets part of that
        // spacing so the button sits closer to the divider's section.
        items->addSpacing(8 - items->spacing());
        items->addWidget(remove);
    }
    // Takes the height left over in a tall window, so the sections stay together at the top.
    items->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

QLayout* RelationshipEditPanel::charactersSection(QWidget* body) {
    auto* characters = new QVBoxLayout;
    characters->setSpacing(12);
    characters->addWidget(sectionLabel(tr("Characters"), body));
    auto* pair = new QHBoxLayout;
    pair->setSpacing(12);
    pair->addWidget(chooser(tr("Character A"), true), 1);
    auto* arrows = new Decor::SymbolView(QStringLiteral("arrow.left.and.right"),
                                         Theme::SystemColors::secondary, 16, body);
    // Aligned to the bottom so the arrows stand beside the two buttons, not beside the captions
    // above them.
    pair->addWidget(arrows, 0, Qt::AlignBottom);
    pair->addWidget(chooser(tr("Character B"), false), 1);
    characters->addLayout(pair);
    return characters;
}

// A grid of nine choices.
QLayout* RelationshipEditPanel::typeSection(QWidget* body) {
    auto* types = new QVBoxLayout;
    types->setSpacing(10);
    types->addWidget(sectionLabel(tr("Relationship Type"), body));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // The buttons are appended in the order of allCases(), and refresh() matches button i with
    // case i; both must keep using that order.
    for (RelationshipType type : allCases<RelationshipType>()) {
        auto* button = new ChoiceButton(
            {icon(type), toRaw(type), color(type), 12, 12, 7, QMargins(10, 6, 10, 6), true}, body);
        button->setObjectName(QStringLiteral("typeButton"));
        markChip(button, QStringLiteral("type"));
        button->setMinimumWidth(130);
        // `clicked` is sent for the user's clicks but not for setChecked(), so refresh() can set
        // the checks without coming back here.
        connect(button, &QAbstractButton::clicked, this, [this, type] {
            type_ = type;
            typeTouched_ = true;
            refresh();
        });
        // The count before the append is the new button's index: with four already there it goes
        // to row 4 / 3 = 1, column 4 % 3 = 1. The append therefore has to come after this.
        grid->addWidget(button, int(typeButtons_.size()) / 3, int(typeButtons_.size()) % 3);
        typeButtons_.append(button);
    }
    types->addLayout(grid);
    return types;
}

// A row of five.
QLayout* RelationshipEditPanel::statusSection(QWidget* body) {
    auto* statuses = new QVBoxLayout;
    statuses->setSpacing(10);
    statuses->addWidget(sectionLabel(tr("Status"), body));
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    for (RelationshipStatus status : allCases<RelationshipStatus>()) {
        auto* button = new ChoiceButton(
            {icon(status), toRaw(status), color(status), 11, 11, 6, QMargins(8, 5, 8, 5), false}, body);
        button->setObjectName(QStringLiteral("statusButton"));
        markChip(button, QStringLiteral("status"));
        connect(button, &QAbstractButton::clicked, this, [this, status] {
            status_ = status;
            // Set even when the status clicked is the one already shown, so save() then writes it
            // out over the stored text.
            statusTouched_ = true;
            refresh();
        });
        statusRow->addWidget(button);
        statusButtons_.append(button);
    }
    statusRow->addStretch(1);
    statuses->addLayout(statusRow);
    return statuses;
}

// The value, a slider, its two ends and the line it will draw.
QLayout* RelationshipEditPanel::intensitySection(QWidget* body) {
    auto* intensity = new QVBoxLayout;
    intensity->setSpacing(10);
    auto* intensityRow = new QHBoxLayout;
    intensityRow->addWidget(sectionLabel(tr("Intensity"), body));
    intensityRow->addStretch(1);
    intensityValue_ = new QLabel(body);
    intensityValue_->setObjectName(QStringLiteral("intensityValue"));
    QFont valueFont = Theme::TextStyles::subheadline();
    valueFont.setBold(true);
    intensityValue_->setFont(valueFont);
    intensityRow->addWidget(intensityValue_);
    intensity->addLayout(intensityRow);
    slider_ = new QSlider(Qt::Horizontal, body);
    slider_->setObjectName(QStringLiteral("intensitySlider"));
    slider_->setAccessibleName(tr("Intensity"));
    // Lifts the slider's initial 0 to 1, which sends valueChanged. It comes before the connection
    // below because the handler calls refresh(), and the preview and the primary button do not
    // exist yet.
    slider_->setRange(1, 10);
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    // Sent for changes made in code as well as by the user, so populate() blocks the slider's
    // signals while it sets the value; otherwise opening a record would mark its intensity as
    // touched.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        intensity_ = value;
        intensityTouched_ = true;
        refresh();
    });
    intensity->addWidget(slider_);
    auto* ends = new QHBoxLayout;
    ends->addWidget(captionLabel(tr("Distant"), body));
    ends->addStretch(1);
    ends->addWidget(captionLabel(tr("Intense"), body));
    intensity->addLayout(ends);
    preview_ = new LinePreview([this] { return color(type_); }, [this] { return lineThickness(); }, body);
    preview_->setObjectName(QStringLiteral("intensityPreview"));
    intensity->addSpacing(4);
    intensity->addWidget(preview_);
    return intensity;
}

QLayout* RelationshipEditPanel::descriptionSection(QWidget* body) {
    auto* description = new QVBoxLayout;
    description->setSpacing(8);
    description->addWidget(sectionLabel(tr("Description"), body));
    description_ = new QPlainTextEdit(body);
    description_->setObjectName(QStringLiteral("description"));
    description_->setAccessibleName(tr("Description"));
    // Tab moves on to the next control instead of typing a tab into the text.
    description_->setTabChangesFocus(true);
    description_->setFont(Theme::TextStyles::body());
    description_->setMinimumHeight(80);
    // The style sheet holds the edge colour as fixed text, so it has to be written again when the
    // appearance changes. HexArgb keeps the colour's opacity.
    onAppearanceChange(description_, [field = description_] {
        field->setStyleSheet(
            QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 8px; padding: 4px; }")
                .arg(Theme::Colors::edge.color().name(QColor::HexArgb)));
    });
    description->addWidget(description_);
    return description;
}

// Cancel drops the edits; the primary button stores them.
QLayout* RelationshipEditPanel::buildFooter() {
    QHBoxLayout* footer = cancelRow(this);
    footer->setContentsMargins(16, 12, 16, 12);
    primary_ = new Decor::ProminentButton(existing_ ? tr("Save Changes") : tr("Add Relationship"), this);
    primary_->setObjectName(QStringLiteral("saveRelationship"));
    // Enter presses this button from controls that do not use the key themselves; the panel's own
    // other buttons turn auto-default off so they don't take its place.
    primary_->setDefault(true);
    connect(primary_, &QPushButton::clicked, this, &RelationshipEditPanel::save);
    footer->addWidget(primary_);
    return footer;
}

// Makes one caption with its button and menu, and stores the button in characterA_ or characterB_
// according to `first`. The box has no parent yet; it gets one when the section's layout is added
// to the form.
QWidget* RelationshipEditPanel::chooser(const QString& label, bool first) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(captionLabel(label, box));
    auto* button = new QPushButton(box);
    button->setObjectName(first ? QStringLiteral("characterA") : QStringLiteral("characterB"));
    button->setAccessibleName(label);
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 7px 10px; }"));
    // As tall as a name in any script the application draws, whichever is chosen: a Thai name would
    // otherwise make its box taller than the other and push its label down.
    button->setText(QStringLiteral("ตลาดน้ำ अंगूठी 王"));
    // Measured after the style sheet is set, so its padding counts. The sample is then cleared,
    // and refresh() puts in the name.
    button->setMinimumHeight(button->sizeHint().height());
    button->setText(QString());
    auto* menu = new QMenu(button);
    menu->setObjectName(first ? QStringLiteral("characterAMenu") : QStringLiteral("characterBMenu"));
    // Filled when it opens, so it lists the characters of that moment.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, first] {
        // Deletes the actions of the last opening along with their connections, so the entries
        // don't pile up.
        menu->clear();
        for (const Character& c : viewModel_->characters()) {
            // A character without an id cannot be referred to by a relationship, so it is not
            // offered.
            if (!c.id) continue;
            QAction* action = menu->addAction(Graph::menuText(c.name, menu->font()));
            // Copied out because `c` refers into the list only during this loop, while the action
            // fires later.
            const qint64 id = *c.id;
            connect(action, &QAction::triggered, this, [this, id, first] {
                if (first)
                    setSelectedCharacterAId(id);
                else
                    setSelectedCharacterBId(id);
            });
        }
    });
    button->setMenu(menu);
    (first ? characterA_ : characterB_) = button;
    column->addWidget(button);
    return box;
}

// An empty `id` clears the choice: the button shows the placeholder again and saving is disabled.
void RelationshipEditPanel::setSelectedCharacterAId(std::optional<qint64> id) {
    selectedA_ = id;
    refresh();
}

// Does not compare with character A: the same one may be picked twice, and canSave() then keeps
// the primary button disabled.
void RelationshipEditPanel::setSelectedCharacterBId(std::optional<qint64> id) {
    selectedB_ = id;
    refresh();
}

// Both characters are needed and must differ: 3 and 5 can be saved, 3 and 3 cannot. save() also
// depends on this before it reads the two optionals.
bool RelationshipEditPanel::canSave() const {
    return selectedA_ && selectedB_ && *selectedA_ != *selectedB_;
}

// Grows in a straight line with the intensity: 1 gives 1.9, 5 gives 3.5 and 10 gives 5.5.
// intensity_ is a double, so the division keeps its fraction.
double RelationshipEditPanel::lineThickness() const {
    return intensity_ / 10 * 4 + 1.5;
}

QString RelationshipEditPanel::characterName(std::optional<qint64> id) const {
    // Needed before the loop: an empty id would compare equal to that of a character that has
    // none, and return its name.
    if (!id) return noCharacter;
    for (const Character& c : viewModel_->characters())
        if (c.id == id) return c.name;
    return noCharacter;
}

void RelationshipEditPanel::populate() {
    typeTouched_ = statusTouched_ = intensityTouched_ = false;
    if (!existing_) {
        if (preselectedCharacterAId_) selectedA_ = preselectedCharacterAId_;
    } else {
        selectedA_ = existing_->characterAId;
        selectedB_ = existing_->characterBId;
        // A stored text that matches no known type is shown as `other`. The text itself survives a
        // save as long as no type button is clicked, since typeTouched_ stays false.
        type_ = fromRaw<RelationshipType>(existing_->relationshipType).value_or(RelationshipType::other);
        status_ = fromRaw<RelationshipStatus>(existing_->status).value_or(RelationshipStatus::active);
        description_->setPlainText(existing_->description);
        intensity_ = double(existing_->intensity);
    }
    {
        const QSignalBlocker quiet(slider_);
        // Only the handle is limited. A stored 14 puts it at 10 but leaves intensity_ at 14, and
        // save() keeps the stored value unless the slider is moved.
        slider_->setValue(int(std::clamp(intensity_, 1.0, 10.0)));
    }
    refresh();
}

// Safe to repeat at any change, since it only reads the members and sets the controls from them; a
// new handler needs just to set its member and call this.
void RelationshipEditPanel::refresh() {
    for (auto [button, id] : {std::pair{characterA_, selectedA_}, std::pair{characterB_, selectedB_}}) {
        const QString name = characterName(id);
        // simplified() turns line breaks and runs of spaces into single spaces, so the name fits
        // on one line; past 200 px it is cut, and the tooltip below carries it whole.
        button->setText(
            actionText(elidedText(button->fontMetrics(), name.simplified(), Qt::ElideRight, 200)));
        button->setToolTip(name == noCharacter ? QString() : name);
        const bool none = name == noCharacter;
        // The function holds `none` by value, so it is handed over again at each refresh for the
        // ink to match the current choice.
        onAppearanceChange(button, "nameInk", [button, none] {
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, none ? Theme::SystemColors::secondary.color()
                                                        : Theme::SystemColors::primary.color());
            button->setPalette(palette);
        });
    }
    const QList<RelationshipType> types = allCases<RelationshipType>();
    // Exactly the button of the current type ends up checked; no button group does this for the
    // panel.
    for (qsizetype i = 0; i < typeButtons_.size(); ++i) typeButtons_[i]->setChecked(types[i] == type_);
    const QList<RelationshipStatus> statuses = allCases<RelationshipStatus>();
    for (qsizetype i = 0; i < statusButtons_.size(); ++i)
        statusButtons_[i]->setChecked(statuses[i] == status_);
    // Drops the fraction just as save() does, so the number shown is the one a moved slider would
    // store.
    intensityValue_->setText(QString::number(qint64(std::trunc(intensity_))) + QStringLiteral("/10"));
    const QColor tone = color(type_);
    onAppearanceChange(intensityValue_, "typeInk", [this, tone] {
        QPalette valuePalette = intensityValue_->palette();
        valuePalette.setColor(QPalette::WindowText, Theme::Colors::text(tone).color());
        intensityValue_->setPalette(valuePalette);
    });
    QPalette sliderPalette = slider_->palette();
    sliderPalette.setColor(QPalette::Highlight, tone);
    slider_->setPalette(sliderPalette);
    preview_->update();
    primary_->setEnabled(canSave());
}

void RelationshipEditPanel::save() {
    // Guards the dereferences below for a call that does not come through the primary button.
    if (!canSave()) return;
    const qint64 intensity = qint64(std::trunc(intensity_));
    // The function captures by reference, `intensity` among them, so it has to run before save()
    // returns.
    storeInSheet(this, *viewModel_, error_, [&] {
        if (!existing_)
            return viewModel_
                ->createRelationship(*selectedA_, *selectedB_, type_, status_, description_->toPlainText(),
                                     intensity)
                .has_value();
        // Starting from the stored record keeps its id and whatever else the panel does not edit.
        Relationship copy = *existing_;
        copy.characterAId = *selectedA_;
        copy.characterBId = *selectedB_;
        // Written only after a click, so a type text this program does not know is not replaced by
        // `other` when, say, just the description was changed.
        if (typeTouched_) copy.relationshipType = toRaw(type_);
        if (statusTouched_) copy.status = toRaw(status_);
        copy.description = description_->toPlainText();
        if (intensityTouched_) copy.intensity = intensity;
        return viewModel_->updateRelationship(copy).has_value();
    });
}

// Passes the record as it was opened, without the edits made since; for a new relationship there
// is nothing to delete.
void RelationshipEditPanel::deleteExisting() {
    if (!existing_) return;
    storeInSheet(this, *viewModel_, error_, [this] { return viewModel_->deleteRelationship(*existing_); });
}

// Returns at once with the question open; `onDelete` runs later, and only if Delete is clicked.
// The box deletes itself on closing, so the returned pointer must not be used after that.
QMessageBox* RelationshipEditPanel::askDelete(QWidget* parent, std::function<void()> onDelete) {
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Delete this relationship?"),
                                tr("Delete this relationship?"), QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("deleteRelationshipConfirm"));
    box->setInformativeText(tr("This cannot be undone."));
    QPushButton* remove = box->addButton(tr("Delete"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDelete"));
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    // Cancel answers both Enter and Escape, so deleting takes a deliberate choice of the other
    // button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // The connection and the queued call are tied to this object: if the parent is destroyed
    // first, `onDelete` does not run on a panel that is gone. Without a parent the application
    // object stands in.
    QObject* context = parent ? static_cast<QObject*>(parent) : qApp;
    connect(box, &QMessageBox::buttonClicked, context,
            [remove, context, onDelete = std::move(onDelete)](QAbstractButton* clicked) {
                // Once the box has closed, so what the deletion closes is not under it.
                if (clicked == remove && onDelete)
                    QMetaObject::invokeMethod(context, onDelete, Qt::QueuedConnection);
            });
    box->open();
    return box;
}

}  // namespace quillory

#include "moc_RelationshipEditPanel.cpp"
