#include "Views/Editor/SceneCommentsView.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ViewModels/EditorArea.h"
#include "ViewModels/KeptSceneDetails.h"
#include "Views/Components/ClampedLabel.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/FocusReveal.h"
#include "Views/Components/FollowFields.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Field = EditorArea::Field;
namespace Colors = Theme::Colors;

constexpr int kAnchorDelayMs = 300;

QLabel* text(const QString& value, const QFont& font, Theme::Color color, double opacity = 1) {
    auto* label = new QLabel(value);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    tintText(label, color, opacity);
    return label;
}

// A plain button tinted gold.
QPushButton* plainButton(const QString& title, const QString& objectName) {
    auto* button = new QPushButton(title);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setFont(Theme::systemFont(10));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    tintText(button, Colors::text(Colors::gold));
    return button;
}

}  // namespace

QLabel* inspectorLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text.toUpper(), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::systemFont(10, QFont::DemiBold));
    tintText(label, Colors::sepia);
    return label;
}

// One comment: its symbol and quote, its note (or the note's editor) and, when its passage is gone,
// a line saying so. Taps and the context menu go to the list.
class SceneCommentsView::Row : public QWidget {
  public:
    Row(SceneCommentsView& list, SceneComment comment) : list_(list), comment_(std::move(comment)) {
        setObjectName(QStringLiteral("commentRow"));
        setProperty("commentId", comment_.id ? QVariant(*comment_.id) : QVariant());
        setCursor(Qt::PointingHandCursor);
        // Reached with Tab; Return or Space is its click, the menu key its menu.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(comment_.body.isEmpty() ? QStringLiteral("Empty note") : comment_.body);
    }
    const SceneComment& comment() const { return comment_; }

    void setParts(Decor::SymbolView* symbol, QLabel* missing) {
        symbol_ = symbol;
        missing_ = missing;
    }
    void anchor(const QString& plain) {
        const bool gone = !comment_.resolvedRange(plain);
        symbol_->setSymbol(gone                  ? QStringLiteral("exclamationmark.bubble")
                           : comment_.isResolved ? QStringLiteral("checkmark.bubble")
                                                 : QStringLiteral("bubble.left"));
        symbol_->setColor(gone ? Theme::SystemColors::orange : Colors::gold);
        missing_->setVisible(gone);
        setProperty("missing", gone);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, Colors::paper.color(comment_.isResolved ? 0.5 : 1));
    }
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                list_.tap(comment_);
                return;
            default:
                QWidget::keyPressEvent(event);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            list_.tap(comment_);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        // Owned by the row and opened without a loop of its own: the list is rebuilt while it is open.
        QMenu* menu = list_.menuFor(comment_).release();
        menu->setParent(this, menu->windowFlags());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

  private:
    SceneCommentsView& list_;
    SceneComment comment_;
    Decor::SymbolView* symbol_ = nullptr;
    QLabel* missing_ = nullptr;
};

