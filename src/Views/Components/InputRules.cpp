#include "Views/Components/InputRules.h"
#include "Views/Components/PaintedBoard.h"
#include "Views/Components/SelectionSync.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "Views/Components/TabChain.h"

namespace quillory {

namespace {

// The viewport of the nearest scroll view that shows `widget` in its content.
QWidget* scrollingViewport(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        if (area && area->viewport() == w) return w;
    }
    return nullptr;
}

// Qt sends the pointer's leave only to a hidden widget that was the last to receive the mouse itself,
// never to what it holds: a page hidden over a card would keep that card lit.
void forgetPointer(QWidget* widget) {
    if (!widget->testAttribute(Qt::WA_UnderMouse)) return;
    widget->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
    if (widget->testAttribute(Qt::WA_Hover)) {
        const QPointF away(-1, -1);
        QHoverEvent hoverLeave(QEvent::HoverLeave, away, away, away);
        QCoreApplication::sendEvent(widget, &hoverLeave);
    }
}

// The text box a key or a click on `watched` pastes into: the box itself, or the box its viewport shows.
QWidget* textBoxOf(QObject* watched) {
    auto* widget = static_cast<QWidget*>(watched);
    if (qobject_cast<QLineEdit*>(widget)) return widget;
    for (QWidget* w : {widget, widget->parentWidget()})
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return w;
    return nullptr;
}

// A paste into `box` that would crash, or that would only throw away the selected text: a line field
// replaces its selection even with no text to paste.
bool pasteWouldHarm(const QWidget* box, QClipboard::Mode mode) {
    if (qobject_cast<const QLineEdit*>(box)) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return !clipboard || clipboard->text(mode).isEmpty();
    }
    return !canPasteSafely(mode);
}

bool breaksLine(QChar c) {
    return c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// The length Qt gives every line field unless told otherwise.
constexpr int kQtLineCap = 32767;

// Text for a one-line field: its line breaks and tabs as spaces, and no space at either end. A line
// field would keep them, unseen, and a title holding them breaks every place that shows it on one line.
QString asOneLine(const QString& text) {
    QString line;
    for (const QChar c : text) {
        if (!breaksLine(c))
            line += c;
        else if (!line.isEmpty() && !line.endsWith(u' '))
            line += u' ';
    }
    return line.trimmed();
}

// Whether `box` takes only plain text, typed into it: a line field, or a text box that keeps no
// formatting.
bool takesPlainTextOnly(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box)) return !plain->isReadOnly();
    const auto* rich = qobject_cast<const QTextEdit*>(box);
    return rich && !rich->isReadOnly() && !rich->acceptRichText();
}

// What `box` should be given of pasted or dropped `data` where Qt would give it the wrong thing: lines
// for a one-line field as one line (nothing when only breaks and spaces came), and HTML that came
// without text (Qt reads only the text) with the HTML's words as its text. Null where Qt's own way
// is right.
std::unique_ptr<QMimeData> asPlainTextFor(const QWidget* box, const QMimeData* data) {
    if (!data || !takesPlainTextOnly(box)) return nullptr;
    const bool textless = data->text().isEmpty();
    if (textless && !data->hasHtml()) return nullptr;
    auto plain = std::make_unique<QMimeData>();
    if (qobject_cast<const QLineEdit*>(box)) {
        const QString text = plainTextOf(data);
        if (!textless && std::none_of(text.cbegin(), text.cend(), breaksLine)) return nullptr;
        plain->setText(asOneLine(text));
        return plain;
    }
    if (!textless) return nullptr;
    // The HTML too, for a box that makes something of it.
    plain->setHtml(data->html());
    plain->setText(plainTextOf(data));
    return plain;
}

// The protected paste of Qt's text boxes, which boxes of the application refine: a paste made here
// goes the road the box's own paste would.
struct PlainBox : QPlainTextEdit {
    using QPlainTextEdit::insertFromMimeData;
};
struct RichBox : QTextEdit {
    using QTextEdit::insertFromMimeData;
};

void insertInto(QWidget* box, const QMimeData* data) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->insert(data->text());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        (plain->*(&PlainBox::insertFromMimeData))(data);
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        (rich->*(&RichBox::insertFromMimeData))(data);
}

// A paste into a box that takes plain text only, of what Qt would paste wrongly (see asPlainTextFor),
// made here at the caret or, for the middle button, at `at` in the box's viewport. False when Qt's
// own paste is right.
bool pastedAsPlainText(QWidget* box, QClipboard::Mode mode, std::optional<QPoint> at = std::nullopt) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection())) return false;
    const std::unique_ptr<QMimeData> plain = asPlainTextFor(box, clipboard->mimeData(mode));
    if (!plain) return false;
    if (plain->text().isEmpty()) return true;
    if (at) {
        if (auto* text = qobject_cast<QPlainTextEdit*>(box))
            text->setTextCursor(text->cursorForPosition(*at));
        else if (auto* rich = qobject_cast<QTextEdit*>(box))
            rich->setTextCursor(rich->cursorForPosition(*at));
    }
    insertInto(box, plain.get());
    return true;
}

// A paste that Qt would take into a text box but cannot survive: held back, as pasting nothing.
bool holdsBackPaste(QObject* watched, QEvent* event) {
    QClipboard::Mode mode = QClipboard::Clipboard;
    std::optional<QPoint> at;
    if (event->type() == QEvent::KeyPress) {
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // The window system's selection, pasted by the middle button.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton) return false;
        mode = QClipboard::Selection;
        at = mouse->position().toPoint();
    } else {
        return false;
    }
    QWidget* box = textBoxOf(watched);
    if (!box) return false;
    if (!pastedAsPlainText(box, mode, at) && !pasteWouldHarm(box, mode)) return false;
    event->accept();
    return true;
}

