#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <optional>

#include "Views/Components/Motion.h"

namespace quillory {

// Moves pictures kept of a widget's parts while the parts themselves have already changed: lies over
// `area` and paints each piece at its place between where it was and where it goes, so a frame is a
// few blits however much the parts hold. Hides itself when the motion ends; the parts are then
// uncovered where they are.
class MovingPictures : public QWidget {
    Q_OBJECT

  public:
    struct Piece {
        QPixmap picture;
        QRectF from;
        QRectF to;
        double fromOpacity = 1;
        double toOpacity = 1;
        // What the picture shows, for the caller to find it again.
        qint64 key = 0;
    };

    // Over `area`.
    explicit MovingPictures(QWidget* area);
    // What fills the area under the pieces.
    void setBackground(const QColor& background) { background_ = background; }

    // The pieces as shown now, each at its current place and opacity (to start the next motion from).
    QList<Piece> current() const;
    // Moves `pieces` along `curve`; under less motion nothing shows.
    void play(QList<Piece> pieces, const Motion::Curve& curve);
    // `going` fades out over `coming`, both covering the area.
    void crossFade(const QPixmap& going, const QPixmap& coming, const Motion::Curve& curve);
    // `going` fades out over `coming` as it shows (the area itself or a part of it). Should the area
    // change its size meanwhile, the fade goes on from where it stands over `coming` shown anew.
    void crossFade(const QPixmap& going, QWidget* coming, const Motion::Curve& curve);
    // Ends now: the pieces' real parts show.
    void finish();
    bool isPlaying() const { return animation_->isRunning(); }
    double progress() const { return t_; }
    // The place and opacity of piece `i` now.
    QRectF placeOf(int i) const;
    double opacityOf(int i) const;
    // The place now of the piece with `key`, if one is shown.
    std::optional<QRectF> placeOfKey(qint64 key) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPixmap pictureOf(QWidget* part);
    void retake();

    QColor background_;
    QList<Piece> pieces_;
    double t_ = 1;
    Motion::Animation* animation_;
    // The part a cross-fade shows coming, while its picture follows the area's size.
    QPointer<QWidget> live_;
    bool retakeAsked_ = false;
};

}  // namespace quillory
