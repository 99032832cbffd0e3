/*
 * Shows the outline as a corkboard or a timeline, or a template picker while it is empty, under a
 * toolbar of actions. View model changes come in through followFields and lead to refresh, which
 * sets the buttons and fills the face on show. Clicks on either face go through wireFace into
 * selectedIds_, the one selection both share, which holds at most two ids and decides whether the
 * gap action is offered. Edits go to the view model and come back as a refresh. Sheets open one at
 * a time, guarded by sheetOpen.
 */
#include "Views/Plot/OutlineBoardView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "Platform/FailureWords.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/Settled.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Components/FadeTransition.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/MessageBar.h"
#include "Views/Plot/BoardTimeline.h"
#include "Views/Plot/Corkboard.h"
#include "Views/Plot/OutlineAISheets.h"
#include "Views/Plot/OutlineItemSheets.h"
#include "Views/Plot/TemplatePicker.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Field = OutlineArea::Field;

// The callback outlives this call, so it captures symbol and tint by value. A prominent button is
// filled with the tint, so its icon takes the label colour that goes with that fill; a bordered
// one has its icon in the tint itself.
QPushButton* toolButton(const QString& text, const QString& symbol, const char* name,
                        const Theme::Color& tint, bool prominent = false) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    onAppearanceChange(button, [button, symbol, tint, prominent] {
        button->setIcon(
            Icons::tinted(symbol, prominent ? prominentLabel(tint) : Theme::Colors::glyph(tint).color()));
        if (prominent)
            styleProminentButton(button, tint);
        else
            styleBorderedButton(button, tint);
    });
    return button;
}

