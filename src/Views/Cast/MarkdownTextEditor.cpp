/*
 * Holds a Markdown source as plain text and keeps it in step with an owner. The toolbar actions
 * are free functions that take a text and a selection and return new ones, without touching the
 * widget. Ranges count UTF-16 units, and line breaks leave the editor as "\n", so a range it
 * reports indexes the text it reports. Changes made through the setters raise `syncing_`, which
 * the signal handlers check, so they are not echoed. Pasted HTML is parsed in a scratch document
 * and rewritten as Markdown, or taken as plain text when it holds nothing to mark.
 */
#include "Views/Cast/MarkdownTextEditor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>

#include "Views/Components/InputRules.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Whether `position` falls between the two halves of a surrogate pair. The bounds come first
// because both neighbours are read: an "a" followed by an emoji has size 3, and only position 2
// splits it.
bool splitsPair(const QString& text, qint64 position) {
    return position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
           text.at(position - 1).isHighSurrogate();
}

// Whether the selection names characters of the text.
bool fits(const QString& text, TextRange range) {
    if (range.location < 0 || range.length < 0) return false;
    const qint64 end = range.location + range.length;
    if (range.location > text.size() || end > text.size()) return false;
    return !splitsPair(text, range.location) && !splitsPair(text, end);
}

// The marks a run of pasted rich text is written with: those of the toolbar's buttons.
QString marksOf(const QTextCharFormat& format) {
    // The order is fixed, so equal formats give equal strings and markdownOf can compare runs by
    // them. Struck bold italic gives "~~***".
    QString marks;
    if (format.fontStrikeOut()) marks += QStringLiteral("~~");
    if (format.fontWeight() >= QFont::DemiBold) marks += QStringLiteral("**");
    if (format.fontItalic()) marks += u'*';
    return marks;
}

// `text` between `marks` opening and closing; its spaces at either end stay outside, where Markdown
// wants them.
QString marked(const QString& text, const QString& marks) {
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start).isSpace()) ++start;
    while (end > start && text.at(end - 1).isSpace()) --end;
    // A run of spaces alone gets no marks, since Markdown would show them as literal characters.
    // Otherwise " word " with "**" becomes " **word** ".
    if (marks.isEmpty() || start == end) return text;
    // Marks must close in the opposite order to their opening: "~~**" closes as "**~~". Reversing
    // single characters is enough because each mark repeats one character.
    QString closing = marks;
    std::reverse(closing.begin(), closing.end());
    return text.left(start) + marks + text.mid(start, end - start) + closing + text.mid(end);
}

// Rich text as the Markdown source the toolbar writes: bold, italic and struck-through runs between
// their marks, list items after "- " or their number. Empty when it has none of these: its plain text
// is then the paste.
QString markdownOf(const QString& html) {
    QTextDocument page;
    page.setHtml(html);
    QStringList lines;
    bool anyMark = false;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        QString line;
        QString run, runMarks;
        // Writes out the run gathered so far. Neighbouring fragments with the same marks are
        // joined first: two bold fragments that differ only in colour would otherwise become
        // "**a****b**".
        const auto flush = [&] {
            line += marked(run, runMarks);
            run.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = fragment.text();
            // Stands in the text for an embedded object such as an image. A fragment holding
            // nothing else is skipped, so it neither ends a run nor counts as marked.
            text.remove(QChar::ObjectReplacementCharacter);
            if (text.isEmpty()) continue;
            const QString marks = marksOf(fragment.charFormat());
            // Must come before `runMarks` is overwritten: the finished run is closed with its own
            // marks.
            if (marks != runMarks) flush();
            runMarks = marks;
            run += text;
            anyMark = anyMark || !marks.isEmpty();
        }
        flush();
        line.replace(QChar::LineSeparator, u'\n');
        line.replace(QChar::Nbsp, u' ');
        if (const QTextList* list = block.textList(); list && !line.trimmed().isEmpty()) {
            anyMark = true;
            // Qt numbers its list styles downwards from -1 for a disc to -4 for decimal, with
            // letters and Roman numerals below that. All of these ordered styles therefore come
            // out as decimal numbers. An indent of 2 gives four leading spaces.
            const bool numbered = list->format().style() <= QTextListFormat::ListDecimal;
            // A nested item under its parent's text, where the preview looks for it.
            line.prepend(QString(4 * std::max(0, list->format().indent() - 1), u' ') +
                         (numbered ? QString::number(list->itemNumber(block) + 1) + QStringLiteral(". ")
                                   : QStringLiteral("- ")));
        }
        lines += line;
    }
    return anyMark ? lines.join(u'\n') : QString();
}

}  // namespace