// A paste on a list's or table's current cell that typing would open: Qt's views start an edit only for
// typed letters, and the Edit menu's Paste, which holds Ctrl+V in a window, finds no paste in a view, so
// the paste was lost. The cell opens and `deliver` hands the paste to its editor, which takes it by the
// rules of any paste into that box; with nothing to paste nothing opens. False where the view has no
// such cell.
bool pasteIntoCurrentCell(QAbstractItemView* view, const std::function<void(QWidget* editor)>& deliver) {
    const QModelIndex current = view->currentIndex();
    // A cell already open has its own editor, which takes its keys itself.
    if (!current.isValid() || view->indexWidget(current) ||
        !(view->editTriggers() & QAbstractItemView::AnyKeyPressed) || !(current.flags() & Qt::ItemIsEditable))
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !canPasteSafely(QClipboard::Clipboard) ||
        plainTextOf(clipboard->mimeData()).trimmed().isEmpty())
        return true;
    view->edit(current);
    if (QWidget* editor = view->indexWidget(current)) {
        while (editor->focusProxy()) editor = editor->focusProxy();
        deliver(editor);
    }
    return true;
}

bool pastesIntoCurrentCell(QObject* watched, QEvent* event) {
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!view || !key->matches(QKeySequence::Paste)) return false;
    const bool taken = pasteIntoCurrentCell(view, [key](QWidget* editor) {
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(editor, &again);
    });
    if (taken) event->accept();
    return taken;
}

// Whether `data` brings files (a drag from a file manager): a text box would take their paths as text.
bool bringsFiles(const QMimeData* data) {
    if (!data || !data->hasUrls()) return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}

// The protected question of Qt's text boxes: whether the box takes `data` at all.
struct PlainAsker : QPlainTextEdit {
    using QPlainTextEdit::canInsertFromMimeData;
};
struct RichAsker : QTextEdit {
    using QTextEdit::canInsertFromMimeData;
};

// A drop of `data` into a text box (not a line field) lands as a paste would, at the caret placed
// where it was dropped: Qt's own drop inserts inside an edit block, so the box's layout has not
// followed the new text when it scrolls to the caret, and a long text, or one dropped low in a small
// box, read a line that was not there. A passage moved within its box leaves where it was after it
// has landed, in the same undo step; dropped onto itself it stays. False when the box takes nothing.
bool dropsAsPaste(QWidget* box, QDropEvent* drop, QWidget* receiver, const QMimeData* data,
                  Qt::DropAction action) {
    auto* area = static_cast<QAbstractScrollArea*>(box);
    const QPoint at = area->viewport()->mapFrom(receiver, drop->position().toPoint());
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    auto* rich = qobject_cast<QTextEdit*>(box);
    if ((plain && (plain->isReadOnly() || !(plain->*(&PlainAsker::canInsertFromMimeData))(data))) ||
        (rich && (rich->isReadOnly() || !(rich->*(&RichAsker::canInsertFromMimeData))(data))))
        return false;
    // The box's own drag ends as its drop would have ended it: no drop caret left, no scrolling on.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(area->viewport(), &leave);
    QTextCursor landing = plain ? plain->cursorForPosition(at) : rich->cursorForPosition(at);
    QTextCursor moved = plain ? plain->textCursor() : rich->textCursor();
    const auto* from = qobject_cast<const QWidget*>(drop->source());
    const bool within =
        action == Qt::MoveAction && from && (from == box || box->isAncestorOf(from)) && moved.hasSelection();
    if (within && landing.position() >= moved.selectionStart() && landing.position() <= moved.selectionEnd())
        return true;
    if (plain)
        plain->setTextCursor(landing);
    else
        rich->setTextCursor(landing);
    insertInto(box, data);
    if (within) {
        moved.joinPreviousEditBlock();
        moved.removeSelectedText();
        moved.endEditBlock();
    }
    return true;
}

// A drop into a text box arrives as a paste of the same data would (see asPlainTextFor and
// dropsAsPaste), and text dragged from one box into another, or from another program, is copied: Qt's
// text boxes take the drag's own default, a move, and the box it came from then loses the text. Files
// are refused.
bool takesDrop(QObject* watched, QEvent* event) {
    QWidget* box = textBoxOf(watched);
    if (!box) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const auto refuse = [drop] {
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    };
    if (bringsFiles(drop->mimeData())) return refuse();
    const std::unique_ptr<QMimeData> plain = asPlainTextFor(box, drop->mimeData());
    if (plain && plain->text().isEmpty()) return refuse();
    const auto* from = qobject_cast<const QWidget*>(drop->source());
    const bool copies = event->type() == QEvent::Drop && drop->dropAction() == Qt::MoveAction &&
                        (drop->possibleActions() & Qt::CopyAction) &&
                        !(from && (from == box || box->isAncestorOf(from)));
    const QMimeData* data = plain ? plain.get() : drop->mimeData();
    if (event->type() == QEvent::Drop && !qobject_cast<QLineEdit*>(box)) {
        const Qt::DropAction action = copies ? Qt::CopyAction : drop->dropAction();
        if (!dropsAsPaste(box, drop, static_cast<QWidget*>(watched), data, action)) return refuse();
        drop->setDropAction(action);
        drop->accept();
        return true;
    }
    if (!plain && !copies) return false;
    const Qt::DropActions actions = copies ? Qt::CopyAction : drop->possibleActions();
    const QPoint point = drop->position().toPoint();
    std::unique_ptr<QDropEvent> again;
    if (event->type() == QEvent::DragEnter)
        again = std::make_unique<QDragEnterEvent>(point, actions, data, drop->buttons(), drop->modifiers());
    else if (event->type() == QEvent::DragMove)
        again = std::make_unique<QDragMoveEvent>(point, actions, data, drop->buttons(), drop->modifiers());
    else
        again = std::make_unique<QDropEvent>(drop->position(), actions, data, drop->buttons(),
                                             drop->modifiers(), QEvent::Drop);
    if (!copies) again->setDropAction(drop->dropAction());
    QCoreApplication::sendEvent(watched, again.get());
    drop->setDropAction(again->isAccepted() ? again->dropAction() : Qt::IgnoreAction);
    drop->setAccepted(again->isAccepted());
    return true;
}

