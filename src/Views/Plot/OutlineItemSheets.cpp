/*
 * Builds the dialogs that create and edit a plot card on one shared form. The base constructor
 * fills the controls from a card's values, after which each subclass sets its captions and adds or
 * hides rows. The primary button runs accept, which passes the subclass's store on together with
 * the error label; store reads the controls back through formValues and hands the result to the
 * view model. The chosen character and parent beat are kept in members rather than read from their
 * menus, so an id that no menu entry stands for is still there when the card is saved.
 */
#include "Views/Plot/OutlineItemSheets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ViewModels/OutlineArea.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/SheetKit.h"
#include "Views/Components/TabChain.h"
#include "Views/Plot/PlotCard.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// One tension chip: the level's dot and name, filled and outlined in its colour while chosen.
class TensionChip : public QAbstractButton {
  public:
    TensionChip(TensionLevel level, QWidget* parent) : QAbstractButton(parent), level_(level) {
        setText(toRaw(level));
        setAccessibleName(toRaw(level));
        // TensionPicker::chip finds a chip by this name, so the two must be built the same way.
        setObjectName(QStringLiteral("tension") + toRaw(level));
        setCheckable(true);
        setFont(Theme::systemFont(11));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override {
        // Left margin, dot, gap, text and right margin: a name 40 wide asks for 8 + 8 + 4 + 40 + 8
        // = 68. The first three add up to the 20 at which paintEvent starts the text, so a change
        // to one needs the other.
        const QFontMetrics metrics(font());
        return {8 + 8 + 4 + metrics.horizontalAdvance(text()) + 8, std::max(8, metrics.height()) + 10};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = tensionColor(level_);
        // A pen one pixel wide is centred on its path; half a pixel inward keeps the whole outline
        // inside the widget and sharp.
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(isChecked() ? withOpacity(color, 0.2) : QColor(Qt::transparent));
        // The chosen chip's outline takes the colour's readable side, so the choice shows.
        painter.setPen(QPen(isChecked() ? Theme::Colors::glyph(color).color()
                                        : withOpacity(Theme::SystemColors::gray.color(), 0.3),
                            1));
        painter.drawRoundedRect(area, 6, 6);
        // The outline's pen would otherwise ring the dot as well.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(8, height() / 2.0 - 4, 8, 8));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(20, 0, width() - 20, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

  private:
    TensionLevel level_;
};

QLabel* captionLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(Theme::TextStyles::caption());
    tintText(label, Theme::Colors::sepia);
    return label;
}

// A menu of names (characters, beats) as wide as the form's column, whatever the names: once the form
// scrolls, its column is narrower than a long name; the open list still shows each name whole.
QComboBox* namesMenu(const QString& objectName, const QString& accessibleName) {
    auto* menu = new QComboBox;
    menu->setObjectName(objectName);
    menu->setAccessibleName(accessibleName);
    // The width hint now comes from the minimum contents length set below and not from the longest
    // entry; the expanding policy then fills the column.
    menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    menu->setMinimumContentsLength(12);
    menu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return menu;
}

// A band on parchment: the header and the footer.
QWidget* parchmentBand(QLayout* content) {
    auto* band = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0);
    band->setLayout(content);
    return band;
}

// Only spaces and tabs count as blank, and an empty title is blank because the loop finds nothing
// to object to. Any other character, even another kind of space, makes a title.
bool blank(const QString& title) {
    for (QChar c : title)
        if (c != u' ' && c != u'\t') return false;
    return true;
}

}  // namespace

// --- TensionPicker ---

TensionPicker::TensionPicker(TensionLevel level, QWidget* parent) : QWidget(parent), level_(level) {
    setObjectName(QStringLiteral("tensionPicker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The group is exclusive by default: checking one chip unchecks the others, which is what
    // keeps a single level chosen.
    auto* group = new QButtonGroup(this);
    for (TensionLevel each : allCases<TensionLevel>()) {
        auto* chip = new TensionChip(each, this);
        chip->setChecked(each == level);
        markChip(chip, QStringLiteral("tension"));
        // The level's own number serves as the button id, so the click handler below can cast the
        // id straight back to a level.
        group->addButton(chip, int(each));
        row->addWidget(chip);
    }
    row->addStretch(1);
    tabToChosen(group);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        level_ = TensionLevel(id);
        Q_EMIT chosen(level_);
    });
}

