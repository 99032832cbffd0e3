/*
 * Finds character names in the editor's text, underlines them and opens a card for the one under
 * the mouse. Changes go through schedule, which delays runPass; that pass replaces the name-link
 * layer and stores each character's id in the selection's format. marks and markAt read positions
 * and ids back from that layer, so there is no second list to keep in step. handleHover compares
 * each report with hoveredId_ and opens or closes the single card held in card_.
 */
#include "Views/Editor/CharacterNameLinks.h"

#include <QTextCursor>
#include <QTimer>
#include <algorithm>

#include "Platform/SceneText.h"
#include "ViewModels/EditorArea.h"
#include "Views/Components/FollowFields.h"
#include "Views/Editor/CharacterHoverPopover.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Layer = ExtraSelectionLayers::Layer;

// The linked character's id on a mark's format.
constexpr int kCharacterIdProperty = QTextFormat::UserProperty + 40;

// Positions come from the live cursor, so they include edits made since the pass: a cursor over 10
// to 14 gives start 10 and length 4. A format without the property gives a mark without an id.
NameMark markOf(const QTextEdit::ExtraSelection& selection) {
    const int start = selection.cursor.selectionStart();
    const QVariant id = selection.format.property(kCharacterIdProperty);
    return {start, selection.cursor.selectionEnd() - start,
            id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt};
}

}  // namespace

CharacterNameLinks::CharacterNameLinks(RichTextEditor& editor, EditorArea* viewModel)
    : QObject(&editor), editor_(editor), viewModel_(viewModel) {
    passTimer_ = new QTimer(this);
    passTimer_->setSingleShot(true);
    passTimer_->setInterval(passDelayMs);
    connect(passTimer_, &QTimer::timeout, this, &CharacterNameLinks::runPass);
    // A renamed, added or deleted character changes what is marked.
    if (viewModel_) followFields(this, *viewModel_, {EditorArea::Field::characters}, [this] { schedule(); });
    // The underline's grey is the page's.
    onAppearanceChange(editor_.textView(), "nameLinks", [this] { schedule(); });
}

// The card is a child of the text view and may already be gone; the QPointer is then null and
// closeCard does nothing.
CharacterNameLinks::~CharacterNameLinks() {
    closeCard();
}

// Starting a running timer begins its wait anew: calls at 0, 200 and 400 ms lead to a single pass
// at 700 ms.
void CharacterNameLinks::schedule() {
    if (viewModel_) passTimer_->start();
}

void CharacterNameLinks::runPass() {
    // A direct call takes the place of a pass still waiting, which would only repeat the work.
    passTimer_->stop();
    if (!viewModel_) return;
    QList<QTextEdit::ExtraSelection> selections;
    if (editor_.isCharacterHoverEnabled()) {
        QTextDocument* document = editor_.textView()->document();
        QTextCharFormat format;
        format.setUnderlineStyle(QTextCharFormat::DotLine);
        format.setUnderlineColor(Theme::SystemColors::gray.color(0.6));
        for (const NameMark& mark :
             findCharacterNames(SceneText::documentText(*document), viewModel_->characters())) {
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(document);
            // The offsets found in the text are used as document positions unchanged, so
            // documentText has to keep one UTF-16 unit for each position. The first call sets the
            // anchor, the second extends the selection to the end.
            selection.cursor.setPosition(mark.start);
            selection.cursor.setPosition(mark.start + mark.length, QTextCursor::KeepAnchor);
            selection.format = format;
            if (mark.characterId)
                selection.format.setProperty(kCharacterIdProperty, qlonglong(*mark.characterId));
            selections.append(selection);
        }
    }
    // Set even when the list is empty: that is how old marks disappear once hover is turned off or
    // no name is left.
    editor_.extraSelections().set(Layer::nameLinks, std::move(selections));
}

QList<NameMark> CharacterNameLinks::marks() const {
    QList<NameMark> marks;
    for (const QTextEdit::ExtraSelection& selection : editor_.extraSelections().selections(Layer::nameLinks))
        marks.append(markOf(selection));
    return marks;
}

std::optional<NameMark> CharacterNameLinks::markAt(int position) const {
    const QList<QTextEdit::ExtraSelection>& selections =
        editor_.extraSelections().selections(Layer::nameLinks);
    // The marks stay in text order as the text is edited: the last one starting at or before it.
    auto after = std::upper_bound(selections.cbegin(), selections.cend(), position,
                                  [](int at, const QTextEdit::ExtraSelection& selection) {
                                      return at < selection.cursor.selectionStart();
                                  });
    // No mark starts at or before the position, or there are none at all; std::prev would step
    // before the beginning.
    if (after == selections.cbegin()) return std::nullopt;
    const NameMark mark = markOf(*std::prev(after));
    // The end is exclusive. A mark with start 5 and length 4 holds positions 5 to 8, and 9 is
    // already outside.
    if (position >= mark.start + mark.length) return std::nullopt;
    return mark;
}

void CharacterNameLinks::handleHover(std::optional<qint64> characterId, std::optional<QRect> rect) {
    if (!characterId) {
        if (!hoveredId_) return;
        hoveredId_.reset();
        closeCard();
        return;
    }
    // Repeated reports over the same name stop here, so moving the mouse within it does not
    // rebuild the card.
    if (characterId == hoveredId_) return;
    // Recorded before the lookup, so a character that is not found is not searched for again until
    // the hover changes.
    hoveredId_ = characterId;
    if (rect && editor_.isCharacterHoverEnabled() && viewModel_) {
        const QList<Character>& characters = viewModel_->characters();
        const auto found = std::find_if(characters.cbegin(), characters.cend(),
                                        [&](const Character& c) { return c.id == characterId; });
        if (found != characters.cend()) {
            openCard(*found, *rect);
            return;
        }
    }
    // Reached when the new name gets no card; the previous name's card must still go.
    closeCard();
}

CharacterHoverPopover* CharacterNameLinks::card() const {
    return card_;
}

// Needs a view model, which handleHover has checked. Closing first keeps it to one card at a time.
void CharacterNameLinks::openCard(const Character& character, const QRect& rect) {
    closeCard();
    HoverableTextView* view = editor_.textView();
    card_ = new CharacterHoverPopover(character, viewModel_->relationships(), viewModel_->characters(), view);
    // Closed by a click elsewhere or hidden: resting on the same name opens a new card.
    connect(card_, &CharacterHoverPopover::closed, this, [this, card = card_.data()] {
        // Ignores a signal from a card that has since been replaced.
        if (card != card_) return;
        // The signal is emitted from inside the card's own hideEvent, so it must not be deleted on
        // the spot.
        card_->deleteLater();
        card_ = nullptr;
        hoveredId_.reset();
    });
    card_->showAbove(QRect(view->viewport()->mapToGlobal(rect.topLeft()), rect.size()));
}

// Closed here, the hovered id stays until the mouse leaves the name.
void CharacterNameLinks::closeCard() {
    if (!card_) return;
    CharacterHoverPopover* card = card_;
    // card_ is cleared and the connection cut before hide(), which emits closed(): the handler
    // above would otherwise reset hoveredId_, and the next report over the same name would open
    // the card again.
    card_ = nullptr;
    disconnect(card, nullptr, this, nullptr);
    card->hide();
    card->deleteLater();
}

}  // namespace quillory

#include "moc_CharacterNameLinks.cpp"
