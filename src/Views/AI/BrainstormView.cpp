/*
 * Offers ideas for continuing the selected manuscript, as a stack of three pages: an invitation, a
 * waiting page and a list of cards. generate raises isGenerating_, asks the view model, and on
 * success stores the list in ideas_ and has showIdeas build the cards. refresh picks the page from
 * isGenerating_ and ideas_ and enables the buttons by the selected manuscript, so it must run
 * after a change to one of them. A card reports its clicks through two callbacks, and the view
 * then appends the idea to the scene or copies it. Failures of both the request and the appending
 * appear in the one label above the stack.
 */
#include "Views/AI/BrainstormView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ViewModels/AIArea.h"
#include "ViewModels/Settled.h"
#include "Views/AI/AIToolParts.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InputRules.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

constexpr int kMargin = 16;
// The values are page indexes in states_, so their order must match the order in which the
// constructor adds the pages.
enum State { emptyState, loadingState, resultsList };

QLabel* secondaryText(const QString& text, const QFont& font, QWidget* parent) {
    QLabel* label = tintedLabel(text, font, Theme::Colors::text(Theme::Colors::inkDust), parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

}  // namespace

// --- IdeaCard ---

IdeaCard::IdeaCard(const QString& text, int index, std::function<void()> onInsert,
                   std::function<void()> onCopy, QWidget* parent)
    : QWidget(parent), text_(text) {
    // Numbers start at 1, as in the visible title: the first card is "ideaCard_1" and "Idea #1".
    setObjectName(QStringLiteral("ideaCard_%1").arg(index));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::vellum, 1), 8);
    card->setOutline(Decor::RoundedPanel::tint(Theme::Colors::inkDust, 0.2));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(12);

    QFont numberFont = Theme::TextStyles::caption();
    numberFont.setBold(true);
    column->addWidget(tintedLabel(QStringLiteral("Idea #%1").arg(index), numberFont,
                                  Theme::Colors::text(Theme::Colors::inkDust), card));
    // An AI's idea may hold a web address or a word longer than the card: it breaks where the line
    // ends instead of widening every card past the fixed window.
    QLabel* body = paragraphLabel(text, Theme::TextStyles::body(), Theme::Colors::ink, 1, card);
    body->setObjectName(QStringLiteral("ideaText"));
    setParagraphLineSpacing(body, 4);
    column->addWidget(body);
    column->addWidget(AIToolParts::line(Theme::Colors::inkDust, 0.2));

    auto* actions = new QHBoxLayout;
    auto* copy = new QToolButton;
    copy->setObjectName(QStringLiteral("copyIdea"));
    copy->setText(QStringLiteral("Copy"));
    copy->setAccessibleName(QStringLiteral("Copy idea %1").arg(index));
    copy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    copy->setAutoRaise(true);
    copy->setCursor(Qt::PointingHandCursor);
    copy->setFont(Theme::TextStyles::caption());
    // Icon and style sheet both hold the colour as a fixed value, so both are made anew when the
    // appearance changes.
    onAppearanceChange(copy, [copy] {
        const QColor color = Theme::Colors::sepia.color();
        copy->setIcon(Icons::tinted(QStringLiteral("doc.on.doc"), color));
        copy->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; color: %1; }")
                .arg(color.name()));
    });
    // The callback moves into the connection and lives as long as the button. It is called without
    // a check, so the card must be given a real function here and for onInsert: an empty one
    // throws when called.
    connect(copy, &QToolButton::clicked, this, [onCopy = std::move(onCopy)] { onCopy(); });
    actions->addWidget(copy);
    actions->addStretch(1);
    auto* append = AIToolParts::prominentButton(QStringLiteral("Append to Scene"),
                                                QStringLiteral("appendIdea"), Theme::SystemColors::blue);
    append->setAccessibleName(QStringLiteral("Append idea %1 to scene").arg(index));
    append->setFont(Theme::systemFont(12, QFont::DemiBold));
    onAppearanceChange(append, [append] {
        append->setIcon(Icons::tinted(QStringLiteral("arrow.turn.right.down"),
                                      prominentLabel(Theme::SystemColors::blue)));
    });
    connect(append, &QPushButton::clicked, this, [onInsert = std::move(onInsert)] { onInsert(); });
    actions->addWidget(append);
    column->addLayout(actions);
}

