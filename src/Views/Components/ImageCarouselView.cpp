#include "Views/Components/ImageCarouselView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "App/Theme.h"
#include "Views/Components/Icons.h"
#include "Views/Components/PictureView.h"

namespace quillory {

ImageCarouselView::ImageCarouselView(const QStringList& images, int selection, bool isEditing,
                                     QWidget* parent)
    : QWidget(parent), images_(images), editing_(isEditing) {
    setObjectName(QStringLiteral("imageCarousel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    picture_ = new PictureView(QString(), PictureView::Scaling::fill, 0, this);
    picture_->setObjectName(QStringLiteral("carouselPicture"));
    picture_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picture_->setMinimumHeight(60);
    picture_->setFallback([](QPainter& painter, const QRect& area) {
        painter.fillRect(area, Theme::Colors::parchment.color());
        painter.setPen(Theme::Colors::inkDust.color());
        painter.setFont(Theme::Typography::caption());
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("No pictures"));
    });
    connect(picture_, &PictureView::clicked, this, &ImageCarouselView::pictureClicked);
    layout->addWidget(picture_, 1);

    stripArea_ = new QScrollArea(this);
    stripArea_->setFrameShape(QFrame::NoFrame);
    stripArea_->setWidgetResizable(true);
    stripArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripArea_->setAutoFillBackground(false);
    stripArea_->viewport()->setAutoFillBackground(false);
    strip_ = new QWidget;
    stripArea_->setWidget(strip_);
    layout->addWidget(stripArea_);
    setSelection(selection);
    rebuildStrip();
}

void ImageCarouselView::setImages(const QStringList& images) {
    images_ = images;
    setSelection(selection_);
    rebuildStrip();
}

void ImageCarouselView::setSelection(int index) {
    const int clamped = images_.isEmpty() ? 0 : std::clamp(index, 0, int(images_.size()) - 1);
    picture_->setName(images_.value(clamped));
    if (clamped == selection_) return;
    selection_ = clamped;
    rebuildStrip();
    Q_EMIT selectionChanged(selection_);
}

void ImageCarouselView::setStripHeight(int height) {
    stripHeight_ = height;
    rebuildStrip();
}

void ImageCarouselView::rebuildStrip() {
    // The old strip may hold the button being clicked: it goes once the click is over.
    if (QWidget* old = stripArea_->takeWidget()) old->deleteLater();
    strip_ = new QWidget;
    stripArea_->setWidget(strip_);
    strip_->setAutoFillBackground(false);  // the scroll area turned it on
    stripArea_->setVisible(images_.size() > 1 || editing_);
    stripArea_->setFixedHeight(stripHeight_);
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);
    const int side = stripHeight_ - 12;
    for (int i = 0; i < images_.size(); ++i) {
        auto* thumb = new PictureView(images_.at(i), PictureView::Scaling::fill, 6, strip_);
        thumb->setObjectName(QStringLiteral("thumbnail"));
        thumb->setFixedSize(side, side);
        thumb->setFallback([](QPainter& painter, const QRect& area) {
            painter.fillRect(area, Theme::Colors::parchment.color());
        });
        thumb->setCursor(Qt::PointingHandCursor);
        thumb->setRinged(i == selection_);
        connect(thumb, &PictureView::clicked, this, [this, i] { setSelection(i); });
        row->addWidget(thumb);
        if (!editing_) continue;
        auto* remove = new QToolButton(thumb);
        remove->setObjectName(QStringLiteral("deletePicture"));
        remove->setAccessibleName(QStringLiteral("Delete Picture"));
        remove->setIcon(Icons::icon(QStringLiteral("xmark.circle.fill")));
        remove->setAutoRaise(true);
        remove->setFixedSize(18, 18);
        remove->move(side - 19, 1);
        const QString name = images_.at(i);
        connect(remove, &QToolButton::clicked, this, [this, name] {
            Q_EMIT deleteRequested(name);
            setSelection(int(images_.size()) - 1);
        });
    }
    if (editing_) {
        auto* add = new QToolButton(strip_);
        add->setObjectName(QStringLiteral("addPicture"));
        add->setAccessibleName(QStringLiteral("Add Picture"));
        add->setIcon(Icons::icon(QStringLiteral("plus")));
        add->setAutoRaise(true);
        add->setFixedSize(side, side);
        connect(add, &QToolButton::clicked, this, &ImageCarouselView::addRequested);
        row->addWidget(add);
    }
    row->addStretch();
}

}  // namespace quillory
