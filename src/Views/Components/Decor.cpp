#include "Views/Components/Decor.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cmath>

#include "Views/Components/ActionText.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/TabChain.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"

namespace quillory::Decor {

namespace {
QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}
// More lines than any capsule's text takes.
constexpr int kMostLines = 100;
}  // namespace

// --- SymbolView ---

SymbolView::SymbolView(const QString& symbol, std::optional<Theme::Color> color, int size, QWidget* parent)
    : QWidget(parent), symbol_(symbol), color_(color), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbol(const QString& symbol) {
    if (symbol == symbol_) return;
    symbol_ = symbol;
    update();
}

void SymbolView::setColor(std::optional<Theme::Color> color) {
    color_ = color;
    update();
}

void SymbolView::setOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

QSize SymbolView::sizeHint() const {
    return {size_, size_};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(opacity_);
    const QRect square(QPoint((width() - size_) / 2, (height() - size_) / 2), QSize(size_, size_));
    // A mark in a named colour takes its readable side; a large one is a picture and keeps the colour.
    const auto ink = [&] { return size_ <= 48 ? Theme::Colors::glyph(*color_).color() : color_->color(); };
    (color_ ? Icons::tinted(symbol_, ink()) : Icons::icon(symbol_)).paint(&painter, square);
    // A large symbol is a picture of an empty screen, and one faded on purpose (an idle timer, an empty
    // panel's sign) reads as out of play: neither is a mark to read.
    if (size_ <= 48 && opacity_ >= 1) InkAreas::note(painter, square, QString());
}

// --- Capsule ---

Capsule::Capsule(const QString& text, Theme::Color fill, double opacity, QMargins padding, QWidget* parent)
    : QWidget(parent), text_(text), fill_(fill), opacity_(opacity), padding_(padding) {
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void Capsule::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
}

void Capsule::setTextColor(std::optional<Theme::Color> color) {
    textColor_ = color;
    update();
}

void Capsule::setOneLine(bool oneLine) {
    if (oneLine == keptToOneLine_) return;
    keptToOneLine_ = oneLine;
    updateGeometry();
    update();
}

QSize Capsule::oneLine() const {
    const QFontMetrics metrics(font());
    // Never taller for its text, it keeps room for the marks of any script.
    const int height = keptToOneLine_ ? int(std::ceil(Fonts::anyScriptLineHeight(font()))) : metrics.height();
    return QSize(metrics.horizontalAdvance(text_), height).grownBy(padding_);
}

// One line wide; as tall as the text needs at the width given (a fixed size is kept to its hint).
QSize Capsule::sizeHint() const {
    const QSize line = oneLine();
    return {line.width(), width() > 0 ? heightForWidth(width()) : line.height()};
}

void Capsule::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) updateGeometry();
}

int Capsule::heightForWidth(int width) const {
    const QSize line = oneLine();
    if (width >= line.width() || keptToOneLine_) return line.height();
    const int inside = std::max(1, width - padding_.left() - padding_.right());
    const int lines = std::max(1, textLineCount(text_, font(), inside, kMostLines));
    return lines * QFontMetrics(font()).height() + padding_.top() + padding_.bottom();
}

bool Capsule::event(QEvent* event) {
    if (keptToOneLine_ && event->type() == QEvent::ToolTip &&
        showCutTextsOnHover(static_cast<QHelpEvent*>(event), this, {text_}))
        return true;
    return QWidget::event(event);
}

void Capsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(fill_.color(), opacity_));
    const QRectF bounds = rect();
    // Wrapped over several lines it keeps the corners of one line.
    const double radius = std::min<double>(bounds.height(), oneLine().height()) / 2;
    painter.drawRoundedRect(bounds, radius, radius);
    // The text keeps its hue where it reads on the capsule's own tint.
    // Capsules sit on paper or parchment: the text reads on the tint over either.
    QColor ink = textColor_ ? textColor_->color() : palette().color(QPalette::PlaceholderText);
    for (const Theme::Color& page : {Theme::Colors::paper, Theme::Colors::parchment})
        ink = Theme::readableOn(ink, paintedOver(withOpacity(fill_.color(), opacity_), page.color()),
                                Theme::kBodyTextContrast + 0.6);
    painter.setPen(ink);
    const QRect inside = rect().marginsRemoved(padding_);
    const bool fits = width() >= oneLine().width();
    if (fits || keptToOneLine_) {
        const QString shown = fits ? text_ : elidedText(fontMetrics(), text_, Qt::ElideRight, inside.width());
        painter.drawText(inside, Qt::AlignCenter, shown);
        InkAreas::noteText(painter, inside, Qt::AlignCenter, shown);
        return;
    }
    drawTextLines(&painter, inside.topLeft(), inside.width(), text_, font(), kMostLines, Qt::AlignHCenter);
}