// --- BrainstormView ---

BrainstormView::BrainstormView(AIArea& viewModel, QWidget* parent) : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("brainstormView"));
    // The size is fixed, so long content has to wrap or scroll inside it instead of enlarging the
    // view.
    setFixedSize(400, 500);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Closes the window the view stands in, which need not be the view itself.
    column->addWidget(AIToolParts::header(QStringLiteral("lightbulb.max.fill"), Theme::SystemColors::yellow,
                                          QStringLiteral("Brainstorming Partner"), Theme::Colors::parchment,
                                          QStringLiteral("brainstormCloseButton"),
                                          [this] { window()->close(); }));
    column->addWidget(AIToolParts::line(Theme::Colors::sepia, 0.15));
    // Stands outside the stack, so a failure can be read on whichever page refresh chooses.
    error_ = AIToolParts::errorLabel(QStringLiteral("brainstormError"));
    error_->setContentsMargins(kMargin, 8, kMargin, 0);
    column->addWidget(error_);
    states_ = new QStackedWidget;
    // Added in the order of State: 0 invitation, 1 waiting, 2 results.
    states_->addWidget(buildEmptyState());
    states_->addWidget(buildLoadingState());
    states_->addWidget(buildResultsList());
    column->addWidget(states_, 1);

    // Choosing another manuscript, or none, while the view is open changes which buttons may be
    // used.
    followFields(this, viewModel, {AIArea::Field::selectedManuscript}, [this] { refresh(); });
    // Uses widgets created by the page builders, so it can run only after the stack is filled.
    refresh();
    // Closing drops the ideas and a request on its way: Escape, easily pressed by chance, closes the
    // window only while it holds neither; the close button stays the deliberate way.
    leaveOnEscape(this, [this] {
        if (!isGenerating_ && ideas_.isEmpty()) window()->close();
    });
}

QWidget* BrainstormView::buildEmptyState() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("emptyState"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(20);
    column->addStretch(1);
    auto* symbol = new QLabel;
    tintSymbol(symbol, QStringLiteral("sparkles.rectangle.stack.fill"), 48, Theme::SystemColors::purple, 0.3);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title = tintedLabel(QStringLiteral("Stuck on a blank page?"), Theme::TextStyles::title3(),
                              Theme::Colors::ink, page);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addWidget(secondaryText(QStringLiteral("I can read your entire manuscript so far and suggest 5 "
                                                   "different ways to continue the story."),
                                    Theme::TextStyles::body(), page));
    generateIdeas_ = AIToolParts::prominentButton(QStringLiteral("Generate Ideas"),
                                                  QStringLiteral("generateIdeas"), Theme::SystemColors::blue);
    generateIdeas_->setMinimumHeight(32);
    connect(generateIdeas_, &QPushButton::clicked, this, [this] { generate(); });
    column->addWidget(generateIdeas_, 0, Qt::AlignHCenter);
    // Explains the disabled button above it; refresh shows the hint exactly when no usable
    // manuscript is selected.
    noManuscript_ = secondaryText(QStringLiteral("Open a manuscript to brainstorm ideas for it."),
                                  Theme::TextStyles::caption(), page);
    noManuscript_->setObjectName(QStringLiteral("noManuscriptHint"));
    column->addWidget(noManuscript_);
    column->addStretch(1);
    return page;
}

QWidget* BrainstormView::buildLoadingState() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("loadingState"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(20);
    column->addStretch(1);
    column->addWidget(new BusyIndicator(24), 0, Qt::AlignHCenter);
    column->addWidget(
        secondaryText(QStringLiteral("Reading manuscript and thinking..."), Theme::TextStyles::body(), page));
    column->addStretch(1);
    return page;
}

