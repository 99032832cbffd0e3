#include "Views/Components/WrappedHintField.h"

#include <QEvent>
#include <QLabel>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

#include "Views/Style/Fonts.h"

namespace quillory {

WrappedHintField::WrappedHintField(const QString& hint, QWidget* parent) : QLineEdit(parent) {
    setAccessibleDescription(hint);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    hint_ = new QLabel(hint, this);
    hint_->setObjectName(QStringLiteral("hint"));
    hint_->setTextFormat(Qt::PlainText);
    hint_->setWordWrap(true);
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    colorHint();
    keepRoomAbove();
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
        .marginsRemoved(textMargins())
        .adjusted(2, 1, -2, -1);
}

int WrappedHintField::heightForWidth(int width) const {
    const QSize oneLine = QLineEdit::sizeHint();
    const QRect area = textArea(QSize(width, oneLine.height()));
    const int around = oneLine.height() - area.height();
    return std::max(oneLine.height(), hint_->heightForWidth(std::max(1, area.width())) + around);
}

QSize WrappedHintField::sizeHint() const {
    const int width = QLineEdit::sizeHint().width();
    return {width, heightForWidth(width)};
}

void WrappedHintField::placeHint() {
    const QRect area = textArea(size());
    hint_->setGeometry(area.x(), area.y(), area.width(), hint_->heightForWidth(area.width()));
}

void WrappedHintField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeHint();
}

void WrappedHintField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        keepRoomAbove();
        placeHint();
        updateGeometry();
    } else if (event->type() == QEvent::PaletteChange) {
        colorHint();
    }
}

void WrappedHintField::keepRoomAbove() {
    // Set at the top, the line's baseline follows the font's own ascent: a Thai tone mark or a
    // Devanagari vowel sign rising above it would be clipped by the field's top edge. Room below, which
    // the one-line rule gives, is never used by a top-aligned line.
    QMargins margins = textMargins();
    const int rise = int(std::ceil(Fonts::anyScriptRise(font())));
    if (margins.top() == rise) return;
    margins.setTop(rise);
    setTextMargins(margins);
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
