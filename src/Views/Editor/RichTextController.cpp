#include "Views/Editor/RichTextController.h"

#include <QTimer>

#include "App/Theme.h"
#include "Platform/SceneText.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"

namespace quillory {

namespace {

constexpr int kFlashMilliseconds = 900;

using Layer = ExtraSelectionLayers::Layer;

QTextEdit::ExtraSelection mark(QTextDocument* document, qint64 from, qint64 to, QColor color) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(document);
    selection.cursor.setPosition(int(from));
    selection.cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    selection.format.setBackground(color);
    return selection;
}

QColor withAlpha(const Theme::Color& named, double alpha) {
    QColor color = named.color();
    color.setAlphaF(float(alpha));
    return color;
}

}  // namespace

RichTextController::RichTextController(RichTextEditor* editor, QObject* parent)
    : QObject(parent), editor_(editor), flashEnd_(new QTimer(this)) {
    flashEnd_->setSingleShot(true);
    flashEnd_->setInterval(kFlashMilliseconds);
    connect(flashEnd_, &QTimer::timeout, this, [this] {
        if (editor_) editor_->extraSelections().set(Layer::findFlash, {});
    });
}

std::optional<RichTextController::Selection> RichTextController::selectedPlainRange() const {
    if (!editor_) return std::nullopt;
    const QTextCursor cursor = editor_->textView()->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    if (end <= start) return std::nullopt;
    const QString plain = SceneText::documentText(*editor_->textView()->document());
    if (end > plain.size()) return std::nullopt;
    return Selection{{start, end - start}, plain.mid(start, end - start)};
}

void RichTextController::applyCommentHighlights(const QList<TextRange>& open,
                                                const QList<TextRange>& resolved) {
    if (!editor_) return;
    QTextDocument* document = editor_->textView()->document();
    const qint64 length = document->characterCount() - 1;
    QList<QTextEdit::ExtraSelection> marks;
    auto add = [&](const QList<TextRange>& ranges, const QColor& color) {
        for (const TextRange& range : ranges) {
            if (range.location < 0 || range.length < 0 || range.location > length ||
                range.length > length - range.location)
                continue;
            marks.append(mark(document, range.location, range.location + range.length, color));
        }
    };
    add(open, withAlpha(Theme::SystemColors::yellow, 0.22));
    add(resolved, withAlpha(Theme::SystemColors::gray, 0.12));
    editor_->extraSelections().set(Layer::comments, std::move(marks));
}

void RichTextController::scrollToAndSelect(TextRange range) {
    if (!editor_) return;
    HoverableTextView* view = editor_->textView();
    const qint64 length = view->document()->characterCount() - 1;
    const qint64 from = std::clamp<qint64>(range.location, 0, length);
    const qint64 to = from + std::clamp<qint64>(range.length, 0, length - from);
    if (to <= from) return;
    QTextCursor cursor(view->document());
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
    editor_->extraSelections().set(
        Layer::findFlash, {mark(view->document(), from, to, withAlpha(Theme::SystemColors::yellow, 0.6))});
    flashEnd_->start();
}

}  // namespace quillory