// The pointer leads into the list passed in and is good only while that list lives unchanged. A
// card without an id never matches, since an empty optional is not equal to any number. Gives null
// when the id is gone.
const OutlineItem* findItem(const QList<OutlineItem>& items, qint64 id) {
    for (const OutlineItem& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

}  // namespace

// Both faces offer the same card actions.
template <class Face>
void OutlineBoardView::wireFace(Face* face) {
    // The selection is saved before the click changes it, for the double click handler below. With
    // 4 selected, a double click on 7 first makes it 4 and 7, then brings back 4 alone. With 4 and
    // 9 selected, the click leaves only 7, and undoing a toggle could not recover the pair; the
    // saved list does.
    connect(face, &Face::cardClicked, this, [this](const OutlineItem& item) {
        beforeClick_ = selectedIds_;
        clickedId_ = item.id;
        toggleSelection(item);
    });
    // The click that began a double click is undone: a double click only opens the editor.
    connect(face, &Face::cardDoubleClicked, this, [this](const OutlineItem& item) {
        // The first test is needed because two empty ids compare equal, which would restore a
        // selection for a card that has none.
        if (clickedId_ && clickedId_ == item.id) {
            selectedIds_.clear();
            // The saved ids may name a card deleted since the click, so each is looked up again
            // before it returns to the selection.
            for (qint64 id : std::as_const(beforeClick_))
                if (findItem(viewModel_.outlineItems(), id)) selectedIds_.append(id);
            showSelection();
        }
        // The saved selection serves one double click; another without a fresh click before it
        // must not bring back an outdated one.
        clickedId_.reset();
        openEditor(item);
    });
    connect(face, &Face::editRequested, this, &OutlineBoardView::openEditor);
    connect(face, &Face::menuRequested, this, [this](const OutlineItem& item, const QPoint& at) {
        QMenu* menu = makeContextMenu(item, this);
        // popup returns at once, so the menu cannot be deleted here. Without this attribute every
        // menu opened would stay behind as a child of the board.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
    connect(face, &Face::addSceneRequested, this,
            [this](const OutlineItem& beat) { viewModel_.addScene(beat); });
    connect(face, &Face::addBeatRequested, this, &OutlineBoardView::openAddSheet);
}

// The order counts: buildToolbar and the faces set the pointers that refresh works with, so the
// change callback and the first refresh come after them. The picker, corkboard and timeline are
// all made now and kept; only the current one of the stack changes.
OutlineBoardView::OutlineBoardView(OutlineArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("outlineBoardView"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buildToolbar());

    faces_ = new QStackedWidget;
    picker_ = new TemplatePicker(viewModel_);
    corkboard_ = new CorkboardView;
    faces_->addWidget(picker_);
    faces_->addWidget(corkboard_);
    stack->addWidget(faces_, 1);

    timeline_ = new BoardTimelineView;
    faces_->addWidget(timeline_);
    wireFace(corkboard_);
    wireFace(timeline_);

    followFields(
        this, viewModel_,
        {Field::outlineItems, Field::characters, Field::selectedManuscript, Field::isGeneratingOutline},
        [this] { refresh(); });
    refresh();
}

OutlineBoardView::~OutlineBoardView() = default;

namespace {

// The board's actions sit beside the title while they fit and move to a row of their own below it
// when the column is too narrow, instead of being squeezed over one another.
class ToolbarWrap : public QObject {
  public:
    // A child of the bar, so it lives exactly as long as the bar and nobody needs to keep a
    // pointer to it. It watches both widgets, as either can change whether the actions fit.
    ToolbarWrap(QWidget* bar, QHBoxLayout* top, QHBoxLayout* bottom, QWidget* actions, QWidget* rule)
        : QObject(bar), bar_(bar), top_(top), bottom_(bottom), actions_(actions), rule_(rule) {
        bar->installEventFilter(this);
        actions->installEventFilter(this);
    }
    // A resize of the bar changes the room there is; a layout request on the actions means their
    // wanted width may have changed, as when Clear Outline is hidden. Returning false lets both
    // widgets handle their events as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched == bar_ && event->type() == QEvent::Resize) ||
            (watched == actions_ && event->type() == QEvent::LayoutRequest))
            arrange();
        return false;
    }
    void arrange() {
        // Where the actions stand is read from the bottom layout each time, so there is no
        // separate flag that could fall out of step.
        const bool below = bottom_->indexOf(actions_) >= 0;
        // The width the top row needs with the actions in it.
        int wanted = actions_->sizeHint().width() + top_->spacing();
        // The rule parts the actions from the view picker only beside it; a row of their own would
        // start with it alone. Counted as shown either way, so the row does not flip back and forth.
        if (rule_->isHidden()) wanted += rule_->sizeHint().width() + actions_->layout()->spacing();
        // For example, with hints of 600 for the actions including the rule, 130 for the title and
        // 220 for the view picker, a spacing of 12 for each and margins of 16 on both sides, the
        // sum is 600 + 130 + 220 + 36 + 32 = 1018. A bar 1018 wide keeps one row, at 1017 the
        // actions move down. The stretch has no widget and adds nothing.
        const QMargins margins = bar_->layout()->contentsMargins();
        wanted += margins.left() + margins.right();
        for (int i = 0; i < top_->count(); ++i)
            if (QWidget* widget = top_->itemAt(i)->widget(); widget && widget != actions_)
                wanted += widget->sizeHint().width() + top_->spacing();
        const bool fits = bar_->width() >= wanted;
        rule_->setVisible(fits);
        // True when the actions already stand where they belong. Moving them causes another layout
        // pass, which comes back here and ends at this line.
        if (fits == !below) return;
        (below ? bottom_ : top_)->removeWidget(actions_);
        (fits ? top_ : bottom_)->addWidget(actions_);
    }

  private:
    QWidget* bar_;
    QHBoxLayout* top_;
    QHBoxLayout* bottom_;
    QWidget* actions_;
    QWidget* rule_;
};

}  // namespace

// Builds two rows, of which the lower holds just a stretch until ToolbarWrap moves the actions
// into it. The stretch then keeps them at the right edge, where they also stand in the upper row.
QWidget* OutlineBoardView::buildToolbar() {
    auto* bar = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0);
    bar->setObjectName(QStringLiteral("boardToolbar"));
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    rows->addLayout(row);
    auto* below = new QHBoxLayout;
    below->addStretch(1);
    rows->addLayout(below);

    auto* title = new QLabel(QStringLiteral("Visual Outline"));
    title->setFont(Theme::Typography::sectionTitle());
    tintText(title, Theme::Colors::glyph(Theme::Colors::gold));
    row->addWidget(title);
    row->addStretch(1);

    mode_ = new Decor::SegmentedControl;
    mode_->setObjectName(QStringLiteral("viewModeControl"));
    mode_->setAccessibleName(QStringLiteral("View"));
    mode_->addSegment(QStringLiteral("Corkboard"), QStringLiteral("modeCorkboard"))
        ->setIcon(Icons::icon(QStringLiteral("square.grid.2x2")));
    mode_->addSegment(QStringLiteral("Timeline"), QStringLiteral("modeTimeline"),
                      QStringLiteral("list.bullet.rectangle"));
    // Chosen before the signal is connected, so the first choice cannot reach setViewMode while
    // the faces do not exist yet.
    mode_->setCurrent(0);
    connect(mode_, &Decor::SegmentedControl::chosen, this, [this](int index) {
        setViewMode(index == 1 ? OutlineViewMode::timeline : OutlineViewMode::corkboard);
    });
    mode_->setFixedWidth(220);
    row->addWidget(mode_);

    // The actions wrap among themselves too, should their own row be too narrow for them.
    auto* actions = new QWidget;
    auto* buttons = new FlowLayout(12, actions);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setFixedHeight(20);
    buttons->addWidget(rule);

    clear_ = toolButton(QStringLiteral("Clear Outline"), QStringLiteral("trash"), "clearOutline",
                        Theme::Colors::burgundy);
    clear_->setToolTip(QStringLiteral("Delete all beats and start fresh"));
    connect(clear_, &QPushButton::clicked, this, &OutlineBoardView::confirmClear);
    buttons->addWidget(clear_);

    fillGap_ = toolButton(QStringLiteral("Fill the Gap"), QStringLiteral("arrow.triangle.merge"),
                          "fillTheGap", Theme::Colors::slate);
    connect(fillGap_, &QPushButton::clicked, this, &OutlineBoardView::openFillGap);
    fillGapFade_ = new FadeTransition(fillGap_, FadeTransition::Style::fadeAndGrow);
    // Nothing is selected at the start, so the button begins hidden without an animation; from
    // then on showSelection decides.
    fillGapFade_->jumpTo(false);
    buttons->addWidget(fillGap_);

    pacing_ = toolButton(QStringLiteral("Analyze Pacing"), QStringLiteral("waveform.and.magnifyingglass"),
                         "analyzePacing", Theme::Colors::sepia);
    pacing_->setToolTip(QStringLiteral("Analyze the tension arc and pacing of your outline"));
    connect(pacing_, &QPushButton::clicked, this, &OutlineBoardView::openPacing);
    buttons->addWidget(pacing_);

    generate_ = toolButton(QStringLiteral("Auto-Generate"), QStringLiteral("sparkles"), "autoGenerate",
                           Theme::Colors::gold);
    generate_->setToolTip(QStringLiteral("Analyze existing chapters and extract outline beats"));
    // The progress bar lives inside the button, in a layout of its own, and takes the place of
    // text and icon while refresh finds a generation running.
    generating_ = new QProgressBar(generate_);
    generating_->setObjectName(QStringLiteral("generatingOutline"));
    // A range from 0 to 0 makes the bar show activity without a percentage.
    generating_->setRange(0, 0);
    generating_->setTextVisible(false);
    generating_->hide();
    auto* inside = new QHBoxLayout(generate_);
    inside->setContentsMargins(14, 9, 14, 9);
    inside->addWidget(generating_);
    connect(generate_, &QPushButton::clicked, this, &OutlineBoardView::generateOutline);
    buttons->addWidget(generate_);

    add_ =
        toolButton(QStringLiteral("Add Beat"), QStringLiteral("plus"), "addBeat", Theme::Colors::gold, true);
    connect(add_, &QPushButton::clicked, this, &OutlineBoardView::openAddSheet);
    buttons->addWidget(add_);
    row->addWidget(actions);
    // Made last, once the title, the picker and the actions are in the upper row, because arrange
    // adds up the widgets it finds there.
    new ToolbarWrap(bar, row, below, actions, rule);
    return bar;
}