// Sends no chosen signal, since idClicked answers to clicks and not to setChecked. The level must
// be one the constructor made a chip for, as the lookup's result is used directly.
void TensionPicker::setLevel(TensionLevel level) {
    level_ = level;
    chip(level)->setChecked(true);
}

// Searches the children by object name and gives null when no chip bears it.
QAbstractButton* TensionPicker::chip(TensionLevel level) const {
    return findChild<QAbstractButton*>(QStringLiteral("tension") + toRaw(level));
}

// --- CardSheet ---

CardSheet::CardSheet(OutlineArea& viewModel, const OutlineItem& values, const QString& primaryText, int width,
                     QWidget* parent)
    : QDialog(parent), viewModel_(viewModel), povId_(values.povCharacterId) {
    setWindowModality(Qt::WindowModal);
    setFixedWidth(width);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    header_ = new QLabel;
    header_->setObjectName(QStringLiteral("sheetHeader"));
    header_->setFont(Theme::TextStyles::headline());
    header_->setAlignment(Qt::AlignCenter);
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(16, 14, 16, 14);
    headerRow->addWidget(header_);
    stack->addWidget(parchmentBand(headerRow));
    stack->addWidget(Decor::divider());

    auto* formHost = new QWidget;
    form_ = new QVBoxLayout(formHost);
    form_->setContentsMargins(16, 16, 16, 16);
    form_->setSpacing(16);
    scroll_ = new QScrollArea;
    scroll_->setWidget(formHost);
    // The form follows the scroll area's width, which matters because there is no horizontal
    // scroll bar to reach anything wider.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stack->addWidget(scroll_, 1);

    title_ = new QLineEdit(values.title);
    title_->setObjectName(QStringLiteral("titleField"));
    title_->setAccessibleName(QStringLiteral("Title"));
    addRow(QStringLiteral("Title"), title_);

    synopsis_ = new QPlainTextEdit(values.synopsis);
    synopsis_->setObjectName(QStringLiteral("synopsisField"));
    synopsis_->setAccessibleName(QStringLiteral("Synopsis"));
    // Tab would otherwise type a tab character into the text and keep the keyboard in this field.
    synopsis_->setTabChangesFocus(true);
    synopsis_->setFixedHeight(86);
    // This caption is kept because EditItemView renames it when the card's parent changes.
    synopsisLabel_ = addRow(QStringLiteral("Synopsis"), synopsis_);

    type_ = new Decor::SegmentedControl;
    type_->setObjectName(QStringLiteral("typeControl"));
    type_->setAccessibleName(QStringLiteral("Type"));
    // The control deals in segment positions, and both setCurrent below and formValues convert
    // between position and type by a plain cast. The order here must therefore match the numbering
    // of OutlineItemType.
    for (OutlineItemType t : {OutlineItemType::scene, OutlineItemType::beat, OutlineItemType::note}) {
        type_->addSegment(toRaw(t), QStringLiteral("type") + toRaw(t), icon(t));
    }
    type_->setCurrent(int(values.type));
    addRow(QStringLiteral("Type"), type_);

    tension_ = new TensionPicker(values.tension);
    addRow(QStringLiteral("Tension"), tension_);

    const QList<Character> characters = viewModel.characters();
    pov_ = namesMenu(QStringLiteral("povMenu"), QStringLiteral("POV"));
    pov_->addItem(QStringLiteral("None"));
    for (const Character& c : characters) {
        if (!c.id) continue;
        // A line break in a name would spoil a one-line entry. The id travels as the entry's data,
        // so equal names stay distinct.
        pov_->addItem(QString(c.name).replace(u'\n', u' '), *c.id);
        // The loop has passed over characters without an id, so an empty point of view matches
        // none of them and "None", the first entry, stays current.
        if (c.id == values.povCharacterId) pov_->setCurrentIndex(pov_->count() - 1);
    }
    // A point of view that names no listed character stays as it was until another entry is chosen.
    connect(pov_, &QComboBox::activated, this, [this](int index) {
        // The activated signal comes from the user's choice and not from setCurrentIndex, so
        // preselecting an entry never writes here. Entry 0 carries no id and clears the value.
        povId_ = index == 0 ? std::nullopt : std::optional<qint64>(pov_->itemData(index).toLongLong());
    });
    povLabel_ = addRow(QStringLiteral("POV Character"), pov_);

    // The namespace is spelled out because the member function errorLabel hides the free one here.
    // From now on error_ is set, and addRow uses it as the mark above which later rows go.
    error_ = quillory::errorLabel(nullptr, Theme::Colors::text(Theme::Colors::burgundy));
    form_->addWidget(error_);
    form_->addStretch(1);

    stack->addWidget(Decor::divider());
    QHBoxLayout* footer = cancelRow(this, QStringLiteral("cancelButton"));
    footer->setContentsMargins(16, 12, 16, 12);
    primary_ = new QPushButton(primaryText);
    primary_->setObjectName(QStringLiteral("primaryButton"));
    primary_->setDefault(true);
    styleProminentButton(primary_, Theme::Colors::gold);
    connect(primary_, &QPushButton::clicked, this, &CardSheet::accept);
    footer->addWidget(primary_);
    stack->addWidget(parchmentBand(footer));

    connect(title_, &QLineEdit::textChanged, this, &CardSheet::updatePrimary);
    // The title was filled before the connection was made, so the button's first state has to be
    // worked out by hand.
    updatePrimary();
    title_->setFocus();
}

