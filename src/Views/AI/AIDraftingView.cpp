/*
 * Builds the panel that asks the AI to draft a chapter and follows one request from the button
 * press to its outcome. The chapter's outline cards decide which prompt field exists, and that
 * prompt, the cards and the selected scene together decide whether a request may start. Widgets
 * are built once, except the blueprint section, which is rebuilt when the chapter id changes. The
 * handlers change the state members and then call refresh(), which brings buttons, status row and
 * spinner into line with them. A stored draft closes the panel, while a draft that could not be
 * stored is kept with its scene id for another attempt.
 */
#include "Views/AI/AIDraftingView.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ViewModels/AIArea.h"
#include "ViewModels/Settled.h"
#include "Views/AI/AIToolParts.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/TextLines.h"
#include "Views/Components/WrappedHintField.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

// Shared by the height calculation and the painting below; if the two used different limits, text
// would be clipped or leave a blank strip.
constexpr int kSynopsisLines = 3;

// A card's synopsis: wrapped plain text of at most three lines, the last one cut short.
class SynopsisText : public QWidget {
  public:
    // The vertical policy is Fixed because the height follows from the text and the width, so
    // spare room in the card must not stretch it.
    explicit SynopsisText(const QString& text) : text_(text) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAccessibleName(text);
    }
    // Without this the layout would use the height from sizeHint(), worked out for 200 pixels,
    // whatever width the card really has.
    bool hasHeightForWidth() const override { return true; }
    // Height is the number of wrapped lines times the font's line spacing: with a spacing of 16, a
    // synopsis wrapping to two lines asks for 32 pixels.
    int heightForWidth(int width) const override {
        const QFont font = Theme::systemFont(13);
        return textLineCount(text_, font, width, kSynopsisLines) * QFontMetrics(font).lineSpacing();
    }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }

  protected:
    // Cut to its lines, it shows whole on hover.
    bool event(QEvent* event) override {
        // The type test must come first, since only then is the event really a QHelpEvent and the
        // cast valid. Whatever the hover helper does not take goes on to QWidget.
        return (event->type() == QEvent::ToolTip &&
                showCutTextsOnHover(static_cast<QHelpEvent*>(event), this, {text_})) ||
               QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override {
        // Font, width and line limit are the ones heightForWidth() measured with; change them in
        // both places together.
        QPainter painter(this);
        painter.setPen(Theme::Colors::text(Theme::Colors::inkDust).color());
        drawTextLines(&painter, QPointF(0, 0), width(), text_, Theme::systemFont(13), kSynopsisLines);
    }

  private:
    QString text_;
};