// Works everything out from the view model's present state rather than from what changed, so it
// can run at any time and any number of times with the same outcome.
void OutlineBoardView::refresh() {
    const QList<OutlineItem> items = viewModel_.outlineItems();
    // Cards deleted anywhere leave the selection, so no action works on a card that has gone.
    QList<qint64> kept;
    for (qint64 id : std::as_const(selectedIds_))
        if (findItem(items, id)) kept.append(id);
    selectedIds_ = kept;

    // A manuscript counts as stored only when it has an id. Without one, adding is disabled in all
    // three places that offer it: the toolbar, the corkboard's tile and the timeline's button.
    const bool stored = viewModel_.selectedManuscript() && viewModel_.selectedManuscript()->id;
    add_->setEnabled(stored);
    corkboard_->addBeatTile()->setEnabled(stored);
    // Clear Outline disappears when there is nothing to clear, while Analyze Pacing stays in place
    // greyed out. The change in width reaches ToolbarWrap as a layout request.
    clear_->setVisible(!items.isEmpty());
    pacing_->setEnabled(!items.isEmpty());

    // While busy, the button is disabled and its text emptied to make room for the progress bar.
    // The icon is blanked in a callback rather than once, because the one set in toolButton draws
    // it again when the appearance changes.
    const bool busy = viewModel_.isGeneratingOutline();
    generate_->setEnabled(!busy);
    generating_->setVisible(busy);
    generate_->setText(busy ? QString() : QStringLiteral("Auto-Generate"));
    if (busy)
        onAppearanceChange(generate_, "icon", [this] { generate_->setIcon(QIcon()); });
    else
        setThemedIcon(generate_, QStringLiteral("sparkles"), [] { return Theme::Colors::gold.color(); });

    timeline_->addBeatButton()->setEnabled(stored);
    // viewMode_ is not touched here, so the picker is only a stand for the empty outline: with
    // Timeline chosen, the first beat brings up the timeline.
    if (items.isEmpty()) {
        faces_->setCurrentWidget(picker_);
    } else {
        // The faces receive the beats as a list and fetch the scene cards of each by id through
        // this function.
        const auto children = [this](qint64 id) { return viewModel_.childItems(id); };
        const QSet<qint64> selected(selectedIds_.cbegin(), selectedIds_.cend());
        // Only the face shown is kept up to date; the other catches up when it is chosen.
        if (viewMode_ == OutlineViewMode::timeline) {
            timeline_->showOutline(viewModel_.topLevelItems(), children, viewModel_.characters(), selected);
            faces_->setCurrentWidget(timeline_);
        } else {
            corkboard_->showOutline(viewModel_.topLevelItems(), children, viewModel_.characters(), selected);
            faces_->setCurrentWidget(corkboard_);
        }
    }
    // Needed for an empty outline too: the selection was emptied above, and this is what takes the
    // Fill the Gap button away.
    showSelection();
}

