/*
 * Shows a cast's characters as a searchable, sortable card grid and swaps in a dossier for the
 * selected one. Clicks never open the dossier directly: they write the selected id to the view
 * model, and the field watch answers with a refresh that picks the page from that id. Rows are
 * rebuilt from the view model's list, the search text and the sort order, while an open dossier is
 * kept as long as its character stays selected. Before another character or the grid replaces a
 * dossier, its edits must be stored; a refusal puts the old selection back. AI generation runs
 * alongside, tracked by a counter that drives the busy label.
 */
#include "Views/Cast/CharacterGridView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Platform/Log.h"
#include "Services/AI/AIConfiguration.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/FieldWatch.h"
#include "ViewModels/RecordLists.h"
#include "ViewModels/Settled.h"
#include "Views/Cast/CharacterCard.h"
#include "Views/Cast/CharacterDossierView.h"
#include "Views/Cast/GalleryRowModel.h"
#include "Views/Components/AIGenerateSheet.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/GalleryToolbar.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// The colour comes in by value, so the caller's colour keeps its own alpha. The range is 0 to 1;
// 0.25 leaves a quarter of full opacity.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

void setBackground(QWidget* widget, const Theme::Color& color) {
    // A plain QWidget paints no background of its own, so without this the palette set below would
    // not show.
    widget->setAutoFillBackground(true);
    // The colour is resolved inside the callback, so each run picks up the value for the
    // appearance then in force.
    onAppearanceChange(widget, [widget, color] {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, color.color());
        palette.setColor(QPalette::Base, color.color());
        widget->setPalette(palette);
    });
}

QPushButton* createCharacterButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    setThemedIcon(button, QStringLiteral("plus.circle.fill"),
                  [] { return prominentLabel(Theme::Colors::gold); });
    button->setFont(Theme::systemFont(13, QFont::Medium));
    styleProminentButton(button, Theme::Colors::gold);
    return button;
}

const QString kSheetTitle = QStringLiteral("Generate Character");
const QString kSheetPlaceholder =
    QStringLiteral("Describe your character (e.g., 'A grumpy baker who knows magic')");

}  // namespace

CharacterGridView::CharacterGridView(CastArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("characterGridView"));
    setBackground(this, Theme::Colors::paper);

    // The toolbar has to be built before the first refresh, because refreshRows() reads search_,
    // which buildToolbar() sets.
    QVBoxLayout* layout = galleryColumn(this, buildToolbar());

    content_ = new QStackedWidget(this);
    grid_ = new CardGrid(content_);
    grid_->setObjectName(QStringLiteral("characterGrid"));
    rows_ = new GalleryRowModel(this);
    // The card looks characters up through rows_ at the time it is called, so it holds no copy
    // that could go stale when the rows are replaced.
    card_ = new CharacterCard([this](const QModelIndex& index) { return rows_->characterAt(index); },
                              PortraitCache::shared(), this);
    grid_->setDelegate(GalleryRowModel::cardKind, card_);
    grid_->setModel(rows_);
    grid_->setEmptyState(buildEmptyState());
    grid_->view()->setAccessibleName(QStringLiteral("Characters"));
    content_->addWidget(grid_);
    layout->addWidget(content_, 1);

    // An index can have no character behind it; characterAt() then gives null and the click does
    // nothing.
    connect(grid_, &CardGrid::cardActivated, this, [this](const QModelIndex& index) {
        if (const Character* character = rows_->characterAt(index)) {
            Log::line(QStringLiteral("👆 Single tap gesture fired"));
            tap(*character);
        }
    });
    // A double click ends in the same tap() as a single one; selecting the same id twice leaves
    // the same selection.
    connect(grid_, &CardGrid::cardDoubleClicked, this, [this](const QModelIndex& index) {
        if (const Character* character = rows_->characterAt(index)) {
            Log::line(QStringLiteral("✌️ Double tap gesture fired"));
            tap(*character);
        }
    });
    // Repaints the whole viewport when a portrait arrives, without working out which card it
    // belongs to. qOverload<>() picks the update() that takes no arguments.
    connect(&PortraitCache::shared(), &PortraitCache::portraitReady, grid_->view()->viewport(),
            qOverload<>(&QWidget::update));
    new FieldWatch(
        viewModel_, {CastArea::Field::characters, CastArea::Field::selectedCharacterId},
        [this] { refresh(); }, this);
    // Fills the view for the state it starts with, without waiting for a field to change.
    refresh();
}

