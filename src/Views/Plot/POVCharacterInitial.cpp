/*
 * Draws a round badge: a pale disc in the name's palette colour with the name's first letter on
 * it. paint takes the painter, circle and name as arguments, and paintEvent calls it with the
 * widget's own fixed square and stored name.
 */
#include "Views/Plot/POVCharacterInitial.h"

#include <QPainter>

#include "Views/Components/InkAreas.h"
#include "Views/Plot/POVAnalysis.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

POVCharacterInitial::POVCharacterInitial(const QString& name, int size, QWidget* parent)
    : QWidget(parent), name_(name), size_(size) {
    setObjectName(QStringLiteral("povCharacterInitial"));
    setAccessibleName(name);
    setFixedSize(size, size);
}

void POVCharacterInitial::paint(QPainter& painter, const QRectF& circle, const QString& name) {
    const QColor color = povColor(name);
    // Paired with the restore at the end, so the caller's pen, brush, font and render hints
    // survive the call.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color, 0.25));
    painter.drawEllipse(circle);
    // An empty name gets the disc alone.
    if (const std::optional<QString> letter = badgeLetter(name)) {
        painter.setFont(Theme::systemFont(0.45 * circle.height(), QFont::Bold));
        // The letter keeps the name's hue, moved until it reads on its own disc.
        QColor ink = color;
        // The disc is translucent, so its real colour depends on the page beneath. The second pass
        // starts from the ink the first one produced.
        for (const Theme::Color& page : {Theme::Colors::paper, Theme::Colors::parchment})
            ink = Theme::readableOn(ink, paintedOver(withOpacity(color, 0.25), page.color()),
                                    Theme::kBodyTextContrast + 0.6);
        painter.setPen(ink);
        painter.drawText(circle, Qt::AlignCenter, *letter);
        InkAreas::noteText(painter, circle, Qt::AlignCenter, *letter);
    }
    painter.restore();
}

void POVCharacterInitial::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(0, 0, size_, size_), name_);
}

}  // namespace quillory

#include "moc_POVCharacterInitial.cpp"