// Qt's own menu of a box that takes plain text only pastes past these rules (lines into a one-line
// field kept their breaks) and greys its Paste out for HTML that came without text: its Paste takes
// the road the keys take.
void pastesByTheseRules(QMenu* menu) {
    QWidget* box = menu->parentWidget() ? textBoxOf(menu->parentWidget()) : nullptr;
    if (!box || !takesPlainTextOnly(box)) return;
    // A line field's menu names its actions only by their texts, each ending in its keys.
    const QString keys = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    const QList<QAction*> actions = menu->actions();
    const auto found = std::find_if(actions.cbegin(), actions.cend(), [&](const QAction* action) {
        return action->objectName() == QStringLiteral("edit-paste") || action->text().endsWith(keys);
    });
    if (found == actions.cend()) return;
    QAction* paste = *found;
    QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
    QObject::connect(paste, &QAction::triggered, box, [box] { pasteInto(box); });
    if (const QClipboard* clipboard = QGuiApplication::clipboard(); !paste->isEnabled() && clipboard)
        if (const auto plain = asPlainTextFor(box, clipboard->mimeData()); plain && !plain->text().isEmpty())
            paste->setEnabled(true);
}

// A sheet that asks for text first and left the keyboard to Qt, which gives it to a button or to
// nothing: the keyboard goes into that first field, its text selected, so typing at once replaces it.
// A sheet that put the keyboard in a line itself has that line's text selected.
void giveFirstField(QDialog* sheet) {
    if (!sheet->isVisible()) return;
    QWidget* focus = sheet->focusWidget();
    if (focus && sheet->isAncestorOf(focus) && !qobject_cast<const QAbstractButton*>(focus)) {
        // The sheet chose the field; what it holds is still a default to type over.
        if (auto* line = qobject_cast<QLineEdit*>(focus);
            line && isTextField(line) && !line->hasSelectedText())
            line->selectAll();
        return;
    }
    if (QWidget* first = firstTextField(sheet)) {
        first->setFocus(Qt::TabFocusReason);
        // Selected here too: a sheet not yet active gets no focus event to select it by.
        if (auto* line = qobject_cast<QLineEdit*>(first)) line->selectAll();
    }
}

constexpr const char* kBoardCard = "quilloryBoardCard";

constexpr const char* kChipGroup = "quilloryChipGroup";

// The nearest of the widgets under `within` that `keep` takes, shown and enabled, from `from` in the
// arrow's direction; none when there is none that way.
// Items of unlike widths stand side by side on a board (a wide beat over its row of scene cards): one
// drawn across from `from` counts as straight ahead, and of those ahead alike the one starting nearest
// where `from` starts is taken (the first card of the row below).
QWidget* nearestToward(QWidget* from, QWidget* within, int key, const std::function<bool(QWidget*)>& keep) {
    const QRectF start(from->mapTo(within, QPoint(0, 0)), from->size());
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    QWidget* best = nullptr;
    std::pair<double, double> bestScore;
    for (QWidget* other : within->findChildren<QWidget*>()) {
        if (other == from || !keep(other) || !other->isVisibleTo(within) || !other->isEnabled()) continue;
        const QRectF place(other->mapTo(within, QPoint(0, 0)), other->size());
        const std::optional<double> ahead = towardScore(key, start.center(), place.center());
        if (!ahead) continue;
        // The centres' score without the part across that the two share.
        const double across =
            vertical ? std::max({0.0, place.left() - start.right(), start.left() - place.right()})
                     : std::max({0.0, place.top() - start.bottom(), start.top() - place.bottom()});
        const double centresAcross = vertical ? std::abs(place.center().x() - start.center().x())
                                              : std::abs(place.center().y() - start.center().y());
        const std::pair<double, double> score{
            *ahead - 2 * centresAcross + 2 * across,
            vertical ? std::abs(place.left() - start.left()) : std::abs(place.top() - start.top())};
        if (!best || score < bestScore) best = other, bestScore = score;
    }
    return best;
}

// The nearest card of `card`'s board in the arrow's direction, given the keyboard and scrolled into
// view; false when there is none that way.
// A board may hold rows that scroll of their own (a lane of cards across): an arrow that finds no card
// that way in the row looks on the board around it.
bool moveAcrossBoard(QWidget* card, int key) {
    const auto isCard = [](QWidget* other) { return other->property(kBoardCard).toBool(); };
    QWidget* best = nullptr;
    QWidget* board = nullptr;
    for (QWidget* w = card->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(w)) {
            best = nearestToward(card, board = w, key, isCard);
            if (best || !w->property("scrollsAcross").toBool()) break;
        }
    if (!board) best = nearestToward(card, card->window(), key, isCard);
    if (!best) return false;
    best->setFocus(Qt::TabFocusReason);
    // Into view in its row, then the row in view on the board.
    for (QWidget* w = best->parentWidget(); w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w);
            scroll && !scroll->property(kBringsKeyboardIntoView).toBool())
            scroll->ensureWidgetVisible(best, 8, 8);
        if (w == board) break;
    }
    return true;
}

// Escape in a list or on a board of a window (a sheet closes on it instead): the keyboard goes on to the
// first control after it in the tab order, or, for a list or board that ends the window, back to the
// control before it: round the end it would land at the far side of the window.
bool leaveList(QWidget* list) {
    QWidget* window = list->window();
    if (qobject_cast<QDialog*>(window) || (window->windowFlags() & Qt::Popup) == Qt::Popup) return false;
    // A board is left as a whole, not card by card.
    QWidget* whole = list;
    if (isBoardCard(list))
        for (QWidget* w = list->parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(w)) {
                whole = w;
                if (!w->property("scrollsAcross").toBool()) break;
            }
    // The window's own Tab order, which may differ from the order its controls were made in.
    const QList<QWidget*> order = inTabOrder(window, [&](QWidget* w) {
        return w == list || (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus));
    });
    const qsizetype at = order.indexOf(list);
    if (at < 0) return false;
    const auto outside = [&](QWidget* w) { return w != whole && !whole->isAncestorOf(w); };
    for (qsizetype i = at + 1; i < order.size(); ++i)
        if (outside(order[i])) {
            order[i]->setFocus(Qt::TabFocusReason);
            return true;
        }
    for (qsizetype i = at - 1; i >= 0; --i)
        if (outside(order[i])) {
            order[i]->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    return false;
}

