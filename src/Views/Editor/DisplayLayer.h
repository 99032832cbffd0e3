#pragma once

#include <QColor>
#include <QList>
#include <QSyntaxHighlighter>
#include <QTextEdit>
#include <QTextLayout>
#include <array>
#include <functional>
#include <map>
#include <optional>

// Marks the editor draws over the text without touching it: nothing here reaches the document, its
// undo history or the stored text.
namespace quillory {

// The extra selections of one text view, kept by layer and merged in layer order (later layers are
// drawn over earlier ones).
class ExtraSelectionLayers {
  public:
    enum class Layer { comments, nameLinks, findFlash };

    explicit ExtraSelectionLayers(QTextEdit& view) : view_(view) {}

    void set(Layer layer, QList<QTextEdit::ExtraSelection> selections);
    const QList<QTextEdit::ExtraSelection>& selections(Layer layer) const {
        return layers_[std::size_t(layer)];
    }
    // Drops every layer (a newly loaded text leaves the old ranges meaningless).
    void clear();

  private:
    void apply();

    QTextEdit& view_;
    std::array<QList<QTextEdit::ExtraSelection>, 3> layers_;
};

// Formats of the text's layout only: the forced text colour under any number of formatters (markup
// colours, spelling marks). Attached to a document only while it has something to draw.
class LayoutHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

  public:
    // Adds the formats of one paragraph (`text` is the block's text) to `formats`.
    using Formatter = std::function<void(const QTextBlock& block, const QString& text,
                                         QList<QTextLayout::FormatRange>& formats)>;

    explicit LayoutHighlighter(QObject* parent = nullptr) : QSyntaxHighlighter(parent) {}

    // Follows `document` (nullptr: none); formats it at once when there is something to draw.
    void follow(QTextDocument* document);
    void setForcedColor(std::optional<QColor> color);
    const std::optional<QColor>& forcedColor() const { return forcedColor_; }
    // Formatters run in the order of their keys; a formatter replaced or removed by its key.
    void setFormatter(int key, Formatter formatter);
    void removeFormatter(int key);
    // Formats the whole text again (a formatter's input changed).
    void refresh();
    // Formats one paragraph of the followed document again; only its layout is redone.
    void refresh(const QTextBlock& block);
    // True while formats are being put on or taken off: the document then reports a change of its
    // contents that is none.
    bool isRefreshing() const { return refreshing_; }
    // The document formatted (null while there is nothing to draw).
    QTextDocument* formatted() const { return document(); }

  protected:
    void highlightBlock(const QString& text) override;

  private:
    bool hasWork() const { return forcedColor_ || !formatters_.empty(); }

    QTextDocument* followed_ = nullptr;
    std::optional<QColor> forcedColor_;
    std::map<int, Formatter> formatters_;
    bool refreshing_ = false;
};

}  // namespace quillory
