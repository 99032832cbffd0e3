#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

namespace quillory {

// One stored picture, read through `PortraitCache` at the size shown (never decoded on the GUI
// thread): filling the view and cut by its rounded corners, or fitted inside it. Until the picture
// is decoded, or when it is missing, `fallback` paints (nothing when none is set).
class PictureView : public QWidget {
    Q_OBJECT
  public:
    enum class Scaling { fill, fit };
    using Fallback = std::function<void(QPainter&, const QRect&)>;

    PictureView(const QString& name, Scaling scaling, int radius, QWidget* parent = nullptr);
    void setName(const QString& name);
    const QString& name() const { return name_; }
    void setFallback(Fallback fallback);
    // A gold ring around the view (the chosen thumbnail).
    void setRinged(bool ringed) { setRing(ringed ? 1 : 0); }
    // The ring at `strength` from 0 (none) to 1 (full gold), while a choice eases.
    void setRing(double strength);
    double ring() const { return ring_; }
    double opacity() const { return opacity_; }
    // Draws the picture (or fallback) at `opacity`.
    void setOpacity(double opacity);
    // True once the picture is decoded and shown (asks for it otherwise).
    bool hasPicture() const;
    // True when the file is known missing or undecodable (not merely still loading).
    bool isMissing() const;

  Q_SIGNALS:
    // A click on a shown picture (the fallback does not answer).
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage picture() const;

    QString name_;
    Scaling scaling_;
    int radius_;
    Fallback fallback_;
    double ring_ = 0;
    double opacity_ = 1;
};

}  // namespace quillory