QWidget* BrainstormView::buildResultsList() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(16);
    // The cards have a layout of their own, so showIdeas can empty it completely without touching
    // the button and the stretch below.
    cardColumn_ = new QVBoxLayout;
    cardColumn_->setSpacing(16);
    column->addLayout(cardColumn_);
    generateNew_ = new QPushButton(QStringLiteral("Generate New Ideas"));
    generateNew_->setObjectName(QStringLiteral("generateNewIdeas"));
    generateNew_->setAccessibleName(QStringLiteral("Generate New Ideas"));
    // Keeps the button from becoming the one that Return presses when the view stands in a dialog;
    // a new request would replace the ideas on show.
    generateNew_->setAutoDefault(false);
    generateNew_->setCursor(Qt::PointingHandCursor);
    connect(generateNew_, &QPushButton::clicked, this, [this] { generate(); });
    column->addWidget(generateNew_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    QScrollArea* scroll = AIToolParts::verticalScroll(QStringLiteral("resultsList"), content);
    // The bar's room is taken from the start, so the width the cards wrap to does not depend on
    // how long the list is.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return scroll;
}

void BrainstormView::generate() {
    // Set before refresh, which then turns to the waiting page. Both buttons that start a request
    // are on the other pages, so a second one cannot be clicked meanwhile. ideas_ is left alone
    // until new ones have arrived.
    isGenerating_ = true;
    AIToolParts::showError(error_, QString());
    refresh();
    whenSettled(this, viewModel_->generateBrainstormingIdeas(), [this](QFuture<QStringList> settled) {
        isGenerating_ = false;
        // Asked before result(), which would throw the failure again. An empty text means success,
        // and passing it on to showError keeps the label hidden.
        const QString failure = AIToolParts::failureOf(settled);
        AIToolParts::showError(error_, failure);
        if (failure.isEmpty()) {
            ideas_ = settled.result();
            showIdeas();
        }
        // After a failure the earlier ideas come back with their cards, or the invitation if there
        // were none. A successful but empty list also leads to the invitation, without an error.
        refresh();
    });
}

void BrainstormView::showIdeas() {
    // takeAt hands over the layout item but leaves its widget alive, so both are deleted. It
    // returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = cardColumn_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < ideas_.size(); ++i) {
        // The callbacks capture this copy, so a card keeps its own text and does not depend on a
        // position in ideas_, which the next request replaces.
        const QString idea = ideas_[i];
        cardColumn_->addWidget(new IdeaCard(
            idea, i + 1, [this, idea] { insertIdea(idea); }, [this, idea] { copyToClipboard(idea); }));
    }
}

void BrainstormView::insertIdea(const QString& idea) {
    // There are three outcomes. Stored closes the window; a failure shows its text and leaves the
    // window open; with no scene selected the text is empty and `stored` stays false, so the
    // window stays open without a message.
    bool stored = false;
    const QString failure = AIToolParts::appendToSelectedScene(*viewModel_, idea, &stored);
    // Runs after success too, so an older failure does not remain on show.
    AIToolParts::showError(error_, failure);
    // The window goes only once the idea is in the scene.
    if (stored) window()->close();
}

void BrainstormView::copyToClipboard(const QString& idea) {
    // Replaces what the clipboard held; the window stays open, so further ideas can be copied or
    // appended.
    QGuiApplication::clipboard()->setText(idea);
}

void BrainstormView::refresh() {
    // A running request comes first: with five ideas from before, index 1 is shown while waiting
    // and 2 afterwards. Without a request, the list alone decides.
    states_->setCurrentIndex(isGenerating_ ? loadingState : ideas_.isEmpty() ? emptyState : resultsList);
    // A manuscript whose id tests as false counts as none: both buttons are disabled and the hint
    // appears.
    const bool hasManuscript = viewModel_->selectedManuscript() && viewModel_->selectedManuscript()->id;
    generateIdeas_->setEnabled(hasManuscript);
    generateNew_->setEnabled(hasManuscript);
    noManuscript_->setVisible(!hasManuscript);
}

void BrainstormView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour is looked up at each paint, so the ground follows the appearance without a
    // handler of its own.
    painter.fillRect(rect(), Theme::Colors::paper.color());
}

}  // namespace quillory

#include "moc_BrainstormView.cpp"
