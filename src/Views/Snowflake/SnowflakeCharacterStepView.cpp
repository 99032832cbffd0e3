/*
 * Edits one text field of a character, or in step 3 the whole sheet, beside a list of the
 * project's characters. Typing collects in dirty_ under the id in dirtyId_, and PlanEdit calls
 * store() to write it through the planner. Typing must be flushed before the selection moves on;
 * what the planner refuses goes to KeptPlanTexts and is taken back when that character is shown
 * again. Stored copies come back through the planner's characterStored signal and adopt(), which
 * updates the list and the sheet. The AI button flushes first and then only waits for the request
 * to settle.
 */
#include "Views/Snowflake/SnowflakeCharacterStepView.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include "ViewModels/KeptPlanTexts.h"
#include "ViewModels/Settled.h"
#include "ViewModels/SnowflakePlanner.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/SelectionSync.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

using Step = SnowflakePrompts::CharacterStep;

// Inside a one-line field's frame, as the text boxes below it keep 8 in all.
constexpr int kFieldTextInset = 4;

// The wording of one step. The strings are UTF-8 and have to be read with fromUtf8(), since some
// hold characters such as "…" or dashes beyond ASCII. `header` is a prefix that the character's
// name is appended to.
struct StepTexts {
    Step step;
    const char* objectName;
    const char* title;
    const char* help;
    const char* placeholder;
    const char* header;  // step 3 has the whole sheet instead
    const char* button;
    const char* busy;
};

// One entry for each step this view serves; the first is also what textsOf() falls back to.
const StepTexts kSteps[] = {
    {Step::summary, "snowflakeStep3View", "Step 3: Character Summaries",
     "Take about an hour for each major character and write a one-page summary sheet.\n\n"
     "Define the following:\n"
     "1. The character's name and role.\n"
     "2. Motivation: what do they want in the abstract?\n"
     "3. Goal: what do they want concretely?\n"
     "4. Conflict: what prevents them from reaching their goal?\n"
     "5. Epiphany: what will they learn, and how will they change?\n"
     "6. A one-paragraph summary of their storyline.",
     "Select a character or add a new one.", "", "AI Brainstorm Missing Fields", "Brainstorming..."},
    {Step::synopsis, "snowflakeStep5View", "Step 5: Character Synopses",
     "Take a day or two and write a one-page description of the story from the point of view of each major "
     "character, and a half-page description for the minor characters.\n\n"
     "This step is about getting into their heads and seeing how the plot directly impacts each of them.",
     "Select a character from the list.", "Synopsis from the POV of ", "AI Draft POV Synopsis",
     "Ghostwriting..."},
    {Step::chart, "snowflakeStep7View", "Step 7: Character Charts",
     "Take another week and expand your character descriptions into full character charts detailing "
     "everything "
     "there is to know about each character.\n\n"
     "Birthdate, description, history, motivation, goal… and, most important of all: how will this character "
     "change by the end of the novel?",
     "Select a character to define their full background.", "Full Description / Background for ",
     "AI Brainstorm Biography", "Brainstorming details..."},
};

const StepTexts& textsOf(Step step) {
    for (const StepTexts& texts : kSteps)
        if (texts.step == step) return texts;
    return kSteps[0];
}

// Only for display: the stored name stays empty, so the name field shows its placeholder and not
// "Unnamed".
QString listedName(const SnowflakeCharacter& c) {
    return c.name.isEmpty() ? QStringLiteral("Unnamed") : c.name;
}

