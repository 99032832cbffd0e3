/*
 * Builds the shared pieces of dialogs: titles, failure lines, button rows, a header frame and
 * lines with a symbol or check mark. The pieces of SheetParts are mostly made without a parent and
 * belong to the caller until a layout takes them in. Cancel and close buttons both end in
 * QDialog::reject. Colours are passed on as Theme::Color and turned into a plain colour late, at
 * painting or on an appearance change.
 */
#include "Views/Components/SheetKit.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

QLabel* sheetTitle(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("sheetTitle"));
    QFont font = Theme::TextStyles::title();
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

QLabel* errorLabel(QWidget* parent, Theme::Color color) {
    // A provider's failure may carry a web address longer than the sheet is wide.
    QLabel* error = wrappingLabel(QString(), parent);
    error->setObjectName(QStringLiteral("sheetError"));
    tintText(error, Theme::Colors::text(color));
    // Hidden, the line takes no room in the form until showFailure() gives it a text.
    error->hide();
    return error;
}

void showFailure(QLabel* error, const QString& text) {
    error->setText(text);
    error->setVisible(!text.isEmpty());
    if (text.isEmpty()) return;
    QScrollArea* scroll = nullptr;
    // Climbs from the label to the nearest scroll area and stops at the window, so that a scroll
    // area outside this sheet is not moved.
    for (QWidget* above = error->parentWidget(); above && !scroll; above = above->parentWidget()) {
        scroll = qobject_cast<QScrollArea*>(above);
        if (above->isWindow()) break;
    }
    if (!scroll) return;
    // Once the form has laid out the line it just gained.
    QMetaObject::invokeMethod(
        scroll,
        [scroll, error = QPointer<QLabel>(error)] {
            // The label may be deleted before the queued call runs, hence the QPointer. The scroll
            // area is the call's context object, so the call is dropped if that goes first.
            if (error) scroll->ensureWidgetVisible(error, 0);
        },
        Qt::QueuedConnection);
}

QHBoxLayout* cancelRow(QDialog* sheet, const QString& cancelName) {
    auto* row = new QHBoxLayout;
    auto* cancel = new QPushButton(QObject::tr("Cancel"), sheet);
    cancel->setObjectName(cancelName);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused Cancel would
    // then take Return from the default button.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    row->addWidget(cancel);
    row->addStretch();
    return row;
}

// Cancel is created before the confirm button, and the stretch already in its row pushes the
// confirm button to the far end. Nothing is connected to the returned button yet; that is left to
// the caller.
QPushButton* buttonRow(QDialog* sheet, QVBoxLayout* column, const QString& confirm, const QString& name) {
    QHBoxLayout* row = cancelRow(sheet);
    auto* save = new QPushButton(confirm, sheet);
    save->setObjectName(name);
    save->setDefault(true);
    row->addWidget(save);
    column->addLayout(row);
    return save;
}

}  // namespace quillory

namespace quillory::SheetParts {

QHBoxLayout* frame(QDialog* sheet, const QString& objectName, const QString& title, const QString& symbol,
                   int symbolSize, const QFont& titleFont, const QMargins& margins) {
    sheet->setObjectName(objectName);
    sheet->setWindowTitle(title);
    sheet->setAccessibleName(title);
    fillBackground(sheet, Theme::Colors::paper);
    // Constructed on the sheet, this becomes its layout(), which callers use to add content below
    // the divider. Widgets added to it become children of the sheet.
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* header = band(Theme::Colors::parchment);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(margins);
    if (!symbol.isEmpty()) row->addWidget(new Decor::SymbolView(symbol, Theme::Colors::gold, symbolSize));
    row->addWidget(label(title, titleFont, Theme::Colors::ink));
    // The stretch keeps symbol and title at the leading edge; whatever the caller adds to the
    // returned row lands at the trailing edge.
    row->addStretch(1);
    column->addWidget(header);
    column->addWidget(Decor::divider());
    return row;
}

// The label has no parent yet, so the caller must put it in a layout or delete it.
QLabel* label(const QString& text, const QFont& font, const Theme::Color& color, bool wrap) {
    // A wrapped name or title breaks a word wider than its line where the line ends.
    auto* label = wrap ? wrappingLabel(text, nullptr) : new QLabel(text);
    // Names and paths come from outside: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    tintText(label, color);
    return label;
}

QWidget* band(const Theme::Color& color, double opacity) {
    return new Decor::RoundedPanel(Decor::RoundedPanel::tint(color, opacity), 0);
}

QWidget* symbolLine(const QString& symbol, const Theme::Color& color, const QFont& font, QLabel*& text) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Sized to one line of the font and held at the top, the symbol stays beside the first line
    // when the text wraps.
    row->addWidget(new Decor::SymbolView(symbol, std::nullopt, QFontMetrics(font).height()), 0, Qt::AlignTop);
    // Starts empty; the caller fills it through the reference.
    text = label(QString(), font, color, true);
    row->addWidget(text, 1);
    return line;
}

void drawCheckCircle(QPainter* painter, const QRectF& square, const QColor& color) {
    // Saved and restored, so the caller's pen, brush and render hints survive.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawEllipse(square);
    const double s = square.width();
    QPainterPath check;
    // The three points are fractions of the width, so the mark scales with the circle. For a
    // square of 18 at the origin they are (5.04, 9.36), (7.92, 12.24) and (13.14, 6.3).
    check.moveTo(square.left() + 0.28 * s, square.top() + 0.52 * s);
    check.lineTo(square.left() + 0.44 * s, square.top() + 0.68 * s);
    check.lineTo(square.left() + 0.73 * s, square.top() + 0.35 * s);
    // A ninth of the width, but at least 1.5: a circle of 18 gets a pen of 2, one of 9 gets 1.5
    // instead of 1.
    painter->setPen(QPen(Qt::white, qMax(1.5, s / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(check);
    painter->restore();
}

namespace {
// Keeps the theme colour and resolves it in paintEvent(), so a repaint picks up the current
// appearance.
class CheckCircle : public QWidget {
  public:
    CheckCircle(const Theme::Color& color, int size) : color_(color) { setFixedSize(size, size); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The half-pixel inset keeps the antialiased edge inside the widget.
        drawCheckCircle(&painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), color_.color());
    }

  private:
    Theme::Color color_;
};
}  // namespace

QWidget* checkLine(const QString& text, const Theme::Color& color, const QFont& font) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // As wide and high as a line of the font, so the circle matches the text beside it.
    row->addWidget(new CheckCircle(color, QFontMetrics(font).height()));
    row->addWidget(label(text, font, color), 1);
    return line;
}

QToolButton* closeButton(QDialog* sheet, int iconSize, const QString& objectName) {
    auto* close = new QToolButton;
    close->setObjectName(objectName);
    close->setAccessibleName(QStringLiteral("Close"));
    close->setAutoRaise(true);
    close->setIconSize(QSize(iconSize, iconSize));
    // The tint is fixed into the icon when it is made, so the icon has to be made again when the
    // appearance changes.
    onAppearanceChange(close, [close] {
        close->setIcon(
            Icons::tinted(QStringLiteral("xmark.circle.fill"), Theme::SystemColors::secondary.color()));
    });
    QObject::connect(close, &QToolButton::clicked, sheet, &QDialog::reject);
    return close;
}

QPushButton* button(const QString& text, const QString& objectName) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    // Without this, the button would answer Return when focused in a dialog.
    button->setAutoDefault(false);
    return button;
}

}  // namespace quillory::SheetParts
