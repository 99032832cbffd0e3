#pragma once

#include <QAbstractItemDelegate>
#include <QCache>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <functional>
#include <optional>

#include "Views/Style/Theme.h"

namespace quillory {

// What one world-building card shows, top to bottom: a symbol beside the title (and a subtitle under
// it), then blocks of text. All text is plain and elided where it is cut.
struct CardContent {
    // A symbol, a text and how it is drawn. In a `Block::labels` row each part takes one line.
    struct Part {
        QString symbol;  // none when empty
        std::optional<Theme::Color> symbolColor;
        QString text;
        std::optional<Theme::Color> textColor = std::nullopt;  // the card's secondary ink when none
    };
    struct Block {
        // `dots`: the first part, a row of `dotCount` dots of which the first `litDots` are lit, then
        // the second part.
        enum class Kind { text, labels, dots };
        Kind kind = Kind::text;
        QList<Part> parts;  // a text block has one part
        QFont font;
        Theme::Color color = Theme::Colors::sepia;
        int maxLines = 0;  // a text block's lines; 0: as many as it needs
        // A row of labels whose last one is a badge: its text in ink on this colour at 0.2.
        std::optional<Theme::Color> badge;
        bool dividers = false;  // a short vertical line between the labels of a row
        int dotCount = 0;
        int litDots = 0;
        Theme::Color dotColor = Theme::SystemColors::blue;
    };
    // A short text at the right of the title, on its colour at 0.2.
    struct Badge {
        QString symbol;  // none when empty
        QString text;
        Theme::Color fill;
    };

    QString symbol;
    Theme::Color symbolColor = Theme::Colors::gold;
    QString title;
    QString subtitle;  // none when empty
    // The title and subtitle wrap onto as many lines as they need instead of being cut short.
    bool headerWraps = false;
    std::optional<Badge> badge;
    // The outline's colour for this card, instead of the grid's accent.
    std::optional<Theme::Color> accent;
    QList<Block> blocks;
    std::optional<Theme::Color> dot;  // a small filled circle at the end of the title row

    // A text block, left out when `text` is empty.
    void addText(const QString& text, const QFont& font, int maxLines, const QString& symbol = {},
                 std::optional<Theme::Color> symbolColor = {});
    // A row of labels, each only when its text is not empty; the row itself is always there.
    void addLabels(QList<Part> parts, const QFont& font);
    // Ends the last row of labels with a badge of `text` on `color`.
    void addBadgeLabel(const QString& text, Theme::Color color);
    // A row of `count` dots, the first `lit` in `color`, between a label and a text.
    void addDots(const QString& label, int count, int lit, Theme::Color color, const QString& after,
                 const QFont& font);
};

// The card painter of a record grid: the content on vellum (gold at 0.08 when selected) in a rounded
// outline (gold at 0.6, 1.5 wide when selected; the kind's accent at 0.2 otherwise). Its height
// follows its content at the width the grid gives.
class RecordCard : public QAbstractItemDelegate {
    Q_OBJECT
  public:
    using ContentOf = std::function<std::optional<CardContent>(const QModelIndex&)>;
    using IsSelected = std::function<bool(const QModelIndex&)>;

    static constexpr int padding = 16;
    static constexpr int spacing = 12;
    static constexpr double cornerRadius = 8;

    RecordCard(ContentOf contentOf, IsSelected isSelected, Theme::Color accent, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A card that cut a text short shows it whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Draws one card into `rect` (the grid, its benchmark and pictures share it).
    void paintCard(QPainter* painter, const QRect& rect, const CardContent& content, bool selected,
                   bool focused) const;
    static int heightFor(const CardContent& content, int width);
    // The widths a row's labels get of `room`: each its whole `wants` while they all fit; else the
    // ones wanting less than an equal share keep theirs and the rest share what is left equally.
    static QList<int> fairShares(const QList<int>& wants, int room);

  private:
    // Of the texts and the width: a card whose fingerprint is unchanged looks the same.
    static size_t fingerprintOf(const CardContent& content, int width);
    QPixmap symbolPixmap(const QString& symbol, const QColor& color, int size, qreal ratio) const;

    ContentOf contentOf_;
    IsSelected isSelected_;
    Theme::Color accent_;
    struct Measured {
        size_t fingerprint;  // of the texts and the width
        int height;
    };
    mutable QHash<QString, Measured> heights_;  // by card key
    mutable QHash<QString, QPixmap> symbols_;
    mutable QCache<QString, QPixmap> pixmaps_;
};

}  // namespace quillory
