/*
 * Builds the side panel in which a scene's title, status, point of view, summary, tags, notes and
 * comments are edited, together with the notes of its chapter. Text fields are working copies:
 * typing marks a copy in edited_ and restarts a timer, and save() hands the marked copies to the
 * view model. A mark goes only once the store has succeeded, and until then new values of the same
 * scene leave that copy alone. When the panel moves to another scene or is destroyed, refused
 * copies are handed to KeptSceneDetails, and seed() takes them back when the scene is shown again.
 * Status and point of view skip this path and are stored as soon as they are chosen.
 */
#include "Views/Editor/SceneInspectorView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ViewModels/EditorArea.h"
#include "ViewModels/KeptSceneDetails.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Components/ActionText.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/FocusReveal.h"
#include "Views/Components/FollowFields.h"
#include "Views/Editor/SceneCommentsView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Field = EditorArea::Field;
namespace Colors = Theme::Colors;

// Counted from the last edit, because each edit restarts the timer: keys at 0, 500 and 900 ms lead
// to one save at 1700 ms.
constexpr int kSaveDelayMs = 800;
// The widest the point-of-view button's name and arrow are drawn, beside the status picker.
constexpr int kPOVTextWidth = 120;

// A button opening a menu whose arrow, drawn in its lower right corner, keeps clear of the name:
// a Thai or Devanagari name fills the button's height and would run under it.
class MenuNameButton : public QToolButton {
  public:
    // Both hints grow by the same arrowRoom() that paintEvent() takes away from the label. If the
    // two differed, a name that fits by the hint would be cut or would reach the arrow.
    QSize sizeHint() const override { return QToolButton::sizeHint() + QSize(arrowRoom(), 0); }
    QSize minimumSizeHint() const override { return QToolButton::minimumSizeHint() + QSize(arrowRoom(), 0); }

  protected:
    // Draws in two passes: first the button with its text emptied, which gives the frame and the
    // arrow, then the label alone in a narrower rectangle. Drawn in one pass, the style would lay
    // the name over the full width.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        QStyleOptionToolButton frame = option;
        frame.text.clear();
        painter.drawComplexControl(QStyle::CC_ToolButton, frame);
        const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        // With a button 100 wide, a frame of 2 and an arrow room of 6, the label starts at 2 and
        // is 90 wide (100 - 2 - 2 - 6).
        option.rect = option.rect.adjusted(edge, edge, -edge - arrowRoom(), -edge);
        painter.drawControl(QStyle::CE_ToolButtonLabel, option);
    }

  private:
    int arrowRoom() const {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // The arrow takes the indicator's room less the part the label's own margin already gives.
        return style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this) / 2;
    }
};

QString trimmed(const QString& text) {
    return text.trimmed();
}

// Blank text means that there is no date, not an empty one. pendingEdit() and copyMatches() both
// go through here, so a field holding only spaces counts as equal to a scene without a story date.
std::optional<QString> storyDateOf(const QString& text) {
    const QString date = text.trimmed();
    return date.isEmpty() ? std::nullopt : std::optional<QString>(date);
}

// Spaces, tabs and the other space characters, but not line breaks.
bool isSpaceNotBreak(QChar c) {
    // QChar::isSpace() accepts line breaks as well, so they are excluded one by one, U+0085 (next
    // line) among them.
    return c.isSpace() && c != u'\n' && c != u'\r' && c != QChar::LineSeparator &&
           c != QChar::ParagraphSeparator && c != u'\v' && c != u'\f' && c != QChar(0x85);
}

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Theme::systemFont(10));
    tintText(label, Colors::text(Colors::inkDust));
    return label;
}

// Label, control and caption, 4 apart.
QWidget* group(QWidget* label, QWidget* control, QLabel* captionLabel = nullptr) {
    // The box has no parent yet; the layout it is added to gives it one. The label and the caption
    // may be null and are then left out, but the control is required.
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    if (label) stack->addWidget(label);
    stack->addWidget(control);
    if (captionLabel) stack->addWidget(captionLabel);
    return box;
}

QWidget* line(double opacity) {
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    onAppearanceChange(divider, [divider, opacity] {
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, Colors::sepia.color(opacity));
        divider->setPalette(palette);
    });
    return divider;
}

}  // namespace

