/*
 * A slider that keeps the rating beside its own value, because a stored rating may lie outside
 * what the handle can show. A move runs from valueChanged into `rating_` and on to ratingChanged,
 * from which addRow refreshes the row's caption.
 */
#include "Views/Components/RatingSlider.h"

#include "Views/Components/EditForm.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

RatingSlider::RatingSlider(qint64 rating, Theme::Color tint, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), rating_(rating) {
    setRange(1, 10);
    setSingleStep(1);
    setPageStep(1);
    // Set before valueChanged is connected below, so clamping a stored 12 to 10 leaves `rating_`
    // at 12 and emits nothing.
    setValue(int(std::clamp<qint64>(rating, 1, 10)));
    onAppearanceChange(this, [this, tint] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Highlight, tint.color());
        setPalette(palette);
    });
    // Only a move of the user's changes the rating; showing a stored 12 at the end is not one.
    connect(this, &QSlider::valueChanged, this, [this](int value) {
        if (value == rating_) return;
        rating_ = value;
        Q_EMIT ratingChanged(rating_);
    });
}

QString RatingSlider::caption(const QString& title, qint64 rating) {
    return QStringLiteral("%1  %2/10").arg(title).arg(rating);
}

RatingSlider* RatingSlider::addRow(EditFormSection* section, const QString& title, qint64 rating,
                                   Theme::Color tint, const QString& objectName) {
    auto* slider = new RatingSlider(rating, tint);
    slider->setObjectName(objectName);
    slider->setAccessibleName(title);
    // The caption gets the rating as stored, not the clamped value. The cast relies on the
    // section's row being an EditRow.
    auto* row = static_cast<EditRow*>(section->addRow(caption(title, rating), slider));
    // With the row as its context, the connection ends when the row is destroyed, so the captured
    // pointer is not used after that.
    connect(slider, &RatingSlider::ratingChanged, row,
            [row, title](qint64 value) { row->setLabel(caption(title, value)); });
    return slider;
}

}  // namespace quillory

#include "moc_RatingSlider.cpp"
