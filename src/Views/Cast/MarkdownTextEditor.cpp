#include "Views/Cast/MarkdownTextEditor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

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

}  // namespace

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

MarkdownEdit prependLine(const QString& text, TextRange range, const QString& prefix) {
    if (!fits(text, range)) {
        const QString added =
            text + (text.isEmpty() || text.endsWith(u'\n') ? prefix : QStringLiteral("\n") + prefix);
        return {added, {added.size(), 0}};
    }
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

QString MarkdownTextEditor::toRawText() const {
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void MarkdownTextEditor::setText(const QString& text) {
    const QString shown = toRawText();
    if (shown == text ||
        shown.normalized(QString::NormalizationForm_C) == text.normalized(QString::NormalizationForm_C))
        return;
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
    const qint64 location = std::clamp<qint64>(range.location, 0, length);
    const qint64 size = std::clamp<qint64>(range.length, 0, length - location);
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
    // Pasted or dropped text arrives as its characters only.
    if (!source->hasText()) return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    textCursor().insertText(text);
}

}  // namespace quillory

#include "moc_MarkdownTextEditor.cpp"
