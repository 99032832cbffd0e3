#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace quillory {

class PictureView;

// A strip of stored pictures: the selected one large, thumbnails below while there is more than one
// or while editing. Editing adds an add control and a delete control on every thumbnail; the owner
// changes the list (`setImages`). A stand-in for the location screens' full carousel, with its
// interface.
class ImageCarouselView : public QWidget {
    Q_OBJECT
  public:
    ImageCarouselView(const QStringList& images, int selection, bool isEditing, QWidget* parent = nullptr);

    void setImages(const QStringList& images);
    const QStringList& images() const { return images_; }
    // Out-of-range selections show the last picture.
    void setSelection(int index);
    int selection() const { return selection_; }
    void setStripHeight(int height);
    PictureView* picture() const { return picture_; }

  Q_SIGNALS:
    void addRequested();
    void deleteRequested(const QString& name);
    void selectionChanged(int index);
    // The large picture was clicked.
    void pictureClicked();

  private:
    void rebuildStrip();

    QStringList images_;
    int selection_ = 0;
    bool editing_;
    int stripHeight_ = 64;
    PictureView* picture_;
    QScrollArea* stripArea_;
    QWidget* strip_;
};

}  // namespace quillory