// The control is set before the early return, so it matches the mode whether the call came from a
// click or from code. viewMode_ has to change before refresh, which picks the face by it and fills
// the one that was not kept up to date.
void OutlineBoardView::setViewMode(OutlineViewMode mode) {
    mode_->setCurrent(mode == OutlineViewMode::timeline ? 1 : 0);
    if (mode == viewMode_) return;
    viewMode_ = mode;
    refresh();
}

// The set tells the faces only which cards are selected; the order of the clicks stays in
// selectedIds_. Both faces are told, the hidden one included, so the marks are right after a
// switch.
void OutlineBoardView::showSelection() {
    const QSet<qint64> selected(selectedIds_.cbegin(), selectedIds_.cend());
    corkboard_->showSelection(selected);
    timeline_->showSelection(selected);
    fillGapFade_->setShown(selectedIds_.size() == 2, Motion::standard());
}

AddCardSheet* OutlineBoardView::addSheet() const {
    return addSheet_;
}
EditItemView* OutlineBoardView::editSheet() const {
    return editSheet_;
}
AISheet* OutlineBoardView::aiSheet() const {
    return aiSheet_;
}
QMessageBox* OutlineBoardView::clearConfirmation() const {
    return clearConfirm_;
}

// Gives the pair in outline order, not click order: a click on a card with order index 5 and then
// on one with 1 returns the latter first. Equal indexes keep the click order. The result holds
// copies, as the pointers lead into a list that ends with this method. Any count but two, or an id
// no longer found, gives nothing.
std::optional<std::pair<OutlineItem, OutlineItem>> OutlineBoardView::selectedPair() const {
    if (selectedIds_.size() != 2) return std::nullopt;
    const QList<OutlineItem> items = viewModel_.outlineItems();
    const OutlineItem* a = findItem(items, selectedIds_[0]);
    const OutlineItem* b = findItem(items, selectedIds_[1]);
    if (!a || !b) return std::nullopt;
    if (b->orderIndex < a->orderIndex) return std::pair(*b, *a);
    return std::pair(*a, *b);
}