SceneCommentsView::SceneCommentsView(EditorArea& viewModel, Scene scene, PlainText plainText, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), scene_(std::move(scene)), plainText_(std::move(plainText)) {
    setObjectName(QStringLiteral("sceneCommentsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(inspectorLabel(QStringLiteral("Comments")));
    header->addStretch(1);
    openCount_ = text(QString(), Theme::systemFont(10), Colors::text(Colors::gold));
    openCount_->setWordWrap(false);
    openCount_->setObjectName(QStringLiteral("openCommentCount"));
    header->addWidget(openCount_);
    column->addLayout(header);

    hint_ = text(QStringLiteral("Select text in the editor and press Ctrl+Alt+C to leave a note."),
                 Theme::systemFont(10), Colors::text(Colors::inkDust));
    hint_->setObjectName(QStringLiteral("commentsHint"));
    column->addWidget(hint_);

    openRows_ = new QWidget;
    auto* open = new QVBoxLayout(openRows_);
    open->setContentsMargins(0, 0, 0, 0);
    open->setSpacing(8);
    column->addWidget(openRows_);

    disclosure_ = new QToolButton;
    disclosure_->setObjectName(QStringLiteral("resolvedDisclosure"));
    disclosure_->setCheckable(true);
    disclosure_->setAutoRaise(true);
    // Open is shown by the arrow alone, not by a pressed button.
    disclosure_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    disclosure_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    disclosure_->setArrowType(Qt::RightArrow);
    disclosure_->setFont(Theme::systemFont(10));
    tintText(disclosure_, Colors::text(Colors::inkDust));
    connect(disclosure_, &QToolButton::toggled, this, [this](bool expanded) {
        resolvedExpanded_ = expanded;
        disclosure_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
        resolvedRows_->setVisible(expanded);
    });
    column->addWidget(disclosure_);

    resolvedRows_ = new QWidget;
    auto* resolved = new QVBoxLayout(resolvedRows_);
    resolved->setContentsMargins(0, 0, 0, 0);
    resolved->setSpacing(8);
    column->addWidget(resolvedRows_);

    anchorTimer_ = new QTimer(this);
    anchorTimer_->setSingleShot(true);
    anchorTimer_->setInterval(kAnchorDelayMs);
    connect(anchorTimer_, &QTimer::timeout, this, [this] { refreshAnchors(); });

    followFields(this, viewModel_, {Field::sceneComments}, [this] { rebuild(); });
    // A refused note is tried again wherever the writer's words are stored (leaving, closing); still
    // refused, it stays open and the failure reaches the close's question.
    connect(
        &viewModel_, &EditorArea::pendingSaveFlushRequested, this,
        [this] {
            if (!refused_ || editingId_ != refused_->id) return;
            const SceneComment comment = *refused_;
            editingId_.reset();
            if (viewModel_.updateSceneComment(comment, draft_))
                refused_.reset();
            else
                editingId_ = comment.id;
        },
        Qt::DirectConnection);
    takeRefusedNote();
    rebuild();
}

SceneCommentsView::~SceneCommentsView() {
    keepRefusedNote();
}

void SceneCommentsView::keepRefusedNote() {
    if (refused_ && editingId_ == refused_->id)
        KeptSceneDetails::keepCommentNote(viewModel_, {*refused_, draft_});
    refused_.reset();
}

void SceneCommentsView::takeRefusedNote() {
    if (!scene_.id) return;
    if (auto kept = KeptSceneDetails::takeCommentNote(viewModel_, *scene_.id)) {
        refused_ = kept->comment;
        editingId_ = kept->comment.id;
        draft_ = kept->body;
    }
}

void SceneCommentsView::setScene(Scene scene) {
    const bool other = scene.id != scene_.id;
    if (other) {
        keepRefusedNote();
        editingId_.reset();
    }
    scene_ = std::move(scene);
    if (other) takeRefusedNote();
    if (other && isVisible()) load();
}

void SceneCommentsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loadedFor_ || loadedFor_ != scene_.id) load();
}

void SceneCommentsView::load() {
    if (!scene_.id) return;
    loadedFor_ = scene_.id;
    viewModel_.loadSceneComments(*scene_.id);
}

void SceneCommentsView::textEdited() {
    anchorTimer_->start();
}

void SceneCommentsView::refreshAnchors() {
    anchorTimer_->stop();
    const QString plain = plainText_();
    for (Row* row : std::as_const(rows_)) row->anchor(plain);
}

