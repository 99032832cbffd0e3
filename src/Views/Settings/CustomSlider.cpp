/*
 * Builds a titled slider panel and keeps a 64-bit value apart from the thumb's own position.
 * Numbers arrive in two ways: setValue stores and shows one silently, while a user's move comes
 * through actionTriggered, replaces the value and emits valueEdited. The badge is written from the
 * stored value, not from the slider, so the two can differ when the number lies outside the range.
 */
#include "Views/Settings/CustomSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include "Views/Components/Decor.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace T = Theme::TextStyles;

CustomSlider::CustomSlider(int minimum, int maximum, const QString& label, const QString& minLabel,
                           const QString& maxLabel, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(label);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new Decor::RoundedPanel(Decor::RoundedPanel::controlBackground(), 8);
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    auto* title = new QLabel(label);
    QFont titleFont = T::subheadline();
    titleFont.setBold(true);
    title->setFont(titleFont);
    top->addWidget(title);
    top->addStretch();
    badge_ = new Decor::Capsule(QString(), Theme::SystemColors::blue, 0.2, QMargins(8, 2, 8, 2));
    badge_->setObjectName(QStringLiteral("valueBadge"));
    badge_->setFont(T::subheadline());
    top->addWidget(badge_);
    column->addLayout(top);

    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("slider"));
    slider_->setAccessibleName(label);
    slider_->setRange(minimum, maximum);
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    column->addWidget(slider_);
    // Only a move by the user writes: setValue clamps a stored value the range does not hold, and that
    // clamped number must never be written back.
    connect(slider_, &QSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderNoAction) return;
        // When actionTriggered fires, QSlider has moved sliderPosition but not yet value(), which
        // would still give the number from before the move.
        value_ = slider_->sliderPosition();
        badge_->setText(badgeText());
        Q_EMIT valueEdited(value_);
    });

    auto caption = [](const QString& text) {
        auto* label = new QLabel(text);
        label->setFont(T::caption());
        Decor::setSecondary(label);
        return label;
    };
    auto* captions = new QHBoxLayout;
    captions->addWidget(caption(minLabel));
    captions->addStretch();
    captions->addWidget(caption(maxLabel));
    column->addLayout(captions);
}

void CustomSlider::setValue(qint64 value) {
    value_ = value;
    badge_->setText(badgeText());
    // slider() hands the widget out, so its signals are held back here to keep outside listeners
    // to valueChanged from taking this for an edit.
    const QSignalBlocker blocker(slider_);
    // With a range of 1 to 10, a stored 25 leaves 25 on the badge and the thumb at 10. The clamp
    // runs in 64 bits, so the cast to int cannot overflow.
    slider_->setValue(int(std::clamp<qint64>(value, slider_->minimum(), slider_->maximum())));
}

QString CustomSlider::badgeText() const {
    return QString::number(value_);
}

}  // namespace quillory

#include "moc_CustomSlider.cpp"
