/*
 * Builds a panel with two tabs, one that asks the view model for a script between chosen
 * characters and one that has a character's speech patterns analysed. Handlers change a few state
 * fields (the chosen ids, the script, the two busy flags) and then call refresh(), which derives
 * page, visibility and enabled state from them and from the view model. Both requests are
 * asynchronous: a flag goes up, refresh() runs, and a settled handler lowers the flag and
 * refreshes again. Both tabs must be built before the first refresh(), because it touches widgets
 * of each.
 */
#include "Views/AI/DialogueGeneratorView.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ViewModels/AIArea.h"
#include "ViewModels/Settled.h"
#include "Views/AI/AIToolParts.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/CentredText.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InputRules.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

// The side inset shared by the sections. The page columns themselves have no side margins, so each
// section applies it.
constexpr int kMargin = 16;

// The parent may be left out, because the layout that later takes the label gives it one. Wrapping
// lets a long text grow downwards instead of widening the narrow panel.
QLabel* secondaryLabel(const QString& text, const QFont& font, QWidget* parent = nullptr) {
    QLabel* label = tintedLabel(text, font, Theme::Colors::text(Theme::Colors::inkDust), parent);
    label->setWordWrap(true);
    return label;
}

// A centred note between two flexible spaces, for a tool with nothing to show yet.
QWidget* centredNote(const QString& objectName, const QString& text) {
    // Made without a parent: the stacked widget that receives the page takes ownership of it.
    auto* page = new QWidget;
    page->setObjectName(objectName);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->addStretch(1);
    QLabel* note = secondaryLabel(text, Theme::Typography::body(), page);
    note->setAlignment(Qt::AlignHCenter);
    column->addWidget(note);
    column->addStretch(1);
    return page;
}

// A spinner beside a text, centred.
QWidget* busyNote(const QString& objectName, const QString& text) {
    auto* page = new QWidget;
    page->setObjectName(objectName);
    auto* row = new QHBoxLayout(page);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(new BusyIndicator(16));
    row->addWidget(secondaryLabel(text, Theme::Typography::body(), page));
    row->addStretch(1);
    return page;
}

// A participant's toggle, pressed while on. A name longer than the row wraps onto further lines of
// the button, so the whole name stays readable.
class ParticipantToggle : public QPushButton {
  public:
    // The button's own text stays empty and a child label draws the name, since a push button
    // can't wrap its text. That is why the accessible name has to be set by hand.
    explicit ParticipantToggle(const QString& name) {
        setCheckable(true);
        setAccessibleName(name);
        // A button's own policy holds its height to one line's: a wrapped name takes what it needs.
        QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        // Without this flag a layout would not ask heightForWidth(), and a wrapped name would be
        // cut off.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setAutoDefault(false);
        setCursor(Qt::PointingHandCursor);
        caption_ = new CentredText(name, this);
        caption_->setObjectName(QStringLiteral("participantName"));
        // A name that happens to contain markup, such as "<b>", is shown as typed.
        caption_->setTextFormat(Qt::PlainText);
        caption_->setFont(Theme::systemFont(12));
        // The label covers most of the button, so the mouse has to pass through it for a click on
        // the name to toggle.
        caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* inset = new QVBoxLayout(this);
        inset->setContentsMargins(10, 4, 10, 4);
        inset->addWidget(caption_);
        connect(this, &QPushButton::toggled, this, [this] { paintCaption(); });
        // The colours are worked out inside the handler, so a change of appearance gets fresh
        // ones. HexArgb keeps the alpha of the two tints; a plain name() would drop it and make
        // them solid.
        onAppearanceChange(this, [this] {
            const QColor blue = Theme::SystemColors::blue.color();
            setStyleSheet(
                QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 6px; }"
                               " QPushButton:checked { background: %3; }")
                    .arg(withOpacity(blue, 0.08).name(QColor::HexArgb),
                         withOpacity(blue, 0.35).name(QColor::HexArgb), chosenFill().name()));
            // The caption's ink depends on the appearance as well as on the checked state, so it
            // is renewed here too and not just on toggling.
            paintCaption();
        });
    }

    // The size questions go to the inner layout: the base class would measure the button's own
    // text, which is empty.
    QSize sizeHint() const override { return layout()->totalSizeHint(); }
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

  private:
    // The system blue deepened until white reads on it.
    static QColor chosenFill() {
        // The factor asks for a fifth more contrast than body text needs. paintCaption() picks its
        // ink against this same colour, so the sheet's checked fill and the caption have to keep
        // using this one function.
        return Theme::readableOn(Theme::SystemColors::blue.color(), QColor(Qt::white),
                                 Theme::kBodyTextContrast * 1.2);
    }

    // Through a style sheet of its own: the button's sheet would override a palette.
    void paintCaption() {
        // Checked, the ink is chosen to read on the deep fill; unchecked, the button is only
        // faintly tinted and the text shade of the blue is used.
        const QColor ink = isChecked() ? Theme::Colors::labelOn(chosenFill())
                                       : Theme::Colors::text(Theme::SystemColors::blue).color();
        caption_->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
    }

    // Has no initial value: the constructor must set it before it hooks up the handlers that call
    // paintCaption(). As a child of the button it is deleted with it.
    CentredText* caption_;
};

}  // namespace