// The card is returned without a parent and belongs to the layout it is added to. An empty
// synopsis adds no widget, so a card with only a title has no blank row or extra spacing.
QWidget* blueprintCard(const OutlineItem& item) {
    auto* card = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::paper, 1), 8);
    card->setOutline(Decor::RoundedPanel::tint(Theme::Colors::sepia, 0.2));
    card->setObjectName(QStringLiteral("blueprintCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    // A word longer than the card breaks at its edge: held whole it would widen the whole view.
    column->addWidget(
        paragraphLabel(item.title, Theme::systemFont(14, QFont::DemiBold), Theme::Colors::ink, 1, card));
    if (!item.synopsis.isEmpty()) column->addWidget(new SynopsisText(item.synopsis));
    return card;
}

// The row comes back without a parent, for the caller to add to a layout. The closing stretch
// keeps symbol and text together at the left edge.
QWidget* symbolHeading(const QString& symbol, Theme::Color symbolColor, const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel;
    tintSymbol(icon, symbol, 13, Theme::Colors::glyph(symbolColor));
    layout->addWidget(icon);
    layout->addWidget(tintedLabel(text, Theme::Typography::cardSectionHeader(), Theme::Colors::sepia, row));
    layout->addStretch(1);
    return row;
}

// Hands back the same label, so that it can wrap a tintedLabel() call directly inside addWidget().
QLabel* wrapped(QLabel* label) {
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The order matters: loadBlueprint() must run before the section is built, because the cards
// choose its form, and the first refresh() must come last, because it uses widgets made by
// buildKeptDraft() and buildFooter(). The view model is held by address and not owned, so it has
// to outlive the view.
AIDraftingView::AIDraftingView(AIArea& viewModel, QWidget* parent) : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("aIDraftingView"));
    loadBlueprint();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AIToolParts::header(QStringLiteral("sparkles.rectangle.stack"), Theme::Colors::gold,
                                          QStringLiteral("AI Chapter Writer"), Theme::Colors::parchment,
                                          QStringLiteral("draftCloseButton"),
                                          [this] { viewModel_->setShowAIPanel(false); }));
    column->addWidget(AIToolParts::line(Theme::Colors::sepia, 0.15));

    auto* page = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::vellum, 1), 0);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(20, 20, 20, 20);
    pageColumn->setSpacing(16);
    pageColumn->addWidget(buildKeptDraft());
    blueprintSection_ = buildBlueprintSection();
    pageColumn->addWidget(blueprintSection_);
    pageColumn->addWidget(buildRulesBox());
    pageColumn->addStretch(1);
    // The stretch of 1 gives all spare height to the scrolling page, so header and footer stay in
    // place while the page scrolls.
    column->addWidget(AIToolParts::verticalScroll(QStringLiteral("draftScroll"), page), 1);

    column->addWidget(AIToolParts::line(Theme::Colors::sepia, 0.15));
    column->addWidget(buildFooter());

    // The scene the draft would go into decides whether it can start.
    followFields(this, viewModel, {AIArea::Field::selectedScene}, [this] { refresh(); });
    followFields(this, viewModel, {AIArea::Field::selectedChapter}, [this] { followChapter(); });
    refresh();
}

// Sets id and cards together, so they always describe the same chapter. A chapter without an id is
// treated like no chapter at all: no id, an empty list, and so the free-text form of the section.
void AIDraftingView::loadBlueprint() {
    const std::optional<Chapter>& chapter = viewModel_->selectedChapter();
    blueprintChapterId_ = chapter ? chapter->id : std::nullopt;
    blueprintScenes_ =
        blueprintChapterId_ ? viewModel_->chapterBlueprint(*blueprintChapterId_) : QList<OutlineItem>();
}

// A draft follows the cards of the chapter selected now, not of the one selected when the tool opened;
// what the writer typed for it stays.
void AIDraftingView::followChapter() {
    const std::optional<Chapter>& chapter = viewModel_->selectedChapter();
    // Only a changed id leads to a rebuild: going from 7 to 9, or from 7 to no chapter, goes on,
    // while 7 to 7 returns here and leaves the section and its field untouched.
    if ((chapter ? chapter->id : std::nullopt) == blueprintChapterId_) return;
    // Must be read before the pointers are cleared, since the field holding the text is destroyed
    // along with the old section.
    const QString typed = authorPrompt();
    loadBlueprint();
    // The builder sets only one of the two pointers. A stale promptLine_ would be preferred by
    // authorPrompt() and lead it into a deleted widget.
    promptLine_ = nullptr;
    promptText_ = nullptr;
    QWidget* fresh = buildBlueprintSection();
    // replaceWidget() hands back the old layout item, which the caller must delete. That does not
    // delete the widget itself, hence the separate delete that follows.
    delete blueprintSection_->parentWidget()->layout()->replaceWidget(blueprintSection_, fresh);
    delete blueprintSection_;
    blueprintSection_ = fresh;
    // Whichever field the new section has receives the text. The refresh() below is still needed,
    // because setting an empty text in an empty line edit emits no change.
    if (promptLine_) promptLine_->setText(typed);
    if (promptText_) promptText_->setPlainText(typed);
    refresh();
}

