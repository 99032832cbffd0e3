#include "Views/Editor/RichTextEditor.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "Platform/UserDefaults.h"
#include "Views/Components/Motion.h"
#include "Views/Editor/AITextActions.h"
#include "Views/Editor/CharacterNameLinks.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/MarkupHighlighter.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

bool isEditorPreference(const QString& key) {
    static const QStringList keys = {"editorFontFamily",       "editorLineHeight", "editorFirstLineIndent",
                                     "editorParagraphSpacing", "editorMaxMeasure", "smartQuotesEnabled",
                                     "smartDashesEnabled"};
    return keys.contains(key);
}

}  // namespace

QString RichTextEditor::unreadableNotice() {
    return QStringLiteral(
        "This scene's text could not be read. It is shown read-only and will not be changed.");
}

RichTextEditor::RichTextEditor(EditorArea* viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    noticeBar_ = new QWidget(this);
    noticeBar_->setObjectName(QStringLiteral("unreadableNoticeBar"));
    noticeBar_->setAutoFillBackground(true);
    auto* noticeLayout = new QHBoxLayout(noticeBar_);
    noticeLayout->setContentsMargins(16, 10, 16, 10);
    noticeLayout->setSpacing(8);
    noticeIcon_ = new QLabel(noticeBar_);
    noticeLayout->addWidget(noticeIcon_, 0, Qt::AlignTop);
    notice_ = new QLabel(unreadableNotice(), noticeBar_);
    notice_->setObjectName(QStringLiteral("unreadableNotice"));
    notice_->setAccessibleName(unreadableNotice());
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->setFont(Theme::TextStyles::callout());
    noticeLayout->addWidget(notice_, 1);
    noticeBar_->hide();
    layout->addWidget(noticeBar_);

    view_ = new HoverableTextView(this);
    view_->setObjectName(QStringLiteral("hoverableTextView"));
    view_->setAccessibleName(QStringLiteral("Scene text"));
    view_->setFrameShape(QFrame::NoFrame);
    // The page itself is the field: no edge around the writing.
    view_->setProperty("edgeless", true);
    view_->setUndoRedoEnabled(true);
    view_->setAcceptRichText(true);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No background of its own: the owner's page shows through, insets included.
    view_->viewport()->setAutoFillBackground(false);
    layout->addWidget(view_, 1);

    selections_ = std::make_unique<ExtraSelectionLayers>(*view_);
    display_ = new LayoutHighlighter(this);
    names_ = new CharacterNameLinks(*this, viewModel_);
    view_->nameAt = [this](int position) { return names_->markAt(position); };
    view_->onHoverCharacter = [this](std::optional<qint64> id, std::optional<QRect> rect) {
        names_->handleHover(id, rect);
    };
    view_->contextMenuMaker = [this](const QPoint& pos) { return makeContextMenu(pos); };
    view_->onExpandKey = [this] { expandNoteAtCaret(); };

    typewriterTimer_ = new QTimer(this);
    typewriterTimer_->setSingleShot(true);
    typewriterTimer_->setInterval(100);
    connect(typewriterTimer_, &QTimer::timeout, this, &RichTextEditor::applyTypewriterScroll);
    scrollAnimation_ = new Motion::Animation(this, [this](double t) {
        view_->verticalScrollBar()->setValue(int(std::lround(Motion::mix(scrollFrom_, scrollTo_, t))));
    });

    connect(view_, &QTextEdit::cursorPositionChanged, this, [this] {
        if (typewriter_) applyTypewriterScroll();
    });
    connect(view_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (extendingRange_) return;
        naturalMaximum_ = max;
        extendScrollRange();
    });
    view_->viewport()->installEventFilter(this);

    // A preference changed anywhere (Settings, the scene editor's controls, the view model) reaches
    // open editors, also those without a view model.
    connect(&UserDefaults::standard().notifier(), &UserDefaultsNotifier::changed, this,
            [this](const QString& key) {
                if (isEditorPreference(key)) refreshPreferences();
            });

    preferences_ = EditorPreferences::read();
    showDocument(std::make_unique<QTextDocument>());
    updatePass();
}