// The order matters here: the build methods create the member widgets, and only then can the lists
// be filled and refresh() run, as none of these checks its pointers for null.
DialogueGeneratorView::DialogueGeneratorView(AIArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("dialogueGeneratorView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AIToolParts::header(QStringLiteral("bubble.left.and.bubble.right.fill"),
                                          Theme::SystemColors::blue, QStringLiteral("Dialogue Helper"),
                                          Theme::Colors::parchment, QStringLiteral("dialogueCloseButton"),
                                          [this] { viewModel_->setShowAIPanel(false); }));
    column->addWidget(AIToolParts::line(Theme::Colors::sepia, 0.15));

    auto* tabs = new Decor::SegmentedControl;
    tabs->setObjectName(QStringLiteral("mode"));
    tabs->setAccessibleName(QStringLiteral("Mode"));
    tabs->addSegment(QStringLiteral("Generate Dialogue"), QStringLiteral("generatorTab"));
    tabs->addSegment(QStringLiteral("Voice Profiler"), QStringLiteral("profilerTab"));
    tabs->setCurrent(0);
    auto* tabRow = new QVBoxLayout;
    tabRow->setContentsMargins(kMargin, 12, kMargin, 12);
    tabRow->addWidget(tabs);
    column->addLayout(tabRow);

    // Pages are added in the order of the tab segments, because the chosen segment's index goes
    // straight to setCurrentIndex(): 0 is the generator, 1 the profiler. A new tab needs its page
    // at the same position.
    auto* pages = new QStackedWidget;
    pages->addWidget(AIToolParts::verticalScroll(QStringLiteral("generatorScroll"), buildGenerator()));
    pages->addWidget(AIToolParts::verticalScroll(QStringLiteral("profilerScroll"), buildVoiceProfiler()));
    column->addWidget(pages, 1);
    connect(tabs, &Decor::SegmentedControl::chosen, pages, &QStackedWidget::setCurrentIndex);

    // A change of the cast can add, rename or remove characters, so both lists are rebuilt before
    // refresh() looks at the state again.
    followFields(this, viewModel, {AIArea::Field::characters}, [this] {
        rebuildParticipants();
        rebuildCharacterPicker();
        refresh();
    });
    // The selected scene affects nothing but whether "Insert" is enabled, so the lists are left
    // alone.
    followFields(this, viewModel, {AIArea::Field::selectedScene}, [this] { refresh(); });
    rebuildParticipants();
    rebuildCharacterPicker();
    refresh();
}

