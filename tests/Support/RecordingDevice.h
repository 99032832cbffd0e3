/*
 * Qt asks metric() for the size and resolution and paintEngine() for the engine that takes the
 * drawing; the device owns that engine, so read the record through engine() while the device
 * lives.
 */
#pragma once

#include <QPaintDevice>
#include <QSize>
#include <limits>

namespace quillory::test {

// A device to render a widget into that draws nothing: `Engine` keeps its record of what was drawn.
template <class Engine>
class RecordingDevice : public QPaintDevice {
  public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    ~RecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &engine_; }
    Engine& engine() { return engine_; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                // At 96 dots and 25.4 mm an inch, 960 pixels give 254 mm; the division drops
                // fractions.
                return size_.width() * 254 / 960;
            case PdmHeightMM:
                return size_.height() * 254 / 960;
            case PdmNumColors:
                return std::numeric_limits<int>::max();
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            // Qt reads this one as fixed point, so a ratio of 1 is the scale factor itself.
            case PdmDevicePixelRatioScaled:
                return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    QSize size_;
    // Mutable because the const paintEngine() must hand out a non-const pointer.
    mutable Engine engine_;
};

}  // namespace quillory::test