RichTextEditor::~RichTextEditor() {
    view_->onHoverCharacter = nullptr;
    view_->nameAt = nullptr;
    delete names_;
    // The highlighter and the marks refer to the document: let go of it before the view goes. Taking
    // the formats off is no change to answer, least of all to an owner being destroyed.
    disconnect(view_->document(), nullptr, this, nullptr);
    // Without a page the text is not laid out again in full as its marks come off, just before it goes.
    view_->document()->setPageSize(QSizeF(0, 0));
    display_->follow(nullptr);
    if (markup_) markup_->setDocument(nullptr);
    selections_.reset();
    view_->viewport()->removeEventFilter(this);
    delete view_;
}

void RichTextEditor::setStoredText(const QString& stored) {
    if (lastPushedText_ && *lastPushedText_ == stored) return;
    if (rich_)
        load(stored);
    else
        loadPlain(stored);
    updatePass();
}

void RichTextEditor::setRichText(bool rich) {
    view_->setAcceptRichText(rich);
    if (rich == rich_) return;
    rich_ = rich;
    if (!rich && !markup_) markup_ = new MarkupHighlighter(this);
    followDocument(view_->document());
}

// Plain mode draws its markup; rich mode the forced ink and the formatters.
void RichTextEditor::followDocument(QTextDocument* document) {
    display_->follow(rich_ ? document : nullptr);
    if (markup_) {
        markup_->setDocument(rich_ ? nullptr : document);
        markup_->setBaseFont(baseFont());
    }
}

void RichTextEditor::setCharacterHoverEnabled(bool enabled) {
    characterHover_ = enabled;
    names_->schedule();
}

void RichTextEditor::setFontSize(double points) {
    fontSize_ = points;
    applyBaseFont(*view_->document());
}

void RichTextEditor::setFontFamily(const QString& family) {
    preferences_.fontFamily = family;
    applyBaseFont(*view_->document());
}

void RichTextEditor::setTypewriterModeEnabled(bool enabled) {
    if (enabled == typewriter_) return;
    typewriter_ = enabled;
    updatePass();
}

void RichTextEditor::setForcedTextColor(std::optional<QColor> color) {
    display_->setForcedColor(std::move(color));
    updatePass();
}

void RichTextEditor::refreshPreferences() {
    preferences_ = EditorPreferences::read();
    updatePass();
}

// Every new default font lays the text out again from its start.
void RichTextEditor::applyBaseFont(QTextDocument& document) const {
    const QFont font = baseFont();
    if (document.defaultFont() != font) document.setDefaultFont(font);
}

QFont RichTextEditor::baseFont() const {
    QFont font = rich_ ? QFont(preferences_.fontFamily) : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(fontSize_);
    return font;
}

void RichTextEditor::updatePass() {
    view_->setSmartSubstitution(preferences_.smartQuotes, preferences_.smartDashes);

    // The width without the scroll bar, so that the bar coming and going does not move the text.
    const int contentWidth = view_->maximumViewportSize().width() + 2 * view_->sideMargin();
    view_->setHorizontalInset(int(std::lround(measureInset(contentWidth, preferences_.maxMeasure))));
    verticalInset_ = typewriter_ ? int(std::lround(typewriterInset(view_->height()))) : 0;
    extendScrollRange();

    // What new typing looks like: the base font, and the forced colour for the caret and text.
    applyBaseFont(*view_->document());
    QPalette palette = this->palette();
    if (const auto& forced = display_->forcedColor()) palette.setColor(QPalette::Text, *forced);
    view_->setPalette(palette);
    QPalette noticePalette = this->palette();
    noticePalette.setColor(QPalette::Window, Theme::Colors::parchment);
    noticePalette.setColor(QPalette::WindowText, Theme::Colors::ink);
    noticeBar_->setPalette(noticePalette);
    noticeIcon_->setPixmap(Icons::tinted(QStringLiteral("exclamationmark.triangle"),
                                         Theme::Colors::glyph(Theme::SystemColors::orange).color())
                               .pixmap(16, 16));

    if (typewriter_) typewriterTimer_->start();
}

void RichTextEditor::load(const QString& stored) {
    std::unique_ptr<QTextDocument> document = SceneText::toDocument(stored);
    if (!document) {
        // Never written back: the writer's typing is refused and nothing is answered.
        lastPushedText_ = stored;
        shownText_.reset();
        showDocument(std::make_unique<QTextDocument>());
        setUnreadable(true);
        return;
    }
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(baseFont());
    preferences_.applyFontFamily(*document);
    preferences_.applyProseStyle(*document);
    QString shown = SceneText::encode(*document);
    lastPushedText_ = stored;
    if (!unreadable_ && shownText_ == shown) return;
    if (!unreadable_ && appendTail(*document, shown)) {
        shownText_ = std::move(shown);
        return;
    }
    shownText_ = std::move(shown);
    showDocument(std::move(document));
    setUnreadable(false);
}