// One name a row, no wider than the list: a long one ends in "…" at the list's edge, rather than
// running on behind a sideways scroll bar, and shows whole on hover.
class NameRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Without a view to measure against, the row keeps the width its text asks for.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
            size.setWidth(std::min(size.width(), view->viewport()->width()));
        return size;
    }

    // Shows the full name only when the row cuts it. With 180 pixels of room and a margin of 3, a
    // name up to 174 wide counts as fitting, and a tooltip left from another row is hidden. Both
    // outcomes return true, so the default tooltip handling does not run.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QRect room = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        // The style keeps a margin on each side of the text.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        if (QFontMetricsF(item.font).horizontalAdvance(item.text) <= room.width() - 2 * margin) {
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(event->globalPos(), item.text, view, option.rect);
        return true;
    }
};

}  // namespace

// Builds the page from top to bottom and loads the characters last, because load() ends in
// showSelected(), which needs the list, the panel and the selection sync.
SnowflakeCharacterStepView::SnowflakeCharacterStepView(SnowflakePlanner& viewModel, Step step,
                                                       SnowflakeProject project, QWidget* parent)
    : SnowflakeStepView(parent), planner_(viewModel), step_(step), project_(std::move(project)) {
    const StepTexts& texts = textsOf(step);
    setObjectName(QString::fromLatin1(texts.objectName));
    // Has to exist before buildPanel(), which connects the editors' loss of focus to its flush().
    edit_ = new PlanEdit(
        planner_, [this] { return store(); }, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(SnowflakeParts::title(QString::fromUtf8(texts.title)));
    column->addWidget(SnowflakeParts::help(QString::fromUtf8(texts.help)));
    if (step == Step::summary)
        column->addWidget(SnowflakeParts::quoteBox(
            QStringLiteral("Your Project Paragraph (Step 2):"), project_.step2Paragraph,
            QStringLiteral("No paragraph provided yet."), 3, QStringLiteral("paragraphBox")));

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    model_ = new RecordListModel<SnowflakeCharacter>(
        [](const SnowflakeCharacter& c, int role) -> QVariant {
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return listedName(c);
            return {};
        },
        RecordListModel<SnowflakeCharacter>::defaultKey(), this);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("characterList"));
    list_->setAccessibleName(QStringLiteral("Characters"));
    list_->setModel(model_);
    list_->setFixedWidth(200);
    // The view does not take ownership of a delegate; the parent given here deletes it with the
    // list.
    list_->setItemDelegate(new NameRowDelegate(list_));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setResizeMode(QListView::Adjust);
    // The list and the sheet take what the step leaves them, down to their minimum: asking for
    // more would make the whole page scroll and push "+ Add Character" out of sight.
    list_->setMinimumHeight(120);
    list_->setSizePolicy(list_->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFont(Theme::Typography::body());
    // The outline's style has its colours written into it, so it is built anew when the appearance
    // changes.
    onAppearanceChange(list_, [this] {
        list_->setStyleSheet(SnowflakeParts::outlineStyle(QStringLiteral("QListView")) +
                             QStringLiteral("QListView::item { padding: 4px 6px; }"));
    });
    // Lets eventFilter() see the Delete and Backspace keys pressed in the list.
    list_->installEventFilter(this);
    if (step == Step::summary) {
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list_, &QListView::customContextMenuRequested, this, [this](const QPoint& pos) {
            const SnowflakeCharacter* c = model_->recordAt(list_->indexAt(pos));
            // No record under the pointer means the click was on the empty part of the list, and
            // no menu opens.
            if (!c) return;
            // The step's own, gone with it if the step is rebuilt while the menu is open.
            auto* menu = new QMenu(this);
            // The id is copied because the record may be replaced or removed while the menu is
            // open; askToDelete() looks it up again.
            const qint64 id = *c->id;
            menu->addAction(QStringLiteral("Delete"), this, [this, id] { askToDelete(id); });
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(list_->viewport()->mapToGlobal(pos));
        });
    }
    left->addWidget(list_, 1);
    if (step == Step::summary) {
        auto* add = new QPushButton(QStringLiteral("+ Add Character"));
        add->setObjectName(QStringLiteral("addCharacter"));
        add->setFlat(true);
        add->setCursor(Qt::PointingHandCursor);
        onAppearanceChange(add, [add] {
            add->setStyleSheet(
                QStringLiteral("QPushButton { color: %1; border: none; background: transparent;"
                               " text-align: left; padding: 2px; }")
                    .arg(Theme::Colors::text(Theme::Colors::gold).color().name()));
        });
        connect(add, &QPushButton::clicked, this, [this] { addCharacter(); });
        left->addWidget(add, 0, Qt::AlignLeft);
    }
    row->addLayout(left);

    // The order of the pages matters: showSelected() uses index 0 for the placeholder and 1 for
    // the panel.
    right_ = new QStackedWidget;
    QLabel* placeholder = tintedLabel(QString::fromUtf8(texts.placeholder), Theme::Typography::body(),
                                      Theme::Colors::text(Theme::Colors::inkDust), right_);
    placeholder->setObjectName(QStringLiteral("selectionPlaceholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    right_->addWidget(placeholder);
    right_->addWidget(buildPanel());
    row->addWidget(right_, 1);
    column->addLayout(row, 1);
    returnEntersDetail(list_, right_);

    // Connects the list's current row and selectedId_ in both directions: the first function gives
    // the row to show, -1 for none, and the second takes the row the user chose. While removing_
    // is set, row changes caused by a deletion are ignored.
    sync_ = new SelectionSync(
        list_, [this] { return selectedId_ ? model_->rowOf(*selectedId_) : -1; },
        [this](int row) {
            if (removing_) return;
            if (const SnowflakeCharacter* c = model_->recordAt(row)) select(c->id);
        });
    // The signal is not limited to this step's own changes, so adopt() has to sort out copies that
    // do not concern this list.
    connect(&planner_, &SnowflakePlanner::characterStored, this,
            [this](const SnowflakeCharacter& stored) { adopt(stored); });
    load();
}

// The last chance to store what was typed. If it fails, the texts are kept outside the view, which
// is about to go.
SnowflakeCharacterStepView::~SnowflakeCharacterStepView() {
    if (!edit_->finish()) keepUnstored();
}

// Typing the library refused outlives the sheet it was typed in: kept for the character's next sheet.
void SnowflakeCharacterStepView::keepUnstored() {
    // A kept text is filed under its project, character and field, so without either id there is
    // nothing to file it under.
    if (dirtyId_ && project_.id)
        for (const auto& [field, value] : std::as_const(dirty_))
            KeptPlanTexts::keep(planner_, *project_.id, *dirtyId_, field, value);
    // dirtyId_ may stay as it is: with dirty_ empty, store() has nothing to write and reports
    // success.
    dirty_.clear();
}

// What was kept of the selected character's fields shown here comes back, still to be stored.
void SnowflakeCharacterStepView::takeKept() {
    if (!selectedId_) return;
    QList<Field> fields;
    // name_ exists only in step 3. The list is limited to the fields this step shows, so text kept
    // for a field of another step is left for that step to take.
    if (name_) fields << &SnowflakeCharacter::name << &SnowflakeCharacter::role;
    for (const auto& [field, editor] : std::as_const(texts_)) fields << field;
    for (Field field : fields) {
        const std::optional<QString> kept = KeptPlanTexts::take(planner_, *selectedId_, field);
        if (!kept) continue;
        // dirty_ can hold the texts of one character only. Leftovers of another are kept under
        // their own id before the id changes.
        if (dirtyId_ != selectedId_) {
            keepUnstored();
            dirtyId_ = selectedId_;
        }
        // Typing already waiting for this field is newer than the kept text and wins.
        if (std::none_of(dirty_.begin(), dirty_.end(), [&](const auto& d) { return d.first == field; }))
            dirty_.append({field, *kept});
        edit_->changed();
    }
}

// Builds the second page of right_. Step 3 gets the name, the role and five short texts inside a
// scroll area; the other steps get a header and one large editor. The editors are registered in
// texts_ with the field they edit, so loading, adopting and taking back kept texts can loop over
// them without knowing the step.
QWidget* SnowflakeCharacterStepView::buildPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("characterPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    const StepTexts& texts = textsOf(step_);
    auto addText = [&](Field field, const QString& objectName, const QString& label, int minimumHeight) {
        if (!label.isEmpty()) {
            QLabel* caption = tintedLabel(label, Theme::Typography::caption(),
                                          Theme::Colors::text(Theme::Colors::inkDust), panel);
            column->addWidget(caption);
        }
        auto* editor = new PlanTextEdit(objectName);
        editor->setMinimumHeight(minimumHeight);
        connect(editor, &PlanTextEdit::edited, this,
                [this, field, editor] { edited(field, editor->rawText()); });
        connect(editor, &PlanTextEdit::focusLost, edit_, &PlanEdit::flush);
        texts_.append({field, editor});
        // Only an editor taller than 80 takes spare height: the one created with 240 does and
        // fills the panel.
        column->addWidget(editor, minimumHeight > 80 ? 1 : 0);
    };
    if (step_ == Step::summary) {
        column->setSpacing(16);
        auto line = [&](Field field, const QString& placeholder, const QString& objectName,
                        const QFont& font) {
            auto* edit = new QLineEdit;
            edit->setObjectName(objectName);
            edit->setAccessibleName(placeholder);
            edit->setPlaceholderText(placeholder);
            edit->setFont(font);
            // Rounded-border fields keep their letters clear of the edge the keyboard's gold is drawn on.
            edit->setTextMargins(kFieldTextInset, 0, kFieldTextInset, 0);
            // textEdited() is emitted for typing but not for setText(), so showing another
            // character does not count as an edit.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, field](const QString& text) { edited(field, text); });
            // Return and the loss of focus both end the editing and store at once.
            connect(edit, &QLineEdit::editingFinished, edit_, &PlanEdit::flush);
            column->addWidget(edit);
            return edit;
        };
        name_ = line(&SnowflakeCharacter::name, QStringLiteral("Name"), QStringLiteral("characterName"),
                     Theme::Typography::sectionTitle());
        role_ = line(&SnowflakeCharacter::role, QStringLiteral("Role (e.g., Protagonist, Antagonist)"),
                     QStringLiteral("characterRole"), Theme::Typography::body());
        const std::tuple<Field, const char*, const char*> fields[] = {
            {&SnowflakeCharacter::motivation, "motivation", "Motivation (Abstract desire)"},
            {&SnowflakeCharacter::goal, "goal", "Goal (Concrete objective)"},
            {&SnowflakeCharacter::conflict, "conflict", "Conflict (What stands in their way?)"},
            {&SnowflakeCharacter::epiphany, "epiphany", "Epiphany (How they change)"},
            {&SnowflakeCharacter::oneParagraphSummary, "oneParagraphSummary", "One-Paragraph Storyline"},
        };
        for (const auto& [field, objectName, label] : fields) {
            auto* group = new QVBoxLayout;
            group->setSpacing(4);
            column->addLayout(group);
            QLabel* caption = tintedLabel(QString::fromUtf8(label), Theme::Typography::caption(),
                                          Theme::Colors::text(Theme::Colors::inkDust), panel);
            group->addWidget(caption);
            auto* editor = new PlanTextEdit(QString::fromLatin1(objectName));
            // One height whatever the sheet holds: a wrapped error line under the button makes the
            // sheet lay out at its fields' preferred heights, which moved every field down.
            editor->setFixedHeight(80);
            connect(editor, &PlanTextEdit::edited, this,
                    [this, field = field, editor] { edited(field, editor->rawText()); });
            connect(editor, &PlanTextEdit::focusLost, edit_, &PlanEdit::flush);
            texts_.append({field, editor});
            group->addWidget(editor);
        }
    } else {
        column->setSpacing(12);
        // A long name wraps: on one line it would widen the whole step past its column.
        header_ = paragraphLabel(QString(), Theme::Typography::sectionTitle(), Theme::Colors::ink, 1, panel);
        header_->setObjectName(QStringLiteral("panelHeader"));
        column->addWidget(header_);
        // The field follows from the step, so both steps that show a single text share this
        // branch.
        addText(SnowflakePrompts::field(step_), QStringLiteral("characterText"), QString(), 240);
    }
    button_ = new PlanAIButton(QString::fromUtf8(texts.button), QString::fromUtf8(texts.busy),
                               QStringLiteral("aiButton"));
    connect(button_, &QPushButton::clicked, this, [this] { generate(); });
    column->addWidget(button_, 0, step_ == Step::summary ? Qt::AlignLeft : Qt::AlignRight);
    error_ = SnowflakeParts::errorLine(QStringLiteral("aiError"));
    column->addWidget(error_);
    // The large editor of the other steps fits itself to the height, so their panel needs no
    // scroll area.
    if (step_ != Step::summary) return panel;
    // Takes the height left over, so the fields stay together at the top of a tall sheet.
    column->addStretch(1);
    // The sheet scrolls by itself, so the AI button stays in reach however small the window.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("characterSheet"));
    // The sheet follows the width of the scroll area, which has no sideways scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setMinimumHeight(160);
    // Ignoring the preferred height keeps the long sheet from stretching the page; it gets what is
    // left, but at least 160.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    panel->setAutoFillBackground(false);
    scroll->setWidget(panel);
    return scroll;
}

// Replaces only the copy that later calls read, such as the project id; the list and the sheet are
// not reloaded.
void SnowflakeCharacterStepView::setProject(const SnowflakeProject& project) {
    project_ = project;
}

// False means that typing could not be stored. It then stays in dirty_, and the sheet still shows
// it.
bool SnowflakeCharacterStepView::flush() {
    return edit_->flush();
}

// Looked up by id each time, because a row or a pointer does not survive changes of the list. Null
// without a selection; use the result before the next setRecords().
const SnowflakeCharacter* SnowflakeCharacterStepView::selected() const {
    return selectedId_ ? model_->recordAt(model_->rowOf(*selectedId_)) : nullptr;
}

// Selects the first character when none is selected. If reading fails, the list stays as it was;
// with an empty list the placeholder shows.
void SnowflakeCharacterStepView::load() {
    if (!project_.id) return;
    if (auto characters = planner_.characters(*project_.id)) {
        model_->setRecords(*characters);
        if (!selectedId_ && !characters->isEmpty()) selectedId_ = characters->first().id;
    }
    showSelected();
}

// The flush has to come before selectedId_ changes, while the typing still belongs to the
// character on show. Choosing the same character again returns early, so it neither stores nor
// reloads the fields under the cursor.
void SnowflakeCharacterStepView::select(std::optional<qint64> id) {
    if (id == selectedId_) return;
    if (!edit_->flush()) keepUnstored();
    selectedId_ = id;
    error_->hide();
    showSelected();
}

// Fills the sheet for selectedId_. Kept texts are taken first, so that they are already in dirty_
// when it is laid over the stored record below.
void SnowflakeCharacterStepView::showSelected() {
    takeKept();
    sync_->refresh();
    const SnowflakeCharacter* stored = selected();
    right_->setCurrentIndex(stored ? 1 : 0);
    if (!stored) return;
    // A copy: unstored typing is laid over it without touching the model, and it stays valid when
    // setRecords() replaces the record `stored` points to.
    SnowflakeCharacter shown = *stored;
    if (dirtyId_ == selectedId_)
        for (const auto& [field, value] : std::as_const(dirty_)) shown.*field = value;
    const SnowflakeCharacter* character = &shown;
    if (name_) {
        name_->setText(character->name);
        role_->setText(character->role);
        // A name not stored yet, for example one just taken back, has to show in the list as well,
        // as it does while typing.
        if (shown.name != stored->name) {
            QList<SnowflakeCharacter> records = model_->records();
            records[model_->rowOf(*selectedId_)].name = shown.name;
            model_->setRecords(records);
        }
    }
    if (header_) header_->setText(QString::fromUtf8(textsOf(step_).header) + character->name);
    for (const auto& [field, editor] : texts_) editor->load(character->*field);
    refreshButton();
}

// A stored copy from any step or reply: the list shows it, and the sheet takes the fields that hold
// no typing of its own.
void SnowflakeCharacterStepView::adopt(const SnowflakeCharacter& stored) {
    // Drops copies of another project and of characters the list does not hold, so an update
    // cannot add a row. The stored copy must have an id.
    if (stored.projectId != project_.id.value_or(-1) || model_->rowOf(*stored.id) < 0) return;
    SnowflakeCharacter shown = stored;
    const bool typing = dirtyId_ == stored.id;
    // Unstored typing is laid over the copy, so the list keeps the name as typed even if the
    // stored one is older.
    if (typing)
        for (const auto& [field, value] : dirty_) shown.*field = value;
    QList<SnowflakeCharacter> records = model_->records();
    records[model_->rowOf(*stored.id)] = shown;
    model_->setRecords(records);
    if (stored.id != selectedId_) return;
    for (const auto& [field, editor] : texts_)
        if (!typing || editor->rawText() == stored.*field || editor->rawText() == shown.*field)
            editor->load(shown.*field);
    if (header_) header_->setText(QString::fromUtf8(textsOf(step_).header) + shown.name);
}

// Records one change of a field and leaves the writing to PlanEdit. Without a selection there is
// no character to record it for.
void SnowflakeCharacterStepView::edited(Field field, const QString& value) {
    if (!selectedId_) return;
    if (dirtyId_ != selectedId_) {
        // store() writes dirty_ under dirtyId_, so the earlier character's texts must be out
        // before the id changes; otherwise they would land in the new character.
        if (!edit_->flush()) keepUnstored();
        dirtyId_ = selectedId_;
        dirty_.clear();
    }
    // Each field has one entry that holds its latest text: typing "A", "An", "Ann" leaves the
    // single value "Ann".
    auto it =
        std::find_if(dirty_.begin(), dirty_.end(), [&](const auto& entry) { return entry.first == field; });
    if (it == dirty_.end())
        dirty_.append({field, value});
    else
        it->second = value;
    if (field == &SnowflakeCharacter::name) {
        // The list shows the name as it is typed.
        QList<SnowflakeCharacter> records = model_->records();
        records[model_->rowOf(*selectedId_)].name = value;
        model_->setRecords(records);
    }
    refreshButton();
    // Comes last, so that a store started from here already finds the new value in dirty_.
    edit_->changed();
}

// Writes the waiting texts and returns whether nothing is left unstored; having nothing to write
// counts as success. After a failure the values go back to dirty_, except for fields typed in
// since: if "win" failed and "win all" was typed meanwhile, "win all" stays.
bool SnowflakeCharacterStepView::store() {
    if (!dirtyId_ || dirty_.isEmpty()) return true;
    const QList<std::pair<Field, QString>> values = dirty_;
    const qint64 id = *dirtyId_;
    // Emptied before the call, so that typing which arrives while it runs can be told apart from
    // the values being written.
    dirty_.clear();
    // Only the typed fields are set on the character, so changes made to its other fields
    // elsewhere are not overwritten.
    if (planner_.updateCharacter(id, [&](SnowflakeCharacter& c) {
            for (const auto& [field, value] : values) c.*field = value;
        }))
        return true;
    // Kept for the next try; typing since then wins.
    for (const auto& entry : values)
        if (std::none_of(dirty_.begin(), dirty_.end(), [&](const auto& d) { return d.first == entry.first; }))
            dirty_.append(entry);
    return false;
}

void SnowflakeCharacterStepView::addCharacter() {
    if (!project_.id) return;
    // The result can be ignored: select() below flushes again and keeps what is still refused. If
    // no character is added, the typing just stays in dirty_.
    edit_->flush();
    if (auto added = planner_.addCharacter(*project_.id)) {
        QList<SnowflakeCharacter> records = model_->records();
        // The list may hold the new character already, and a second row with the same id must not
        // appear.
        if (model_->rowOf(*added->id) < 0) records.append(*added);
        model_->setRecords(records);
        select(added->id);
        if (name_) {
            name_->setFocus();
            // With the whole name selected, the first key typed replaces it.
            name_->selectAll();
        }
    }
}

void SnowflakeCharacterStepView::askToDelete(qint64 id) {
    const int row = model_->rowOf(id);
    // The character may have left the list since the menu was opened.
    if (row < 0) return;
    SnowflakeParts::askToDelete(
        this, listedName(*model_->recordAt(row)), QStringLiteral("deleteCharacterQuestion"), [this, id] {
            // Typing for this character is dropped, so that no later store() tries to write to a
            // deleted record.
            if (dirtyId_ == id) {
                dirty_.clear();
                dirtyId_.reset();
            }
            // A refused deletion leaves the list and the selection as they are.
            if (!planner_.deleteCharacter(id)) return;
            QList<SnowflakeCharacter> records = model_->records();
            records.removeIf([id](const SnowflakeCharacter& c) { return c.id == id; });
            // Deleting the selected character moves the selection to the first one left, or to
            // none. Deleting another keeps the selection.
            if (selectedId_ == id) selectedId_ = records.isEmpty() ? std::nullopt : records.first().id;
            // Changing the records can move the list's current row, which would reach select() and
            // override the choice made above. showSelected() brings the list in line afterwards.
            removing_ = true;
            model_->setRecords(records);
            removing_ = false;
            showSelected();
        });
}

// Offers the keys only in step 3, the one step where characters are added and deleted. The key is
// consumed, so the list does not handle it as well.
bool SnowflakeCharacterStepView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && step_ == Step::summary) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && selectedId_) {
                askToDelete(*selectedId_);
                return true;
            }
        }
    }
    return SnowflakeStepView::eventFilter(watched, event);
}

