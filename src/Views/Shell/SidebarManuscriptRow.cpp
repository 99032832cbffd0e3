/*
 * Builds the row's widgets once in the constructor and afterwards only updates them. A changed
 * book, selection or hover leads to refresh(), which rewrites the texts, the progress track and
 * the hide button and starts the eases. The action bar lies outside the layout: while its tween
 * runs, showActions() resizes a spacer that makes room for the bar, and placeActions() slides the
 * bar over that room. The row works on its own copy of the manuscript and hands that copy to the
 * view model when an action is clicked.
 */
#include "Views/Shell/SidebarManuscriptRow.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "ViewModels/ContentViewModel.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/PaintedText.h"
#include "Views/Shell/SidebarNavButton.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

// The raw status with its first letter in upper case, so "draft" would read "Draft". The check for
// an empty text guards the access to raw[0].
QString statusLabel(ManuscriptStatus status) {
    QString raw = toRaw(status);
    if (!raw.isEmpty()) raw[0] = raw[0].toUpper();
    return raw;
}

// The track and, over it, the written share of the target.
class ProgressTrack : public QWidget {
  public:
    explicit ProgressTrack(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("progress"));
        setFixedHeight(3);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setProgress(double progress) {
        progress_ = progress;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Half the height makes the ends round: 1.5 for the fixed height of 3.
        const qreal radius = height() / 2.0;
        painter.setBrush(Theme::Colors::leatherAccent.color());
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // A width of 200 at a progress of 0.25 fills 50 pixels. Progress has no lower bound, so a
        // negative one is raised to 0 here and leaves only the track.
        const qreal fill = std::max(0.0, width() * progress_);
        if (fill <= 0) return;
        painter.setBrush(SidebarManuscriptRow::progressColor(progress_).color());
        painter.drawRoundedRect(QRectF(0, 0, fill, height()), radius, radius);
    }

  private:
    double progress_ = 0;
};

// The 12-pixel icon sits in a fixed 16-pixel square. The fixed size also gives the action bar a
// known height, from which showActions() derives the room it needs.
QToolButton* actionButton(const QString& objectName, const QString& tooltip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(12, 12));
    button->setFixedSize(16, 16);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    // The light text of the leather the row lies on: what is drawn over the button in its colours (the
    // keyboard's ring) reads there.
    QPalette onLeather = button->palette();
    onLeather.setColor(QPalette::ButtonText, Theme::Colors::inkOnLeather.color());
    button->setPalette(onLeather);
    return button;
}

}  // namespace