// Order, repeated tags and spaces inside a tag are kept; only the ends of a piece are trimmed.
// "war, lost love ,,war" gives "war", "lost love", "war".
QStringList SceneInspectorView::parsedTags(const QString& tagText) {
    QStringList tags;
    // Chinese and Japanese keyboards type the full-width comma and the enumeration comma for a comma.
    QString text = tagText;
    text.replace(QChar(0xFF0C), u',').replace(QChar(0x3001), u',');
    // SkipEmptyParts drops the nothing between two commas, but a piece of spaces gets through. For
    // " " the first loop below moves `from` to 1, where it meets `to`, and the piece is dropped by
    // the length test.
    for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) {
        qsizetype from = 0, to = piece.size();
        while (from < to && isSpaceNotBreak(piece.at(from))) ++from;
        while (to > from && isSpaceNotBreak(piece.at(to - 1))) --to;
        if (to > from) tags.append(piece.mid(from, to - from));
    }
    return tags;
}

SceneInspectorView::SceneInspectorView(EditorArea& viewModel, Scene scene, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), scene_(std::move(scene)) {
    setObjectName(QStringLiteral("sceneInspectorView"));
    setAccessibleName(QStringLiteral("Scene inspector"));
    setAutoFillBackground(true);
    onAppearanceChange(this, [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Colors::parchment.color());
        setPalette(palette);
    });
    // The stored content serves until setPlainTextSource() gives another source. It must be set
    // before buildFields(), whose comments view receives a function that calls it: calling an
    // empty std::function throws.
    plainText_ = [this] { return decodePlainText(scene_.content); };

    saveTimer_ = new QTimer(this);
    saveTimer_->setSingleShot(true);
    saveTimer_->setInterval(kSaveDelayMs);
    connect(saveTimer_, &QTimer::timeout, this, [this] { save(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(line(0.15));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("inspectorScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildFields());
    scroll->viewport()->setAutoFillBackground(false);
    scroll->widget()->setAutoFillBackground(false);
    revealFocusedWidgets(scroll);
    column->addWidget(scroll, 1);

    // Another panel's save, the editor's store and every command that reads the stored scene.
    connect(
        &viewModel_, &EditorArea::pendingSaveFlushRequested, this, [this] { flush(); }, Qt::DirectConnection);
    followFields(this, viewModel_, {Field::characters}, [this] { rebuildPOVMenu(); });
    followFields(this, viewModel_, {Field::selectedChapter}, [this] {
        followChapter();
        refreshChapterSection();
    });
    // This comes after the widgets and the timer exist: seed() writes into the fields, rebuilds
    // the chips and may start the timer for copies brought back.
    seed();
    refreshHeader();
    rebuildPOVMenu();
    refreshChapterSection();
}

// The panel goes with its editor: what was typed is stored first.
SceneInspectorView::~SceneInspectorView() {
    // This still stores through viewModel_, a reference, so the view model must outlive the panel.
    // The fields can still be read here, as child widgets are deleted later, in the QWidget
    // destructor.
    keepRefused();
}

QWidget* SceneInspectorView::buildHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("inspectorHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(6);
    row->addWidget(new Decor::SymbolView(QStringLiteral("sidebar.right"), Colors::gold, 11));
    auto* title = new QLabel(QStringLiteral("Scene"));
    title->setFont(Theme::serifFont(13, QFont::DemiBold));
    tintText(title, Colors::ink);
    row->addWidget(title);
    row->addStretch(1);
    words_ = new QLabel;
    words_->setObjectName(QStringLiteral("inspectorWordCount"));
    words_->setFont(Theme::systemFont(10));
    tintText(words_, Colors::text(Colors::inkDust));
    row->addWidget(words_);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("closeInspectorButton"));
    close->setAccessibleName(QStringLiteral("Close inspector"));
    close->setToolTip(QStringLiteral("Close inspector (Ctrl+Alt+0)"));
    close->setAutoRaise(true);
    close->setIconSize(QSize(10, 10));
    onAppearanceChange(
        close, [close] { close->setIcon(Icons::tinted(QStringLiteral("xmark"), Colors::sepia.color())); });
    // The text is stored before the panel is told to go, so whatever reacts to the inspector
    // closing meets the stored values.
    connect(close, &QToolButton::clicked, this, [this] {
        flush();
        viewModel_.setShowSceneInspector(false);
    });
    row->addWidget(close);
    return header;
}

// Registers the field under its copy in fields_, which is how copyText() and setCopyText() find
// it. Enter stores at once instead of waiting for the timer.
QLineEdit* SceneInspectorView::lineField(Copy copy, const QString& objectName, const QString& placeholder) {
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setAccessibleName(placeholder);
    field->setPlaceholderText(placeholder);
    field->setFont(Theme::systemFont(12));
    fields_.insert(copy, field);
    // textChanged also fires when the code sets the text; seeding_ is what tells such a change
    // from typing.
    connect(field, &QLineEdit::textChanged, this, [this, copy] { edited(copy); });
    connect(field, &QLineEdit::returnPressed, this, [this] { flush(); });
    return field;
}

QPlainTextEdit* SceneInspectorView::textEditor(Copy copy, const QString& objectName, int height) {
    auto* editor = new QPlainTextEdit;
    editor->setObjectName(objectName);
    editor->setAccessibleName(objectName);
    editor->setFont(Theme::systemFont(12));
    editor->setFixedHeight(height);
    editor->setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next field instead of putting a tab character into the text.
    editor->setTabChangesFocus(true);
    onAppearanceChange(editor, [editor] {
        editor->setStyleSheet(
            QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                           " border-radius: 6px; padding: 4px; }")
                .arg(Colors::paper.color().name(QColor::HexArgb), Colors::ink.color().name(QColor::HexArgb),
                     Colors::edge.color().name(QColor::HexArgb)));
    });
    fields_.insert(copy, editor);
    connect(editor, &QPlainTextEdit::textChanged, this, [this, copy] { edited(copy); });
    return editor;
}

QWidget* SceneInspectorView::buildFields() {
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(16);

    title_ = lineField(Copy::title, QStringLiteral("titleField"), QStringLiteral("Untitled Scene"));
    stack->addWidget(group(inspectorLabel(QStringLiteral("Title")), title_));

    auto* statusAndPOV = new QWidget;
    statusAndPOV->setObjectName(QStringLiteral("statusAndPOV"));
    auto* pair = new QHBoxLayout(statusAndPOV);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(12);
    status_ = new QComboBox;
    status_->setObjectName(QStringLiteral("statusPicker"));
    status_->setAccessibleName(QStringLiteral("Status"));
    status_->setFont(Theme::systemFont(12));
    // The rows follow the order of allCases(), so a row number is also an index into it. The
    // handler below and refreshHeader() both count on this; sorting or filtering the rows would
    // store the wrong status.
    for (ContentStatus status : allCases<ContentStatus>())
        status_->addItem(displayName(status), QVariant::fromValue(int(status)));
    // activated comes only from the user's choice, not from setCurrentIndex(), so showing a
    // scene's status in refreshHeader() does not store it again.
    connect(status_, &QComboBox::activated, this,
            [this](int index) { setStatus(allCases<ContentStatus>().value(index, ContentStatus::draft)); });
    pair->addWidget(group(inspectorLabel(QStringLiteral("Status")), status_));
    pov_ = new MenuNameButton;
    pov_->setObjectName(QStringLiteral("povMenuButton"));
    pov_->setAccessibleName(QStringLiteral("POV"));
    pov_->setFont(Theme::systemFont(12));
    pov_->setAutoRaise(true);
    pov_->setPopupMode(QToolButton::InstantPopup);
    pov_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    povMenu_ = new QMenu(pov_);
    povMenu_->setObjectName(QStringLiteral("povMenu"));
    pov_->setMenu(povMenu_);
    pair->addWidget(group(inspectorLabel(QStringLiteral("POV")), pov_));
    pair->addStretch(1);
    stack->addWidget(statusAndPOV);

    summary_ = textEditor(Copy::summary, QStringLiteral("summaryField"), 70);
    stack->addWidget(group(inspectorLabel(QStringLiteral("Summary")), summary_,
                           caption(QStringLiteral("What happens, in a sentence or two"))));
    purpose_ = textEditor(Copy::purpose, QStringLiteral("purposeField"), 50);
    stack->addWidget(group(inspectorLabel(QStringLiteral("Purpose")), purpose_,
                           caption(QStringLiteral("Why this scene earns its place"))));
    conflict_ = textEditor(Copy::conflict, QStringLiteral("conflictField"), 50);
    stack->addWidget(group(inspectorLabel(QStringLiteral("Conflict")), conflict_,
                           caption(QStringLiteral("What is at stake or opposed here"))));
    storyDate_ = lineField(Copy::storyDate, QStringLiteral("storyDateField"),
                           QStringLiteral("e.g. Day 3, or 14 March"));
    stack->addWidget(group(inspectorLabel(QStringLiteral("Story date")), storyDate_,
                           caption(QStringLiteral("Groups scenes in Timeline and POV Manager."))));

    tags_ = lineField(Copy::tags, QStringLiteral("tagsField"), QStringLiteral("comma, separated"));
    // A second connection beside the one to edited(): the chips must also follow text set while
    // seeding_ is on, when edited() returns at once.
    connect(tags_, &QLineEdit::textChanged, this, [this] { refreshChips(); });
    chips_ = new QWidget;
    chips_->setObjectName(QStringLiteral("tagChips"));
    chipLayout_ = new FlowLayout(4, chips_);
    auto* tagGroup = group(inspectorLabel(QStringLiteral("Tags")), tags_);
    tagGroup->layout()->addWidget(chips_);
    stack->addWidget(tagGroup);

    notes_ = textEditor(Copy::notes, QStringLiteral("notesField"), 90);
    stack->addWidget(group(inspectorLabel(QStringLiteral("Notes")), notes_,
                           caption(QStringLiteral("Anything to remember on the next pass"))));
    stack->addWidget(line(0.2));

    // The function looks up plainText_ at each call instead of copying it, so a source set later
    // reaches the comments view too.
    comments_ = new SceneCommentsView(viewModel_, scene_, [this] { return plainText_(); });
    stack->addWidget(comments_);

    chapterSection_ = new QWidget;
    chapterSection_->setObjectName(QStringLiteral("chapterSection"));
    auto* chapter = new QVBoxLayout(chapterSection_);
    chapter->setContentsMargins(0, 0, 0, 0);
    chapter->setSpacing(16);
    chapter->addWidget(line(0.2));
    // It holds the chapter's title: a word longer than the column breaks rather than widen the panel.
    chapterLabel_ =
        paragraphLabel(QString(), Theme::systemFont(10, QFont::DemiBold), Colors::sepia, 1, nullptr);
    chapterLabel_->setObjectName(QStringLiteral("chapterNotesLabel"));
    chapterLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
    chapterNotes_ = textEditor(Copy::chapterNotes, QStringLiteral("chapterNotesField"), 70);
    chapter->addWidget(group(chapterLabel_, chapterNotes_));
    stack->addWidget(chapterSection_);
    stack->addStretch(1);
    return content;
}

// The copy must have been built in buildFields(). For one that is not in fields_, value() gives
// null, and the unchecked cast would then be dereferenced. Title, tags and story date are line
// edits, the others plain text editors.
QString SceneInspectorView::copyText(Copy copy) const {
    QWidget* field = fields_.value(copy);
    if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

void SceneInspectorView::setCopyText(Copy copy, const QString& text) {
    // Setting the same text again would still move the cursor and clear the undo history, so an
    // equal text is left alone.
    if (copyText(copy) == text) return;
    // The earlier value is kept and put back at the end, so a call made while seeding is already
    // on does not switch it off too soon.
    const bool wasSeeding = std::exchange(seeding_, true);
    QWidget* field = fields_.value(copy);
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setText(text);
        // A long title shows from its start, not its end, until the writer goes into it.
        if (!line->hasFocus()) line->setCursorPosition(0);
    } else
        static_cast<QPlainTextEdit*>(field)->setPlainText(text);
    seeding_ = wasSeeding;
}

// The text a copy is filled with from the scene.
QString SceneInspectorView::seedText(Copy copy, const Scene& scene) {
    switch (copy) {
        case Copy::title:
            return scene.title;
        case Copy::summary:
            return scene.summary;
        case Copy::purpose:
            return scene.purpose;
        case Copy::conflict:
            return scene.conflict;
        case Copy::notes:
            return scene.notes;
        case Copy::tags:
            // parsedTags() reads this form back: the tags "war" and "love" show as "war, love" and
            // parse to the same two.
            return scene.tags.join(QStringLiteral(", "));
        case Copy::storyDate:
            return scene.storyDateLabel.value_or(QString());
        // Chapter notes belong to the chapter, not the scene; seed() and followChapter() fill them
        // from the selected chapter.
        case Copy::chapterNotes:
            break;
    }
    return {};
}

// Whether the copy would store what the scene holds (so a trimmed title keeps its spaces in the field).
bool SceneInspectorView::copyMatches(Copy copy, const Scene& scene) const {
    // Compares what would be stored, not the raw text. With the tags "war" and "love" stored, a
    // field reading "war,love" matches, so followScene() does not rewrite it as "war, love" under
    // the writer's cursor.
    const QString text = copyText(copy);
    switch (copy) {
        case Copy::title:
            return trimmed(text) == scene.title;
        case Copy::summary:
            return text == scene.summary;
        case Copy::purpose:
            return text == scene.purpose;
        case Copy::conflict:
            return text == scene.conflict;
        case Copy::notes:
            return text == scene.notes;
        case Copy::tags:
            return parsedTags(text) == scene.tags;
        case Copy::storyDate:
            return storyDateOf(text) == scene.storyDateLabel;
        // The scene has no value to compare with, so this copy never counts as differing from it.
        case Copy::chapterNotes:
            return true;
    }
    return true;
}

// Filling the copies is not an edit.
void SceneInspectorView::seed() {
    // The order matters: the marks are cleared, the scene's values filled in, and only then are
    // kept copies laid over them and marked again. Filling afterwards would overwrite the writer's
    // text.
    edited_.clear();
    for (Copy copy : kSceneCopies) setCopyText(copy, seedText(copy, scene_));
    // Copies the library refused while the scene was left come back, still to be stored.
    if (const std::optional<SceneDetailsEdit> kept =
            scene_.id ? KeptSceneDetails::take(viewModel_, *scene_.id) : std::nullopt) {
        // setCopyText() runs with seeding_ on, so edited() does not mark the copy; it is marked by
        // hand here, or it would show but not be stored.
        const auto bring = [this](Copy copy, const std::optional<QString>& text) {
            if (!text) return;
            setCopyText(copy, *text);
            edited_.insert(copy);
        };
        bring(Copy::title, kept->title);
        bring(Copy::summary, kept->summary);
        bring(Copy::purpose, kept->purpose);
        bring(Copy::conflict, kept->conflict);
        bring(Copy::notes, kept->notes);
        if (kept->tags) bring(Copy::tags, kept->tags->join(QStringLiteral(", ")));
        // Two levels of optional: the outer one says whether the date was edited, the inner one
        // whether there is a date. An edit that cleared the date comes back as an empty field that
        // is still marked, so the clearing gets stored.
        if (kept->storyDateLabel) bring(Copy::storyDate, kept->storyDateLabel->value_or(QString()));
        // save() returns without storing unless this id is that of the scene shown.
        pendingSceneId_ = scene_.id;
        saveTimer_->start();
    }
    const std::optional<Chapter>& chapter = viewModel_.selectedChapter();
    setCopyText(Copy::chapterNotes, chapter ? chapter->notes : QString());
    if (const std::optional<QString> kept =
            KeptSceneDetails::takeChapterNotes(viewModel_, scene_.chapterId)) {
        setCopyText(Copy::chapterNotes, *kept);
        edited_.insert(Copy::chapterNotes);
        pendingSceneId_ = scene_.id;
        saveTimer_->start();
    }
    // Called directly because setCopyText() does nothing when the text is unchanged: a new panel
    // for a scene without tags would otherwise not hide its empty chip row.
    refreshChips();
}

// Untouched copies take the scene's new values.
void SceneInspectorView::followScene() {
    // If the title is being typed while a new summary arrives, only the summary field changes; the
    // title waits for its own save.
    for (Copy copy : kSceneCopies)
        if (!edited_.contains(copy) && !copyMatches(copy, scene_)) setCopyText(copy, seedText(copy, scene_));
}

void SceneInspectorView::followChapter() {
    const std::optional<Chapter>& chapter = viewModel_.selectedChapter();
    if (!edited_.contains(Copy::chapterNotes))
        setCopyText(Copy::chapterNotes, chapter ? chapter->notes : QString());
}

void SceneInspectorView::setScene(Scene scene) {
    if (scene.id != scene_.id) {
        // This must run while scene_ and the fields still belong to the old scene, as both are
        // read to store or keep what was typed.
        keepRefused();
        scene_ = std::move(scene);
        seed();
    } else {
        scene_ = std::move(scene);
        followScene();
    }
    comments_->setScene(scene_);
    refreshHeader();
    rebuildPOVMenu();
    refreshChapterSection();
}

void SceneInspectorView::setPlainTextSource(std::function<QString()> plainText) {
    plainText_ = std::move(plainText);
    comments_->refreshAnchors();
}

void SceneInspectorView::editComment(qint64 commentId) {
    comments_->editComment(commentId);
}

void SceneInspectorView::textEdited() {
    comments_->textEdited();
}

void SceneInspectorView::edited(Copy copy) {
    // Text filled in by the code arrives here too and must not be marked as the writer's.
    if (seeding_) return;
    edited_.insert(copy);
    // Remembers which scene the typing belongs to; save() and keepRefused() act only while that
    // scene is still the one shown.
    pendingSceneId_ = scene_.id;
    saveTimer_->start();
}

void SceneInspectorView::flush() {
    saveTimer_->stop();
    save();
}

// The scene's copies typed in and not stored yet.
SceneDetailsEdit SceneInspectorView::pendingEdit() const {
    // Members of untouched copies stay unset. A kept edit therefore brings back only what was
    // typed and does not cover newer values of the other fields.
    SceneDetailsEdit edit;
    if (edited_.contains(Copy::title)) edit.title = trimmed(title_->text());
    if (edited_.contains(Copy::summary)) edit.summary = summary_->toPlainText();
    if (edited_.contains(Copy::purpose)) edit.purpose = purpose_->toPlainText();
    if (edited_.contains(Copy::conflict)) edit.conflict = conflict_->toPlainText();
    if (edited_.contains(Copy::notes)) edit.notes = notes_->toPlainText();
    if (edited_.contains(Copy::tags)) edit.tags = parsedTags(tags_->text());
    if (edited_.contains(Copy::storyDate)) edit.storyDateLabel = storyDateOf(storyDate_->text());
    return edit;
}

// The panel leaves its scene: copies the library still refuses are kept for the scene's next panel.
void SceneInspectorView::keepRefused() {
    // After this attempt, what is left in edited_ is what the view model did not accept.
    flush();
    if (!scene_.id || pendingSceneId_ != scene_.id) return;
    // remove() is true only if the notes were marked. They are kept under the chapter's id and the
    // rest under the scene's, so the mark must be gone before the check below asks whether any
    // scene copies remain.
    if (edited_.remove(Copy::chapterNotes))
        KeptSceneDetails::keepChapterNotes(viewModel_, scene_.chapterId, chapterNotes_->toPlainText(),
                                           chapterTags_);
    if (!edited_.isEmpty()) KeptSceneDetails::keep(viewModel_, *scene_.id, pendingEdit());
    edited_.clear();
}

// Scene details and chapter notes are stored separately and can fail separately. If the title is
// refused and the notes are accepted, edited_ ends up holding only the title. The timer is not
// restarted after a refusal; the next edit or flush() tries again.
void SceneInspectorView::save() {
    saveTimer_->stop();
    if (edited_.isEmpty() || !scene_.id || pendingSceneId_ != scene_.id) return;
    const QSet<Copy> edited = edited_;
    const QSet<Copy> sceneCopies = edited - QSet<Copy>{Copy::chapterNotes};
    // A failed store is reported by the view model (the message bar); the copies stay typed.
    if (!sceneCopies.isEmpty() && viewModel_.storeSceneDetails(*scene_.id, pendingEdit()))
        edited_ -= sceneCopies;
    if (edited.contains(Copy::chapterNotes)) {
        // Typed while the scene's chapter was shown: they go to it, also once another is chosen.
        const std::optional<Chapter>& chapter = viewModel_.selectedChapter();
        // The selected chapter may be another one by now. Its notes and tags may be used only if
        // it is the scene's own chapter.
        const bool shown = chapter && chapter->id == scene_.chapterId;
        const QString notes = chapterNotes_->toPlainText();
        // Notes equal to the chapter's count as stored without a call. Otherwise the tags go along
        // with them: the current ones if the chapter is shown, else those refreshChapterSection()
        // last remembered.
        if ((shown && chapter->notes == notes) ||
            viewModel_.saveChapterNotes(scene_.chapterId, notes, shown ? chapter->tags : chapterTags_))
            edited_.remove(Copy::chapterNotes);
    }
}

void SceneInspectorView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden panel lives on, so its text is stored now instead of waiting for the timer.
    flush();
}

