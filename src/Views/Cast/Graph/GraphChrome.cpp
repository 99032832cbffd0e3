/*
 * Builds the graph's floating parts as plain widgets: small toolbar pieces, and a legend assembled
 * from the relationship types' own colours, icons and dash patterns. Each function returns a
 * widget parented to the one passed in. Colours are handed over as callbacks or looked up while
 * painting where possible, so a change of appearance needs no rebuild. The legend nests its rows
 * in a content widget, that in a scroll strip, and the strip in a card; its sizes are taken from
 * the content last, once all rows are in.
 */
#include "Views/Cast/Graph/GraphChrome.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "Models/Relationship.h"
#include "Views/Cast/Graph/PairGroups.h"
#include "Views/Components/Decor.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PaintedText.h"
#include "Views/Components/ThinScrollBar.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory::Graph {

namespace {

// A line-style sample of the legend: the lines' own pattern at width 1.5.
class LineSample : public QWidget {
  public:
    // The dash lengths are in pixels and an empty list means a solid line. The size is fixed, so
    // the layouts around a sample can't stretch it.
    LineSample(QVector<qreal> dash, double width, double opacity, QSize size, QWidget* parent)
        : QWidget(parent), dash_(std::move(dash)), width_(width), opacity_(opacity) {
        setFixedSize(size);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Theme::SystemColors::secondary.color(opacity_), width_, Qt::SolidLine, Qt::RoundCap,
                 Qt::MiterJoin);
        if (!dash_.isEmpty()) {
            QVector<qreal> pattern;
            // Qt counts dash lengths in pen widths, so pixel lengths are divided first: at width
            // 1.5 a length of 6 becomes 4 and still paints as 6 pixels.
            for (qreal d : dash_) pattern.append(d / width_);
            pen.setDashPattern(pattern);
        }
        painter.setPen(pen);
        painter.drawLine(QPointF(2, height() / 2.0), QPointF(width() - 2, height() / 2.0));
    }

  private:
    QVector<qreal> dash_;
    double width_;
    double opacity_;
};

// The colour goes in as a function rather than a value, so no colour is fixed when the label is
// made.
QWidget* secondaryLabel(const QString& text, QWidget* parent) {
    return new PaintedText(
        text, Theme::systemFont(10), [] { return Theme::SystemColors::secondary.color(); }, parent);
}

}  // namespace

Decor::RoundedPanel* card(int radius, QWidget* parent) {
    return new Decor::RoundedPanel(Decor::RoundedPanel::controlBackground(0.88), radius, parent);
}

QFrame* verticalDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(20);
    // A style sheet's palette() is read once; the role follows the application palette.
    line->setFrameShadow(QFrame::Plain);
    // A plain frame draws its line in the widget's foreground role, so this is what colours the
    // divider.
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QToolButton* symbolButton(const QString& symbol, const QString& tooltip, const QString& name,
                          QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // The button shows only an icon, so the tooltip doubles as the name a screen reader speaks.
    button->setAccessibleName(tooltip);
    button->setToolTip(tooltip);
    button->setIcon(Icons::icon(symbol));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(false);
    // Reachable with Tab, but a click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Replaces the push button's whole painting, so no frame, background or focus mark is drawn while
// clicks still work as on any button. The noted text must keep the rectangle, alignment and string
// of the drawn one.
void Readout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Theme::SystemColors::secondary.color());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    InkAreas::noteText(painter, rect(), Qt::AlignCenter, text());
}