// Creates one prompt field: promptLine_ when there are cards, promptText_ when there are none. The
// caller must have cleared both pointers before a rebuild and places the returned section in the
// page itself.
QWidget* AIDraftingView::buildBlueprintSection() {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("blueprintSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!blueprintScenes_.isEmpty()) {
        column->addWidget(symbolHeading(QStringLiteral("map.fill"), Theme::Colors::gold,
                                        QStringLiteral("Chapter Blueprint")));
        auto* intro = wrapped(
            tintedLabel(QStringLiteral("The AI will draft this chapter adhering to your outline scenes:"),
                        Theme::Typography::caption(), Theme::Colors::text(Theme::Colors::inkDust), section));
        column->addWidget(intro);
        column->addSpacing(4);
        for (const OutlineItem& item : blueprintScenes_) column->addWidget(blueprintCard(item));
        column->addSpacing(12);
        column->addWidget(tintedLabel(QStringLiteral("Any additional instructions?"),
                                      Theme::Typography::cardSectionHeader(), Theme::Colors::sepia, section));
        // The hint is longer than the panel is wide: it wraps rather than being cut.
        promptLine_ = new WrappedHintField(
            QStringLiteral("Optional: e.g. Make the tone darker, focus on sensory details..."));
        promptLine_->setObjectName(QStringLiteral("authorPrompt"));
        promptLine_->setAccessibleName(QStringLiteral("Additional instructions"));
        connect(promptLine_, &QLineEdit::textChanged, this, [this] { refresh(); });
        column->addWidget(promptLine_);
    } else {
        column->addWidget(symbolHeading(QStringLiteral("exclamationmark.triangle.fill"),
                                        Theme::SystemColors::orange, QStringLiteral("No Blueprint Found")));
        column->addWidget(wrapped(tintedLabel(
            QStringLiteral("There are no Outline scenes linked to this chapter. What is supposed to happen "
                           "here? (Include story beats, dialogue prompts, or specific events)."),
            Theme::Typography::body(), Theme::Colors::ink, section)));
        promptText_ = AIToolParts::textEditor(QStringLiteral("authorPrompt"),
                                              QStringLiteral("What happens in this chapter"), 120);
        // Lifts any upper height limit, so the editor can grow into free room on the page.
        promptText_->setMaximumHeight(QWIDGETSIZE_MAX);
        // Without cards this text alone counts as input, so each edit has to re-check the write
        // button: typing "a" can enable it, and deleting back to blanks disables it.
        connect(promptText_, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
        column->addWidget(promptText_);
    }
    return section;
}

// The text is fixed and is not part of what startDrafting() passes on; editing it changes only
// what the writer reads.
QWidget* AIDraftingView::buildRulesBox() {
    auto* box = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::SystemColors::blue, 0.05), 8);
    box->setObjectName(QStringLiteral("writerRules"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    column->addWidget(tintedLabel(QStringLiteral("Writer Rules Enforced:"),
                                  Theme::systemFont(11, QFont::Bold), Theme::Colors::ink, box));
    column->addWidget(wrapped(tintedLabel(
        QStringLiteral("• Will analyze and match your prose style\n• Strictly avoids 'AI-isms' (no "
                       "em dashes, flowery summaries, or 'a tapestry of')\n• Reads previous "
                       "chapters for context"),
        Theme::systemFont(11), Theme::Colors::text(Theme::Colors::inkDust), box)));
    return box;
}

// Creates the status row, spinner and both buttons that setStatus() and refresh() use without a
// null check, so it has to run before either of them.
QWidget* AIDraftingView::buildFooter() {
    auto* footer = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0);
    footer->setObjectName(QStringLiteral("draftFooter"));
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    // The status goes on its own line: an error's text is longer than the room beside the buttons.
    statusRow_ = new QWidget;
    auto* statusLine = new QHBoxLayout(statusRow_);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->setSpacing(8);
    spinner_ = new BusyIndicator(14);
    statusLine->addWidget(spinner_, 0, Qt::AlignTop);
    // A service's failure can name a web address wider than the panel.
    status_ = paragraphLabel(QString(), Theme::Typography::caption(),
                             Theme::Colors::text(Theme::Colors::inkDust), 1, statusRow_);
    status_->setObjectName(QStringLiteral("draftStatusMessage"));
    statusLine->addWidget(status_, 1);
    column->addWidget(statusRow_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    cancel_->setFlat(true);
    // In a dialog, an auto-default button can be pressed by Enter; this one should react only when
    // chosen.
    cancel_->setAutoDefault(false);
    cancel_->setCursor(Qt::PointingHandCursor);
    tintText(cancel_, Theme::Colors::text(Theme::Colors::inkDust));
    connect(cancel_, &QPushButton::clicked, this, [this] { viewModel_->setShowAIPanel(false); });
    buttons->addWidget(cancel_);
    write_ = AIToolParts::prominentButton(QStringLiteral("Write Chapter"),
                                          QStringLiteral("writeChapterButton"), Theme::Colors::gold);
    write_->setMinimumHeight(32);
    connect(write_, &QPushButton::clicked, this, [this] { startDrafting(); });
    buttons->addWidget(write_);
    column->addLayout(buttons);
    return footer;
}

// Returns the text untrimmed, so that followChapter() can restore it exactly; the callers that
// test or send it trim it themselves.
QString AIDraftingView::authorPrompt() const {
    if (promptLine_) return promptLine_->text();
    return promptText_ ? promptText_->toPlainText() : QString();
}

// Does not show or hide the status row. That is done by refresh() from the stored text, so a
// change between empty and non-empty needs a refresh() afterwards.
void AIDraftingView::setStatus(const QString& text) {
    draftStatusMessage_ = text;
    status_->setText(text);
    status_->setAccessibleName(text);
}

void AIDraftingView::startDrafting() {
    // The button's state already combines the conditions from refresh(): no draft running, a scene
    // with an id, and some input. Checking it here avoids a second copy of them.
    if (!write_->isEnabled()) return;
    // Set before the request starts, so that refresh() locks the buttons and the queued statuses
    // pass their check.
    isDrafting_ = true;
    setStatus(QStringLiteral("Reading previous chapters..."));
    refresh();
    // Each status is shown after the current event, and only while this draft still runs: a failure
    // found at once is reported before the statuses queued on the way to it.
    const auto status = [this](const QString& text) {
        // With the view as context object, Qt drops a call still queued when the view is
        // destroyed, so the lambda does not run on a dead view.
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                if (isDrafting_) setStatus(text);
            },
            Qt::QueuedConnection);
    };
    // Opened before the request, so that a failure found at once is covered too. It is a member
    // because it must last beyond this function, until the result arrives or the view is
    // destroyed.
    reporting_.emplace();
    whenSettled(this,
                viewModel_->draftChapterIntoSelectedScene(blueprintScenes_, authorPrompt().trimmed(), status),
                [this](QFuture<QString> settled) {
                    reporting_.reset();
                    const QString failure = AIToolParts::failureOf(settled);
                    if (failure.isEmpty()) {
                        // Stored in the scene chosen at the press; the panel goes with this view.
                        viewModel_->setShowAIPanel(false);
                        return;
                    }
                    // The failure text does not tell whether a draft came with it. Waiting on the
                    // finished future throws its stored exception again, and its type does: only
                    // DraftNotStoredError carries a draft and scene id. Other exceptions are
                    // dropped here because their text is already in failure.
                    try {
                        settled.waitForFinished();
                    } catch (const AIArea::DraftNotStoredError& notStored) {
                        keepDraft(notStored.draft(), notStored.sceneId());
                    } catch (...) {
                    }
                    // Cleared before the failure is shown, so that a progress status still in the
                    // queue cannot overwrite it.
                    isDrafting_ = false;
                    setStatus(failure);
                    refresh();
                });
}

