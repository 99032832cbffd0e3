/*
 * Shows a list of pictures as a stage with one large picture above a strip of thumbnails, both
 * following one index, `selection_`. Arrow steps, thumbnail clicks and `setSelection` all end in
 * `select`, which refreshes the widgets through `showSelection` and then emits `selectionChanged`.
 * A changed list rebuilds the whole strip and goes through the same `showSelection`, but leaves
 * the index alone and emits nothing. Deleting relies on the owner calling `setImages` while
 * `deleteRequested` is being emitted, because the next index is worked out from the list straight
 * afterwards.
 */
#include "Views/Components/ImageCarouselView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "Views/Components/Buttons.h"
#include "Views/Components/CircleSymbolButton.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/Motion.h"
#include "Views/Components/PictureView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

constexpr int kThumb = 46;

// A plain area in black at `opacity` over whatever is behind it.
class Shade : public QWidget {
  public:
    Shade(double opacity, QWidget* parent) : QWidget(parent), opacity_(opacity) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(opacity_)));
    }

  private:
    double opacity_;
};

// The add tile: a dashed rounded square with a plus.
class AddTile : public QToolButton {
  public:
    explicit AddTile(QWidget* parent) : QToolButton(parent) {
        setObjectName(QStringLiteral("addPicture"));
        setAccessibleName(QStringLiteral("Add Image"));
        setToolTip(QStringLiteral("Add Image"));
        setFixedSize(kThumb, kThumb);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor secondary = Theme::SystemColors::secondary.color();
        // Half the width of a 1.5 pen falls outside its path, so the box moves in by 0.75 to keep
        // the border inside the tile.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.setBrush(withOpacity(secondary, isDown() ? 0.16 : 0.08));
        QPen dash(withOpacity(secondary, 0.45), 1.5);
        // Qt counts dash lengths in pen widths: 4 / 1.5 with a 1.5 wide pen is a 4 pixel dash,
        // then a 3 pixel gap.
        dash.setDashPattern({4 / 1.5, 3 / 1.5});
        painter.setPen(dash);
        painter.drawRoundedRect(box, 6, 6);
        QRect square(0, 0, 17, 17);
        square.moveCenter(rect().center());
        Icons::tinted(QStringLiteral("plus"), withOpacity(secondary, 0.7)).paint(&painter, square);
        InkAreas::note(painter, square, {});
    }
};

}  // namespace

// The remainder in C++ takes the sign of the dividend, so `count` is added and the remainder taken
// again. From 0 by -1 among 5: -1 % 5 is -1, plus 5 is 4, the last picture. From a stale 7 by 1
// among 3: 8 % 3 is 2, and 5 % 3 is 2 again.
int stepSelection(int selection, int offset, int count) {
    if (count <= 0) return selection;
    return ((selection + offset) % count + count) % count;
}