void SceneInspectorView::setStatus(ContentStatus status) {
    // A scene that has no id yet is passed as -1.
    viewModel_.storeSceneStatus(scene_.id.value_or(-1), status);
}

void SceneInspectorView::setPOV(std::optional<qint64> characterId) {
    // scene_ is not changed here; the button goes on naming the character in scene_ until
    // setScene() brings a new value.
    viewModel_.storeScenePOV(scene_.id.value_or(-1), characterId);
}

void SceneInspectorView::refreshHeader() {
    words_->setText(QStringLiteral("%1w").arg(scene_.wordCount));
    // A status that is not in the list gives -1, which leaves the picker with no row chosen.
    status_->setCurrentIndex(int(allCases<ContentStatus>().indexOf(scene_.status)));
}

void SceneInspectorView::rebuildPOVMenu() {
    QString name = QStringLiteral("No POV");
    // Clearing the menu deletes the actions it owns, and their connections with them, so
    // rebuilding does not pile up handlers.
    povMenu_->clear();
    connect(povMenu_->addAction(QStringLiteral("No POV")), &QAction::triggered, this,
            [this] { setPOV(std::nullopt); });
    povMenu_->addSeparator();
    for (const Character& character : viewModel_.characters()) {
        // character.id is tested first because two empty optionals compare equal: without the
        // test, a character with no id would match a scene that has no point of view.
        if (character.id && character.id == scene_.povCharacterId && name == QStringLiteral("No POV"))
            name = character.name;
        QAction* item = addNamedAction(povMenu_, character.name);
        // The id is captured by value, as `character` is gone by the time the entry is chosen.
        connect(item, &QAction::triggered, this, [this, id = character.id] { setPOV(id); });
    }
    // A long name is cut short rather than widen the panel past its column; the whole on hover.
    // The arrow's room comes out of the name's (with a letter's rounding to spare), so the button is no
    // wider beside the status picker.
    const int arrow = pov_->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, pov_);
    // With an arrow of 12, the name gets 108 of the 120 pixels.
    const QString shown = elidedText(pov_->fontMetrics(), name, Qt::ElideRight, kPOVTextWidth - arrow);
    pov_->setText(actionText(shown));
    pov_->setToolTip(shown == name ? QString() : name);
}