// Text added at the end behind the editor (an AI insertion) goes in as one undo step, so the
// writer's history survives it and Ctrl+Z takes the insertion back.
bool RichTextEditor::appendTail(const QTextDocument& next, const QString& nextStored) {
    QTextDocument* current = view_->document();
    const QString was = current->toPlainText();
    const QString will = next.toPlainText();
    // An empty page is a first load, not an addition to undo.
    if (was.isEmpty() || will.size() <= was.size() || !will.startsWith(was)) return false;
    QTextCursor tail(const_cast<QTextDocument*>(&next));
    tail.setPosition(was.size());
    tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment = tail.selection();
    // Tried on a copy first: where the prefix's formatting changed too, the whole text is loaded.
    std::unique_ptr<QTextDocument> trial(current->clone());
    trial->setUndoRedoEnabled(false);
    QTextCursor trialEnd(trial.get());
    trialEnd.movePosition(QTextCursor::End);
    trialEnd.insertFragment(fragment);
    if (SceneText::encode(*trial) != nextStored) return false;
    // The writer's caret and selection stay where they were, also at the very end.
    const QTextCursor caret = view_->textCursor();
    loading_ = true;
    QTextCursor end(current);
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    end.insertFragment(fragment);
    end.endEditBlock();
    loading_ = false;
    QTextCursor kept(current);
    kept.setPosition(caret.anchor());
    kept.setPosition(caret.position(), QTextCursor::KeepAnchor);
    view_->setTextCursor(kept);
    names_->schedule();
    return true;
}

void RichTextEditor::loadPlain(const QString& stored) {
    lastPushedText_ = stored;
    shownText_.reset();
    const QString shownPlain = view_->toPlainText();
    if (!unreadable_ && shownPlain == stored) return;
    if (!unreadable_ && !shownPlain.isEmpty() && stored.size() > shownPlain.size() &&
        stored.startsWith(shownPlain)) {
        const QTextCursor caret = view_->textCursor();
        loading_ = true;
        QTextCursor end(view_->document());
        end.movePosition(QTextCursor::End);
        end.beginEditBlock();
        end.insertText(stored.mid(shownPlain.size()));
        end.endEditBlock();
        loading_ = false;
        QTextCursor kept(view_->document());
        kept.setPosition(caret.anchor());
        kept.setPosition(caret.position(), QTextCursor::KeepAnchor);
        view_->setTextCursor(kept);
        names_->schedule();
        return;
    }
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setPlainText(stored);
    document->setDefaultFont(baseFont());
    showDocument(std::move(document));
    setUnreadable(false);
}

void RichTextEditor::showDocument(std::unique_ptr<QTextDocument> document) {
    const QTextCursor before = view_->textCursor();
    const int start = before.selectionStart();
    const int end = before.selectionEnd();

    loading_ = true;
    document->setUndoRedoEnabled(true);
    document->clearUndoRedoStacks();
    QTextDocument* old = view_->document();
    const bool ownOld = old->parent() == this;  // else the view's own first document, which it deletes
    QTextDocument* shown = document.release();
    shown->setParent(this);
    if (ownOld) {
        disconnect(old, nullptr, this, nullptr);
        // The highlighter takes its marks off the text that goes, every paragraph of it; without a
        // page that text would be laid out again in full just before it is deleted.
        old->setPageSize(QSizeF(0, 0));
    }
    selections_->clear();
    // No page until the view gives it its width: a text without one would be laid out first as
    // unwrapped lines, and thrown away at once.
    shown->setPageSize(QSizeF(0, 0));
    // Made before the marks follow the text: making it reports the whole text as changed, which the
    // spelling marks would take for typing and check all of it at once.
    shown->documentLayout();
    // Formatted before the view lays it out: formats put on a laid-out text lay it out again.
    followDocument(shown);
    view_->setDocument(shown);
    applyBaseFont(*shown);
    if (ownOld) delete old;
    connect(shown, &QTextDocument::contentsChange, this, &RichTextEditor::onContentsChange);

    const int length = shown->characterCount() - 1;
    if (start <= length && (start > 0 || end > 0)) {
        QTextCursor cursor(shown);
        cursor.setPosition(start);
        cursor.setPosition(std::min(end, length), QTextCursor::KeepAnchor);
        view_->setTextCursor(cursor);
    }
    loading_ = false;
    names_->schedule();
}