// --- RoundedPanel ---

RoundedPanel::RoundedPanel(Fill fill, int radius, QWidget* parent)
    : QWidget(parent), fill_(std::move(fill)), radius_(radius) {}

RoundedPanel::Fill RoundedPanel::controlBackground(double opacity) {
    return [opacity](const QWidget& widget) {
        return withOpacity(widget.palette().color(QPalette::Base), opacity);
    };
}

RoundedPanel::Fill RoundedPanel::tint(Theme::Color color, double opacity) {
    return [color, opacity](const QWidget&) { return withOpacity(color.color(), opacity); };
}

void RoundedPanel::setOutline(Fill outline) {
    outline_ = std::move(outline);
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_(*this));
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
    if (!outline_) return;
    painter.setPen(QPen(outline_(*this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

// --- ProminentButton ---

ProminentButton::ProminentButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
}

QSize ProminentButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int symbol = icon().isNull() ? 0 : iconSize().width() + 6;
    return {metrics.horizontalAdvance(text()) + symbol + 28, metrics.height() + 12};
}

void ProminentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = prominentFill(Theme::SystemColors::accent);
    if (!isEnabled())
        fill = withOpacity(fill, 0.35);
    else if (isDown())
        fill = fill.darker(120);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.setPen(isEnabled() ? QColor(Qt::white) : withOpacity(Qt::white, 0.45));
    if (icon().isNull()) {
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    // A symbol before the text, the two centred together; the symbol is set in white by the caller.
    const QSize symbol = iconSize();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int left = std::max(0, (width() - symbol.width() - 6 - textWidth) / 2);
    painter.save();
    if (!isEnabled()) painter.setOpacity(0.45);
    icon().paint(&painter, QRect(QPoint(left, (height() - symbol.height()) / 2), symbol));
    painter.restore();
    painter.drawText(QRect(left + symbol.width() + 6, 0, width() - left - symbol.width() - 6, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

// --- SegmentedControl ---

namespace {

// One segment: the chosen one on the accent colour, the others on the control's own face; an
// optional symbol before the text (named, or set with setIcon), in the text's colour.
class Segment : public QPushButton {
  public:
    Segment(const QString& text, const QString& symbol, const Theme::Color& tint, QWidget* parent)
        : QPushButton(parent), text_(text), symbol_(symbol), tint_(tint) {
        // Shown as written: an ampersand is no mnemonic here.
        setText(actionText(text));
    }
    void setTint(const Theme::Color& tint) {
        tint_ = tint;
        update();
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text_) + 24 + symbolWidth(), metrics.height() + 10};
    }

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip &&
            showCutTextsOnHover(static_cast<QHelpEvent*>(event), this, {text_}))
            return true;
        return QPushButton::event(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (isChecked() || isDown()) {
            const QColor fill = isChecked() ? chosenFill() : palette().color(QPalette::Mid);
            painter.setPen(Qt::NoPen);
            painter.setBrush(isChecked() && isDown() ? fill.darker(115) : fill);
            painter.drawRoundedRect(area, 4, 4);
        }
        const QColor ink =
            isChecked() ? Theme::Colors::labelOn(chosenFill()) : palette().color(QPalette::ButtonText);
        painter.setPen(ink);
        if (!hasSymbol()) {
            // Cut short only where a screen lets the segment be narrower than its text.
            painter.drawText(
                rect(), Qt::AlignCenter,
                elidedText(QFontMetrics(font()), text_, Qt::ElideRight, std::max(0, width() - 8)));
            return;
        }
        // Symbol and text centred together, the text cut short when the segment is narrow.
        const QFontMetrics metrics(font());
        const int size = symbolSize();
        const int room = std::max(0, width() - 12 - symbolWidth());
        const QString shown = elidedText(metrics, text_, Qt::ElideRight, room);
        const int total = symbolWidth() + metrics.horizontalAdvance(shown);
        const int left = (width() - total) / 2;
        painter.drawPixmap(QPointF(left, (height() - size) / 2.0), glyph(ink, size));
        painter.drawText(QRect(left + symbolWidth(), 0, total - symbolWidth() + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

  private:
    // The tint's prominent fill, deep or light enough to stand out from the control's ground.
    QColor chosenFill() const {
        const QColor fill =
            Theme::readableOn(prominentFill(tint_), palette().color(QPalette::Button), Theme::kGlyphContrast);
        // Deepened to stand out from the ground, a mid-tone tint may leave neither white nor ink
        // readable on it: then it is deepened on until white reads, as a prominent button's is.
        constexpr double kDrawnText = Theme::kBodyTextContrast * 1.2;
        if (Theme::contrastRatio(Theme::Colors::labelOn(fill), fill) >= kDrawnText) return fill;
        return Theme::readableOn(fill, QColor(Qt::white), kDrawnText);
    }
    bool hasSymbol() const { return !symbol_.isEmpty() || !icon().isNull(); }
    int symbolSize() const { return QFontMetrics(font()).height() - 2; }
    int symbolWidth() const { return hasSymbol() ? symbolSize() + 6 : 0; }
    // The symbol in the text's colour: a set icon keeps its shape and takes that colour.
    QPixmap glyph(const QColor& ink, int size) const {
        if (!symbol_.isEmpty())
            return Icons::tinted(symbol_, ink).pixmap(QSize(size, size), devicePixelRatioF());
        QPixmap pm = icon().pixmap(QSize(size, size), devicePixelRatioF());
        QPainter tint(&pm);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pm.rect(), ink);
        return pm;
    }

    QString text_;
    QString symbol_;
    Theme::Color tint_;
};

}  // namespace

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRoundedRect(frame, 6, 6);
    // Dividers between two segments neither of which is chosen.
    const QList<QAbstractButton*> buttons = group_->buttons();
    for (qsizetype i = 1; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked() || buttons[i - 1]->isChecked()) continue;
        const int x = buttons[i]->geometry().left();
        painter.drawLine(QPointF(x, frame.top() + 6), QPointF(x, frame.bottom() - 6));
    }
}

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::chosen);
    connect(group_, &QButtonGroup::idToggled, this, [this] { update(); });
}