// Return on a list's current row goes into the detail that shows the row.
class DetailEntry : public QObject {
  public:
    DetailEntry(QAbstractItemView* list, QWidget* detail) : QObject(list), detail_(detail) {
        list->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !detail_) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* list = static_cast<QAbstractItemView*>(watched);
        const QModelIndex current = list->currentIndex();
        if (!current.isValid()) return false;
        // The current row may have been moved to without choosing it (Ctrl and an arrow).
        if (QItemSelectionModel* selection = list->selectionModel();
            selection && !selection->isSelected(current))
            selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // A detail that is one control (a text to read) takes the keyboard itself.
        QWidget* first = detail_->focusPolicy() != Qt::NoFocus ? detail_.data() : firstField();
        if (!first) return false;
        first->setFocus(Qt::TabFocusReason);
        return true;
    }

  private:
    // The detail's first control that takes input, passing by the scroll view that holds its fields.
    QWidget* firstField() const { return firstInput(detail_, true); }

    QPointer<QWidget> detail_;
};

// A sheet or a window of the application closing while it held the keyboard: the window it was opened
// over takes the keyboard back, where it had it, unless another window did. Without a window manager
// to hand it back the keyboard would go nowhere.
void returnKeyboardFrom(QWidget* closing) {
    QWidget* over = closing->parentWidget() ? closing->parentWidget()->window() : nullptr;
    // A window of its own (Settings) was opened over the main window.
    if (!over)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(top) && top != closing) over = top;
    if (!over) return;
    QTimer::singleShot(0, over, [over = QPointer<QWidget>(over)] {
        if (over && over->isVisible() && !QApplication::activeWindow() && !QApplication::activePopupWidget())
            over->activateWindow();
    });
}

// Escape reaching a page unused leaves it; `leave` says whether there was a way to.
class EscapeLeaves : public QObject {
  public:
    EscapeLeaves(QWidget* page, std::function<bool()> leave) : QObject(page), leave_(std::move(leave)) {
        page->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier)) return false;
        // The page may go with the leaving.
        const std::function<bool()> leave = leave_;
        return leave();
    }

  private:
    std::function<bool()> leave_;
};

// Presses `button` as Space would. A button whose menu opens on the press shows it: Qt's animated
// click runs the menu within the press and then starts its own timer on the button, which a choice
// made meanwhile (a page rebuilt) may have deleted. Showing the menu minds the button's going.
void pressAsSpaceWould(QAbstractButton* button) {
    if (auto* tool = qobject_cast<QToolButton*>(button);
        tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup) {
        tool->showMenu();
        return;
    }
    if (auto* push = qobject_cast<QPushButton*>(button); push && push->menu()) {
        push->showMenu();
        return;
    }
    button->animateClick();
}

// Return on a button holding the keyboard presses it, as Space does: Qt's buttons take Return only as a
// dialog's default, so outside one a writer at the keyboard pressed Return and nothing happened.
bool pressesFocusedButton(QObject* watched, QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) || key->isAutoRepeat())
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled()) return false;
    // A check box or radio button is a choice, not a press; a button drawn by hand is pressed too.
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) return false;
    if (button->isCheckable()) {
        // One of a group's choices (a chip) is chosen by Return as by Space, rather than the sheet's
        // default taking the choice left before it; the chosen one leaves Return to the default. A toggle
        // keeps its state.
        const bool choice = button->property(kChipGroup).isValid() || button->autoExclusive() ||
                            (button->group() && button->group()->exclusive());
        if (!choice || button->isChecked()) return false;
        pressAsSpaceWould(button);
        return true;
    }
    // A dialog's own default button logic answers there.
    if (auto* push = qobject_cast<QPushButton*>(button); push && (push->autoDefault() || push->isDefault()))
        return false;
    pressAsSpaceWould(button);
    return true;
}

// A picker with nothing chosen opens with its first entry current, so the list shows where the arrows
// start and Return takes what is shown; nothing is chosen until then.
void opensOnAnEntry(QComboBox* picker) {
    QAbstractItemView* list = picker->view();
    if (picker->currentIndex() >= 0 || !list || !list->selectionModel()) return;
    for (int row = 0; row < picker->count(); ++row) {
        const QModelIndex entry =
            picker->model()->index(row, picker->modelColumn(), picker->rootModelIndex());
        if (!(entry.flags() & Qt::ItemIsEnabled) || !(entry.flags() & Qt::ItemIsSelectable)) continue;
        list->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
        return;
    }
}

// Escape from a menu opened from the menu bar leaves the bar too, as one Escape leaves the menus on other
// desktops: left on the bar, the writer's next letters chose its menus by their mnemonics.
void leaveMenuBarOnEscape(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!menu || key->key() != Qt::Key_Escape || key->modifiers() || !QApplication::activeWindow()) return;
    for (QMenuBar* bar : QApplication::activeWindow()->findChildren<QMenuBar*>()) {
        if (!bar->actions().contains(menu->menuAction())) continue;
        QTimer::singleShot(0, bar, [bar] {
            if (QApplication::activePopupWidget() || !bar->hasFocus()) return;
            QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(bar, &leave);
        });
        return;
    }
}

// Shift+F10 opens the context menu of the control holding the keyboard, as the Menu key does: Linux
// desktops offer both keys, and Qt reads only the Menu key. The menu opens where the Menu key's would,
// at the control's caret or current item.
bool opensContextMenu(QObject* watched, QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
        return false;
    QWidget* target = QWidget::keyboardGrabber();
    if (!target) {
        if (QWidget* popup = QApplication::activePopupWidget())
            target = popup->focusWidget() ? popup->focusWidget() : popup;
        else
            target = QApplication::focusWidget();
    }
    // Once, where the key lands, not again on each parent it is passed on to.
    if (!target || watched != target) return false;
    if (target->isEnabled()) {
        const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at), key->modifiers());
        QCoreApplication::sendEvent(target, &menu);
    }
    return true;
}

// Qt 6.4's button box lays its buttons out in the desktop's order, yet Tab from the field before it
// skips the first one shown ("Cancel" beside "Save"): the focus chain is made to follow the row.
void orderButtonsAsShown(QDialogButtonBox* box) {
    QLayout* row = box->layout();
    if (!row) return;
    QWidget* previous = nullptr;
    for (int i = 0; i < row->count(); ++i) {
        auto* button = qobject_cast<QAbstractButton*>(row->itemAt(i)->widget());
        if (!button) continue;
        if (previous) QWidget::setTabOrder(previous, button);
        previous = button;
    }
}