// A click on a selected card takes it out; a third card starts over. From 4 and 9, a click on 9
// leaves 4, and a click on 7 leaves only 7. So the selection never exceeds the two cards that
// filling a gap needs.
void OutlineBoardView::toggleSelection(const OutlineItem& item) {
    // The selection is kept by id, so a card that has none cannot take part in it.
    if (!item.id) return;
    if (selectedIds_.contains(*item.id)) {
        selectedIds_.removeAll(*item.id);
    } else {
        if (selectedIds_.size() >= 2) selectedIds_.clear();
        selectedIds_.append(*item.id);
    }
    showSelection();
}

// Relies on these pointers reading as null once a sheet has deleted itself on closing; one that
// kept its old value would block every later sheet.
bool OutlineBoardView::sheetOpen() const {
    return editSheet_ || addSheet_ || aiSheet_;
}

// Callers check sheetOpen first, since a second sheet would overwrite the pointer to the one still
// open. open() returns at once, so the sheet has to delete itself when closed.
void OutlineBoardView::presentAISheet(AISheet* sheet) {
    aiSheet_ = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void OutlineBoardView::openPacing() {
    if (sheetOpen()) return;
    presentAISheet(new PacingAnalysisView(viewModel_, this));
}

// Asks for the pair again instead of trusting the button's visibility, because the button fades
// and may still be clicked when two cards are no longer selected.
void OutlineBoardView::openFillGap() {
    const auto pair = selectedPair();
    if (sheetOpen() || !pair) return;
    presentAISheet(new FillGapView(viewModel_, pair->first, pair->second, this));
}

void OutlineBoardView::openBrainstorm(const OutlineItem& item) {
    if (sheetOpen()) return;
    presentAISheet(new BrainstormBeatView(viewModel_, item, this));
}

// A request made while any sheet is open is dropped, not queued. The same guard stands in front of
// the other sheets.
void OutlineBoardView::openEditor(const OutlineItem& item) {
    if (sheetOpen()) return;
    editSheet_ = new EditItemView(item, viewModel_, this);
    editSheet_->setAttribute(Qt::WA_DeleteOnClose);
    editSheet_->open();
}

void OutlineBoardView::openAddSheet() {
    if (sheetOpen()) return;
    addSheet_ = new AddCardSheet(viewModel_, this);
    addSheet_->setAttribute(Qt::WA_DeleteOnClose);
    addSheet_->open();
}

// A card without a parent is a beat, and that decides the wording and whether Add Scene is
// offered. The actions hold a copy of the card, since the outline can be refreshed while the menu
// is up and a reference could then point to nothing.
QMenu* OutlineBoardView::makeContextMenu(const OutlineItem& item, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("cardMenu"));
    const bool beat = !item.parentId;
    menu->addAction(beat ? QStringLiteral("Edit Beat") : QStringLiteral("Edit Scene"), this,
                    [this, item] { openEditor(item); });
    menu->addAction(Icons::icon(QStringLiteral("lightbulb")), QStringLiteral("Brainstorm Ideas…"), this,
                    [this, item] { openBrainstorm(item); });
    if (beat) menu->addAction(QStringLiteral("Add Scene"), this, [this, item] { viewModel_.addScene(item); });
    menu->addSeparator();
    // A card already linked to a chapter cannot be converted again from here. Its two separators
    // then follow each other directly, which QMenu by default shows as one.
    if (!item.linkedChapterId)
        menu->addAction(Icons::icon(QStringLiteral("book.pages")), QStringLiteral("Convert to Chapter"), this,
                        [this, item] { viewModel_.convertOutlineItemToChapter(item); });
    menu->addSeparator();
    menu->addAction(beat ? QStringLiteral("Delete Beat + Scenes") : QStringLiteral("Delete Scene"), this,
                    [this, item] { askToDeleteItem(item); });
    return menu;
}

