#pragma once

#include <optional>

#include <QScrollBar>

class QAbstractScrollArea;

#include "Views/Style/Theme.h"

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

    // The handle's colour at `opacity`, looked up as it is painted so it follows the appearance;
    // unset, the edge colour.
    void setHandleColor(const Theme::Color& color, double opacity);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool hovered_ = false;
    std::optional<Theme::Color> handleColor_;
    double handleOpacity_ = 1;
};

}  // namespace quillory