QWidget* CharacterGridView::buildToolbar() {
    const GalleryToolbar t =
        buildGalleryToolbar(this, QStringLiteral("Search characters…"), QStringLiteral("Search characters"));
    QWidget* toolbar = t.bar;
    search_ = t.search;
    clearSearch_ = t.clearSearch;
    generating_ = t.generating;
    // Typing only rebuilds the rows; the choice between grid and dossier does not depend on the
    // search.
    connect(search_, &QLineEdit::textChanged, this, [this] { refreshRows(); });

    sort_ = addGallerySortMenu(t, &sortBy_, [this] { refreshRows(); });

    const GalleryActions actions =
        addGalleryActions(t, QStringLiteral("New Character"), QStringLiteral("newCharacter"),
                          QStringLiteral("Generate a character with AI"));
    connect(actions.create, &QPushButton::clicked, this, [this] { reveal(viewModel_.createNewCharacter()); });
    connect(actions.generate, &QPushButton::clicked, this, &CharacterGridView::showAIPrompt);
    return toolbar;
}

// The widget is created without a parent; the constructor hands it to the grid.
QWidget* CharacterGridView::buildEmptyState() {
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("emptyState"));
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(20);
    column->addStretch();
    auto* symbol = new QLabel(empty);
    onAppearanceChange(symbol, [symbol] {
        symbol->setPixmap(
            Icons::tinted(QStringLiteral("person.2.slash"), withAlpha(Theme::Colors::sepia.color(), 0.25))
                .pixmap(56, 56));
    });
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("No Characters Yet"), empty);
    title->setFont(Theme::Typography::sectionTitle());
    tintText(title, Theme::Colors::sepia, 0.7);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* line =
        new QLabel(QStringLiteral("Create your first character to start building your story."), empty);
    line->setFont(Theme::Typography::body());
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    tintText(line, Theme::Colors::text(Theme::Colors::inkDust));
    column->addWidget(line);
    auto* create = createCharacterButton(QStringLiteral("Create Character"), empty);
    create->setObjectName(QStringLiteral("createCharacter"));
    create->setMinimumHeight(34);
    connect(create, &QPushButton::clicked, this, [this] { reveal(viewModel_.createNewCharacter()); });
    column->addWidget(create, 0, Qt::AlignHCenter);
    column->addStretch();
    return empty;
}

QString CharacterGridView::searchText() const {
    return search_->text();
}

// The rows are rebuilt even while a dossier covers them, so the grid is current when the selection
// is cleared.
void CharacterGridView::refresh() {
    refreshRows();
    refreshContent();
    updateBusy();
}

// The dossier is a child widget, so it still exists while this body runs and is destroyed
// afterwards by the base class. The result of storeEdits() is dropped because no form remains to
// show a failure in.
CharacterGridView::~CharacterGridView() {
    if (!dossier_) return;
    dossier_->goingAway();
    dossier_->storeEdits();
}

bool CharacterGridView::storeOnLeaving() {
    if (!dossier_ || dossier_->storeEdits()) return true;
    if (dossier_->editView()) dossier_->editView()->showError(storeFailureText(viewModel_.error()));
    return false;
}

void CharacterGridView::refreshRows() {
    const QList<Character>& characters = viewModel_.characters();
    rows_->setRows(galleryRows(characters, search_->text(), sortBy_));
}

