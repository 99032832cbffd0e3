/*
 * Extends the rich-text edit with the writer's own handling of typing, pasting, hovering,
 * double-clicks and underlines. A printable key goes from keyPressEvent() to type(), which asks
 * SmartPunctuation for a replacement and edits through one cursor. Pasted HTML is rebuilt by
 * storableFragment() with a reduced character format before it enters the document. Mouse moves
 * pass through reportHover(), characterAt() and nameAt to onHoverCharacter. The owner plugs in
 * through callbacks, each tested before use, so an unset one leaves its feature off. A running
 * count of text changes tells type() whether it may extend the last undo step.
 */
#include "Views/Editor/HoverableTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>
#include <cmath>

#include "Views/Components/InputRules.h"
#include "Views/Editor/RichTextController.h"
#include "Views/Editor/SmartPunctuation.h"

namespace quillory {

namespace {

// Data in this format is read as UTF-8 and marks the paste as coming from a rich-text editor,
// which lets its colours and sizes through.
const QString kRichTextMime = QStringLiteral("application/x-qt-richtext");

// Starts from an empty format and copies property by property, so whatever is not named here is
// dropped. A property the source does not set stays unset and falls back to the document's
// default.
QTextCharFormat storableCharFormat(const QTextCharFormat& source, HoverableTextView::PasteSource from) {
    const bool outside = from == HoverableTextView::PasteSource::otherApplication;
    QTextCharFormat kept;
    // Another program's page brings colours chosen for its own ground (white text vanishes on the
    // page) and families this desktop may lack (the fallback also loses the bold).
    if (source.hasProperty(QTextFormat::FontFamilies)) {
        // From another program, a list of one missing and one installed family keeps the installed
        // one. If none is left, no family is set.
        QStringList families = source.fontFamilies().toStringList();
        if (outside)
            families.removeIf([](const QString& family) { return !QFontDatabase::hasFamily(family); });
        if (!families.isEmpty()) kept.setFontFamilies(families);
    }
    // Its sizes were chosen for its own page: the words take the manuscript's body size.
    if (!outside && source.hasProperty(QTextFormat::FontPointSize))
        kept.setFontPointSize(source.fontPointSize());
    if (source.hasProperty(QTextFormat::FontWeight)) kept.setFontWeight(source.fontWeight());
    if (source.hasProperty(QTextFormat::FontItalic)) kept.setFontItalic(source.fontItalic());
    if (source.hasProperty(QTextFormat::FontStrikeOut)) kept.setFontStrikeOut(source.fontStrikeOut());
    if (!outside && source.hasProperty(QTextFormat::BackgroundBrush)) kept.setBackground(source.background());
    // A link's colour and underline say "link", which the text no longer is.
    if (source.isAnchor()) return kept;
    if (!outside && source.hasProperty(QTextFormat::ForegroundBrush)) kept.setForeground(source.foreground());
    if (source.hasProperty(QTextFormat::TextUnderlineStyle))
        kept.setUnderlineStyle(source.underlineStyle());
    else if (source.hasProperty(QTextFormat::FontUnderline))
        kept.setFontUnderline(source.fontUnderline());
    return kept;
}

// Empty text is not Han, and a single other character makes the whole false. Working on UCS-4
// judges an ideograph stored as a surrogate pair as one character.
bool isHan(QStringView text) {
    bool any = false;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::script(c) != QChar::Script_Han) return false;
        any = true;
    }
    return any;
}