QPushButton* SegmentedControl::addSegment(const QString& text, const QString& objectName,
                                          const QString& symbol) {
    auto* button = new Segment(text, symbol, tint_, this);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCheckable(true);
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group_->addButton(button, int(group_->buttons().size()));
    layout()->addWidget(button);
    tabToChosen(group_);
    return button;
}

QPushButton* SegmentedControl::segment(int index) const {
    return qobject_cast<QPushButton*>(group_->button(index));
}

void SegmentedControl::setTint(const Theme::Color& tint) {
    tint_ = tint;
    for (QAbstractButton* button : group_->buttons()) static_cast<Segment*>(button)->setTint(tint);
}

int SegmentedControl::current() const {
    return group_->checkedId();
}

void SegmentedControl::setCurrent(int index) {
    if (QAbstractButton* button = group_->button(index)) button->setChecked(true);
    // A screen may have set its segments' focus after adding them.
    tabToChosen(group_);
}

// --- Helpers ---

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QWidget* symbolTitle(const QString& symbol, const QString& text, const QFont& font, QWidget* parent) {
    auto* title = new QWidget(parent);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new SymbolView(symbol, std::nullopt, QFontMetrics(font).height()));
    auto* label = new QLabel(text);
    label->setFont(font);
    row->addWidget(label);
    return title;
}

void setSecondary(QLabel* label) {
    label->setForegroundRole(QPalette::PlaceholderText);
}

void paintRowHighlight(QPainter* painter, const QStyleOptionViewItem& option, const QRectF& area) {
    const bool selected = option.state & QStyle::State_Selected;
    if (selected || (option.state & QStyle::State_MouseOver)) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(selected ? Theme::Colors::gold.color(0.25) : Theme::Colors::sepia.color(0.08));
        painter->drawRoundedRect(area, 6, 6);
        painter->restore();
    }
    paintCurrentRing(painter, option, area);
}

void paintCurrentRing(QPainter* painter, const QStyleOptionViewItem& option, const QRectF& area,
                      qreal radius) {
    if (option.state & QStyle::State_HasFocus) paintCurrentRing(painter, area, radius);
}

void paintCurrentRing(QPainter* painter, const QRectF& area, qreal radius) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Theme::Colors::glyph(Theme::Colors::gold).color(), 2));
    painter->drawRoundedRect(area.adjusted(1, 1, -1, -1), std::max(0.0, radius - 1),
                             std::max(0.0, radius - 1));
    painter->restore();
}

}  // namespace quillory::Decor

#include "moc_Decor.cpp"
