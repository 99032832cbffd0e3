#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Views/Cast/MapPins.h"
#include "Views/Cast/PinPictures.h"

using namespace quillory;

namespace {

struct PinCase {
    const char* name;
    QPointF at;  // where the pin's point lies, within a pixel anywhere
    double zoom;
    qreal ratio;
    std::optional<LocationType> type;
    PinLook look;
};

// A patterned ground, so that a pin copied onto it blends as a pin drawn onto it would.
QImage ground(qreal ratio) {
    QImage image(QSize(160, 160) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, 140));
    return image;
}

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

}  // namespace

// A pin copied from its kept picture lands on the pixels a pin drawn afresh covers, anywhere within a
// pixel, at any zoom and density; the looks drawn afresh are unchanged.
TEST(PinPictures, CopyMatchesThePinDrawnAfresh) {
    const PinCase cases[] = {
        {"whole pixel", {80, 80}, 1, 1, LocationType::city, {}},
        {"within a pixel", {80.37, 79.81}, 1, 1, LocationType::wilderness, {}},
        {"zoomed in", {60.5, 90.015625}, 2.3, 1, std::nullopt, {}},
        {"zoomed out", {81.9, 70.2}, 0.45, 1, LocationType::region, {}},
        {"double density", {70.3, 75.7}, 1.6, 2, LocationType::city, {}},
        {"placement mode at rest", {79.6, 80.4}, 1, 1, LocationType::building, {false, false, false, true}},
        {"hovered", {80.25, 80.75}, 1.2, 1, LocationType::city, {true, false, false, true}},
        {"dragged", {80.5, 80.5}, 1, 1, LocationType::landmark, {false, false, true, false}},
    };
    for (const PinCase& c : cases) {
        Location location;
        location.id = 1;
        location.locationType = c.type;
        QImage drawn = ground(c.ratio), copied = ground(c.ratio);
        {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(c.at);
            painter.scale(c.zoom, c.zoom);
            paintLocationPin(&painter, location, c.look);
        }
        // Twice: the picture made, then the kept one copied.
        for (int pass = 0; pass < 2; ++pass) {
            copied = ground(c.ratio);
            QPainter painter(&copied);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            drawMapPin(painter, location, c.at, c.zoom, c.look);
        }
        // The shadow's layers blended into a picture first round each channel once more there.
        EXPECT_LE(largestDifference(drawn, copied), 2) << c.name;
    }
}