// Qt scrolls a scroll area to a control Tab reaches only when Tab starts inside that area: from a
// control before it, the keyboard lands on a field scrolled out of sight.
void revealAfterTab(QWidget* from) {
    QTimer::singleShot(0, qApp, [was = QPointer<QWidget>(from)] {
        QWidget* now = QApplication::focusWidget();
        if (!now || now == was) return;
        for (QWidget* w = now->parentWidget(); w; w = w->parentWidget()) {
            auto* scroll = qobject_cast<QScrollArea*>(w);
            if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(now)) continue;
            if (!scroll->property(kBringsKeyboardIntoView).toBool()) scroll->ensureWidgetVisible(now);
            break;
        }
    });
}

// The controls that held the keyboard last, the newest at the end.
QList<QPointer<QWidget>>& keyboardHolders() {
    static QList<QPointer<QWidget>> holders;
    return holders;
}

// Set while the keyboard is handed back: the control it lands on keeps its place among the holders.
bool handingBack = false;

void noteKeyboardHolder(QWidget* now) {
    if (handingBack) return;
    QList<QPointer<QWidget>>& holders = keyboardHolders();
    holders.removeIf([now](const QPointer<QWidget>& w) { return !w || w == now; });
    if (now) holders.append(now);
    while (holders.size() > 16) holders.removeFirst();
}