// Qt's word under a double-click ends only at spaces and Latin punctuation: a Thai line or a Chinese
// sentence ran on as one word, past "。". The text's own word boundaries (a Thai dictionary's, where
// one is installed) give the word; Chinese has no dictionary here, so its word is the run of
// ideographs, up to punctuation or another script.
std::pair<int, int> wordAround(const QString& text, int at) {
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    // Gives the segment holding a position: in "ab cd", position 4 gives 3 to 5. The finder is set
    // again before the second search because the first one moved it. At the very end of the text
    // it steps back to the last segment, and a missing boundary (-1) becomes the text's start or
    // end.
    const auto segment = [&](int position) {
        words.setPosition(position);
        const int start =
            words.isAtBoundary() && position < text.size() ? position : words.toPreviousBoundary();
        words.setPosition(position);
        const int end = words.toNextBoundary();
        return std::pair{std::max(start, 0), end < 0 ? int(text.size()) : end};
    };
    auto [start, end] = segment(at);
    // Each ideograph is a segment of its own, so the run is grown outwards. In "他说好。" a click on 说
    // starts with 1 to 2, grows left to 0 and right to 3, and stops at "。", giving 0 to 3.
    if (isHan(QStringView(text).mid(start, end - start))) {
        for (auto before = segment(start - 1);
             start > 0 && isHan(QStringView(text).mid(before.first, start - before.first));
             before = segment(start - 1))
            start = before.first;
        for (auto after = segment(end);
             end < text.size() && isHan(QStringView(text).mid(end, after.second - end)); after = segment(end))
            end = after.second;
    }
    while (end > start && text.at(end - 1).isSpace()) --end;
    // Trailing spaces are already cut, so a segment of nothing but spaces comes back empty and the
    // caller keeps Qt's selection.
    return {start, end};
}

// One character of these scripts is enough, so mixed text counts too. Everything else keeps the
// word Qt selected.
bool needsOwnWords(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Han || script == QChar::Script_Thai || script == QChar::Script_Lao ||
            script == QChar::Script_Khmer || script == QChar::Script_Myanmar ||
            script == QChar::Script_Hiragana || script == QChar::Script_Katakana)
            return true;
    }
    return false;
}

// Frame boundaries of tables and object characters of images.
QString withoutObjects(QString text) {
    text.remove(QChar::ObjectReplacementCharacter);
    text.remove(QChar(0xFDD0));
    text.remove(QChar(0xFDD1));
    return text;
}

}  // namespace

HoverableTextView::HoverableTextView(QWidget* parent) : QTextEdit(parent) {
    // type() compares this count with the one it noted last, to see whether anything else changed
    // the text in between.
    connect(this, &QTextEdit::textChanged, this, [this] { ++changes_; });
    // Without tracking, moves arrive only while a button is held, and hovering would report
    // nothing.
    viewport()->setMouseTracking(true);
    setViewportMargins(kRingRoom, 0, kRingRoom, 0);
}

bool HoverableTextView::isExpandKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return event.key() == Qt::Key_E && (modifiers & Qt::ControlModifier) && (modifiers & Qt::ShiftModifier);
}

bool HoverableTextView::event(QEvent* event) {
    // The window's own Ctrl+Shift+E ("Export as PDF…") yields to the expansion while the text has focus.
    if (event->type() == QEvent::ShortcutOverride && onExpandKey &&
        isExpandKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt send the key as an ordinary key press instead of firing
        // the shortcut; keyPressEvent() then runs the callback.
        event->accept();
        return true;
    }
    // Tab is the writer's tab; Ctrl+Tab (Ctrl+Shift+Tab back) leaves the text, which would otherwise
    // hold a writer at the keyboard for good.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift+Tab usually arrives as Backtab, so both keys are checked, and either Backtab or a
        // held Shift means going backwards. With Alt held as well, the key is left to QTextEdit.
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & Qt::AltModifier)) {
            // QTextEdit refuses to pass the keyboard on while its text is editable.
            QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QTextEdit::event(event);
}

bool HoverableTextView::viewportEvent(QEvent* event) {
    // No more moves arrive once the pointer has left, so the last name has to be cleared here.
    // hideEvent() does the same for a view hidden under a resting pointer.
    if (event->type() == QEvent::Leave && onHoverCharacter) onHoverCharacter(std::nullopt, std::nullopt);
    return QTextEdit::viewportEvent(event);
}

void HoverableTextView::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    reportHover(event->position());
}

void HoverableTextView::hideEvent(QHideEvent* event) {
    QTextEdit::hideEvent(event);
    if (onHoverCharacter) onHoverCharacter(std::nullopt, std::nullopt);
}