// Built hidden at the top of the page; keepDraft() shows it, and a successful store hides it
// again.
QWidget* AIDraftingView::buildKeptDraft() {
    keptDraftBox_ = new QWidget;
    keptDraftBox_->setObjectName(QStringLiteral("keptDraftSection"));
    auto* column = new QVBoxLayout(keptDraftBox_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(symbolHeading(QStringLiteral("exclamationmark.triangle.fill"),
                                    Theme::SystemColors::orange,
                                    QStringLiteral("Draft Not Yet in the Scene")));
    keptDraft_ =
        AIToolParts::textEditor(QStringLiteral("keptDraft"), QStringLiteral("Draft not yet stored"), 160);
    // storeKeptDraft() reads the draft back from this editor, so it must not be editable;
    // selecting and copying still work.
    keptDraft_->setReadOnly(true);
    column->addWidget(keptDraft_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    storeDraft_ = AIToolParts::borderedButton(QStringLiteral("Add Draft to Scene"),
                                              QStringLiteral("storeDraftButton"), Theme::Colors::gold);
    connect(storeDraft_, &QPushButton::clicked, this, [this] { storeKeptDraft(); });
    row->addWidget(storeDraft_);
    column->addLayout(row);
    keptDraftBox_->hide();
    return keptDraftBox_;
}

// Text and scene id are replaced together, so a newer kept draft takes the place of an earlier
// one. The id is the one the request was made for, whatever scene is selected by now.
void AIDraftingView::keepDraft(const QString& draft, qint64 sceneId) {
    keptSceneId_ = sceneId;
    keptDraft_->setPlainText(draft);
    keptDraftBox_->show();
}

// The draft kept from the last request goes into the scene it was asked for; nothing is sent again.
void AIDraftingView::storeKeptDraft() {
    // The id is set only while a draft is waiting, so it also serves as the mark that there is
    // something to store.
    if (!keptSceneId_ || isDrafting_) return;
    const QString draft = keptDraft_->toPlainText();
    bool stored = false;
    {
        // The block limits the scope to the store call: its failure is reported in the status line
        // below, and the scope ends before anything else happens.
        const MessageBar::Scope quiet;
        stored = viewModel_->storeDraft(*keptSceneId_, draft);
    }
    if (stored) {
        // Clearing the id makes any further call return at the check above, so the same draft is
        // not added twice.
        keptSceneId_.reset();
        keptDraftBox_->hide();
        setStatus(QString());
        refresh();
        viewModel_->setShowAIPanel(false);
        return;
    }
    // The error object is built only for its message and is not thrown. Id and box stay as they
    // are, so the button can be pressed again.
    setStatus(QStringLiteral("Error: ") +
              AIArea::DraftNotStoredError(draft, *keptSceneId_, viewModel_->error()).message());
    refresh();
}

// Derives the controls from the current state, so it can be called at any time and repeatedly.
// With no cards and a prompt of two blanks, hasInput is false and writing stays off; one card is
// enough to turn it true with an empty prompt.
void AIDraftingView::refresh() {
    const bool hasScene = viewModel_->selectedScene() && viewModel_->selectedScene()->id;
    const bool hasInput = !blueprintScenes_.isEmpty() || !authorPrompt().trimmed().isEmpty();
    write_->setEnabled(!isDrafting_ && hasScene && hasInput);
    write_->setText(isDrafting_ ? QStringLiteral("Drafting...") : QStringLiteral("Write Chapter"));
    // Qt shows tooltips on disabled widgets too, so this can explain a button that is off for lack
    // of a scene.
    write_->setToolTip(hasScene ? QString() : QStringLiteral("Select a scene to receive the draft"));
    cancel_->setEnabled(!isDrafting_);
    storeDraft_->setEnabled(!isDrafting_);
    // Row and spinner follow different state: after a failure the message stays visible while the
    // spinner is gone.
    statusRow_->setVisible(!draftStatusMessage_.isEmpty());
    spinner_->setVisible(isDrafting_);
}

void AIDraftingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::Colors::vellum.color());
}

}  // namespace quillory

#include "moc_AIDraftingView.cpp"