// The control that held `window`'s keyboard most recently, other than `gone` and what it holds, still
// shown and taking the keyboard there.
QWidget* formerHolder(QWidget* window, QWidget* gone) {
    const QList<QPointer<QWidget>> holders = keyboardHolders();
    for (auto it = holders.crbegin(); it != holders.crend(); ++it) {
        QWidget* w = *it;
        if (w && w->window() == window && w != gone && !(gone && gone->isAncestorOf(w)) && w->isVisible() &&
            w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            return w;
    }
    return nullptr;
}

// A control is hidden (a mode's button, a prompt gone once it is answered) while it holds its window's
// keyboard: Qt would pass the keyboard on along the tab order, round to the window's first control. It
// goes back to the control that held it before. A window behind a sheet takes it when it is active again.
void keepKeyboardNear(QWidget* hidden) {
    QWidget* window = hidden->window();
    if (!window->isVisible() || QApplication::activeWindow() != window) return;
    QWidget* held = window->focusWidget();
    if (!held || (held != hidden && !hidden->isAncestorOf(held))) return;
    if (QWidget* before = formerHolder(window, hidden)) {
        handingBack = true;
        before->setFocus(Qt::OtherFocusReason);
        handingBack = false;
    }
}

// A control disabled while it works (a button waiting on a reply) loses the keyboard: Qt passes it on
// along the tab order, round to the window's first control. It goes to the control that held it before
// when that is in the same part of the window, else to the one drawn nearest there, and comes back when the
// control is enabled again, unless the writer has pressed a key or clicked since.
struct BusyHolder {
    QPointer<QWidget> control;
    QPointer<QWidget> landedOn;
    quint64 input = 0;
};

BusyHolder& busyHolder() {
    static BusyHolder busy;
    return busy;
}

quint64& inputsSeen() {
    static quint64 count = 0;
    return count;
}

// The part of `window` holding `control`: one of those its Tab order visits in turn (a column, the
// toolbar), or the whole window when it names none.
QWidget* placeOf(QWidget* control, QWidget* window) {
    const QList<QWidget*> parts = tabPartsOf(window);
    for (QWidget* up = control; up && up != window; up = up->parentWidget())
        if (parts.contains(up)) return up;
    return window;
}

// The control of `place` that takes Tab and is drawn nearest to `control`, other than it.
QWidget* nearestIn(QWidget* place, QWidget* control, QWidget* window) {
    const QPoint from = QRect(control->mapTo(window, QPoint()), control->size()).center();
    QWidget* best = nullptr;
    qint64 bestDistance = 0;
    for (QWidget* w : place->findChildren<QWidget*>()) {
        if (w == control || control->isAncestorOf(w) || !isTabStop(w, window)) continue;
        const QPoint at = QRect(w->mapTo(window, QPoint()), w->size()).center() - from;
        const qint64 distance = qint64(at.x()) * at.x() + qint64(at.y()) * at.y();
        if (!best || distance < bestDistance) {
            best = w;
            bestDistance = distance;
        }
    }
    return best;
}

void keepKeyboardThroughBusy(QWidget* control) {
    QWidget* window = control->window();
    if (control == window) return;
    BusyHolder& busy = busyHolder();
    if (control->isEnabled()) {
        if (busy.control == control && busy.landedOn && QApplication::focusWidget() == busy.landedOn &&
            busy.input == inputsSeen() && control->isVisible() && control->focusPolicy() != Qt::NoFocus)
            control->setFocus(Qt::OtherFocusReason);
        if (busy.control == control) busy = {};
        return;
    }
    // The control the keyboard was handed to went busy with it (a Cancel beside a Write button): the
    // keyboard is placed again for the control first disabled, which takes it back when enabled.
    QWidget* working = control;
    if (busy.control && busy.landedOn == control && !busy.control->isEnabled()) working = busy.control;
    // Qt has moved the keyboard on already; the holder before that move was the control.
    QList<QPointer<QWidget>>& holders = keyboardHolders();
    QWidget* now = QApplication::focusWidget();
    if (holders.size() < 2 || holders.last() != now || holders.at(holders.size() - 2) != working) return;
    holders.removeLast();
    // The keyboard stays where the writer works: a holder from elsewhere in the window (the toolbar,
    // another column) gives way to the control drawn nearest in the same part.
    QWidget* place = placeOf(working, window);
    QWidget* before = formerHolder(window, working);
    if (before ? !place->isAncestorOf(before) : place != window) before = nearestIn(place, working, window);
    if (before && before != now) {
        handingBack = true;
        before->setFocus(Qt::OtherFocusReason);
        handingBack = false;
    }
    busy = {working, QApplication::focusWidget(), inputsSeen()};
}

// Where a window's keyboard was when a sheet or question opened over it: the control, the views holding
// it up to its part of the window, nearest first, and its middle in the window. The control may go
// while the sheet is open (its row rebuilt by the sheet's save, its record deleted by the answer).
struct Opener {
    QPointer<QWidget> window;
    QPointer<QWidget> control;
    QList<QPointer<QWidget>> holders;
    // The kind of the control and of each holder: a row gone from a list is followed by another row.
    QList<const QMetaObject*> kinds;
    QPoint at;
};

QList<Opener>& openers() {
    static QList<Opener> list;
    return list;
}

void noteOpener(QWidget* sheet) {
    QWidget* over = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    QWidget* control = over ? over->focusWidget() : nullptr;
    if (!control || control == over || control->window() != over) return;
    Opener opener{over,
                  control,
                  {},
                  {control->metaObject()},
                  QRect(control->mapTo(over, QPoint()), control->size()).center()};
    QWidget* place = placeOf(control, over);
    for (QWidget* up = control->parentWidget(); up && up != over; up = up->parentWidget()) {
        opener.holders.append(up);
        opener.kinds.append(up->metaObject());
        if (up == place) break;
    }
    QList<Opener>& all = openers();
    all.removeIf([over](const Opener& o) { return !o.window || o.window == over; });
    all.append(opener);
}

std::optional<Opener> takeOpener(QWidget* window) {
    QList<Opener>& all = openers();
    std::optional<Opener> taken;
    for (const Opener& o : std::as_const(all))
        if (o.window == window) taken = o;
    all.removeIf([window](const Opener& o) { return !o.window || o.window == window; });
    return taken;
}

// The control drawn nearest to where the gone opener was, in the innermost view that held it and is
// still shown, one inside a sibling of the kind that held it first (the next row of the list); none when
// nothing of its part of the window is left.
QWidget* nearGoneOpener(const Opener& opener, QWidget* window) {
    // Measured where the views stand now that the opener has gone from among them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (qsizetype i = 0; i < opener.holders.size(); ++i) {
        QWidget* holder = opener.holders.at(i);
        if (!holder || !holder->isVisible()) continue;
        const QMetaObject* kind = opener.kinds.at(i);
        const auto sameKind = [&](QWidget* w) {
            while (w->parentWidget() != holder) w = w->parentWidget();
            return w->metaObject() == kind;
        };
        QWidget* best = nullptr;
        std::pair<bool, qint64> bestScore;
        for (QWidget* w : holder->findChildren<QWidget*>()) {
            if (!isTabStop(w, window) || !w->isVisible()) continue;
            const QPoint at = QRect(w->mapTo(window, QPoint()), w->size()).center() - opener.at;
            const std::pair<bool, qint64> score{!sameKind(w),
                                                qint64(at.x()) * at.x() + qint64(at.y()) * at.y()};
            if (!best || score < bestScore) {
                best = w;
                bestScore = score;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

void keepKeyboardOnReturn(QWidget* window) {
    const std::optional<Opener> opener = takeOpener(window);
    QWidget* held = window->focusWidget();
    if (held && held->isVisible() && held->isEnabled()) return;
    QWidget* back = nullptr;
    if (held) {
        back = formerHolder(window, nullptr);
        // Out of view only for a moment (its view rebuilt by the answer in the same turn): it takes the
        // keyboard back once shown again.
        QTimer::singleShot(0, held, [held, window = QPointer<QWidget>(window)] {
            if (!window || QApplication::activeWindow() != window || !held->isVisible() ||
                !held->isEnabled() || held->hasFocus())
                return;
            handingBack = true;
            held->setFocus(Qt::ActiveWindowFocusReason);
            handingBack = false;
        });
    } else if (opener && !opener->control) {
        // Deleted while a sheet was open over it: Qt would give the keyboard to the window's first
        // control, far from where the writer works. Where its part of the window holds no control any
        // more (a page gone with its record), the writer goes on where they were before.
        back = nearGoneOpener(*opener, window);
        if (!back) back = formerHolder(window, nullptr);
    }
    // Otherwise the keyboard was put nowhere on purpose and stays so.
    if (back) {
        handingBack = true;
        back->setFocus(Qt::ActiveWindowFocusReason);
        handingBack = false;
    }
}

// A slider being dragged, and where the drag began: Escape puts it back there and ends the drag, instead
// of reaching the sheet, which it would close.
struct SliderDrag {
    QPointer<QAbstractSlider> slider;
    int from = 0;
};

SliderDrag& sliderDrag() {
    static SliderDrag drag;
    return drag;
}

bool cancelsSliderDrag(QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    SliderDrag& drag = sliderDrag();
    if (key->key() != Qt::Key_Escape || !drag.slider || !drag.slider->isSliderDown()) return false;
    QAbstractSlider* slider = drag.slider;
    drag.slider = nullptr;
    // Put back as a move of the writer's own, so what follows their moves (a value shown beside it,
    // the stored setting) follows this one too.
    slider->setSliderPosition(drag.from);
    slider->triggerAction(QAbstractSlider::SliderMove);
    // A release with no button held ends the slider's own drag, so the pointer still held moves it no
    // more.
    const QPointF at = slider->mapFromGlobal(QCursor::pos());
    QMouseEvent release(QEvent::MouseButtonRelease, at, slider->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &release);
    if (slider->isSliderDown()) slider->setSliderDown(false);
    slider->setValue(drag.from);
    return true;
}

// The text box the left button was last pressed in, until a release reaches it.
QPointer<QAbstractScrollArea>& pressedTextBox() {
    static QPointer<QAbstractScrollArea> box;
    return box;
}

void notePress(QObject* watched, QEvent* event) {
    QPointer<QAbstractScrollArea>& pressed = pressedTextBox();
    if (event->type() == QEvent::MouseButtonRelease) {
        if (pressed && watched == pressed->viewport()) pressed = nullptr;
        return;
    }
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return;
    QWidget* box = textBoxOf(watched);
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    if (area && watched == area->viewport()) pressed = area;
}

// Qt 6.4's text boxes scroll while selecting on a timer that a move out of the box with the button held
// starts and only the release stops, and each tick moves the pointer "with the button held". Dragging
// the selection out of the box with the first move starts that timer once the drag has returned, its
// release taken by the drop: every tick then starts the drag again, and the next click anywhere drops
// the passage once more. A tick after the button was let go ends it, as the release would have, with
// the caret, the selection and the scrolling kept.
void endSelectingWithoutButton(QObject* watched) {
    QPointer<QAbstractScrollArea>& pressed = pressedTextBox();
    if (!pressed || watched != pressed || (QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    QAbstractScrollArea* box = pressed;
    pressed = nullptr;
    const int down = box->verticalScrollBar()->value();
    const int across = box->horizontalScrollBar()->value();
    // No button: the box moves neither caret nor selection, as it would for a click.
    const QPointF outside(-1, -1);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, box->viewport()->mapToGlobal(outside),
                        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box->viewport(), &release);
    box->verticalScrollBar()->setValue(down);
    box->horizontalScrollBar()->setValue(across);
}

class InputRules : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Timer) {
            endSelectingWithoutButton(watched);
            return false;
        }
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
            watched->isWidgetType())
            notePress(watched, event);
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            if (auto* slider = qobject_cast<QAbstractSlider*>(watched);
                slider && !qobject_cast<QScrollBar*>(slider))
                sliderDrag() = {slider, slider->value()};
        if (type == QEvent::KeyPress && cancelsSliderDrag(event)) return true;
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) ++inputsSeen();
        if (type == QEvent::EnabledChange && watched->isWidgetType())
            keepKeyboardThroughBusy(static_cast<QWidget*>(watched));
        if (type == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            if (auto* picker = qobject_cast<QComboBox*>(watched->parent())) opensOnAnEntry(picker);
        if (type == QEvent::KeyPress && watched->isWidgetType() && opensContextMenu(watched, event))
            return true;
        if (type == QEvent::KeyPress) leaveMenuBarOnEscape(watched, event);
        // Before Qt gives the keyboard back to the window's control that had it.
        if (type == QEvent::WindowActivate && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            keepKeyboardOnReturn(static_cast<QWidget*>(watched));
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonRelease) && watched->isWidgetType() &&
            holdsBackPaste(watched, event))
            return true;
        if (type == QEvent::KeyPress && pastesIntoCurrentCell(watched, event)) return true;
        if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) &&
            watched->isWidgetType() && takesDrop(watched, event))
            return true;
        if (type == QEvent::KeyPress && watched->isWidgetType() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            !static_cast<QKeyEvent*>(event)->modifiers() &&
            (qobject_cast<QAbstractItemView*>(watched) || watched->property(kBoardCard).toBool())) {
            // Escape during a drag across the rows ends the drag, not the writer's place in the list.
            if (QGuiApplication::mouseButtons() != Qt::NoButton) return true;
            // A list whose chosen record hides an overview gives the overview back first.
            if (auto* view = qobject_cast<QAbstractItemView*>(watched);
                view && SelectionSync::clearOnEscape(view))
                return true;
            return leaveList(static_cast<QWidget*>(watched));
        }
        if (const auto* key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
            key && watched->isWidgetType() && watched->property(kChipGroup).isValid() &&
            (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up ||
             key->key() == Qt::Key_Down) &&
            !(key->modifiers() & ~Qt::KeypadModifier)) {
            // A chip is a button: the arrows only move among its group's chips, and stop at its ends.
            auto* chip = static_cast<QWidget*>(watched);
            const QVariant group = chip->property(kChipGroup);
            if (QWidget* within = chip->parentWidget())
                if (QWidget* next = nearestToward(chip, within, key->key(), [&](QWidget* other) {
                        return other->parentWidget() == within && other->property(kChipGroup) == group;
                    }))
                    next->setFocus(key->key() == Qt::Key_Left || key->key() == Qt::Key_Up
                                       ? Qt::BacktabFocusReason
                                       : Qt::TabFocusReason);
            return true;
        }
        if (type == QEvent::KeyPress && watched->isWidgetType() && watched->property(kBoardCard).toBool()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & ~Qt::KeypadModifier) return false;
            // A card that is a button opens on Return, as a list's row does.
            if (auto* button = qobject_cast<QAbstractButton*>(watched);
                button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                button->click();
                return true;
            }
            const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                               key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
            // At the board's edge the arrow goes nowhere, rather than on to what follows the board.
            if (arrow) moveAcrossBoard(static_cast<QWidget*>(watched), key->key());
            return arrow;
        }
        if (type == QEvent::KeyPress && watched->isWidgetType() && pressesFocusedButton(watched, event))
            return true;
        if (type == QEvent::KeyPress && watched == QApplication::focusWidget() &&
            (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab ||
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backtab))
            revealAfterTab(static_cast<QWidget*>(watched));
        if (type == QEvent::Show && watched->isWidgetType()) {
            if (auto* box = qobject_cast<QDialogButtonBox*>(watched)) orderButtonsAsShown(box);
            auto* sheet = qobject_cast<QDialog*>(watched);
            if (sheet && sheet->isWindow()) noteOpener(sheet);
            // After Qt has given the window its first focus.
            if (sheet && sheet->isWindow() && !qobject_cast<QMessageBox*>(sheet))
                QTimer::singleShot(0, sheet, [sheet] { giveFirstField(sheet); });
            if (auto* menu = qobject_cast<QMenu*>(watched)) pastesByTheseRules(menu);
            return false;
        }
        if ((type != QEvent::Wheel && type != QEvent::Polish && type != QEvent::Hide) ||
            !watched->isWidgetType())
            return false;
        auto* control = static_cast<QWidget*>(watched);
        if (type == QEvent::Polish) {
            // Qt's default cap cuts a long paste at 32,767 letters without a word; a field no screen
            // gave a cap of its own takes the whole text.
            if (auto* line = qobject_cast<QLineEdit*>(control); line && line->maxLength() == kQtLineCap) {
                // Setting the cap sets the text again; what was selected or where the caret was stays.
                const int start = line->selectionStart(), length = line->selectionLength();
                const int cursor = line->cursorPosition();
                line->setMaxLength(std::numeric_limits<int>::max());
                if (start >= 0)
                    line->setSelection(cursor == start ? start + length : start,
                                       cursor == start ? -length : length);
                else
                    line->setCursorPosition(cursor);
            }
        }
        if (type == QEvent::Hide) {
            forgetPointer(control);
            // A question opened window-modal is a sheet to Qt.
            if (const Qt::WindowType kind = control->windowType();
                kind == Qt::Window || kind == Qt::Dialog || kind == Qt::Sheet)
                returnKeyboardFrom(control);
            else if (!control->isWindow())
                keepKeyboardNear(control);
            return false;
        }
        if (!takesWheelOnlyWithFocus(control)) return false;
        if (type == QEvent::Polish) {
            // Qt hands the keyboard to a wheel-focus control before any filter sees the wheel, which
            // would then change it.
            if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == control || control->isAncestorOf(focus))) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        QWidget* viewport = scrollingViewport(control->parentWidget());
        if (!viewport) {
            // Passed on to the parents, as a control that takes no wheel would.
            wheel->ignore();
            return true;
        }
        const QPointF at =
            viewport->mapFrom(control->window(), control->mapTo(control->window(), wheel->position()));
        QWheelEvent scroll(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                           wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(viewport, &scroll);
        wheel->setAccepted(true);
        return true;
    }
};

}  // namespace

