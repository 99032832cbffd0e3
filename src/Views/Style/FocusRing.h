#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace quillory {

// How every control shows that it holds the keyboard: a ring drawn just inside its edge, on a pane
// laid over it as a sibling, so it moves, scrolls, clips and hides with the control and never spills
// onto a neighbour. Its ink, dark or light, is read from what is drawn under it. A framed field shows
// the keyboard by its own gold edge, drawn on the pane too, above the field's inside.
//
// The ring follows the last input, as the web's focus-visible does: after a key (other than a
// modifier alone) it shows around whatever holds the keyboard, wherever the program moves it; a press of
// the mouse hides it. A field shows its edge however the keyboard came.
//
// A scroll area holding controls is no Tab stop of its own: Tab goes to its controls.
class FocusRing : public QObject {
    Q_OBJECT

  public:
    // Follows the keyboard across the whole application while it lives.
    explicit FocusRing(QObject* parent = nullptr);
    ~FocusRing() override;

    // Lets `box`, which draws the edge of the frameless line field inside it (a search field with its
    // symbol), show the keyboard in that field as a field does: one gold edge, the box's, with the
    // box's corners (`radius`).
    static void edgeFieldIn(QWidget* box, double radius);
    // The widget whose edge shows the keyboard for `widget`: itself, or the field or box around it.
    static QWidget* edgeOf(QWidget* widget);
    // Whether `widget` shows the keyboard with an edge of its own: a field the style frames.
    static bool drawsOwnEdge(const QWidget* widget);
    // The reason the keyboard last arrived with, to give it back the same way.
    static Qt::FocusReason lastReason();
    // The part of `widget` the ring goes round, in its own coordinates: a tab bar's current tab, a check
    // box's or radio button's indicator and label however wide it is stretched, else the whole widget.
    static QRect partRinged(const QWidget* widget);
    // The widget the ring is drawn around now; none while no ring shows.
    static QWidget* ringed();
    // Shows or hides the ring around the widget holding the keyboard, for one that puts the keyboard
    // back where it was and as it looked.
    static void setShown(bool shown);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow(QWidget* widget, Qt::FocusReason reason);
    void input(bool byKeys);
    void place();
    void layOver();
    void readInk();
    // Reads the ink again once the events queued now are done, unless a reading is queued already.
    void readInkLater();
    // Whether `widget`, in the ring's window, lies over the ring or under it.
    bool covered(const QWidget* widget) const;
    bool wanted() const;

    QPointer<QWidget> target_;
    QPointer<QWidget> holder_;  // the widget the ring is laid over: the target, or the field holding it
    QPointer<QWidget> pane_;
    bool shown_ = false;
    bool byKeys_ = false;     // the last input was a key, not the mouse
    bool placing_ = false;    // a laying over is queued
    bool reading_ = false;    // a reading of the ring's ink is queued
    bool rendering_ = false;  // the window is being drawn for that reading
    QList<QPointer<QWidget>> bornWhileRendering_;
};

}  // namespace quillory
