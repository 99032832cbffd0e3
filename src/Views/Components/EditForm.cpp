/*
 * Builds the cards, rows and fields of edit forms and sizes multi-line fields to their text.
 * EditFormSection::add takes a finished widget onto the card and reads its horizontal size policy
 * to choose between full width and centring, so EditRow copies its field's policy and EditDivider
 * sets an expanding one. GrowingTextEdit runs fit() at the end of construction, after edits and
 * after resizes to set its own height. Widgets made here without a parent belong to the caller
 * until a layout or add() takes them.
 */
#include "Views/Components/EditForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Views/Components/BusyIndicator.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// The parchment card under a section's rows.
class EditCard : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a pixel in on each side centres the one-pixel outline on whole pixels: a card 100
        // wide is outlined from 0.5 to 99.5, and no edge is clipped.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(shape, Theme::Colors::parchment.color());
        painter.setPen(QPen(Theme::Colors::sepia.color(0.15), 1));
        painter.drawPath(shape);
    }
};

}  // namespace

QFont editCaptionFont() {
    QFont font = Theme::systemFont(10, QFont::Medium);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}

QWidget* editPicturesRow(QVBoxLayout*& stack, BusyIndicator*& busy) {
    auto* pictures = new QWidget;
    pictures->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stack = new QVBoxLayout(pictures);
    stack->setContentsMargins(12, 8, 12, 8);
    stack->setSpacing(8);
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(tintedLabel(QStringLiteral("Images"), editCaptionFont(),
                                      Theme::Colors::text(Theme::Colors::inkDust), pictures));
    busy = new BusyIndicator(12, pictures);
    busy->setObjectName(QStringLiteral("pictureImportBusy"));
    busy->setToolTip(QStringLiteral("Adding picture…"));
    busy->hide();
    captionRow->addWidget(busy);
    captionRow->addStretch();
    stack->addLayout(captionRow);
    return pictures;
}

EditFormSection::EditFormSection(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    title_ = tintedLabel(title, sectionTitleFont(), Theme::Colors::sepia, this);
    layout->addWidget(title_);
    auto* card = new EditCard(this);
    card_ = new QVBoxLayout(card);
    // One pixel above and below keeps the first and last child off the card's outline.
    card_->setContentsMargins(0, 1, 0, 1);
    card_->setSpacing(0);
    layout->addWidget(card);
}

QString EditFormSection::title() const {
    return title_->text();
}

// The card becomes the child's parent and owner. The size policy is read once here, so a later
// change to it does not alter the alignment.
QWidget* EditFormSection::add(QWidget* child) {
    child->setParent(card_->parentWidget());
    // Expanding and MinimumExpanding carry ExpandFlag and fill the card; Fixed and Preferred do
    // not and are centred.
    const bool fills = (int(child->sizePolicy().horizontalPolicy()) & int(QSizePolicy::ExpandFlag)) != 0;
    card_->addWidget(child, 0, fills ? Qt::Alignment() : Qt::AlignHCenter);
    return child;
}

QWidget* EditFormSection::addRow(const QString& label, QWidget* field) {
    return add(new EditRow(label, field));
}

void EditFormSection::addDivider() {
    add(new EditDivider);
}

EditRow::EditRow(const QString& label, QWidget* field, QWidget* parent) : QWidget(parent), field_(field) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(3);
    label_ = tintedLabel(label, editCaptionFont(), Theme::Colors::text(Theme::Colors::inkDust), this);
    layout->addWidget(label_);
    layout->addWidget(field_);
    // add() sees only the row, so the row passes on its field's policy: around a Fixed field it is
    // centred, around an Expanding one it fills the card. The policy must be set on the field
    // before the row is built.
    setSizePolicy(field_->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
}

QString EditRow::label() const {
    return label_->text();
}

void EditRow::setLabel(const QString& label) {
    label_->setText(label);
}

EditDivider::EditDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EditDivider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Theme::Colors::sepia.color(0.12));
}