ImageCarouselView::ImageCarouselView(const QStringList& images, int selection, bool isEditing,
                                     QWidget* parent)
    : QWidget(parent), images_(images), selection_(selection), editing_(isEditing) {
    setObjectName(QStringLiteral("imageCarousel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    stage_ = new Shade(0.07, this);
    stage_->setObjectName(QStringLiteral("carouselStage"));
    stage_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    stage_->setMinimumHeight(60);
    layout->addWidget(stage_, 1);
    // What lies on the stage has no layout, so `eventFilter` must see each resize and call
    // `layoutStage`.
    stage_->installEventFilter(this);

    picture_ = new PictureView(QString(), PictureView::Scaling::fit, 0, stage_);
    picture_->setObjectName(QStringLiteral("carouselPicture"));
    picture_->setFallback([this](QPainter& painter, const QRect& area) {
        if (!picture_->isMissing()) return;  // still loading, or nothing selected
        QRect mark(0, 0, 22, 22);
        mark.moveCenter(area.center());
        Icons::tinted(QStringLiteral("exclamationmark.triangle"), Theme::SystemColors::secondary.color(0.5))
            .paint(&painter, mark);
        InkAreas::note(painter, mark, {});
    });
    connect(picture_, &PictureView::clicked, this, &ImageCarouselView::pictureClicked);

    // Fills the same area as the picture; `showSelection` shows one or the other, depending on
    // whether the list is empty.
    empty_ = new QWidget(stage_);
    empty_->setObjectName(QStringLiteral("carouselEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setSpacing(10);
    emptyColumn->addStretch();
    auto* symbol = new QLabel(empty_);
    symbol->setAlignment(Qt::AlignCenter);
    tintSymbol(symbol, QStringLiteral("photo.on.rectangle.angled"), 36, Theme::SystemColors::secondary, 0.35);
    emptyColumn->addWidget(symbol, 0, Qt::AlignHCenter);
    if (editing_) {
        auto* add = new QPushButton(QStringLiteral("Add Image"), empty_);
        add->setObjectName(QStringLiteral("addImage"));
        add->setFont(Theme::systemFont(13, QFont::Medium));
        styleBorderedButton(add, Theme::Colors::gold);
        onAppearanceChange(add, [add] {
            add->setIcon(Icons::tinted(QStringLiteral("plus.circle"), Theme::Colors::gold.color()));
        });
        connect(add, &QPushButton::clicked, this, &ImageCarouselView::addRequested);
        emptyColumn->addWidget(add, 0, Qt::AlignHCenter);
    }
    emptyColumn->addStretch();

    previous_ = new CircleSymbolButton(QStringLiteral("chevron.left"), 22, 11, 0.45, stage_);
    previous_->setObjectName(QStringLiteral("previousPicture"));
    previous_->setAccessibleName(QStringLiteral("Previous Image"));
    connect(previous_, &QAbstractButton::clicked, this, [this] { advanceSelection(-1); });
    next_ = new CircleSymbolButton(QStringLiteral("chevron.right"), 22, 11, 0.45, stage_);
    next_->setObjectName(QStringLiteral("nextPicture"));
    next_->setAccessibleName(QStringLiteral("Next Image"));
    connect(next_, &QAbstractButton::clicked, this, [this] { advanceSelection(1); });

    divider_ = new QWidget(this);
    divider_->setFixedHeight(1);
    divider_->setAutoFillBackground(true);
    onAppearanceChange(divider_, [this] {
        QPalette palette = divider_->palette();
        palette.setColor(QPalette::Window, Theme::Colors::sepia.color(0.4 * 0.3));
        divider_->setPalette(palette);
    });
    layout->addWidget(divider_);

    stripArea_ = new QScrollArea(this);
    stripArea_->setObjectName(QStringLiteral("thumbnailStrip"));
    stripArea_->setFrameShape(QFrame::NoFrame);
    stripArea_->setWidgetResizable(true);
    stripArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripArea_->setFixedHeight(stripHeight);
    stripArea_->viewport()->setAutoFillBackground(false);
    stripScroll_ = new Motion::Animation(this, [this](double t) {
        stripArea_->horizontalScrollBar()->setValue(int(std::lround(Motion::mix(scrollFrom_, scrollTo_, t))));
    });
    // At the end the targets are used as they are, so the amounts finish at exactly 0 or 1 with no
    // rounding left over from the mix.
    choiceEase_ = new Motion::Animation(this, [this](double t) {
        QList<double> amounts = choiceTo_;
        if (t < 1)
            for (int i = 0; i < amounts.size(); ++i)
                amounts[i] = Motion::mix(choiceFrom_.value(i), choiceTo_[i], t);
        showChoice(amounts);
    });
    // Created without a parent because the scroll area takes ownership of its viewport.
    auto* stripShade = new Shade(0.04, nullptr);
    stripArea_->setViewport(stripShade);
    layout->addWidget(stripArea_);
    // Must come last: it runs `showSelection`, which uses the stage's widgets, the divider, the
    // strip area and both animations.
    rebuildStrip();
}

QList<PictureView*> ImageCarouselView::thumbnails() const {
    return cells_;
}

// The index is kept even when the new list is too short for it. With 2 selected and only two
// pictures left, nothing counts as selected until the index changes or the list grows.
void ImageCarouselView::setImages(const QStringList& images) {
    if (images == images_) return;
    images_ = images;
    rebuildStrip();
}

void ImageCarouselView::setSelection(int index) {
    select(index, false);
}

// The signal goes out after the widgets are up to date, so a receiver sees the new state. A
// receiver that sets the same index again stops at the first check, which keeps two-way bindings
// from looping.
void ImageCarouselView::select(int index, bool tapped) {
    if (index == selection_) return;
    selection_ = index;
    showSelection(true, tapped);
    Q_EMIT selectionChanged(selection_);
}

void ImageCarouselView::advanceSelection(int offset) {
    if (images_.isEmpty()) return;
    setSelection(stepSelection(selection_, offset, int(images_.size())));
}

void ImageCarouselView::rebuildStrip() {
    // The old strip may hold the badge being clicked: it goes once the click is over.
    if (QWidget* old = stripArea_->takeWidget()) old->deleteLater();
    cells_.clear();
    // The badge is a child of the old strip or of one of its thumbnails and goes with it, so the
    // pointer must not outlive this call. It stays null when not editing.
    deleteBadge_ = nullptr;
    strip_ = new QWidget;
    strip_->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(6);
    for (int i = 0; i < images_.size(); ++i) {
        auto* thumb = new PictureView(images_.at(i), PictureView::Scaling::fill, 6, strip_);
        thumb->setObjectName(QStringLiteral("thumbnail"));
        thumb->setFixedSize(kThumb, kThumb);
        thumb->setFallback([](QPainter& painter, const QRect& area) {
            painter.fillRect(area, Theme::SystemColors::gray.color(0.2));
        });
        thumb->setCursor(Qt::PointingHandCursor);
        // A thumbnail answers a click even while its picture is missing.
        thumb->installEventFilter(this);
        // `eventFilter` reads this back to learn which thumbnail was clicked. It stays correct
        // because a changed list makes new thumbnails.
        thumb->setProperty("carouselIndex", i);
        row->addWidget(thumb);
        cells_.append(thumb);
    }
    if (editing_) {
        auto* add = new AddTile(strip_);
        connect(add, &QToolButton::clicked, this, &ImageCarouselView::addRequested);
        row->addWidget(add);
        deleteBadge_ = new QToolButton(strip_);
        deleteBadge_->hide();
        deleteBadge_->setObjectName(QStringLiteral("deletePicture"));
        deleteBadge_->setAccessibleName(QStringLiteral("Delete Image"));
        deleteBadge_->setToolTip(QStringLiteral("Delete Image"));
        deleteBadge_->setAutoRaise(true);
        deleteBadge_->setFixedSize(18, 18);
        deleteBadge_->setIconSize(QSize(15, 15));
        // White behind the symbol's cut-out cross, so it reads on any picture.
        deleteBadge_->setStyleSheet(QStringLiteral(
            "QToolButton { border: none; background: white; border-radius: 8px; margin: 1px; }"));
        setThemedIcon(deleteBadge_, QStringLiteral("xmark.circle.fill"),
                      [] { return Theme::SystemColors::red.color(); });
        connect(deleteBadge_, &QToolButton::clicked, this, &ImageCarouselView::deleteSelected);
    }
    row->addStretch();
    stripArea_->setWidget(strip_);
    // While editing the strip stays even with no pictures, since it holds the add tile.
    const bool showStrip = editing_ || images_.size() > 1;
    stripArea_->setVisible(showStrip);
    divider_->setVisible(showStrip);
    showSelection();
}

void ImageCarouselView::deleteSelected() {
    // A copy, because the owner replaces the list while the signal is being emitted.
    const QString name = images_.value(selection_);
    if (selection_ < 0 || selection_ >= images_.size()) return;
    // Removing the second of four leaves three, so index 2 is selected next. Removing the first of
    // two leaves index 0 selected: `setImages` has already shown the remaining picture, and no
    // `selectionChanged` follows.
    Q_EMIT deleteRequested(name);
    // The owner has removed it by now: the last remaining picture is shown.
    setSelection(images_.isEmpty() ? 0 : int(images_.size()) - 1);
}

void ImageCarouselView::showSelection(bool moving, bool tapped) {
    const bool valid = selection_ >= 0 && selection_ < images_.size();
    picture_->setName(valid ? images_.at(selection_) : QString());
    empty_->setVisible(images_.isEmpty());
    picture_->setVisible(!images_.isEmpty());
    previous_->setVisible(images_.size() > 1);
    next_->setVisible(images_.size() > 1);
    QList<double> choice;
    for (int i = 0; i < cells_.size(); ++i) choice.append(i == selection_ ? 1 : 0);
    // Amounts are paired by index, so easing needs as many old ones as new. It starts from what is
    // shown now, so a tap during an earlier ease carries on without a jump.
    if (tapped && chosen_.size() == choice.size()) {
        choiceFrom_ = chosen_;
        choiceTo_ = choice;
        choiceEase_->start(Motion::easeInOut(0.15));
    } else {
        // A running ease would otherwise go on writing its old targets over the choice set here.
        choiceEase_->stop();
        showChoice(choice);
    }
    if (deleteBadge_) {
        // In the selected thumbnail's top trailing corner.
        if (valid) {
            // Changing the parent hides a widget, so `setVisible` has to come after this. The
            // badge lands at x = 46 - 18 = 28, flush with the right edge.
            deleteBadge_->setParent(cells_.at(selection_));
            deleteBadge_->move(kThumb - deleteBadge_->width(), 0);
        }
        deleteBadge_->setVisible(valid);
    }
    if (valid && stripArea_->isVisible()) {
        // The selected thumbnail in the middle of the strip.
        strip_->layout()->activate();
        // Valid only after the layout pass above; thumbnails just added have not been placed
        // before it.
        const QRect cell = cells_.at(selection_)->geometry();
        QScrollBar* bar = stripArea_->horizontalScrollBar();
        // The scroll value that brings the thumbnail's centre to the viewport's centre, held
        // within the bar's range. The sixth thumbnail starts at 10 + 5 * 52 = 270 and has its
        // centre at 292; in a viewport 300 wide that gives 142. The first has its centre at 32,
        // which gives -118 and so the minimum.
        const int target = std::clamp(cell.center().x() - stripArea_->viewport()->width() / 2, bar->minimum(),
                                      bar->maximum());
        if (moving) {
            // Starting from the bar's present value lets a new selection redirect a scroll that is
            // still running.
            scrollFrom_ = bar->value();
            scrollTo_ = target;
            stripScroll_->start(Motion::easeInOut(0.2));
        } else {
            stripScroll_->stop();
            bar->setValue(target);
        }
    }
    layoutStage();
}

// Also runs for each frame of the ease, so `chosen_` holds what is on screen, not just the final
// choice. A thumbnail without an amount counts as plain.
void ImageCarouselView::showChoice(const QList<double>& amounts) {
    chosen_ = amounts;
    for (int i = 0; i < cells_.size(); ++i) {
        const double chosen = chosen_.value(i);
        cells_[i]->setRing(chosen);
        cells_[i]->setOpacity(chosen >= 1 ? 1 : Motion::mix(0.65, 1, chosen));
    }
}

// The picture and the empty column cover the whole stage, so the arrows are raised to stay visible
// and clickable.
void ImageCarouselView::layoutStage() {
    const QRect area = stage_->rect();
    picture_->setGeometry(area);
    empty_->setGeometry(area);
    const int y = (area.height() - previous_->height()) / 2;
    previous_->move(4, y);
    next_->move(area.width() - 4 - next_->width(), y);
    previous_->raise();
    next_->raise();
}

// Watches the stage for resizes and the thumbnails for clicks. A handled click returns true, so
// the thumbnail itself does not get the release.
bool ImageCarouselView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == stage_ && event->type() == QEvent::Resize) {
        layoutStage();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* cell = qobject_cast<PictureView*>(watched);
        // Qt sends the release to the widget that was pressed, even when the pointer has left it;
        // dragging off a thumbnail therefore cancels the choice.
        if (cell && mouse->button() == Qt::LeftButton && cell->rect().contains(mouse->position().toPoint())) {
            select(cell->property("carouselIndex").toInt(), true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillory

#include "moc_ImageCarouselView.cpp"
