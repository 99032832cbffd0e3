/*
 * Builds a popup of pickers and switches for the editor's settings and keeps it in step with the
 * view model. A choice is written to the view model, and the font, line height, indent and
 * spelling choices are also handed to the controller at once. Changes of the followed fields lead
 * to a refresh, which shows the stored values without setting off the writes again. Whether
 * spelling can be switched on is asked of the controller, and asked again when the shared spell
 * checker reports that it has loaded.
 */
#include "Views/Editor/EditorPreferencesPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "Platform/SpellChecker.h"
#include "ViewModels/EditorArea.h"
#include "Views/Components/Decor.h"
#include "Views/Components/FollowFields.h"
#include "Views/Editor/RichTextController.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Field = EditorArea::Field;

// Size hint, track position and painting all build on these two sizes. Half the height is used as
// the corner radius, which gives the track fully round ends.
constexpr int kTrackWidth = 32;
constexpr int kTrackHeight = 18;

// Compares as text as soon as one side is a string, otherwise as numbers with a small tolerance,
// so that a rounding difference in a stored number does not hide its choice: 1.8 and 1.8 + 1e-12
// match, 1.5 and 1.8 do not.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return std::abs(a.toDouble() - b.toDouble()) < 1e-9;
}

// The index of the choice whose value is `stored`; -1 (nothing shown) when none is.
int indexOf(const QList<EditorPreferencesPanel::Choice>& choices, const QVariant& stored) {
    for (int i = 0; i < choices.size(); ++i)
        if (sameValue(choices[i].value, stored)) return i;
    return -1;
}

}  // namespace

// --- PreferenceSwitch ---

PreferenceSwitch::PreferenceSwitch(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setAccessibleName(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFont(Theme::systemFont(12));
    // Takes the full width offered, so that the tracks of switches in one column line up at the
    // right.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PreferenceSwitch::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 12 + kTrackWidth,
            std::max(metrics.height(), kTrackHeight) + 2};
}

QRect PreferenceSwitch::trackRect() const {
    // Against the right edge with one pixel to spare, and centred in height: a switch 200 wide and
    // 24 high has its track at x 167, y 3.
    return {width() - kTrackWidth - 1, (height() - kTrackHeight) / 2, kTrackWidth, kTrackHeight};
}

void PreferenceSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so a disabled switch fades its text, track and knob together.
    painter.setOpacity(isEnabled() ? 1 : 0.45);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QRect track = trackRect();
    // The text's rectangle ends 44 before the right edge, which keeps it clear of the track.
    painter.drawText(rect().adjusted(0, 0, -kTrackWidth - 12, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(track), kTrackHeight / 2.0, kTrackHeight / 2.0);
    // On: the gold's readable side; off: a pale track held by the field edge.
    painter.fillPath(shape, isChecked() ? Theme::Colors::glyph(Theme::Colors::gold).color()
                                        : Theme::Colors::sepia.color(0.25));
    if (!isChecked()) {
        painter.setPen(QPen(Theme::Colors::edge.color(), 1));
        // Moved in by half the pen's width so that the outline stays inside the track; the radius
        // shrinks by the same half, from 9 to 8.5.
        painter.drawRoundedRect(QRectF(track).adjusted(0.5, 0.5, -0.5, -0.5), kTrackHeight / 2.0 - 0.5,
                                kTrackHeight / 2.0 - 0.5);
    }
    const int knob = kTrackHeight - 4;
    // The right edge of a QRect is its last pixel, one less than left plus width, hence the 1 here
    // against the 2 on the left. For a track from 167 to 198 the knob, 14 wide, starts at 183 when
    // on and at 169 when off, 2 away from the track's end in both cases.
    const QRectF circle(isChecked() ? track.right() - knob - 1 : track.left() + 2, track.top() + 2, knob,
                        knob);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
}

// --- EditorPreferencesPanel ---

const QList<EditorPreferencesPanel::Choice>& EditorPreferencesPanel::fontChoices() {
    // Built on the first call and shared afterwards. Label and stored value are the same text, so
    // a family is found again by its name.
    static const QList<Choice> choices = [] {
        QList<Choice> list;
        for (const char* name : {"Georgia", "Palatino", "Baskerville", "Helvetica Neue", "Avenir", "System"})
            list.append({QString::fromLatin1(name), QString::fromLatin1(name)});
        return list;
    }();
    return choices;
}

const QList<EditorPreferencesPanel::Choice>& EditorPreferencesPanel::lineHeightChoices() {
    // The values are multiples of the normal line height, not percentages; the conversion to
    // percent happens where the style is applied.
    static const QList<Choice> choices = {{QStringLiteral("Tight"), 1.2},
                                          {QStringLiteral("Normal"), 1.5},
                                          {QStringLiteral("Relaxed"), 1.8},
                                          {QStringLiteral("Double"), 2.0}};
    return choices;
}

