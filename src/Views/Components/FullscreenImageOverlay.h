#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "Views/Components/Motion.h"

class QLabel;

namespace quillory {

class CircleSymbolButton;
class PictureView;

// Stored pictures shown large over a whole window: a dark backdrop, the selected picture fitted in
// at most 800 × 800 (40 from the edges), arrows and a "2 / 5" counter while there are two or more,
// and a close button. A click on the backdrop or the picture, the close button and Escape ask to
// close (`closeRequested`; the viewer fades out and hides itself, the owner deletes it). It fades in
// on a spring when shown. While shown, Escape, Left
// and Right are taken from every widget of the application (an application event filter, removed
// when hidden or destroyed); other keys pass on.
class FullscreenImageOverlay : public QWidget {
    Q_OBJECT
  public:
    // Covers `window` (a top-level widget) and follows its size; hidden until `show()`.
    FullscreenImageOverlay(const QStringList& images, int selection, QWidget* window);
    ~FullscreenImageOverlay() override;

    int selection() const { return selection_; }
    void setSelection(int index);
    void advance(int offset);
    QString counterText() const;
    PictureView* picture() const { return picture_; }
    void requestClose();
    // How far the viewer has faded in, 0 to 1 (a spring may pass 1 a little).
    double shown() const { return shown_.value(); }

  Q_SIGNALS:
    void selectionChanged(int index);
    void closeRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void showSelection();
    void stopListening();
    void fade(double shown);

    QStringList images_;
    int selection_;
    bool listening_ = false;
    PictureView* picture_;
    CircleSymbolButton* previous_;
    CircleSymbolButton* next_;
    CircleSymbolButton* close_;
    QLabel* counter_;
    bool closing_ = false;
    Motion::Tween<double> shown_;
};

// Opens the viewer for a page (a dossier) over the page's window, one at a time, and keeps it no
// longer than the page: closed, hidden or destroyed, the page takes its viewer with it.
class FullscreenImageHost : public QObject {
    Q_OBJECT
  public:
    explicit FullscreenImageHost(QWidget* page);
    ~FullscreenImageHost() override;

    // The shown viewer, or null when one is already shown or there is no picture.
    FullscreenImageOverlay* open(const QStringList& images, int selection);
    FullscreenImageOverlay* overlay() const { return overlay_; }
    void close();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* page_;
    QPointer<FullscreenImageOverlay> overlay_;
};

}  // namespace quillory