QWidget* DialogueGeneratorView::buildGenerator() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("generatorPage"));
    auto* column = new QVBoxLayout(page);
    // No side margins here, so the dividing line below the topic runs from edge to edge while the
    // sections inset themselves.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kMargin);

    auto* participants = new QVBoxLayout;
    participants->setContentsMargins(kMargin, 0, kMargin, 0);
    participants->setSpacing(6);
    participants->addWidget(secondaryLabel(QStringLiteral("Participants:"), Theme::TextStyles::caption()));
    // The names wrap onto further rows: the panel is too narrow for a cast in one row.
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("participants"));
    participantRow_ = new FlowLayout(6, strip);
    participants->addWidget(strip);
    column->addLayout(participants);

    auto* topicBox = new QVBoxLayout;
    topicBox->setContentsMargins(kMargin, 0, kMargin, 0);
    topicBox->setSpacing(6);
    topicBox->addWidget(
        secondaryLabel(QStringLiteral("What are they talking about?"), Theme::TextStyles::caption()));
    topic_ =
        AIToolParts::textEditor(QStringLiteral("topic"), QStringLiteral("What are they talking about?"), 80);
    // The topic decides whether "Generate Script" is enabled, so each edit refreshes. refresh()
    // also uses profiler widgets, which don't exist yet while this page is being built, so the
    // text must not be changed in here after this connect.
    connect(topic_, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    topicBox->addWidget(topic_);
    column->addLayout(topicBox);
    column->addWidget(AIToolParts::line(Theme::Colors::sepia, 0.15));

    // refresh() selects these faces by number, so their order is fixed: 0 the hint, 1 the busy
    // note, 2 the script with its buttons.
    resultFaces_ = new QStackedWidget;
    resultFaces_->addWidget(centredNote(
        QStringLiteral("noScript"), QStringLiteral("Select characters and a topic to generate a script.")));
    resultFaces_->addWidget(busyNote(QStringLiteral("writingScript"), QStringLiteral("Writing script...")));
    auto* result = new QWidget;
    result->setObjectName(QStringLiteral("scriptResult"));
    auto* resultColumn = new QVBoxLayout(result);
    resultColumn->setContentsMargins(kMargin, 0, kMargin, 0);
    resultColumn->setSpacing(8);
    script_ = new QPlainTextEdit;
    script_->setObjectName(QStringLiteral("generatedDialogue"));
    script_->setAccessibleName(QStringLiteral("Generated script"));
    script_->setReadOnly(true);
    // Has to follow setReadOnly(), which sets interaction flags of its own and would overwrite
    // these. The keyboard flag lets the script be selected without a mouse.
    script_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The system's fixed-pitch face, brought to the size of body text so that it fits the rest of
    // the panel.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(Theme::TextStyles::body().pointSizeF());
    script_->setFont(mono);
    onAppearanceChange(script_, [edit = script_] {
        edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none;"
                                           " border-radius: 8px; padding: 8px; }")
                                .arg(Theme::Colors::paper.color().name(), Theme::Colors::ink.color().name()));
    });
    script_->setMinimumHeight(160);
    resultColumn->addWidget(script_, 1);
    auto* actions = new QHBoxLayout;
    auto* copy = AIToolParts::borderedButton(QStringLiteral("Copy"), QStringLiteral("copyScript"),
                                             Theme::Colors::sepia);
    // Reads the stored string at the moment of the click, so it is the latest script that was
    // generated successfully.
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(generatedDialogue_); });
    actions->addWidget(copy);
    actions->addStretch(1);
    auto* insert = AIToolParts::prominentButton(QStringLiteral("Insert"), QStringLiteral("insertScript"),
                                                Theme::SystemColors::blue);
    connect(insert, &QPushButton::clicked, this, [this] { insertScript(); });
    actions->addWidget(insert);
    resultColumn->addLayout(actions);
    resultFaces_->addWidget(result);
    column->addWidget(resultFaces_, 1);

    // Placed outside the stacked faces, so a message stays visible whichever face is showing.
    // Generating and inserting share this label, and each replaces what the other left there.
    dialogueError_ = AIToolParts::errorLabel(QStringLiteral("dialogueError"));
    dialogueError_->setContentsMargins(kMargin, 0, kMargin, 0);
    column->addWidget(dialogueError_);

    generateButton_ = AIToolParts::prominentButton(
        QStringLiteral("Generate Script"), QStringLiteral("generateScript"), Theme::SystemColors::blue);
    connect(generateButton_, &QPushButton::clicked, this, [this] { generate(); });
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(kMargin, 0, kMargin, kMargin);
    bottom->addStretch(1);
    bottom->addWidget(generateButton_);
    bottom->addStretch(1);
    column->addLayout(bottom);
    return page;
}