void SceneInspectorView::refreshChips() {
    // takeAt() hands over the layout item, and deleting that does not delete its widget, so the
    // chip is deleted separately, before the item that points to it.
    while (QLayoutItem* item = chipLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList tags = parsedTags(tags_->text());
    for (const QString& tag : tags) {
        auto* chip = new Decor::Capsule(tag, Colors::gold, 0.15, QMargins(6, 2, 6, 2));
        chip->setObjectName(QStringLiteral("tagChip"));
        chip->setFont(Theme::systemFont(10));
        chip->setTextColor(Colors::sepia);
        chip->setOneLine(true);
        chipLayout_->addWidget(chip);
    }
    // An empty row is hidden, so it leaves no gap below the tags field.
    chips_->setVisible(!tags.isEmpty());
}

void SceneInspectorView::refreshChapterSection() {
    const std::optional<Chapter>& chapter = viewModel_.selectedChapter();
    const bool shown = chapter && chapter->id && *chapter->id == scene_.chapterId;
    chapterSection_->setVisible(shown);
    // Leaving here keeps chapterTags_ as it was when the scene's chapter was last shown; save()
    // passes those tags along with notes stored after another chapter has been chosen.
    if (!shown) return;
    chapterLabel_->setText((QStringLiteral("Chapter notes — ") + chapter->title).toUpper());
    chapterTags_ = chapter->tags;
}

}  // namespace quillory

#include "moc_SceneInspectorView.cpp"