void SceneCommentsView::rebuild() {
    // A rebuild while a note is being written keeps the caret where it was in the new editor.
    auto* writing = qobject_cast<QPlainTextEdit*>(window()->focusWidget());
    if (writing && (writing->objectName() != QStringLiteral("commentNoteEditor") || !isAncestorOf(writing)))
        writing = nullptr;
    const int caret = writing ? writing->textCursor().position() : 0;
    // The rows go with the keyboard they hold (a row, its note's Save or Cancel): it stays with the
    // comment, or the row now drawn where that one was, rather than going nowhere.
    std::optional<qint64> heldComment;
    int heldPlace = -1;
    if (QWidget* holder = window()->focusWidget(); holder && !writing && isAncestorOf(holder)) {
        const QList<Row*> shown = shownRows();
        for (int place = 0; place < shown.size(); ++place)
            if (shown[place] == holder || shown[place]->isAncestorOf(holder)) {
                heldComment = shown[place]->comment().id;
                heldPlace = place;
            }
    }
    for (QWidget* group : {openRows_, resolvedRows_})
        for (QWidget* row : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete row;
    rows_.clear();

    const QList<SceneComment>& comments = viewModel_.sceneComments();
    int open = 0, resolved = 0;
    for (const SceneComment& comment : comments) {
        QWidget* row = buildRow(comment);
        (comment.isResolved ? resolvedRows_ : openRows_)->layout()->addWidget(row);
        ++(comment.isResolved ? resolved : open);
    }
    openCount_->setText(QStringLiteral("%1 open").arg(open));
    openCount_->setVisible(open > 0);
    hint_->setVisible(comments.isEmpty());
    openRows_->setVisible(open > 0);
    disclosure_->setText(QStringLiteral("%1 resolved").arg(resolved));
    disclosure_->setVisible(resolved > 0);
    resolvedRows_->setVisible(resolved > 0 && resolvedExpanded_);
    refreshAnchors();
    if (heldPlace >= 0) keepKeyboardAt(heldComment, heldPlace);
    if (writing && editingId_)
        if (auto* note = findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor"))) {
            note->setFocus(Qt::OtherFocusReason);
            QTextCursor cursor = note->textCursor();
            cursor.setPosition(std::min(caret, int(note->document()->characterCount()) - 1));
            note->setTextCursor(cursor);
        }
    editPending();
}

QList<SceneCommentsView::Row*> SceneCommentsView::shownRows() const {
    QList<Row*> shown;
    for (QWidget* group : {openRows_, resolvedRows_}) {
        if (group->isHidden()) continue;
        for (int i = 0; i < group->layout()->count(); ++i)
            if (auto* row = dynamic_cast<Row*>(group->layout()->itemAt(i)->widget())) shown.append(row);
    }
    return shown;
}

void SceneCommentsView::keepKeyboardAt(std::optional<qint64> commentId, int place) {
    const QList<Row*> shown = shownRows();
    QWidget* next = nullptr;
    for (Row* row : shown)
        if (commentId && row->comment().id == commentId) next = row;
    if (!next && !shown.isEmpty()) next = shown.value(std::min<int>(place, shown.size() - 1));
    // The last open comment resolved into the folded list: the fold is where it went.
    if (!next && !disclosure_->isHidden()) next = disclosure_;
    if (next) next->setFocus(Qt::OtherFocusReason);
}

void SceneCommentsView::editComment(qint64 commentId) {
    pendingEdit_ = commentId;
    editPending();
}

void SceneCommentsView::editPending() {
    if (!pendingEdit_) return;
    for (const SceneComment& comment : viewModel_.sceneComments()) {
        if (comment.id != pendingEdit_) continue;
        pendingEdit_.reset();
        editNote(comment);
        return;
    }
}

QWidget* SceneCommentsView::buildRow(const SceneComment& comment) {
    auto* row = new Row(*this, comment);
    rows_.append(row);
    auto* stack = new QVBoxLayout(row);
    stack->setContentsMargins(6, 6, 6, 6);
    stack->setSpacing(4);

    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    auto* symbol = new Decor::SymbolView(QStringLiteral("bubble.left"), Colors::gold, 10);
    line->addWidget(symbol, 0, Qt::AlignTop);
    QFont quoteFont = Theme::serifFont(10);
    quoteFont.setItalic(true);
    // Two lines at most, the rest on hover; a link breaks at the panel's edge rather than widen it.
    auto* quote = new ClampedLabel(comment.quotedText.isEmpty()
                                       ? QStringLiteral("(no quote)")
                                       : QStringLiteral("\u201C%1\u201D").arg(comment.quotedText),
                                   2);
    quote->setFont(Fonts::forText(quoteFont, comment.quotedText));
    tintText(quote, Colors::sepia);
    quote->setObjectName(QStringLiteral("commentQuote"));
    line->addWidget(quote, 1);
    stack->addLayout(line);

    if (comment.id && editingId_ == comment.id) {
        auto* editor = new QPlainTextEdit(draft_);
        editor->setObjectName(QStringLiteral("commentNoteEditor"));
        editor->setFont(Theme::systemFont(11));
        editor->setFixedHeight(54);
        editor->setFrameShape(QFrame::NoFrame);
        // Tab goes on to Save and Cancel: a note is a line or two, not a page with tab stops.
        editor->setTabChangesFocus(true);
        onAppearanceChange(editor, [editor] {
            editor->setStyleSheet(
                QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                               " border-radius: 6px; padding: 3px; }")
                    .arg(Colors::paper.color().name(QColor::HexArgb),
                         Colors::ink.color().name(QColor::HexArgb),
                         Colors::edge.color().name(QColor::HexArgb)));
        });
        connect(editor, &QPlainTextEdit::textChanged, this,
                [this, editor] { draft_ = editor->toPlainText(); });
        stack->addWidget(editor);
        auto* buttons = new QHBoxLayout;
        QPushButton* saveButton = plainButton(QStringLiteral("Save"), QStringLiteral("saveNoteButton"));
        QPushButton* cancel = plainButton(QStringLiteral("Cancel"), QStringLiteral("cancelNoteButton"));
        buttons->addWidget(saveButton);
        buttons->addWidget(cancel);
        buttons->addStretch(1);
        stack->addLayout(buttons);
        // Both leave the editor after the current event: the button must not delete itself mid-click.
        connect(saveButton, &QPushButton::clicked, this, [this, comment] {
            editingId_.reset();
            const QString body = draft_;
            QTimer::singleShot(0, this, [this, comment, body] { storeNote(comment, body); });
        });
        connect(cancel, &QPushButton::clicked, this, [this] {
            editingId_.reset();
            refused_.reset();
            QTimer::singleShot(0, this, [this] { rebuild(); });
        });
    } else {
        const bool empty = comment.body.isEmpty();
        QFont noteFont = Theme::systemFont(11);
        noteFont.setStrikeOut(comment.isResolved);
        // A link or other long word breaks at the panel's edge rather than widen the panel.
        QLabel* note = paragraphLabel(empty ? QStringLiteral("Empty note") : comment.body, noteFont,
                                      empty ? Colors::text(Colors::inkDust) : Colors::ink, 1, nullptr);
        note->setObjectName(QStringLiteral("commentNote"));
        // Part of the row: its click and its menu are the row's, not a selection's "Copy".
        note->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->addWidget(note);
    }

    QLabel* missing = text(QStringLiteral("The commented text no longer exists."), Theme::systemFont(9),
                           Theme::Colors::text(Theme::SystemColors::orange));
    missing->setObjectName(QStringLiteral("commentMissing"));
    stack->addWidget(missing);
    row->setParts(symbol, missing);
    return row;
}