// Wrapping {2, 4} of "a word" in "**" gives "a **word**" and the range {4, 4}. A range that does
// not fit turns "a" into "a****" with the caret at 3, between the markers.
MarkdownEdit wrapSelection(const QString& text, TextRange range, const QString& marker) {
    if (!fits(text, range)) {
        const QString wrapped = text + marker + marker;
        return {wrapped, {wrapped.size() - marker.size(), 0}};
    }
    const QString selected = text.mid(range.location, range.length);
    QString wrapped = text;
    wrapped.replace(range.location, range.length, marker + selected + marker);
    return {wrapped, {range.location + marker.size(), range.length}};
}

// With the caret at 5 in "one\ntwo", the prefix "- " goes in at 4 and the caret moves to 7. A
// range that does not fit starts a new line at the end, unless the text is empty or already ends
// in a break.
MarkdownEdit prependLine(const QString& text, TextRange range, const QString& prefix) {
    if (!fits(text, range)) {
        const QString added =
            text + (text.isEmpty() || text.endsWith(u'\n') ? prefix : QStringLiteral("\n") + prefix);
        return {added, {added.size(), 0}};
    }
    // The search starts before the selection, so a break right at the caret belongs to the line it
    // ends. Location 0 is handled apart because a start of -1 would make lastIndexOf search from
    // the end of the text.
    const qint64 lineStart = range.location == 0 ? 0 : text.lastIndexOf(u'\n', range.location - 1) + 1;
    QString prefixed = text;
    prefixed.insert(lineStart, prefix);
    return {prefixed, {range.location + prefix.size(), range.length}};
}

MarkdownTextEditor::MarkdownTextEditor(const QString& text, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("descriptionEditor"));
    QFont font(Fonts::installedFamily(QStringLiteral("Georgia")));
    font.setPixelSize(14);
    setFont(font);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(8);
    setTabChangesFocus(true);
    viewport()->setAutoFillBackground(false);
    onAppearanceChange(this, [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, Theme::Colors::ink.color());
        palette.setColor(QPalette::Base, Qt::transparent);
        setPalette(palette);
    });
    syncing_ = true;
    setPlainText(text);
    syncing_ = false;
    // The text goes out before the selection, because the new range may not fit the text the owner
    // still holds.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (syncing_) return;
        Q_EMIT textEdited(toRawText());
        Q_EMIT selectionEdited(selectedRange());
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!syncing_) Q_EMIT selectionEdited(selectedRange());
    });
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] {
        if (!syncing_) Q_EMIT selectionEdited(selectedRange());
    });
}

// toPlainText would turn no-break spaces into ordinary ones. The raw text keeps them but separates
// blocks with U+2029; swapping one unit for one leaves cursor positions valid.
QString MarkdownTextEditor::toRawText() const {
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void MarkdownTextEditor::setText(const QString& text) {
    const QString shown = toRawText();
    // An "é" typed as one character equals "e" with a combining accent here, so the shown text,
    // caret and undo history stay untouched.
    if (shown == text ||
        shown.normalized(QString::NormalizationForm_C) == text.normalized(QString::NormalizationForm_C))
        return;
    // The flag stays up past endEditBlock, since the document reports its change when the block
    // ends. Editing through a cursor keeps the undo history, which setPlainText would clear.
    syncing_ = true;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    syncing_ = false;
}

void MarkdownTextEditor::setSelectedRange(TextRange range) {
    // The document's length, less the final paragraph mark, in UTF-16 units.
    const qint64 length = std::max(0, document()->characterCount() - 1);
    // The location is clamped first because the room left for the length depends on it: in 5
    // units, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
    const qint64 location = std::clamp<qint64>(range.location, 0, length);
    const qint64 size = std::clamp<qint64>(range.length, 0, length - location);
    // A range has no direction, so returning here also leaves a backwards selection with its caret
    // at the front.
    if (selectedRange() == TextRange{location, size}) return;
    syncing_ = true;
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(location));
    cursor.setPosition(int(location + size), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    syncing_ = false;
}

TextRange MarkdownTextEditor::selectedRange() const {
    const QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void MarkdownTextEditor::keyPressEvent(QKeyEvent* event) {
    // Shift+Return would put a line separator in the source: every new line is a plain one.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::ShiftModifier) {
        textCursor().insertText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MarkdownTextEditor::insertFromMimeData(const QMimeData* source) {
    // Pasted or dropped rich text keeps its emphasis and lists as the toolbar would write them; any
    // other formatting is left behind.
    QString text = source->hasHtml() ? markdownOf(source->html()) : QString();
    // Reached both when there is no HTML and when the HTML has no emphasis or list.
    if (text.isEmpty()) text = plainTextOf(source);
    if (text.isEmpty()) return;
    // Pairs go first; replacing lone "\r" first would turn each "\r\n" into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Replaces the selection, if there is one. `syncing_` is not raised, so a paste is reported
    // like typing.
    textCursor().insertText(text);
}

}  // namespace quillory

#include "moc_MarkdownTextEditor.cpp"