// Fills the type row, then the style row, then wraps both in the scrolling strip. `ratio` is
// copied into the symbols' callbacks, so a legend keeps the ratio it was built with and needs
// rebuilding for another.
QWidget* makeLegend(QWidget* parent, qreal ratio) {
    auto* legend = card(10, parent);
    legend->setObjectName(QStringLiteral("graphLegend"));
    auto* column = new QVBoxLayout(legend);
    column->setContentsMargins(14, 9, 14, 9);
    column->setSpacing(7);

    // Both rows scroll together in one strip, each text at its natural width.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("legendContent"));
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(2, 0, 2, 0);
    rows->setSpacing(7);

    auto* types = new QWidget(content);
    types->setObjectName(QStringLiteral("legendTypes"));
    auto* typeRow = new QHBoxLayout(types);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->setSpacing(14);
    // One entry a type, labelled with its raw text, so a new type appears here without further
    // work.
    for (RelationshipType type : allCases<RelationshipType>()) {
        auto* entry = new QWidget(types);
        entry->setObjectName(QStringLiteral("legendEntry"));
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        // A radius of 4 on an 8 × 8 panel makes a full circle. `type` is captured by value because
        // the callback outlives the loop.
        auto* dot = new Decor::RoundedPanel([type](const QWidget&) { return color(type); }, 4, entry);
        dot->setFixedSize(8, 8);
        row->addWidget(dot);
        auto* symbol = new QLabel(entry);
        // The tint is baked into the pixmap, unlike the painted colours around it, so the pixmap
        // has to be made anew when the appearance changes.
        onAppearanceChange(symbol, [symbol, type, ratio] {
            symbol->setPixmap(Icons::tinted(icon(type), Theme::Colors::glyph(color(type)).color())
                                  .pixmap(QSize(10, 10), ratio));
        });
        row->addWidget(symbol);
        row->addWidget(secondaryLabel(toRaw(type), entry));
        typeRow->addWidget(entry);
    }
    rows->addWidget(types);
    rows->addWidget(Decor::divider(content));

    auto* styles = new QHBoxLayout;
    styles->setSpacing(18);
    // Active and one-sided share the solid sample. The other two ask for their status's pattern,
    // so a changed pattern shows here by itself, but a further status needs an entry of its own.
    const struct {
        const char* label;
        QVector<qreal> dash;
    } samples[] = {
        {"Active / One-Sided", {}},
        {"Broken / Estranged", dashPattern(RelationshipStatus::broken)},
        {"Complicated", dashPattern(RelationshipStatus::complicated)},
    };
    for (const auto& sample : samples) {
        auto* row = new QHBoxLayout;
        row->setSpacing(5);
        row->addWidget(new LineSample(sample.dash, 1.5, 1, QSize(24, 10), content));
        row->addWidget(secondaryLabel(QString::fromUtf8(sample.label), content));
        styles->addLayout(row);
    }
    // Takes up the spare width of a wide panel, which pushes the intensity samples to the right
    // edge.
    styles->addStretch(1);
    auto* intensity = new QHBoxLayout;
    intensity->setSpacing(4);
    for (double width : {1.5, 3.0, 5.5})
        intensity->addWidget(new LineSample({}, width, 0.55, QSize(18, 10), content));
    intensity->addWidget(secondaryLabel(QStringLiteral("= Intensity"), content));
    styles->addLayout(intensity);
    rows->addLayout(styles);

    auto* strip = new QScrollArea(legend);
    strip->setObjectName(QStringLiteral("legendTypeStrip"));
    strip->setProperty("scrollsAcross", true);
    // The strip takes ownership of `content`, which was made without a parent. This call also
    // turns on the content's background filling, so the line that turns it off must come later.
    strip->setWidget(content);
    strip->setFrameShape(QFrame::NoFrame);
    // Wider than the panel, the strip shows its thin bar; the room for it is kept so nothing jumps.
    ThinScrollBar::install(strip, Qt::Horizontal);
    // Resizable so the rows fill a wider panel; never narrower than the texts need.
    strip->setWidgetResizable(true);
    // Neither the viewport nor the content may fill itself, or the card's translucent background
    // would be covered.
    strip->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // A resizable strip would squeeze the content to fit; this minimum makes it overflow and
    // scroll instead. The size hint is right only after both rows have been added.
    content->setMinimumWidth(content->sizeHint().width());
    strip->setFixedHeight(content->sizeHint().height() + ThinScrollBar::thickness);
    // Lets the card become far narrower than its rows, which then scroll.
    strip->setMinimumWidth(120);
    column->addWidget(strip);
    return legend;
}

}  // namespace quillory::Graph