const QList<EditorPreferencesPanel::Choice>& EditorPreferencesPanel::firstLineIndentChoices() {
    static const QList<Choice> choices = {{QStringLiteral("None"), 0.0},
                                          {QStringLiteral("Small"), 16.0},
                                          {QStringLiteral("Standard"), 24.0},
                                          {QStringLiteral("Wide"), 36.0}};
    return choices;
}

const QList<EditorPreferencesPanel::Choice>& EditorPreferencesPanel::lineLengthChoices() {
    // A length of 0 stands for no limit: the inset calculation returns 0 for it, and the text then
    // uses the whole width.
    static const QList<Choice> choices = {{QStringLiteral("Narrow"), 560.0},
                                          {QStringLiteral("Comfortable"), 700.0},
                                          {QStringLiteral("Wide"), 880.0},
                                          {QStringLiteral("Full width"), 0.0}};
    return choices;
}

EditorPreferencesPanel::EditorPreferencesPanel(EditorArea& viewModel, RichTextController& controller,
                                               QWidget* parent)
    : QFrame(parent, Qt::Popup), viewModel_(viewModel), controller_(controller) {
    setObjectName(QStringLiteral("editorPreferences"));
    setAccessibleName(QStringLiteral("Editor preferences"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFixedWidth(300);
    onAppearanceChange(this, [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Theme::Colors::vellum);
        palette.setColor(QPalette::WindowText, Theme::Colors::ink);
        setPalette(palette);
    });
    // The layout has to be in place before the first picker or switch is added, because both
    // helpers reach it through the panel. They append to it, so the order of the calls below is
    // the order on screen.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* caption = new QLabel(QStringLiteral("EDITOR"), this);
    caption->setFont(Theme::systemFont(11, QFont::DemiBold));
    tintText(caption, Theme::Colors::sepia);
    column->addWidget(caption);

    font_ = addPicker(QStringLiteral("Font"), "fontPicker", fontChoices(), [this](const QVariant& value) {
        const QString family = value.toString();
        // A combo box also reports the entry that was already current when it is picked again; in
        // that case nothing is stored and the text is left as it is.
        if (family == viewModel_.editorFontFamily()) return;
        viewModel_.setEditorFontFamily(family);
        controller_.applyFontFamily(family);
    });
    lineHeight_ = addPicker(QStringLiteral("Line height"), "lineHeightPicker", lineHeightChoices(),
                            [this](const QVariant& value) {
                                // The call to the controller carries no value, so the new line
                                // height must be in the view model before it is made. The same
                                // holds for the indent.
                                viewModel_.setEditorLineHeight(value.toDouble());
                                controller_.applyProseStyle();
                            });
    indent_ = addPicker(QStringLiteral("First-line indent"), "firstLineIndentPicker",
                        firstLineIndentChoices(), [this](const QVariant& value) {
                            viewModel_.setEditorFirstLineIndent(value.toDouble());
                            controller_.applyProseStyle();
                        });
    lineLength_ =
        addPicker(QStringLiteral("Line length"), "lineLengthPicker", lineLengthChoices(),
                  [this](const QVariant& value) { viewModel_.setEditorMaxMeasure(value.toDouble()); });

    column->addWidget(Decor::divider(this));

    typewriter_ = addSwitch(QStringLiteral("Typewriter mode"), "typewriterModeSwitch",
                            [this](bool on) { viewModel_.setIsTypewriterModeEnabled(on); });
    characterTooltips_ = addSwitch(QStringLiteral("Character tooltips"), "characterTooltipsSwitch",
                                   [this](bool on) { viewModel_.setIsCharacterHoverEnabled(on); });
    smartQuotes_ = addSwitch(QStringLiteral("Smart quotes"), "smartQuotesSwitch",
                             [this](bool on) { viewModel_.setSmartQuotesEnabled(on); });
    smartDashes_ = addSwitch(QStringLiteral("Smart dashes (—)"), "smartDashesSwitch",
                             [this](bool on) { viewModel_.setSmartDashesEnabled(on); });
    // Spelling only: there is no grammar checker here.
    spelling_ = addSwitch(QStringLiteral("Check spelling"), "spellCheckSwitch", [this](bool on) {
        viewModel_.setIsSpellCheckEnabled(on);
        controller_.applySpellCheck(on);
    });
    // Asked of the files alone: the dictionary is read on a worker once spelling is on.
    spellingProblem_ = new QLabel(this);
    spellingProblem_->setObjectName(QStringLiteral("spellingProblem"));
    spellingProblem_->setTextFormat(Qt::PlainText);
    spellingProblem_->setWordWrap(true);
    spellingProblem_->setFont(Theme::systemFont(11));
    column->addWidget(spellingProblem_);
    // Loading can finish while the panel is open, so the switch and the message are brought up to
    // date then. Naming the panel as the context ends the connection when the panel is destroyed.
    connect(&SharedSpellChecker::instance(), &SharedSpellChecker::loaded, this, [this] { refresh(); });

    followFields(this, viewModel,
                 {Field::editorFontFamily, Field::editorLineHeight, Field::editorFirstLineIndent,
                  Field::editorMaxMeasure, Field::isTypewriterModeEnabled, Field::isCharacterHoverEnabled,
                  Field::smartQuotesEnabled, Field::smartDashesEnabled, Field::isSpellCheckEnabled},
                 [this] { refresh(); });
    // Fills the controls for the first time; until here the pickers and switches hold only their
    // own initial states.
    refresh();
}

// Adds a row with a label and a combo box. Each item carries its value as item data, and `choose`
// is given that value and not the label, so the wording can change without affecting what is
// stored.
QComboBox* EditorPreferencesPanel::addPicker(const QString& label, const char* name,
                                             const QList<Choice>& choices,
                                             std::function<void(const QVariant&)> choose) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* text = new QLabel(label, this);
    text->setFont(Theme::systemFont(12));
    row->addWidget(text);
    row->addStretch();
    auto* picker = new QComboBox(this);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setAccessibleName(label);
    picker->setFixedWidth(150);
    picker->setFont(Theme::systemFont(12));
    for (const Choice& choice : choices) picker->addItem(choice.label, choice.value);
    text->setBuddy(picker);
    // Only the writer's own choice is stored; showing a stored value stores nothing.
    connect(picker, &QComboBox::activated, this,
            [picker, choose = std::move(choose)](int index) { choose(picker->itemData(index)); });
    row->addWidget(picker);
    // Adding a nested layout is an operation of box layouts and not of the base class, hence the
    // cast.
    qobject_cast<QVBoxLayout*>(layout())->addLayout(row);
    return picker;
}