std::optional<int> HoverableTextView::characterAt(const QPointF& pos) const {
    // The layout works in document coordinates and the point is in the viewport's, so the scroll
    // position is added for the hit test. cursorRect() below is in viewport coordinates again and
    // is compared with the bare point.
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    int position = document()->documentLayout()->hitTest(pos + offset, Qt::ExactHit);
    if (position < 0) return std::nullopt;
    // The hit is the nearer gap between characters: left of it lies the character before.
    QTextCursor gap(document());
    gap.setPosition(position);
    // On the right half of character 7 the nearest gap is 8, whose left edge lies beyond the
    // pointer, so the result steps back to 7. On the left half the gap is already 7.
    if (position > 0 && pos.x() < cursorRect(gap).left()) --position;
    return position;
}

void HoverableTextView::reportHover(const QPointF& pos) {
    if (!onHoverCharacter) return;
    std::optional<NameMark> mark;
    if (nameAt)
        if (const std::optional<int> position = characterAt(pos)) mark = nameAt(*position);
    // A mark without a character id is reported like no name at all.
    if (!mark || !mark->characterId) {
        onHoverCharacter(std::nullopt, std::nullopt);
        return;
    }
    // Two carets, before and after the name, give its box: a mark at 10 of length 4 is measured at
    // 10 and 14.
    QTextCursor start(document());
    start.setPosition(mark->start);
    QTextCursor end(document());
    end.setPosition(mark->start + mark->length);
    const QRect first = cursorRect(start);
    const QRect last = cursorRect(end);
    // A name broken over two lines is shown from its first line.
    const QRect rect = last.top() == first.top() ? first.united(last) : first;
    onHoverCharacter(mark->characterId, rect);
}

void HoverableTextView::contextMenuEvent(QContextMenuEvent* event) {
    if (!contextMenuMaker) {
        QTextEdit::contextMenuEvent(event);
        return;
    }
    QMenu* menu = contextMenuMaker(event->pos());
    // popup() returns at once while the menu is still open, so the menu deletes itself on closing.
    // The maker must therefore hand over a fresh, non-null menu each time.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void HoverableTextView::setSmartSubstitution(bool quotes, bool dashes) {
    smartQuotes_ = quotes;
    smartDashes_ = dashes;
}

// Keeps the inset as asked but never applies less than kRingRoom: 0 gives margins of 4, 30 gives
// 30. So horizontalInset() and sideMargin() can differ.
void HoverableTextView::setHorizontalInset(int inset) {
    if (inset == horizontalInset_) return;
    horizontalInset_ = inset;
    const int margin = std::max(inset, kRingRoom);
    setViewportMargins(margin, 0, margin, 0);
}