void SceneCommentsView::tap(const SceneComment& comment) {
    if (const std::optional<TextRange> range = comment.resolvedRange(plainText_()))
        viewModel_.setPendingCommentFocus(*range);
}

// The note's field takes the keyboard, the caret after its text.
void SceneCommentsView::editNote(const SceneComment& comment) {
    draft_ = comment.body;
    editingId_ = comment.id;
    rebuild();
    auto* note = findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor"));
    if (!note) return;
    note->setFocus(Qt::OtherFocusReason);
    note->moveCursor(QTextCursor::End);
    // The whole note with its Save and Cancel, not only the caret's line; after a rebuild a new
    // comment has asked for, which makes the note's row anew.
    QTimer::singleShot(0, this, [this] {
        if (auto* note = findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor")))
            revealWhole(note->parentWidget());
    });
}

void SceneCommentsView::storeNote(const SceneComment& comment, const QString& body) {
    if (viewModel_.updateSceneComment(comment, body)) {
        refused_.reset();
        return;
    }
    // The bar says why; the words stay in the note's editor for Save to try again.
    refused_ = comment;
    editingId_ = comment.id;
    draft_ = body;
    rebuild();
    if (auto* note = findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor"))) {
        note->setFocus(Qt::OtherFocusReason);
        note->moveCursor(QTextCursor::End);
    }
}

std::unique_ptr<QMenu> SceneCommentsView::menuFor(const SceneComment& comment) {
    auto menu = std::make_unique<QMenu>();
    // Each choice rebuilds the rows, the menu's owner among them: run once the menu has finished with
    // the key or click, which Qt goes on handling inside the menu after the action has fired.
    QAction* edit = menu->addAction(QStringLiteral("Edit Note"));
    connect(
        edit, &QAction::triggered, this, [this, comment] { editNote(comment); }, Qt::QueuedConnection);
    QAction* toggle =
        menu->addAction(comment.isResolved ? QStringLiteral("Reopen") : QStringLiteral("Mark Resolved"));
    connect(
        toggle, &QAction::triggered, this,
        [this, comment] { viewModel_.toggleSceneCommentResolved(comment); }, Qt::QueuedConnection);
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("Delete"));
    connect(
        remove, &QAction::triggered, this, [this, comment] { viewModel_.deleteSceneComment(comment); },
        Qt::QueuedConnection);
    return menu;
}

}  // namespace quillory

#include "moc_SceneCommentsView.cpp"