QString listItemMarker(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (!list) return {};
    // Qt gives a bullet list's item only the list's suffix (".").
    switch (list->format().style()) {
        case QTextListFormat::ListDisc:
            return QStringLiteral("\u2022");
        case QTextListFormat::ListCircle:
            return QStringLiteral("\u25E6");
        case QTextListFormat::ListSquare:
            return QStringLiteral("\u25AA");
        default:
            break;
    }
    const QString marker = list->itemText(block);
    return marker.isEmpty() ? QStringLiteral("\u2022") : marker;
}

QString plainTextOf(const QMimeData* data) {
    if (!data) return {};
    if (QString text = data->text(); !text.isEmpty() || !data->hasHtml()) return text;
    QTextDocument page;
    page.setHtml(data->html());
    QStringList lines;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        line.remove(QChar::ObjectReplacementCharacter);
        line.replace(QChar::LineSeparator, u'\n');
        line.replace(QChar::Nbsp, u' ');
        if (block.textList() && !line.isEmpty()) line.prepend(listItemMarker(block) + u' ');
        lines += line;
    }
    return lines.join(u'\n');
}

bool canPasteSafely(QClipboard::Mode mode) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    const QMimeData* data = clipboard->mimeData(mode);
    // Qt 6.4's text boxes read the first of the clipboard's formats without asking whether there is one.
    return !data || !data->formats().isEmpty();
}