void HoverableTextView::keyPressEvent(QKeyEvent* event) {
    if (onExpandKey && isExpandKey(*event)) {
        onExpandKey();
        event->accept();
        return;
    }
    const QString text = event->text();
    // Shift is left out on purpose of this test, since capitals and many quote characters need it.
    const bool plainKey = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Only a single printable character goes to type(). Enter, Backspace and characters of two
    // UTF-16 units stay with QTextEdit, as does overwrite mode, because type() inserts and does
    // not replace the next character.
    if ((smartQuotes_ || smartDashes_) && plainKey && !isReadOnly() && !overwriteMode() && text.size() == 1 &&
        text.at(0).isPrint()) {
        type(text.at(0));
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void HoverableTextView::type(QChar typed) {
    QTextCursor cursor = textCursor();
    // typingEnd_ starts at -1, which matches no caret, so the first key opens a new undo step. A
    // moved caret, a selection or a change from elsewhere does the same.
    const bool continues =
        !cursor.hasSelection() && cursor.position() == typingEnd_ && changes_ == typingChanges_;
    if (continues)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    if (cursor.hasSelection()) cursor.removeSelectedText();
    const int position = cursor.position();
    // At the start of a paragraph the character before is null, so the previous paragraph's
    // separator does not influence the substitution.
    const QChar before = cursor.atBlockStart() ? QChar() : document()->characterAt(position - 1);
    const auto substitution = SmartPunctuation::substitute(typed, before, smartQuotes_, smartDashes_);
    if (substitution) {
        for (int i = 0; i < substitution->removeBefore; ++i) cursor.deletePreviousChar();
        cursor.insertText(substitution->insert);
    } else {
        cursor.insertText(QString(typed));
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    // Noted after endEditBlock(), which has by then raised changes_ through textChanged. Taken
    // earlier, the count would be out of date and every key would become its own undo step.
    typingEnd_ = cursor.position();
    typingChanges_ = changes_;
}

// Replaces the earlier ranges. The base class knows nothing of them, so the repaint has to be
// asked for here. Their cursors shift along with edits to the text.
void HoverableTextView::setDottedUnderlines(QList<QTextEdit::ExtraSelection> ranges) {
    dottedUnderlines_ = std::move(ranges);
    viewport()->update();
}

void HoverableTextView::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    if (!dottedUnderlines_.isEmpty()) paintDottedUnderlines(event->rect());
}

void HoverableTextView::paintDottedUnderlines(const QRect& area) {
    QPainter painter(viewport());
    painter.setClipRect(area);
    // Negative here, as the drawing goes from document to viewport coordinates.
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (const QTextEdit::ExtraSelection& range : dottedUnderlines_) {
        const int start = range.cursor.selectionStart(), end = range.cursor.selectionEnd();
        // A range whose text was deleted has collapsed and draws nothing.
        if (start >= end) continue;
        QPen pen(range.format.underlineColor(), 1, Qt::DotLine);
        painter.setPen(pen);
        for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
             block = block.next()) {
            const QTextLayout* lines = block.layout();
            if (!lines) continue;
            const QPointF blockAt = layout->blockBoundingRect(block).topLeft() + offset;
            // Blocks run downwards, so once one starts below the area the rest of this range needs
            // no drawing.
            if (blockAt.y() > area.bottom()) break;
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                // Cuts the range to this line in document positions. With a block at 100 and a
                // line of 30 characters from 20, the line covers 120 to 150, so a range of 140 to
                // 160 gets 140 to 150 here and the rest on the next line.
                const int from = std::max(start, block.position() + line.textStart());
                const int to = std::min(end, block.position() + line.textStart() + line.textLength());
                if (from >= to) continue;
                qreal left = line.cursorToX(from - block.position());
                qreal right = line.cursorToX(to - block.position());
                // In right-to-left text the later position lies further left.
                if (left > right) std::swap(left, right);
                // Under the baseline by the body font's own offset, the same for every script on the line.
                const QFontMetricsF metrics(document()->defaultFont());
                // The half pixel centres the one-pixel pen on a pixel row: 41.7 becomes 41.5. The
                // dots sit at least one pixel under the baseline.
                const qreal y = std::floor(blockAt.y() + line.y() + line.ascent() +
                                           std::max<qreal>(1, metrics.underlinePos())) +
                                0.5;
                painter.drawLine(QPointF(blockAt.x() + left, y), QPointF(blockAt.x() + right, y));
            }
        }
    }
}

void HoverableTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt selects its word first; that selection shows which scripts are involved and stays when no
    // better word is found.
    QTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return;
    const QTextBlock block = document()->findBlock(cursor.selectionStart());
    if (!needsOwnWords(cursor.selectedText())) return;
    // The nearest caret position may stand after the letter clicked on.
    const QPoint point = event->position().toPoint();
    const QTextCursor nearest = cursorForPosition(point);
    // Counted from the start of the block, because wordAround() works on the block's text alone.
    // The block's position is added back when the selection is set.
    int clicked = nearest.position() - block.position();
    if (clicked > 0 && cursorRect(nearest).left() > point.x()) --clicked;
    const auto [start, end] = wordAround(block.text(), std::clamp(clicked, 0, int(block.text().size())));
    if (end <= start) return;
    cursor.setPosition(block.position() + start);
    cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