void SnowflakeCharacterStepView::refreshButton() {
    const SnowflakeCharacter* character = selected();
    // Step 3 asks for a name first and reads it from the field, so it counts as soon as it is
    // typed. The other steps have no name field and skip the check.
    const bool named = step_ != Step::summary || (name_ && !name_->text().isEmpty());
    button_->setEnabled(character && !generating_ && named);
}

// One request at a time for the whole view: generating_ stays set when another character is
// selected meanwhile, so the button remains disabled until the reply or the failure.
void SnowflakeCharacterStepView::generate() {
    if (!selectedId_ || generating_) return;
    // The request gets only the step and the id, so the typed text has to be stored first to be
    // taken into account.
    edit_->flush();
    generating_ = true;
    button_->setBusy(true);
    error_->hide();
    refreshButton();
    // Handles only the end of the request. The text itself arrives as a stored copy through
    // adopt(), which also finds the right character if the selection has moved.
    whenSettled(this, planner_.requestCharacterText(step_, *selectedId_),
                [this](QFuture<SnowflakeCharacter> settled) {
                    generating_ = false;
                    button_->setBusy(false);
                    refreshButton();
                    try {
                        // The future has settled, so this does not block; it is called because it
                        // throws again the exception the request ended with.
                        settled.waitForFinished();
                    } catch (...) {
                        SnowflakeParts::showError(error_, std::current_exception());
                    }
                });
}

}  // namespace quillory

#include "moc_SnowflakeCharacterStepView.cpp"