void pasteInto(QWidget* widget) {
    if (!widget) return;
    if (QWidget* box = textBoxOf(widget); box == widget && (pastedAsPlainText(box, QClipboard::Clipboard) ||
                                                            pasteWouldHarm(box, QClipboard::Clipboard)))
        return;
    if (auto* view = qobject_cast<QAbstractItemView*>(widget);
        view && pasteIntoCurrentCell(view, [](QWidget* editor) { pasteInto(editor); }))
        return;
    // Only what can paste is asked to: a list or a page given the menu's Paste has nothing to take it.
    if (widget->metaObject()->indexOfMethod("paste()") < 0) return;
    QMetaObject::invokeMethod(widget, "paste");
}

bool isTextField(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly() && !qobject_cast<const QComboBox*>(line->parentWidget());
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) return !rich->isReadOnly();
    return false;
}

QWidget* firstInput(QWidget* window, bool passScrollViews) {
    return inTabOrder(window,
                      [&](QWidget* w) {
                          return w->isVisibleTo(window) && w->isEnabled() &&
                                 (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractButton*>(w) &&
                                 !(passScrollViews && qobject_cast<QScrollArea*>(w));
                      })
        .value(0, nullptr);
}

QWidget* firstTextField(QWidget* window, bool passScrollViews) {
    QWidget* first = firstInput(window, passScrollViews);
    return isTextField(first) ? first : nullptr;
}

std::optional<double> towardScore(int key, QPointF from, QPointF to) {
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    double along = 0, across = 0;
    switch (key) {
        case Qt::Key_Right:
            along = dx, across = dy;
            break;
        case Qt::Key_Left:
            along = -dx, across = dy;
            break;
        case Qt::Key_Down:
            along = dy, across = dx;
            break;
        default:
            along = -dy, across = dx;
            break;
    }
    if (along < 1) return std::nullopt;
    return along + 2 * std::abs(across);
}

bool leaveBoard(QWidget* board) {
    return leaveList(board);
}

void markBoardCard(QWidget* card) {
    card->setProperty(kBoardCard, true);
}

void markChip(QWidget* chip, const QString& group) {
    chip->setProperty(kChipGroup, group);
}

bool isBoardCard(const QWidget* widget) {
    return widget && widget->property(kBoardCard).toBool();
}

namespace {

constexpr const char* kSceneText = "quillorySceneText";

void keyboardIntoSceneText(QPointer<QWidget> window, qint64 sceneId, int tries) {
    QTimer::singleShot(0, qApp, [window, sceneId, tries] {
        if (!window) return;
        for (QWidget* text : window->findChildren<QWidget*>())
            if (text->property(kSceneText).toLongLong() == sceneId && text->isVisible())
                return text->setFocus(Qt::OtherFocusReason);
        if (tries > 0) keyboardIntoSceneText(window, sceneId, tries - 1);
    });
}

}  // namespace

void markSceneText(QWidget* text, qint64 sceneId) {
    text->setProperty(kSceneText, sceneId);
}

void keyboardIntoSceneText(QWidget* window, qint64 sceneId) {
    keyboardIntoSceneText(QPointer<QWidget>(window), sceneId, 20);
}

void returnEntersDetail(QAbstractItemView* list, QWidget* detail) {
    new DetailEntry(list, detail);
}

void leaveOnEscape(QWidget* page, std::function<void()> leave) {
    new EscapeLeaves(page, [leave = std::move(leave)] {
        leave();
        return true;
    });
}

void leaveOnEscape(QWidget* page, const QList<QAbstractButton*>& ways) {
    QList<QPointer<QAbstractButton>> held(ways.cbegin(), ways.cend());
    new EscapeLeaves(page, [page, held] {
        for (const QPointer<QAbstractButton>& way : held)
            if (way && way->isVisibleTo(page) && way->isEnabled()) {
                way->click();
                return true;
            }
        return false;
    });
}

bool takesWheelOnlyWithFocus(const QWidget* widget) {
    if (qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QTabBar*>(widget))
        return true;
    // A scroll bar is the scrolling itself.
    return qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget);
}

void installInputRules() {
    static QPointer<InputRules> rule;
    if (rule || !qApp) return;
    rule = new InputRules(qApp);
    qApp->installEventFilter(rule);
    QObject::connect(qApp, &QApplication::focusChanged, rule,
                     [](QWidget*, QWidget* now) { noteKeyboardHolder(now); });
}

}  // namespace quillory