// The outcome goes to the main window's bar: the count, or (set as the view model's error) the reason.
void OutlineBoardView::generateOutline() {
    // The error is remembered before the call, so an old one left by some earlier action is not
    // taken for a failure of this run.
    const std::exception_ptr before = viewModel_.error();
    whenSettled(this, viewModel_.generateRetroactiveOutline(), [this, before](QFuture<qint64> settled) {
        qint64 added = 0;
        try {
            // result() throws again what made the task fail; in that case no note is shown.
            added = settled.result();
        } catch (...) {
            return;
        }
        // Zero can mean that nothing was found or that the run failed. Only a zero with a changed
        // error is kept quiet; a zero with the same error as before still gets its note, and so
        // does any count above zero.
        if (added == 0 && viewModel_.error() != before) return;
        if (auto* bar = window()->findChild<MessageBar*>())
            bar->showNote(QStringLiteral("Added ") +
                          FailureWords::counted(added, QStringLiteral("item"), QStringLiteral("items")));
    });
}

// A beat goes with all its scene cards: that is asked first; a single scene card goes at once.
void OutlineBoardView::askToDeleteItem(const OutlineItem& item) {
    if (item.parentId) {
        deleteItem(item);
        return;
    }
    qsizetype scenes = 0;
    // The test of item.id matters: beats have an empty parentId, so for a beat without an id the
    // comparison alone would count every beat as its scene.
    for (const OutlineItem& other : viewModel_.outlineItems())
        if (item.id && other.parentId == item.id) ++scenes;
    const QString title = item.title.trimmed().isEmpty() ? QStringLiteral("Untitled Beat") : item.title;
    const QString detail =
        scenes == 0 ? QStringLiteral("This cannot be undone.")
        : scenes == 1
            ? QStringLiteral("Its scene card is deleted with it. This cannot be undone.")
            : QStringLiteral("Its %1 scene cards are deleted with it. This cannot be undone.").arg(scenes);
    // The board may be gone by the time the question is answered, hence the guarded pointer, and
    // the card is held as a copy.
    askToDelete(this, QStringLiteral("Delete Beat + Scenes"),
                QStringLiteral("Delete the beat \"%1\"?").arg(title), detail,
                QStringLiteral("deleteBeatQuestion"), [self = QPointer<OutlineBoardView>(this), item] {
                    if (self) self->deleteItem(item);
                });
}

// The card leaves the selection first, so the gap action does not wait for the deletion. Scene
// cards that go with a beat are not removed here; refresh drops their ids once the outline has
// changed.
void OutlineBoardView::deleteItem(const OutlineItem& item) {
    if (item.id) selectedIds_.removeAll(*item.id);
    showSelection();
    viewModel_.deleteOutlineItem(item);
}

void OutlineBoardView::confirmClear() {
    // A second click while the question is still open does nothing, so there is one message box at
    // most.
    if (clearConfirm_) return;
    clearConfirm_ = new QMessageBox(this);
    clearConfirm_->setObjectName(QStringLiteral("clearConfirmation"));
    clearConfirm_->setAttribute(Qt::WA_DeleteOnClose);
    clearConfirm_->setWindowModality(Qt::WindowModal);
    clearConfirm_->setIcon(QMessageBox::Warning);
    clearConfirm_->setTextFormat(Qt::PlainText);
    clearConfirm_->setText(QStringLiteral("Clear all %1 beats?").arg(viewModel_.outlineItems().size()));
    clearConfirm_->setInformativeText(QStringLiteral("This cannot be undone."));
    QPushButton* clear =
        clearConfirm_->addButton(QStringLiteral("Clear Outline"), QMessageBox::DestructiveRole);
    clear->setObjectName(QStringLiteral("confirmClear"));
    // With Cancel as the default, pressing Return does not clear the outline.
    clearConfirm_->setDefaultButton(clearConfirm_->addButton(QMessageBox::Cancel));
    // Only this button has a handler; any other way of closing the box changes nothing. The
    // selection is emptied before the cards go, so it does not point to them in the meantime.
    connect(clear, &QPushButton::clicked, this, [this] {
        selectedIds_.clear();
        showSelection();
        viewModel_.clearAllOutlineItems();
    });
    clearConfirm_->open();
}

}  // namespace quillory

#include "moc_OutlineBoardView.cpp"
