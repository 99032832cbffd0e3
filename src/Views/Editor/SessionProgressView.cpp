/*
 * Shows today's word count beside a small track that fills towards the daily goal. A change of
 * either number or of the appearance runs refresh(), which works out reached_ and fraction_ first
 * and then sets the track's visibility, the text and its colour. ProgressTrack keeps no figures of
 * its own: it reads fraction() and barColor() from its owner when it paints, so refresh() has to
 * ask it to repaint.
 */
#include "Views/Editor/SessionProgressView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ViewModels/EditorArea.h"
#include "Views/Components/FollowFields.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

using Field = EditorArea::Field;

// A thin rounded track with the filled share in the view's bar colour.
class ProgressTrack : public QWidget {
  public:
    explicit ProgressTrack(const SessionProgressView& owner) : owner_(owner) {
        setFixedSize(70, 6);
        setObjectName(QStringLiteral("sessionProgressBar"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        const double radius = track.height() / 2;
        QPainterPath whole;
        whole.addRoundedRect(track, radius, radius);
        painter.fillPath(whole, Theme::Colors::sepia.color(0.18));
        if (owner_.fraction() <= 0) return;
        QPainterPath done;
        done.addRoundedRect(
            QRectF(track.topLeft(), QSizeF(track.width() * owner_.fraction(), track.height())), radius,
            radius);
        painter.fillPath(done, owner_.barColor().color());
    }

  private:
    const SessionProgressView& owner_;
};

}  // namespace

SessionProgressView::SessionProgressView(EditorArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("sessionProgress"));
    // Today's total of the selected book, not only this sitting's words.
    setToolTip(QStringLiteral("Words written today in this manuscript"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    bar_ = new ProgressTrack(*this);
    row->addWidget(bar_, 0, Qt::AlignVCenter);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("sessionProgressText"));
    text_->setFont(Theme::systemFont(11));
    row->addWidget(text_);

    // refresh() uses both bar_ and text_, so they are created before anything here can call it.
    followFields(this, viewModel, {Field::todayWordsWritten, Field::dailyWordGoal}, [this] { refresh(); });
    onAppearanceChange(this, [this] { refresh(); });
}

// Asks isHidden() and not isVisible(), so the answer holds even while a parent is not on screen.
bool SessionProgressView::isBarShown() const {
    return !bar_->isHidden();
}

void SessionProgressView::refresh() {
    const qint64 written = viewModel_.todayWordsWritten();
    const qint64 goal = viewModel_.dailyWordGoal();
    const bool hasGoal = goal >= 1;
    reached_ = hasGoal && written >= goal;
    // Clamped before the division: 250 of 1000 gives 0.25, 1200 of 1000 gives 1 and a negative
    // count gives 0, so the filled part stays inside the track.
    fraction_ = hasGoal ? double(std::clamp<qint64>(written, 0, goal)) / double(goal) : 0;
    bar_->setVisible(hasGoal);
    const QString text = hasGoal ? QStringLiteral("%1 / %2 today").arg(written).arg(goal)
                                 : QStringLiteral("%1 today").arg(written);
    text_->setText(text);
    setAccessibleName(text);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, reached_ ? Theme::Colors::text(Theme::Colors::forest).color()
                                                    : Theme::Colors::sepia.color());
    text_->setPalette(palette);
    // The track is handed no value here; without this call it would keep its old fill when only
    // the fraction changed.
    bar_->update();
}

}  // namespace quillory

#include "moc_SessionProgressView.cpp"