QWidget* DialogueGeneratorView::buildVoiceProfiler() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("profilerPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, kMargin, 0, kMargin);
    column->setSpacing(kMargin);

    auto* pickerRow = new QHBoxLayout;
    pickerRow->setContentsMargins(kMargin, 0, kMargin, 0);
    pickerRow->addWidget(
        tintedLabel(QStringLiteral("Character:"), Theme::TextStyles::body(), Theme::Colors::ink, page));
    characterPicker_ = new QComboBox;
    characterPicker_->setObjectName(QStringLiteral("profileCharacter"));
    characterPicker_->setAccessibleName(QStringLiteral("Character"));
    // In the panel's narrow column a long name is cut at its end, and shown whole on hover.
    characterPicker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The width hint is based on 12 characters rather than on the longest name, so one long name
    // can't widen the panel.
    characterPicker_->setMinimumContentsLength(12);
    characterPicker_->setProperty("elidesChoice", true);
    // Listens to every change of the text, including those made by rebuildCharacterPicker(), so
    // the tooltip follows a renamed character too.
    connect(characterPicker_, &QComboBox::currentTextChanged, characterPicker_,
            [picker = characterPicker_](const QString& text) { picker->setToolTip(text); });
    // "activated" is sent for the user's own choice only. With a signal that also reports changes
    // made in code, clearing the list during a rebuild would wipe profileCharId_.
    connect(characterPicker_, &QComboBox::activated, this, [this](int index) {
        // The first entry, "Select Character", carries no data. Its variant is invalid, and
        // choosing it therefore empties profileCharId_.
        const QVariant id = characterPicker_->itemData(index);
        profileCharId_ = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
        refresh();
    });
    pickerRow->addWidget(characterPicker_, 1);
    column->addLayout(pickerRow);

    // Also selected by number in refresh(): 0 without a character, 1 with one.
    profilerFaces_ = new QStackedWidget;
    profilerFaces_->addWidget(
        centredNote(QStringLiteral("noCharacter"),
                    QStringLiteral("Select a character to view or update their voice profile.")));
    auto* profile = new QWidget;
    profile->setObjectName(QStringLiteral("voiceProfile"));
    auto* profileColumn = new QVBoxLayout(profile);
    profileColumn->setContentsMargins(kMargin, 0, kMargin, 0);
    profileColumn->setSpacing(kMargin);

    auto* card = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::SystemColors::blue, 0.1), 8);
    card->setObjectName(QStringLiteral("profileCard"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(12, 10, 12, 10);
    cardColumn->setSpacing(8);
    QFont boldCaption = Theme::TextStyles::caption();
    boldCaption.setBold(true);
    cardColumn->addWidget(
        tintedLabel(QStringLiteral("Current Voice Profile:"), boldCaption, Theme::Colors::ink, card));
    speechPatterns_ = secondaryLabel(QString(), Theme::TextStyles::caption(), card);
    speechPatterns_->setObjectName(QStringLiteral("speechPatterns"));
    speechPatterns_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cardColumn->addWidget(speechPatterns_);
    profileColumn->addWidget(card);

    auto* sampleBox = new QVBoxLayout;
    sampleBox->setSpacing(6);
    sampleBox->addWidget(
        secondaryLabel(QStringLiteral("Paste sample dialogue (optional):"), Theme::TextStyles::caption()));
    sample_ = AIToolParts::textEditor(QStringLiteral("sampleText"), QStringLiteral("Sample dialogue"), 100);
    sampleBox->addWidget(sample_);
    sampleBox->addWidget(secondaryLabel(QStringLiteral("If empty, I will try to infer from existing traits."),
                                        Theme::TextStyles::caption2()));
    profileColumn->addLayout(sampleBox);
    profileColumn->addStretch(1);
    voiceError_ = AIToolParts::errorLabel(QStringLiteral("voiceError"));
    profileColumn->addWidget(voiceError_);
    analyzingRow_ = busyNote(QStringLiteral("analyzingVoice"), QStringLiteral("Analyzing Voice..."));
    profileColumn->addWidget(analyzingRow_);
    // "&&": a button reads a single "&" as the start of a shortcut.
    analyzeButton_ =
        AIToolParts::prominentButton(QStringLiteral("Analyze && Update Voice"),
                                     QStringLiteral("analyzeVoiceButton"), Theme::SystemColors::blue);
    analyzeButton_->setAccessibleName(QStringLiteral("Analyze & Update Voice"));
    connect(analyzeButton_, &QPushButton::clicked, this, [this] {
        // The character is looked up at the click, so the question about existing patterns is
        // decided on the current record.
        if (const std::optional<Character> character = profiledCharacter()) askToAnalyze(*character);
    });
    profileColumn->addWidget(analyzeButton_, 0, Qt::AlignHCenter);
    profilerFaces_->addWidget(profile);
    column->addWidget(profilerFaces_, 1);
    return page;
}

// Replaces all the toggles with new ones for the current cast. The selection lives in
// selectedCharacterIds_ and not in the buttons, so it survives the rebuild.
void DialogueGeneratorView::rebuildParticipants() {
    // takeAt() hands the item over to the caller and returns null once the layout is empty, which
    // ends the loop. A layout item does not own its widget, so both are deleted.
    while (QLayoutItem* item = participantRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Character& character : viewModel_->characters()) {
        // The selection is kept by id, so a character without one can't be offered.
        if (!character.id) continue;
        const qint64 id = *character.id;
        auto* toggle = new ParticipantToggle(character.name);
        toggle->setObjectName(QStringLiteral("participant_%1").arg(id));
        markChip(toggle, QStringLiteral("participants"));
        // Checked before the handler below is connected, so that restoring the selection doesn't
        // insert the id again and refresh once per character. The caption still updates, through
        // the toggle's own connection.
        toggle->setChecked(selectedCharacterIds_.contains(id));
        connect(toggle, &QPushButton::toggled, this, [this, id](bool on) {
            if (on)
                selectedCharacterIds_.insert(id);
            else
                selectedCharacterIds_.remove(id);
            refresh();
        });
        participantRow_->addWidget(toggle);
    }
}

// Refills the list and selects the remembered character again. With ids 4 and 9 the rows are 0 for
// the prompt, 1 and 2; if profileCharId_ is 9, findData() gives 2.
void DialogueGeneratorView::rebuildCharacterPicker() {
    characterPicker_->clear();
    characterPicker_->addItem(QStringLiteral("Select Character"));
    for (const Character& character : viewModel_->characters())
        if (character.id) characterPicker_->addItem(character.name, QVariant::fromValue(*character.id));
    const int at = profileCharId_ ? characterPicker_->findData(QVariant::fromValue(*profileCharId_)) : 0;
    // findData() gives -1 for a character that is no longer in the list, and -1 would leave the
    // box blank. It is raised to 0, the prompt.
    characterPicker_->setCurrentIndex(std::max(at, 0));
}

// Returns a copy of the current record, found anew by id on each call, so callers see edits made
// elsewhere. The result is empty when nothing is chosen or the chosen character is gone.
std::optional<Character> DialogueGeneratorView::profiledCharacter() const {
    // Not just a shortcut: two empty optionals compare equal, so without this return a character
    // that has no id would match "nothing chosen".
    if (!profileCharId_) return std::nullopt;
    for (const Character& character : viewModel_->characters())
        if (character.id == profileCharId_) return character;
    return std::nullopt;
}

// The chosen ids are resolved against the current cast, and the characters go out in cast order,
// not in the order they were clicked. If 3 and 7 are chosen but 7 has been removed, only character
// 3 is sent; if none is left, nothing starts.
void DialogueGeneratorView::generate() {
    QList<Character> participants;
    for (const Character& character : viewModel_->characters())
        if (character.id && selectedCharacterIds_.contains(*character.id)) participants.append(character);
    if (participants.isEmpty()) return;
    // The flag is raised before refresh(), which then hides the button, so a second click can't
    // start another run meanwhile.
    isGenerating_ = true;
    AIToolParts::showError(dialogueError_, QString());
    refresh();
    whenSettled(this, viewModel_->generateDialogue(participants, QString(), topic_->toPlainText()),
                [this](QFuture<QString> settled) {
                    // Lowered first, for success and failure alike, so that the refresh() at the
                    // end leaves the busy face either way.
                    isGenerating_ = false;
                    const QString failure = AIToolParts::failureOf(settled);
                    AIToolParts::showError(dialogueError_, failure);
                    // result() is read only when there is no failure, since a future that holds an
                    // exception would throw it here. After a failure the previous script stays in
                    // place and is shown again below the way it was.
                    if (failure.isEmpty()) {
                        generatedDialogue_ = settled.result();
                        script_->setPlainText(generatedDialogue_);
                    }
                    refresh();
                });
}

// Closing the panel depends on what was reported as stored, not on the message being empty. When
// nothing was stored the panel stays open, with the script still there to copy or to insert again.
void DialogueGeneratorView::insertScript() {
    bool stored = false;
    const QString failure = AIToolParts::appendToSelectedScene(*viewModel_, generatedDialogue_, &stored);
    AIToolParts::showError(dialogueError_, failure);
    if (stored) viewModel_->setShowAIPanel(false);
}

// The analysis replaces the speech patterns: written ones are not overwritten without a yes.
void DialogueGeneratorView::askToAnalyze(const Character& character) {
    // Patterns that are missing or consist of white space hold nothing worth keeping, so the
    // analysis starts without a question.
    if (!character.speechPatterns || character.speechPatterns->trimmed().isEmpty()) {
        analyze(character);
        return;
    }
    // The answer may come much later, so the callback keeps a guarded pointer and the id instead
    // of the character reference, which belongs to the caller and may be gone by then.
    askToConfirm(
        this, QStringLiteral("Replace Speech Patterns?"),
        QStringLiteral("Replace the speech patterns of \"%1\" with a new analysis?").arg(character.name),
        QStringLiteral("The current voice profile is replaced when the analysis arrives."),
        QStringLiteral("replaceSpeechPatternsQuestion"), QStringLiteral("Replace"),
        [self = QPointer<DialogueGeneratorView>(this), id = character.id] {
            // The guarded pointer turns null if the panel was destroyed while the question was
            // open. Past it, a yes also does nothing if another character has been picked since or
            // an analysis is already running.
            if (!self) return;
            // Analysed as it is when the writer said yes.
            if (const std::optional<Character> now = self->profiledCharacter();
                now && now->id == id && !self->isAnalyzing_)
                self->analyze(*now);
        });
}

// The reference points to a copy held by the caller, so it stays valid through the refresh()
// before the request is made.
void DialogueGeneratorView::analyze(const Character& character) {
    isAnalyzing_ = true;
    AIToolParts::showError(voiceError_, QString());
    refresh();
    whenSettled(this, viewModel_->analyzeVoice(character, sample_->toPlainText()),
                [this](QFuture<Character> settled) {
                    // The returned character is not read here: refresh() takes the patterns to
                    // show from the view model's cast.
                    isAnalyzing_ = false;
                    const QString failure = AIToolParts::failureOf(settled);
                    AIToolParts::showError(voiceError_, failure);
                    // A failed analysis keeps the sample for another try.
                    if (failure.isEmpty()) sample_->clear();
                    refresh();
                });
}

// Brings the widgets in line with the state and can be called at any time after construction. It
// changes no state itself, so handlers set their fields first and call it last.
void DialogueGeneratorView::refresh() {
    // Being busy outranks an existing script. On a second run that fails, the index goes from 2 to
    // 1 and back to 2, with the old script and the error shown together.
    resultFaces_->setCurrentIndex(isGenerating_ ? 1 : generatedDialogue_.isEmpty() ? 0 : 2);
    generateButton_->setVisible(!isGenerating_);
    generateButton_->setEnabled(!selectedCharacterIds_.isEmpty() && !topic_->toPlainText().isEmpty());
    // This button isn't kept in a member, so it is found by the object name given in
    // buildGenerator(); the two strings must stay the same.
    if (auto* insert = findChild<QPushButton*>(QStringLiteral("insertScript")))
        insert->setEnabled(viewModel_->selectedScene().has_value());

    const std::optional<Character> character = profiledCharacter();
    profilerFaces_->setCurrentIndex(character ? 1 : 0);
    if (character) {
        // Patterns can be absent or empty, and both show the placeholder text, set in italics to
        // tell it from a real profile.
        const bool hasProfile = character->speechPatterns && !character->speechPatterns->isEmpty();
        speechPatterns_->setText(hasProfile ? *character->speechPatterns
                                            : QStringLiteral("No voice profile analysis yet."));
        QFont font = Theme::TextStyles::caption();
        font.setItalic(!hasProfile);
        speechPatterns_->setFont(font);
    }
    // The busy row and the button take turns, so no second analysis can be started by a click
    // while one is running.
    analyzingRow_->setVisible(isAnalyzing_);
    analyzeButton_->setVisible(!isAnalyzing_);
}

// A plain QWidget subclass draws no background of its own. The colour is looked up on each paint,
// so a repaint after a change of appearance uses the new one.
void DialogueGeneratorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::Colors::paper.color());
}

}  // namespace quillory

#include "moc_DialogueGeneratorView.cpp"