// Measured on showing rather than in the constructor, because subclasses add and hide rows after
// the base is built. A form 480 high gets 480; one 700 high gets 560 and scrolls.
void CardSheet::showEvent(QShowEvent* event) {
    // The sheet is as tall as its form, up to a height that fits small screens; then it scrolls.
    scroll_->setMinimumHeight(std::min(scroll_->widget()->sizeHint().height(), 560));
    // Done before the base handler, which places the dialog and needs its final size for that.
    adjustSize();
    QDialog::showEvent(event);
}

QLabel* CardSheet::addRow(const QString& label, QWidget* control) {
    QLabel* caption = captionLabel(label);
    // Before the error line and the closing stretch once those are in.
    const int at = error_ ? form_->indexOf(error_) : form_->count();
    form_->insertWidget(at, caption);
    form_->insertWidget(at + 1, control);
    return caption;
}

// Fields without a control, such as the id and the parent, pass through from `base` untouched.
OutlineItem CardSheet::formValues(OutlineItem base) const {
    base.title = title_->text();
    base.synopsis = synopsis_->toPlainText();
    // A negative position, meaning no segment, becomes the first type instead of a value outside
    // the enum.
    base.type = OutlineItemType(std::max(0, type_->current()));
    base.tension = tension_->level();
    base.povCharacterId = povId_;
    return base;
}

void CardSheet::updatePrimary() {
    primary_->setEnabled(!blank(title_->text()));
}

void CardSheet::accept() {
    // Accept is public and can be reached without the button, so the blank title rule is checked
    // here too.
    if (!primary_->isEnabled()) return;
    // QDialog::accept isn't called here: closing depends on what store returns.
    storeInSheet(this, viewModel_, error_, [this] { return store(); });
}

// --- AddCardSheet ---

AddCardSheet::AddCardSheet(OutlineArea& viewModel, QWidget* parent)
    : CardSheet(
          viewModel,
          [] {
              // A lambda called on the spot, because the base constructor needs the finished
              // defaults before this constructor's body runs.
              OutlineItem defaults;
              defaults.type = OutlineItemType::beat;
              defaults.tension = TensionLevel::medium;
              return defaults;
          }(),
          QStringLiteral("Add Beat"), 440, parent) {
    setObjectName(QStringLiteral("addCardSheet"));
    setWindowTitle(QStringLiteral("New Plot Card"));
    header_->setText(QStringLiteral("New Plot Card"));
    titleField()->setPlaceholderText(QStringLiteral("Beat or scene title"));
    // The point of view is offered only when there are characters to choose.
    if (povMenu()->count() == 1) {
        // A count of one is the "None" entry alone. The hidden menu can't be used, so the card is
        // stored without a point of view.
        povLabel_->hide();
        povMenu()->hide();
    }
}

