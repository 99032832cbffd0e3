/*
 * Lays out a symbol, texts and buttons in a column, centred in height between two stretches. The
 * adding methods go through insert(), which places the widget above the lower stretch, so the
 * order of calls is the order from top to bottom. Texts and buttons are remembered with their tone
 * or inset, and applyColors() works their colours out anew when one is added and when the palette
 * changes.
 */
#include "Views/Components/EmptyState.h"

#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Views/Components/Buttons.h"
#include "Views/Components/CentredText.h"
#include "Views/Components/Decor.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

EmptyState::EmptyState(int spacing, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("emptyState"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(spacing);
    column_->addStretch();
    column_->addStretch();
}

void EmptyState::insert(QWidget* widget, Qt::Alignment alignment) {
    // The last item is the lower stretch: the first widget goes in at index 1 of 2 items, the next
    // at index 2 of 3.
    column_->insertWidget(column_->count() - 1, widget, 0, alignment);
}

void EmptyState::addSymbol(const QString& symbol, int size, Tone tone, int marginBelow) {
    auto* view = new Decor::SymbolView(symbol, tone.color, size, this);
    view->setOpacity(tone.opacity);
    view->setObjectName(QStringLiteral("emptyStateSymbol"));
    insert(view, Qt::AlignHCenter);
    // Counted again after the insert, so the gap lands below the symbol.
    if (marginBelow > 0) column_->insertSpacing(column_->count() - 1, marginBelow);
}

QLabel* EmptyState::addText(const QString& text, const QFont& font, Tone tone, const QString& objectName) {
    auto* label = new CentredText(text, this);
    label->setObjectName(objectName);
    // Markup in a text is shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // Centred by the column, so a maximum width the caller sets keeps it in the middle.
    insert(label, Qt::AlignHCenter);
    texts_.append({label, tone});
    applyColors();
    return label;
}

QPushButton* EmptyState::addButton(const QString& title, QMargins inset, int marginAbove,
                                   const QString& objectName) {
    if (marginAbove > 0) column_->insertSpacing(column_->count() - 1, marginAbove);
    auto* button = new QPushButton(title, this);
    setThemedIcon(button, QStringLiteral("plus"), [] { return prominentLabel(Theme::Colors::gold); });
    button->setObjectName(objectName);
    button->setAccessibleName(title);
    button->setFont(Theme::systemFont(13, QFont::Medium));
    button->setCursor(Qt::PointingHandCursor);
    insert(button, Qt::AlignHCenter);
    buttons_.append({button, inset});
    applyColors();
    return button;
}

void EmptyState::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyColors();
}

void EmptyState::applyColors() {
    for (const auto& [label, tone] : std::as_const(texts_)) {
        if (!label) continue;
        // A faded tone is drawn as what it leaves on the page, moved to its readable side there.
        const QColor faded = withOpacity(tone.color.color(), tone.opacity);
        const QColor drawn = paintedOver(faded, Theme::Colors::parchment.color());
        // QFontInfo gives a pixel size also for a font set in points, where QFont::pixelSize() is
        // -1.
        const QFontInfo info(label->font());
        // Large means at least 18 pixels at any weight or at least 14 in bold: 16 bold takes the
        // glyph colour, 16 medium the text colour.
        const bool large =
            info.pixelSize() >= 18 || (info.pixelSize() >= 14 && label->font().weight() >= QFont::Bold);
        const QColor color = (large ? Theme::Colors::glyph(drawn) : Theme::Colors::text(drawn)).color();
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    for (const auto& [button, inset] : std::as_const(buttons_)) {
        if (!button) continue;
        // The top inset serves above and below, the left one both sides: QMargins(14, 7, 14, 7)
        // gives a padding of 7px 14px.
        styleProminentButton(
            button, Theme::Colors::gold,
            QStringLiteral("QAbstractButton { padding: %1px %2px; }").arg(inset.top()).arg(inset.left()));
    }
}

}  // namespace quillory

#include "moc_EmptyState.cpp"