bool HoverableTextView::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText() || source->hasHtml() || source->hasFormat(kRichTextMime);
}

void HoverableTextView::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly()) return;
    QString html;
    PasteSource from = PasteSource::otherApplication;
    if (source->hasFormat(kRichTextMime))
        html = QString::fromUtf8(source->data(kRichTextMime)), from = PasteSource::richTextEditor;
    else if (source->hasHtml())
        html = source->html();
    // Without HTML, or when the view refuses rich text, the plain text is inserted in the format
    // at the caret.
    if (html.isEmpty() || !acceptRichText()) {
        if (const QString text = plainTextOf(source); !text.isEmpty()) textCursor().insertText(text);
        ensureCursorVisible();
        return;
    }
    // The pasted paragraphs take the spacing and indent of the paragraph pasted into: the fragment
    // brings only its alignment, and the prose style is otherwise laid on when the scene opens.
    QTextCursor cursor = textCursor();
    // Read before the insertion, which may change the paragraph's format.
    const QTextBlockFormat here = cursor.blockFormat();
    QTextBlockFormat prose;
    for (const int property :
         {int(QTextFormat::LineHeight), int(QTextFormat::LineHeightType), int(QTextFormat::TextIndent),
          int(QTextFormat::BlockTopMargin), int(QTextFormat::BlockBottomMargin)})
        if (here.hasProperty(property)) prose.setProperty(property, here.property(property));
    // Groups insertion and spacing, so a single undo takes back the whole paste.
    cursor.beginEditBlock();
    // A selection is replaced by the paste, so the new text begins at its start, wherever the
    // caret stood.
    const int start = cursor.selectionStart();
    cursor.insertFragment(storableFragment(html, from));
    const int end = cursor.position();
    QTextCursor pasted(document());
    pasted.setPosition(start);
    pasted.setPosition(end, QTextCursor::KeepAnchor);
    // Merging sets only the properties collected above and leaves the alignment brought by the
    // fragment.
    pasted.mergeBlockFormat(prose);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Parses the HTML into a scratch document and writes the permitted parts into a second one,
// paragraph by paragraph, without touching any view.
QTextDocumentFragment HoverableTextView::storableFragment(const QString& html, PasteSource from) {
    QTextDocument source;
    source.setHtml(html);
    QTextDocument kept;
    QTextCursor out(&kept);
    // A new document already holds one empty paragraph. The first source paragraph fills it;
    // inserting a block there would put a blank line before the paste.
    bool first = true;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat paragraph;
        if (block.blockFormat().hasProperty(QTextFormat::BlockAlignment))
            paragraph.setAlignment(block.blockFormat().alignment());
        if (first)
            out.setBlockFormat(paragraph);
        else
            out.insertBlock(paragraph, QTextCharFormat());
        first = false;
        // The marker waits for the item's first real text and takes that text's format, so a bold
        // item gets a bold marker. An item with no text gets none.
        bool markerDue = block.textList() != nullptr;
        // Another program's heading arrives as the editor's heading of its level, as if made here.
        const double headingSize = from == PasteSource::otherApplication
                                       ? RichTextController::headingSize(block.blockFormat().headingLevel())
                                       : 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = withoutObjects(fragment.text());
            // A fragment that held nothing but an image is empty by now and is passed over.
            if (text.isEmpty()) continue;
            QTextCharFormat format = storableCharFormat(fragment.charFormat(), from);
            // Comes after the format was reduced, since that step drops sizes from other programs.
            // A headingSize of 0 leaves the format as it is.
            if (headingSize > 0) format.setFontPointSize(headingSize);
            if (markerDue) {
                out.insertText(listItemMarker(block) + u' ', format);
                markerDue = false;
            }
            out.insertText(text, format);
        }
    }
    // The fragment holds its own copy of the content, so it outlives both local documents.
    return QTextDocumentFragment(&kept);
}

}  // namespace quillory

#include "moc_HoverableTextView.cpp"