// Both eases start at their end state, so a row built as selected has its actions in place without
// a slide. The tween's callback uses the layout, actions_ and actionsRoom_, so nothing may animate
// it before they exist; refresh() at the end of the constructor is the first to do so.
SidebarManuscriptRow::SidebarManuscriptRow(ContentViewModel& viewModel, Manuscript manuscript,
                                           bool isSelected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      viewModel_(&viewModel),
      manuscript_(std::move(manuscript)),
      selected_(isSelected),
      onTap_(std::move(onTap)),
      ease_(this, isSelected),
      actionsShown_(this, isSelected ? 1.0 : 0.0, [this](const double& shown) { showActions(shown); }) {
    setObjectName(QStringLiteral("sidebarManuscriptRow"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    markBoardCard(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    // The selection bar takes the first 3 pixels.
    column->setContentsMargins(3 + 12, 12, 12, 12);
    column->setSpacing(5);

    // The colour is a function that reads selected_, not a fixed value, so it can follow a later
    // change of the selection.
    title_ = new PaintedText({}, Theme::Typography::manuscriptTitle(), [this] {
        return selected_ ? Theme::Colors::inkOnLeather.color() : Theme::Colors::sepiaOnLeather.color();
    });
    title_->setObjectName(QStringLiteral("title"));
    column->addWidget(title_);

    auto* meta = new QHBoxLayout;
    meta->setSpacing(5);
    status_ = new PaintedText({}, Theme::Typography::microLabel(), [this] {
        // The sidebar is leather in both appearances: the status takes its dark-surface side.
        return Theme::Color(
                   Theme::Colors::text(Theme::Colors::forManuscriptStatus(manuscript_.status)).dark())
            .color();
    });
    status_->setObjectName(QStringLiteral("status"));
    status_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* dot = new PaintedText(QStringLiteral("\u00B7"), Theme::systemFont(10),
                                [] { return Theme::Colors::sepiaOnLeather.color(); });
    dot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    words_ = new PaintedText({}, Theme::systemFont(10), [] { return Theme::Colors::sepiaOnLeather.color(); });
    words_->setObjectName(QStringLiteral("words"));
    meta->addWidget(status_);
    meta->addWidget(dot);
    // The words take all the spare width, which keeps the status and the dot together at the
    // leading edge.
    meta->addWidget(words_, 1);
    column->addLayout(meta);

    progressBar_ = new ProgressTrack(this);
    column->addWidget(progressBar_);

    actions_ = new QWidget(this);
    actions_->setObjectName(QStringLiteral("actions"));
    auto* bar = new QHBoxLayout(actions_);
    bar->setContentsMargins(0, 2, 0, 0);
    bar->setSpacing(10);
    bar->addStretch();
    QToolButton* edit =
        actionButton(QStringLiteral("editManuscript"), QStringLiteral("Edit Manuscript"), actions_);
    // Left without a tooltip on purpose: refresh() takes the empty text as "not set yet" and gives
    // the button its first text and icon.
    hide_ = actionButton(QStringLiteral("hideManuscript"), QString(), actions_);
    QToolButton* remove =
        actionButton(QStringLiteral("deleteManuscript"), QStringLiteral("Delete"), actions_);
    // Fixed colours: nothing to redraw on a change of appearance.
    edit->setIcon(Icons::tinted(QStringLiteral("pencil.circle"), Theme::Colors::sepiaOnLeather.color()));
    remove->setIcon(Icons::tinted(QStringLiteral("trash"),
                                  Theme::Color(Theme::Colors::text(Theme::Colors::burgundy).dark()).color()));
    bar->addWidget(edit);
    bar->addWidget(hide_);
    bar->addWidget(remove);
    // The bar is placed by hand so it can slide in from the trailing edge; the row makes room for it
    // as it comes.
    actions_->adjustSize();
    // Starts without height, so an idle row reserves nothing for its actions. The layout owns the
    // spacer; the pointer is kept to resize it in showActions().
    actionsRoom_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(actionsRoom_);

    // The manuscript is read at the click, not when connecting, so the action gets the copy last
    // passed to setState().
    connect(edit, &QToolButton::clicked, this, [this] { viewModel_->editManuscript(manuscript_); });
    connect(hide_, &QToolButton::clicked, this, [this] {
        if (isManuscriptHidden())
            viewModel_->unhideManuscript(manuscript_);
        else
            viewModel_->hideManuscript(manuscript_);
        // The hidden state lives in the view model, so it is read again here to switch the icon
        // and the tooltip at once.
        refresh();
    });
    connect(remove, &QToolButton::clicked, this, &SidebarManuscriptRow::askToDelete);
    refresh();
}

// Refreshes even when nothing differs, because the hidden state is not part of the arguments and
// may have changed in the view model.
void SidebarManuscriptRow::setState(const Manuscript& manuscript, bool isSelected) {
    manuscript_ = manuscript;
    selected_ = isSelected;
    refresh();
}

bool SidebarManuscriptRow::isManuscriptHidden() const {
    return manuscript_.id && viewModel_->hiddenManuscriptIDs().contains(*manuscript_.id);
}

// 999 gives "999 words", 1000 gives "1.0k words" and 12345 gives "12.3k words". There is no larger
// unit: 2500000 gives "2500.0k words".
QString SidebarManuscriptRow::formatWordCount(qint64 count) {
    if (count < 1000) return QString::number(count) + QStringLiteral(" words");
    return QString::asprintf("%.1fk words", double(count) / 1000.0);
}

// 25000 words of 50000 give 0.5, and 60000 of 50000 are capped to 1. A target below 1 counts as
// none, which also keeps the division from meeting a zero.
std::optional<double> SidebarManuscriptRow::progress(const Manuscript& manuscript) {
    if (manuscript.targetWordCount < 1) return std::nullopt;
    return std::min(double(manuscript.currentWordCount) / double(manuscript.targetWordCount), 1.0);
}

// 49999 of 50000 words is 0.99998 and still gold. The cap in progress() yields exactly 1, so the
// comparison holds for a target that is met or passed.
Theme::Color SidebarManuscriptRow::progressColor(double progress) {
    return progress >= 1 ? Theme::Colors::forest : Theme::Colors::gold;
}

// Brings the widgets in line with manuscript_, selected_, hovered_ and the view model's hidden
// set. It can be called at any time after construction, since repeated calls set the same values
// again.
void SidebarManuscriptRow::refresh() {
    setAccessibleName(manuscript_.title);
    static_cast<PaintedText*>(title_)->setText(manuscript_.title);
    static_cast<PaintedText*>(status_)->setText(statusLabel(manuscript_.status));
    static_cast<PaintedText*>(words_)->setText(formatWordCount(manuscript_.currentWordCount));
    const std::optional<double> p = progress(manuscript_);
    progressBar_->setVisible(p.has_value());
    if (p) static_cast<ProgressTrack*>(progressBar_)->setProgress(*p);

    const bool hidden = isManuscriptHidden();
    // The tooltip doubles as the memory of what the button shows, so the icon is tinted again only
    // when the state flips. With "Hide" showing and the book now hidden, true differs from false
    // and the button is rebuilt.
    if (hide_->toolTip().isEmpty() || hidden != (hide_->toolTip() == QStringLiteral("Unhide"))) {
        const QString hideText = hidden ? QStringLiteral("Unhide") : QStringLiteral("Hide");
        hide_->setToolTip(hideText);
        hide_->setAccessibleName(hideText);
        hide_->setIcon(Icons::tinted(hidden ? QStringLiteral("eye") : QStringLiteral("eye.slash"),
                                     Theme::Colors::sepiaOnLeather.color()));
    }
    ease_.setSelected(selected_);
    ease_.setHovered(hovered_);
    actionsShown_.animateTo(selected_ || hovered_ ? 1.0 : 0.0, Motion::easeInOut(0.12));
    // Called directly as well because the bar's visibility depends on selected_ and hovered_, not
    // only on the tween's value, which may not have moved yet.
    showActions(actionsShown_.value());
    update();
}

// Lays the bar out for one moment of the slide. Its height is 2 of margin plus 16 of button, and
// the column's spacing is 5, so the full room is 23 pixels; at 0.5 it is 11.5, rounded to 12.
void SidebarManuscriptRow::showActions(double shown) {
    auto* column = static_cast<QBoxLayout*>(layout());
    // A spacer gets no spacing before it: the room holds the spacing above the bar too.
    const int room = int(std::lround(shown * (column->spacing() + actions_->sizeHint().height())));
    // Skipped while rounding gives the same height, which saves a new layout on such frames.
    if (actionsRoom_->sizeHint().height() != room) {
        actionsRoom_->changeSize(0, room, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // A spacer does not announce its new size: the layout has to be invalidated, and
        // updateGeometry() tells the parent's layout that the row's height hint changed.
        column->invalidate();
        updateGeometry();
    }
    placeActions();
    // A row just hovered shows its bar while the value is still 0, and a row just left keeps it
    // until the value is back at 0.
    actions_->setVisible(shown > 0 || selected_ || hovered_);
    // The fade costs an offscreen pass per frame: only while it runs.
    if (shown > 0 && shown < 1) {
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(actions_->graphicsEffect());
        if (!fade) {
            fade = new QGraphicsOpacityEffect(actions_);
            actions_->setGraphicsEffect(fade);
        }
        fade->setOpacity(shown);
    } else if (actions_->graphicsEffect()) {
        // Removing the effect also deletes it; the next slide creates a new one.
        actions_->setGraphicsEffect(nullptr);
    }
}

// The offset shrinks as the bar comes in: with a width of 200 it is 200 at 0, 50 at 0.75 and 0 at
// 1. The part beyond the row's edge is clipped, being in a child widget.
void SidebarManuscriptRow::placeActions() {
    const QMargins margins = layout()->contentsMargins();
    const int width = this->width() - margins.left() - margins.right();
    const int offset = int(std::lround((1 - actionsShown_.value()) * width));
    actions_->setGeometry(margins.left() + offset, actionsRoom_->geometry().top() + layout()->spacing(),
                          width, actions_->sizeHint().height());
}

// The layout does not manage the bar, so a new width has to be passed on to it by hand.
void SidebarManuscriptRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeActions();
}

// The call below is qualified because this member would otherwise hide the free function of the
// same name.
void SidebarManuscriptRow::askToDelete() {
    // The question outlives a row that leaves the list meanwhile; it acts on the book as asked about.
    quillory::askToDelete(
        window(), QStringLiteral("Delete Manuscript"),
        QStringLiteral("Delete \"%1\"?").arg(manuscript_.title),
        QStringLiteral("Its chapters, scenes and versions are deleted for good."),
        QStringLiteral("deleteManuscriptQuestion"),
        [viewModel = viewModel_, manuscript = manuscript_] { viewModel->deleteManuscript(manuscript); });
}

void SidebarManuscriptRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSidebarItem(painter, *this, ease_.selected(), ease_.hovered(), 0.5);
}

// Both the enter and leave events and the sidebar report the hover, so a repeated report stops
// here.
void SidebarManuscriptRow::setHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    refresh();
}

void SidebarManuscriptRow::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QWidget::enterEvent(event);
}

void SidebarManuscriptRow::leaveEvent(QEvent* event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

// Accepting the press keeps it from passing on to the parent and makes this row the one that
// receives the release.
void SidebarManuscriptRow::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

// A tap counts on release and only inside the row, so dragging off the row before letting go
// cancels it.
void SidebarManuscriptRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

// Gives the keyboard the same tap as the mouse. Key_Enter is the one on the keypad. Other keys, or
// a row without a tap handler, fall through to QWidget.
void SidebarManuscriptRow::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        onTap_) {
        onTap_();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quillory

#include "moc_SidebarManuscriptRow.cpp"
