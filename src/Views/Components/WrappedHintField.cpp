#include "Views/Components/WrappedHintField.h"

#include <QEvent>
#include <QLabel>
#include <QStyleOptionFrame>

#include <algorithm>

namespace quillory {

WrappedHintField::WrappedHintField(const QString& hint, QWidget* parent) : QLineEdit(parent) {
    setAccessibleDescription(hint);
    // The typed line is centred in the field's first line, as in any one-line field: set at the top,
    // Qt raises a taller script's line above the text area, which it clips, cutting a Thai tone mark or
    // a Devanagari vowel sign.
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    hint_ = new QLabel(hint, this);
    hint_->setObjectName(QStringLiteral("hint"));
    hint_->setTextFormat(Qt::PlainText);
    hint_->setWordWrap(true);
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    colorHint();
    connect(this, &QLineEdit::textChanged, hint_,
            [this](const QString& text) { hint_->setVisible(text.isEmpty()); });
}

QString WrappedHintField::hint() const {
    return hint_->text();
}

QRect WrappedHintField::textArea(QSize size) const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), size);
    // Qt's own side and top margins around the text inside the frame.
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins() - QMargins(0, 0, 0, belowFirstLine_))
        .adjusted(2, 1, -2, -1);
}

QSize WrappedHintField::oneLine() const {
    return QLineEdit::sizeHint() - QSize(0, belowFirstLine_);
}

int WrappedHintField::heightForWidth(int width) const {
    const QSize oneLine = this->oneLine();
    const QRect area = textArea(QSize(width, oneLine.height()));
    const int around = oneLine.height() - area.height();
    return std::max(oneLine.height(), hint_->heightForWidth(std::max(1, area.width())) + around);
}

QSize WrappedHintField::minimumSizeHint() const {
    return QLineEdit::minimumSizeHint() - QSize(0, belowFirstLine_);
}

QSize WrappedHintField::sizeHint() const {
    const int width = oneLine().width();
    return {width, heightForWidth(width)};
}

void WrappedHintField::placeHint() {
    const QRect area = textArea(size());
    hint_->setGeometry(area.x(), area.y(), area.width(), hint_->heightForWidth(area.width()));
}

void WrappedHintField::keepToFirstLine() {
    // The text area ends with the first line: the rest of the field is the wrapped hint's.
    const int below = std::max(0, height() - oneLine().height());
    if (below == belowFirstLine_) return;
    QMargins margins = textMargins();
    margins.setBottom(margins.bottom() + below - belowFirstLine_);
    belowFirstLine_ = below;
    setTextMargins(margins);
}

void WrappedHintField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    keepToFirstLine();
    placeHint();
}

void WrappedHintField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        keepToFirstLine();
        placeHint();
        updateGeometry();
    } else if (event->type() == QEvent::PaletteChange) {
        colorHint();
    }
}

void WrappedHintField::colorHint() {
    // The field's own hint colour, as Qt draws a placeholder: never the text colour a style sheet
    // or an ancestor hands down to labels.
    QPalette palette = hint_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (auto role : {QPalette::WindowText, QPalette::PlaceholderText})
            palette.setColor(group, role, this->palette().color(group, QPalette::PlaceholderText));
    hint_->setPalette(palette);
    hint_->setForegroundRole(QPalette::PlaceholderText);
}

}  // namespace quillory