GrowingTextEdit::GrowingTextEdit(const QString& text, const QString& placeholder, int minLines, int maxLines,
                                 QWidget* parent)
    : QPlainTextEdit(parent), minLines_(minLines), maxLines_(maxLines) {
    setPlainText(text);
    setPlaceholderText(placeholder);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // fit() adds up bare line heights, so the document may not add a margin of its own.
    document()->setDocumentMargin(0);
    // The focus ring is drawn inside the field's edge: the letters keep clear of it.
    setViewportMargins(kTextInsetX, kTextInsetY, kTextInsetX, kTextInsetY);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &GrowingTextEdit::fit);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fit);
    fit();
}

// The base class wraps the text to the new width first; fit() then counts the new lines. Setting
// the height there brings another resize, which ends once the height stays the same.
void GrowingTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    fit();
}

void GrowingTextEdit::fit() {
    // Each line as tall as the fonts that draw it: a Thai or Devanagari line stands taller than the
    // field's own font, and counting it at that font's height would hide the last line.
    const int spacing = fontMetrics().lineSpacing();
    QList<qreal> lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // A block without laid-out lines still counts as one line of the field's own font.
        if (!layout || layout->lineCount() == 0) lines.append(spacing);
        for (int i = 0; layout && i < layout->lineCount(); ++i) lines.append(layout->lineAt(i).height());
    }
    // Needs minLines_ no greater than maxLines_, as std::clamp requires. With limits 2 and 5, one
    // line gets the height of two, the second at plain spacing, and for seven lines only the first
    // five are counted.
    const int shown = std::clamp(int(lines.size()), minLines_, maxLines_);
    qreal content = 0;
    for (int i = 0; i < shown; ++i)
        content += i < lines.size() ? std::max<qreal>(lines.at(i), spacing) : spacing;
    // Lines of 16, 16 and 21.5 at spacing 16 make 53.5, rounded up to 54; with insets of 3 above
    // and below and one pixel more the field is 61 tall.
    const int height = int(std::ceil(content)) + 2 * kTextInsetY + 1;
    if (height != this->height()) setFixedHeight(height);
}

QLineEdit* editLineField(const QString& text, const QString& placeholder) {
    auto* field = new QLineEdit(text);
    // A long name shows from its start, not its end.
    field->setCursorPosition(0);
    field->setPlaceholderText(placeholder);
    Theme::editFieldStyle(field);
    seeThrough(field);
    return field;
}

GrowingTextEdit* editTextField(const QString& text, const QString& placeholder, int minLines, int maxLines) {
    auto* field = new GrowingTextEdit(text, placeholder, minLines, maxLines);
    Theme::editFieldStyle(field);
    seeThrough(field);
    return field;
}

void seeThrough(QWidget* field) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    // A plain text edit paints its text on a viewport, a widget with a fill of its own; a line
    // edit has none and fails the cast.
    if (auto* text = qobject_cast<QPlainTextEdit*>(field)) text->viewport()->setAutoFillBackground(false);
}

QLabel* editPageFrame(QWidget* form, QWidget* header, Theme::Color errorColor, QVBoxLayout*& layout) {
    // Qt fills a child widget with its Window colour only with this on; the palette below supplies
    // that colour.
    form->setAutoFillBackground(true);
    onAppearanceChange(form, [form] {
        QPalette palette = form->palette();
        palette.setColor(QPalette::Window, Theme::Colors::paper.color());
        form->setPalette(palette);
    });
    layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(new EditDivider(form));
    // A failure may quote a path longer than the form is wide: it breaks at the form's edge.
    QLabel* error =
        paragraphLabel(QString(), Theme::Typography::body(), Theme::Colors::text(errorColor), 1, form);
    error->setObjectName(QStringLiteral("formError"));
    error->setContentsMargins(24, 8, 24, 0);
    // Hidden, the line takes no room in the layout; whoever sets a message must also show it.
    error->hide();
    layout->addWidget(error);
    return error;
}

}  // namespace quillory

#include "moc_EditForm.cpp"
