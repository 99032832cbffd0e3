#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace quillory {

namespace Motion {
class Animation;
}

class CircleSymbolButton;
class PictureView;

// One step through `count` pictures from `selection` by `offset`, wrapping at both ends; a selection
// out of range comes back into it. `selection` unchanged when there are none.
int stepSelection(int selection, int offset, int count);

// Stored pictures: the selected one large (fitted, never cropped) with arrows while there are two or
// more, and a strip of thumbnails below while there are two or more or while editing. Editing adds
// an add tile (and "Add Image" when empty) and a delete badge on the selected thumbnail. The carousel
// never changes the list: it asks (`addRequested`, `deleteRequested`) and the owner answers with
// `setImages`. Pictures come through `PortraitCache` at the size shown; a picture still loading shows
// nothing, one that cannot be read a warning mark.
class ImageCarouselView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int stripHeight = 64;

    ImageCarouselView(const QStringList& images, int selection, bool isEditing, QWidget* parent = nullptr);

    void setImages(const QStringList& images);
    const QStringList& images() const { return images_; }
    // Any index is kept; one outside the list shows only the background until a step brings it back.
    void setSelection(int index);
    int selection() const { return selection_; }
    void advanceSelection(int offset);
    bool isEditing() const { return editing_; }
    PictureView* picture() const { return picture_; }
    QList<PictureView*> thumbnails() const;
    // How chosen thumbnail `index` looks now, from 0 (plain) to 1 (chosen); a tap eases it over
    // 0.15 s, any other change of the selection shows at once.
    double choiceShown(int index) const { return chosen_.value(index); }

  Q_SIGNALS:
    void addRequested();
    void deleteRequested(const QString& name);
    void selectionChanged(int index);
    // The large picture was clicked while shown.
    void pictureClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rebuildStrip();
    void select(int index, bool tapped);
    // `moving` scrolls the strip to the selected thumbnail over 0.2 s instead of at once; `tapped`
    // eases the thumbnails to the new choice.
    void showSelection(bool moving = false, bool tapped = false);
    // Each thumbnail's look between plain (0) and chosen (1).
    void showChoice(const QList<double>& amounts);
    void layoutStage();
    void deleteSelected();

    QStringList images_;
    int selection_ = 0;
    bool editing_;
    QWidget* stage_;
    PictureView* picture_;
    QWidget* empty_;
    CircleSymbolButton* previous_;
    CircleSymbolButton* next_;
    QWidget* divider_;
    QScrollArea* stripArea_;
    QWidget* strip_ = nullptr;
    QList<PictureView*> cells_;
    QToolButton* deleteBadge_ = nullptr;
    Motion::Animation* stripScroll_;
    int scrollFrom_ = 0;
    int scrollTo_ = 0;
    Motion::Animation* choiceEase_;
    QList<double> chosen_;
    QList<double> choiceFrom_;
    QList<double> choiceTo_;
};

}  // namespace quillory
