/*
 * Draws marks over an editor's text without editing it, in two ways. Extra selections are stored
 * by layer, and each change hands the whole merged list to the view again. Layout formats come
 * from a syntax highlighter that is attached to the followed document only while a forced colour
 * or a formatter exists; a changed setting leads to the full refresh, which attaches or detaches
 * first and formats afterwards.
 */
#include "Views/Editor/DisplayLayer.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>

#include "Views/Editor/HoverableTextView.h"

namespace quillory {

void ExtraSelectionLayers::set(Layer layer, QList<QTextEdit::ExtraSelection> selections) {
    layers_[std::size_t(layer)] = std::move(selections);
    apply();
}

void ExtraSelectionLayers::clear() {
    for (auto& layer : layers_) layer.clear();
    apply();
}

void ExtraSelectionLayers::apply() {
    QList<QTextEdit::ExtraSelection> merged, dotted;
    auto* hoverable = qobject_cast<HoverableTextView*>(&view_);
    for (const auto& layer : layers_)
        for (QTextEdit::ExtraSelection selection : layer) {
            // Drawn by the view itself, below the line's baseline wherever the script's font puts it.
            if (hoverable && selection.format.underlineStyle() == QTextCharFormat::DotLine) {
                dotted.append(selection);
                // The loop works on a copy, so the stored layer keeps its dotted style and the
                // next merge finds it again. Only the merged entry loses it; otherwise Qt would
                // draw a second line.
                selection.format.setUnderlineStyle(QTextCharFormat::NoUnderline);
            }
            merged.append(selection);
        }
    view_.setExtraSelections(merged);
    if (hoverable) hoverable->setDottedUnderlines(std::move(dotted));
}

void LayoutHighlighter::follow(QTextDocument* document) {
    followed_ = document;
    refresh();
}

void LayoutHighlighter::setForcedColor(std::optional<QColor> color) {
    if (color == forcedColor_) return;
    forcedColor_ = std::move(color);
    refresh();
}

void LayoutHighlighter::setFormatter(int key, Formatter formatter) {
    formatters_[key] = std::move(formatter);
    refresh();
}

void LayoutHighlighter::removeFormatter(int key) {
    formatters_.erase(key);
    refresh();
}

void LayoutHighlighter::refresh() {
    // The rollback puts the earlier value back on leaving, so the flag covers both the attaching
    // and the formatting.
    const QScopedValueRollback<bool> refreshing(refreshing_, true);
    QTextDocument* wanted = hasWork() ? followed_ : nullptr;
    if (document() != wanted) {
        // Detaching clears the formats drawn so far; attaching formats later, so do it now.
        setDocument(wanted);
    }
    if (document()) rehighlight();
}

void LayoutHighlighter::refresh(const QTextBlock& block) {
    if (!document() || block.document() != document()) return;
    const QScopedValueRollback<bool> refreshing(refreshing_, true);
    rehighlightBlock(block);
}

void LayoutHighlighter::highlightBlock(const QString& text) {
    if (forcedColor_) {
        QTextCharFormat ink;
        ink.setForeground(*forcedColor_);
        setFormat(0, int(text.size()), ink);
    }
    if (formatters_.empty()) return;
    QList<QTextLayout::FormatRange> formats;
    for (const auto& [key, formatter] : formatters_) formatter(currentBlock(), text, formats);
    for (const QTextLayout::FormatRange& range : formats) {
        // Merge over what is there, so that a spelling mark keeps the forced colour.
        for (int i = range.start; i < range.start + range.length && i < int(text.size()); ++i) {
            // Goes character by character because one range may cover characters with different
            // formats. The end is capped at the text: start 3, length 10 in a text of 5 touches
            // only 3 and 4.
            QTextCharFormat merged = format(i);
            merged.merge(range.format);
            setFormat(i, 1, merged);
        }
    }
}

}  // namespace quillory

#include "moc_DisplayLayer.cpp"
