#pragma once

#include <QScrollBar>

class QAbstractScrollArea;

namespace quillory {

// A scroll bar for the scroll views drawn without indicators: there are no overlay scroll bars on this
// desktop, so a thin handle shows while the content overflows (as-needed), and hides otherwise.
class ThinScrollBar : public QScrollBar {
    Q_OBJECT

  public:
    static constexpr int thickness = 8;

    explicit ThinScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    // Gives `area` thin as-needed bars in `orientations`; the others are turned off.
    static void install(QAbstractScrollArea* area, Qt::Orientations orientations);

    // The handle's colour; unset, the palette's mid tone.
    void setHandleColor(const QColor& color);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool hovered_ = false;
    QColor handleColor_;
};

}  // namespace quillory