bool AddCardSheet::store() {
    // Without a stored book there is nothing to add to, and nothing went wrong.
    if (!viewModel_.selectedManuscript() || !viewModel_.selectedManuscript()->id) return true;
    // An empty base is enough, as only the fields shown on the form are passed on; no parent is
    // among them.
    const OutlineItem values = formValues({});
    return viewModel_
        .createNewOutlineItem(values.title, values.synopsis, values.type, values.tension,
                              values.povCharacterId)
        .has_value();
}

// --- EditItemView ---

EditItemView::EditItemView(const OutlineItem& item, OutlineArea& viewModel, QWidget* parent)
    : CardSheet(viewModel, item, QStringLiteral("Save"), 420, parent), item_(item) {
    setObjectName(QStringLiteral("editItemView"));
    titleField()->setPlaceholderText(QStringLiteral("Beat title"));

    // With no beats at all there is no menu: parent_ stays null and the card's parentId is saved
    // as it came.
    const QList<OutlineItem> beats = viewModel.topLevelItems();
    if (!beats.isEmpty()) {
        parent_ = namesMenu(QStringLiteral("parentMenu"), QStringLiteral("Parent Beat"));
        parent_->addItem(QStringLiteral("None (top-level)"));
        for (const OutlineItem& beat : beats) {
            // A card is never its own parent.
            if (!beat.id || beat.id == item.id) continue;
            parent_->addItem(QString(beat.title).replace(u'\n', u' '), *beat.id);
            // A parent that isn't listed leaves "None" showing, yet item_ keeps its parentId until
            // the user picks an entry.
            if (beat.id == item.parentId) parent_->setCurrentIndex(parent_->count() - 1);
        }
        // A card with cards under it stays a beat: filed under another, its cards would show nowhere.
        if (item.id && !viewModel.childItems(*item.id).isEmpty()) {
            parent_->setEnabled(false);
            parent_->setToolTip(QStringLiteral("This beat has scene cards, so it stays a top-level beat."));
        }
        // The choice changes only the sheet's copy, and the view model learns of it on Save. The
        // captions follow at once.
        connect(parent_, &QComboBox::activated, this, [this](int index) {
            item_.parentId =
                index == 0 ? std::nullopt : std::optional<qint64>(parent_->itemData(index).toLongLong());
            followParent();
        });
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(parent_);
        auto* note = new QLabel(QStringLiteral("Assign to a beat to make this a linked scene."));
        note->setFont(Theme::systemFont(10));
        tintText(note, Theme::Colors::text(Theme::Colors::inkDust));
        column->addWidget(note);
        addRow(QStringLiteral("Parent Beat"), holder);
        // Made after the buttons, it still comes before them for Tab, as it is shown.
        QWidget::setTabOrder(povMenu(), parent_);
    }
    // Needed with or without the menu, since the header and window title are set nowhere else.
    followParent();
}

// Having no parent is what makes a beat here, whatever the type control says. Picking a parent
// turns "Edit Beat" and "Description" into "Edit Scene" and "Synopsis"; picking "None" turns them
// back.
void EditItemView::followParent() {
    const bool beat = !item_.parentId;
    header_->setText(beat ? QStringLiteral("Edit Beat") : QStringLiteral("Edit Scene"));
    setWindowTitle(header_->text());
    synopsisLabel_->setText(beat ? QStringLiteral("Description") : QStringLiteral("Synopsis"));
}

bool EditItemView::store() {
    // The form's values are laid over item_, which brings the id and the chosen parent. item_
    // itself isn't altered, so a failed save can be tried again from the same state.
    return viewModel_.updateOutlineItem(formValues(item_)).has_value();
}

}  // namespace quillory

#include "moc_OutlineItemSheets.cpp"