void RichTextEditor::setUnreadable(bool unreadable) {
    unreadable_ = unreadable;
    view_->setReadOnly(unreadable);
    noticeBar_->setVisible(unreadable);
}

void RichTextEditor::onContentsChange(int, int removed, int added) {
    if (loading_ || unreadable_ || display_->isRefreshing() || (removed == 0 && added == 0)) return;
    names_->schedule();
    if (rich_) {
        QString stored = SceneText::encode(*view_->document());
        shownText_ = stored;
        push(stored);
    } else {
        // The markup's formats report a change of contents that is none.
        QString plain = view_->toPlainText();
        if (plain != lastPushedText_) push(plain);
    }
}

void RichTextEditor::push(const QString& stored) {
    lastPushedText_ = stored;
    Q_EMIT storedTextEdited(stored);
}

void RichTextEditor::extendScrollRange() {
    extendingRange_ = true;
    view_->verticalScrollBar()->setRange(-verticalInset_, naturalMaximum_ + verticalInset_);
    extendingRange_ = false;
}

void RichTextEditor::applyTypewriterScroll() {
    if (!typewriter_) return;
    QScrollBar* bar = view_->verticalScrollBar();
    const QRect caret = view_->cursorRect();
    const int offset = scrollAnimation_->isRunning() ? scrollTo_ : bar->value();
    const double target = typewriterScrollTarget(caret.top() + bar->value(), caret.height(), verticalInset_,
                                                 view_->viewport()->height());
    if (std::abs(offset + verticalInset_ - target) <= 5) return;
    scrollFrom_ = bar->value();
    scrollTo_ = int(std::lround(target)) - verticalInset_;
    scrollAnimation_->start(Motion::easeOut(0.15));
}

QMenu* RichTextEditor::makeContextMenu(const QPoint& pos) {
    const QPoint offset(view_->horizontalScrollBar()->value(), view_->verticalScrollBar()->value());
    QMenu* menu = view_->createStandardContextMenu(pos + offset);
    menu->setObjectName(QStringLiteral("editorContextMenu"));
    if (menuAddition_ && !unreadable_) menuAddition_(*menu, view_->cursorForPosition(pos).position());
    if (!view_->textCursor().hasSelection() || unreadable_) return menu;
    menu->addSeparator();
    QMenu* magic = menu->addMenu(AITextActions::magicFixMenuTitle());
    magic->setObjectName(QStringLiteral("aiMagicFix"));
    for (const AITextActions::MagicFix& fix : AITextActions::magicFixes())
        magic->addAction(fix.title, this,
                         [this, instruction = fix.instruction] { performAIAction(instruction); });
    return menu;
}

void RichTextEditor::performAIAction(const QString& instruction) {
    const QTextCursor cursor = view_->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    if (end <= start || unreadable_ || !onAIEdit_) return;
    const QString plain = SceneText::documentText(*view_->document());
    if (end > plain.size()) return;
    onAIEdit_(plain.mid(start, end - start), instruction, TextRange{start, end - start});
}

void RichTextEditor::expandNoteAtCaret() {
    if (unreadable_) return;
    QTextDocument* document = view_->document();
    const int caret = view_->textCursor().selectionStart();
    const QTextBlock block = document->findBlock(caret);
    if (!block.isValid()) return;
    const QString paragraph = block.text();
    const std::optional<TextRange> found =
        AITextActions::expansionPassage(paragraph, caret - block.position());
    if (!found) return;
    const QString note = AITextActions::noteOf(paragraph, *found);
    Log::line(QStringLiteral("🔮 AI Expanding: ") + note);
    const TextRange passage{block.position() + found->location, found->length};
    QTextCursor selection(document);
    selection.setPosition(int(passage.location));
    selection.setPosition(int(passage.location + passage.length), QTextCursor::KeepAnchor);
    view_->setTextCursor(selection);
    if (onAIExpand_) onAIExpand_(note, passage);
}

bool RichTextEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::Resize) updatePass();
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillory

#include "moc_RichTextEditor.cpp"
