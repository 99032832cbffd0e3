#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "Views/Style/Theme.h"

class QButtonGroup;
class QFrame;
class QLabel;

// Small widgets of the settings screens that paint their colours when drawn, so they follow a change
// of appearance without being told.
class QPainter;
class QRectF;
class QStyleOptionViewItem;

namespace quillory::Decor {

// A symbol from the icon table, tinted with `color`, else as the icon theme draws it.
class SymbolView : public QWidget {
    Q_OBJECT

  public:
    SymbolView(const QString& symbol, std::optional<Theme::Color> color, int size, QWidget* parent = nullptr);
    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    void setColor(std::optional<Theme::Color> color);
    // Draws the symbol at `opacity` (1 unless set).
    void setOpacity(double opacity);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString symbol_;
    std::optional<Theme::Color> color_;
    int size_;
    double opacity_ = 1;
};

// A short text on a capsule of `fill` at `opacity`; the text in `textColor`, else the palette's.
// Given less than its one line (a flow narrows it to its row), the text wraps, breaking a word too
// long for a line, and the capsule grows in height; one kept to one line cuts its text short with "…"
// instead and shows it whole on hover.
class Capsule : public QWidget {
    Q_OBJECT

  public:
    Capsule(const QString& text, Theme::Color fill, double opacity, QMargins padding,
            QWidget* parent = nullptr);
    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setTextColor(std::optional<Theme::Color> color);
    void setOneLine(bool oneLine);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    int heightForWidth(int width) const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The text on one line with the padding around it.
    QSize oneLine() const;

    QString text_;
    Theme::Color fill_;
    double opacity_;
    QMargins padding_;
    std::optional<Theme::Color> textColor_;
    bool keptToOneLine_ = false;
};

// A container whose background is a rounded rectangle of a colour chosen when painted.
class RoundedPanel : public QWidget {
    Q_OBJECT

  public:
    using Fill = std::function<QColor(const QWidget&)>;
    RoundedPanel(Fill fill, int radius, QWidget* parent = nullptr);

    // The control background (the palette's base), at `opacity`.
    static Fill controlBackground(double opacity = 1);
    // A named colour at `opacity`.
    static Fill tint(Theme::Color color, double opacity);

    // Outlines the shape with a 1-point line of that colour.
    void setOutline(Fill outline);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Fill fill_;
    Fill outline_;
    int radius_;
};

// The emphasised action of a screen: white text on the accent colour.
class ProminentButton : public QPushButton {
    Q_OBJECT

  public:
    explicit ProminentButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A row of joined buttons of which exactly one is chosen.
class SegmentedControl : public QWidget {
    Q_OBJECT

  public:
    explicit SegmentedControl(QWidget* parent = nullptr);
    // Adds a segment, with a symbol before its text when one is named; its index is the number of
    // segments before it.
    QPushButton* addSegment(const QString& text, const QString& objectName,
                            const QString& symbol = QString());
    QPushButton* segment(int index) const;
    int current() const;
    // Shows a choice without announcing it.
    void setCurrent(int index);
    // The chosen segment's fill (the application's gold unless set); its label takes white or ink by
    // contrast.
    void setTint(const Theme::Color& tint);

  Q_SIGNALS:
    // The user chose a segment.
    void chosen(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QButtonGroup* group_;
    Theme::Color tint_ = Theme::Colors::gold;
};

// A thin horizontal line.
QFrame* divider(QWidget* parent = nullptr);
// A symbol followed by a text in `font`, like a labelled heading.
QWidget* symbolTitle(const QString& symbol, const QString& text, const QFont& font,
                     QWidget* parent = nullptr);
// Draws the label's text in the secondary colour of the palette.
void setSecondary(QLabel* label);

// The rounded gold background of a selected list row, or the faint one of a hovered row; the row the
// keyboard is on is also ringed (paintCurrentRing).
void paintRowHighlight(QPainter* painter, const QStyleOptionViewItem& option, const QRectF& area);
// The ring of the row or card the keyboard is on (current in a list that has the keyboard), in every
// list alike: firmer than the hover's tint and of another kind, so the two never read as one.
void paintCurrentRing(QPainter* painter, const QStyleOptionViewItem& option, const QRectF& area,
                      qreal radius = 6);
// The same ring around a card or row known to be current, inside `area`.
void paintCurrentRing(QPainter* painter, const QRectF& area, qreal radius = 6);

}  // namespace quillory::Decor