void CharacterGridView::reveal(const std::optional<Character>& created) {
    // An empty result, or a character without an id, has no card key to scroll to.
    if (!created || !created->id) return;
    // The row must be in the model before the grid can scroll to it; for id 12 the key is
    // "card:12".
    refresh();
    grid_->scrollToKey(QStringLiteral("card:") + QString::number(*created->id));
}

void CharacterGridView::refreshContent() {
    const auto selectedId = viewModel_.selectedCharacterId();
    // Leaving a character stores its open form first (that replaces the list searched below); when the
    // library refuses, the form stays with its typing and the failure, and its character stays chosen.
    if (dossier_ && dossier_->character().id != selectedId && !storeOnLeaving()) {
        // With a dossier on 4, a selection of 7 and a refused store, the selection returns to 4. A
        // further refresh then finds both ids equal and does not try to store again.
        viewModel_.setSelectedCharacterId(dossier_->character().id);
        return;
    }
    const Character* selected = RecordLists::findFirst(viewModel_.characters(), selectedId);
    if (!selected) {
        content_->setCurrentWidget(grid_);
        if (dossier_) {
            // Deferred deletion matters because the dossier's own close callback clears the
            // selection and may still be running. The pointer is cleared at once so that later
            // refreshes ignore the old dossier.
            dossier_->deleteLater();
            dossier_ = nullptr;
        }
        return;
    }
    // Every save re-assigns the list; the dossier is rebuilt only for another character.
    if (!dossier_ || dossier_->character().id != selected->id) {
        if (dossier_) dossier_->deleteLater();
        dossier_ = new CharacterDossierView(
            viewModel_, *selected, [this] { viewModel_.setSelectedCharacterId(std::nullopt); }, content_);
        content_->addWidget(dossier_);
    }
    content_->setCurrentWidget(dossier_);
}

void CharacterGridView::tap(const Character& character) {
    Log::line(QStringLiteral("🖱️ Tap detected on ") + character.name + QStringLiteral(" (ID: ") +
              QString::number(character.id.value_or(-1)) + QStringLiteral(")"));
    // The id is passed on as an optional; the -1 above is only for the log.
    viewModel_.setSelectedCharacterId(character.id);
}

void CharacterGridView::showAIPrompt() {
    // The sheet works on aiPrompt_ through its address, so a prompt kept from a failed attempt is
    // there when it opens again.
    AIGenerateSheet* sheet = AIGenerateSheet::present(this, kSheetTitle, kSheetPlaceholder, &aiPrompt_,
                                                      viewModel_.aiConfiguration().isConfigured());
    connect(sheet, &AIGenerateSheet::generateRequested, this, &CharacterGridView::startGeneration);
    connect(sheet, &AIGenerateSheet::openSettingsRequested, this, &CharacterGridView::openSettingsRequested);
}

void CharacterGridView::startGeneration(const QString& prompt) {
    aiPrompt_ = prompt;
    // A counter rather than a flag, since generations can overlap: with two running, the first to
    // settle leaves 1 and the label stays visible.
    ++generationsRunning_;
    updateBusy();
    // The prompt stays until its character is stored; a failure raised the core's alert.
    whenSettled(this, viewModel_.generateCharacter(prompt), [this, prompt](QFuture<Character> settled) {
        // Lowered before result() is read, because a failed generation throws there and would
        // otherwise leave the label showing.
        --generationsRunning_;
        updateBusy();
        try {
            const Character stored = settled.result();
            // If the prompt changed while this generation ran, the newer text is kept.
            if (aiPrompt_ == prompt) aiPrompt_.clear();
            reveal(stored);
        } catch (...) {
        }
    });
}

void CharacterGridView::updateBusy() {
    generating_->setVisible(generationsRunning_ > 0);
}

}  // namespace quillory

#include "moc_CharacterGridView.cpp"