// Connects to the toggled signal, which is also sent when code changes the state, unlike the
// signal the pickers use. Code that only shows a stored value must therefore block the switch's
// signals, or `choose` would run.
PreferenceSwitch* EditorPreferencesPanel::addSwitch(const QString& label, const char* name,
                                                    std::function<void(bool)> choose) {
    auto* toggle = new PreferenceSwitch(label, this);
    toggle->setObjectName(QString::fromLatin1(name));
    connect(toggle, &QAbstractButton::toggled, this, std::move(choose));
    layout()->addWidget(toggle);
    return toggle;
}

void EditorPreferencesPanel::refresh() {
    const auto show = [](QComboBox* picker, const QList<Choice>& choices, const QVariant& stored) {
        // Setting the index from code does not send the activated signal, so nothing is written
        // back. A stored value outside the choices, such as a line height of 1.7, leaves the
        // picker blank and remains stored.
        picker->setCurrentIndex(indexOf(choices, stored));
    };
    show(font_, fontChoices(), viewModel_.editorFontFamily());
    show(lineHeight_, lineHeightChoices(), viewModel_.editorLineHeight());
    show(indent_, firstLineIndentChoices(), viewModel_.editorFirstLineIndent());
    show(lineLength_, lineLengthChoices(), viewModel_.editorMaxMeasure());
    const auto set = [](PreferenceSwitch* toggle, bool on) {
        // Without the blocker, showing a changed value would run the switch's handler, and for
        // spelling that would call the controller again from within a refresh.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(on);
        toggle->update();
    };
    set(typewriter_, viewModel_.isTypewriterModeEnabled());
    set(characterTooltips_, viewModel_.isCharacterHoverEnabled());
    set(smartQuotes_, viewModel_.smartQuotesEnabled());
    set(smartDashes_, viewModel_.smartDashesEnabled());
    set(spelling_, viewModel_.isSpellCheckEnabled());
    // An empty text means that spelling can be used. Any other text disables the switch and
    // appears both as its tooltip and in the line below it; the switch still shows the stored
    // choice.
    const QString problem = controller_.spellingProblem();
    spelling_->setEnabled(problem.isEmpty());
    spelling_->setToolTip(problem);
    spellingProblem_->setText(problem);
    spellingProblem_->setVisible(!problem.isEmpty());
}

void EditorPreferencesPanel::popUp(const QWidget& anchor) {
    // Comes before the size is adjusted, because showing or hiding the spelling message changes
    // the height the panel needs.
    refresh();
    adjustSize();
    // A popup is a window of its own and is placed in global coordinates. It opens 4 below the
    // anchor's lower left corner: for an anchor 28 high, 32 below its top.
    move(anchor.mapToGlobal(QPoint(0, anchor.height() + 4)));
    show();
    // Opened by the keyboard as often as by a click: the keys go to the first choice, not nowhere.
    font_->setFocus(Qt::PopupFocusReason);
}

// Runs however the panel is closed, including a click outside it, which closes a Qt popup, so
// `hidden` is sent in those cases too.
void EditorPreferencesPanel::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    Q_EMIT hidden();
}

}  // namespace quillory

#include "moc_EditorPreferencesPanel.cpp"
