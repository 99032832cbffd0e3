#include <gtest/gtest.h>

#include <QBitArray>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cstdlib>
#include <set>
#include <vector>

#include "Views/Components/Decor.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

using namespace quillory;

namespace {

// Symbols that share one glyph on purpose: one meaning under two names.
const std::set<std::pair<QString, QString>> kAliases = {
    {QStringLiteral("gear"), QStringLiteral("gearshape")},
    {QStringLiteral("snow"), QStringLiteral("snowflake")},
    {QStringLiteral("textformat.size.larger"), QStringLiteral("textformat.size.smaller")},
};

// Which pixels a glyph covers (alpha at least half), and how many.
struct Mask {
    QBitArray bits;
    int inked = 0;
};

QImage draw(const QIcon& icon, int px) {
    return icon.pixmap(QSize(px, px), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

Mask mask(const QImage& image) {
    Mask m;
    m.bits.resize(image.width() * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128) {
                m.bits.setBit(y * image.width() + x);
                ++m.inked;
            }
    return m;
}

// Every pixel of some coverage is in `color` (the SVG's currentColor replaced, nothing else drawn).
bool drawnIn(const QImage& image, const QColor& color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Unpremultiplying a half-covered pixel is off by a unit or two.
            const auto off = [](int a, int b) { return std::abs(a - b) > 3; };
            if (qAlpha(p) >= 128 &&
                (off(qRed(p), color.red()) || off(qGreen(p), color.green()) || off(qBlue(p), color.blue())))
                return false;
        }
    return true;
}

class Icons_ : public ::testing::Test {
  protected:
    void TearDown() override {
        Theme::setCurrentScheme(ColorScheme::light);
        Icons::setScheme(ColorScheme::light);
    }
};

}  // namespace

// Every symbol of the table, at 16 and 24 px in both appearances: a glyph (neither empty nor a
// block), the same shape in light and dark, in the one colour asked for, and not the shape of
// another symbol unless declared an alias.
TEST_F(Icons_, EverySymbolDrawsItsOwnGlyphInBothAppearances) {
    const QList<Icons::Entry>& table = Icons::table();
    for (const int px : {16, 24}) {
        QList<Mask> masks;
        for (const Icons::Entry& entry : table) {
            const QString symbol = QString::fromLatin1(entry.symbol);
            Mask light, dark;
            for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
                Theme::setCurrentScheme(scheme);
                Icons::setScheme(scheme);
                const QImage image = draw(Icons::icon(symbol), px);
                EXPECT_TRUE(drawnIn(image, Theme::Colors::ink.color())) << entry.symbol << " at " << px;
                (scheme == ColorScheme::light ? light : dark) = mask(image);
            }
            const double share = double(light.inked) / (px * px);
            EXPECT_GT(share, 0.01) << entry.symbol << " at " << px << " px is nearly empty";
            EXPECT_LT(share, 0.7) << entry.symbol << " at " << px << " px is a solid block";
            EXPECT_EQ(light.bits, dark.bits) << entry.symbol << " at " << px;
            EXPECT_TRUE(drawnIn(draw(Icons::tinted(symbol, QColor(200, 30, 40)), px), QColor(200, 30, 40)))
                << entry.symbol;
            masks << light;
        }
        // Two meanings, two shapes, told apart by more than anti-aliasing. Only at 24 px: at 16 the
        // thin marks cut out of a filled disc fall below half coverage.
        if (px != 24) continue;
        for (qsizetype i = 0; i < table.size(); ++i)
            for (qsizetype j = i + 1; j < table.size(); ++j) {
                const QString a = QString::fromLatin1(table[i].symbol),
                              b = QString::fromLatin1(table[j].symbol);
                if (kAliases.count({a, b}) || kAliases.count({b, a})) continue;
                const int differing = int((masks[i].bits ^ masks[j].bits).count(true));
                EXPECT_GE(differing, 4) << a.toStdString() << " looks like " << b.toStdString();
            }
    }
}

TEST_F(Icons_, DrawnAtTheDevicePixelRatio) {
    const QPixmap pm = Icons::icon(QStringLiteral("book.closed")).pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(pm.size(), QSize(32, 32));
    EXPECT_EQ(pm.devicePixelRatio(), 2.0);
    EXPECT_GT(mask(pm.toImage().convertToFormat(QImage::Format_ARGB32)).inked, 32 * 32 / 20);
}

// A name not in the table and a picture that does not load both draw the neutral fallback, never
// nothing; the missing name is reported once.
TEST_F(Icons_, MissingSymbolAndBrokenPictureDrawTheFallback) {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
    const QIcon first = Icons::icon(QStringLiteral("no.such.glyph"));
    Icons::tinted(QStringLiteral("no.such.glyph"), Qt::red);
    qInstallMessageHandler(previous);
    EXPECT_EQ(first.cacheKey(), Icons::fallback().cacheKey());
    EXPECT_EQ(warnings.filter(QStringLiteral("no.such.glyph")).size(), 1)
        << warnings.join(u'\n').toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile broken(dir.filePath(QStringLiteral("broken.svg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 256 256\"><path d=");
    broken.close();
    for (const QString& path : {broken.fileName(), dir.filePath(QStringLiteral("absent.svg"))}) {
        const QIcon icon = Icons::fromFile(path, QColor(Qt::red));
        EXPECT_EQ(icon.cacheKey(), Icons::fallback().cacheKey()) << path.toStdString();
        EXPECT_GT(mask(draw(icon, 24)).inked, 0) << path.toStdString();
    }
}

// The application's icon keeps its own colours at every size the desktop asks for: the same pixels
// the SVG itself gives.
TEST_F(Icons_, TheApplicationsPictureIsDrawnInItsOwnColours) {
    const QString path = QStringLiteral(":/quillory.svg");
    const QIcon icon = Icons::picture(path);
    ASSERT_NE(icon.cacheKey(), Icons::fallback().cacheKey());
    QSvgRenderer svg(path);
    ASSERT_TRUE(svg.isValid());
    for (int px : {16, 32, 64, 128}) {
        QImage expected(px, px, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            svg.render(&painter, QRectF(0, 0, px, px));
        }
        EXPECT_EQ(
            icon.pixmap(QSize(px, px), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            expected)
            << px;
    }
}

namespace {

// The marks enclosed by a filled symbol (a plus, a tick, an "!" cut out of a disc or a triangle),
// found where it is drawn large: each a set of uncovered pixels no uncovered path from the edge
// reaches, bigger than a speck.
QList<QList<QPoint>> innerMarks(const QImage& large) {
    const int w = large.width(), h = large.height();
    // -2 inked, -1 open and enclosed, else the mark it belongs to; 0 is the outside.
    std::vector<int> kind(size_t(w) * h, -1);
    QList<QPoint> open;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (qAlpha(large.pixel(x, y)) >= 128)
                kind[size_t(y) * w + x] = -2;
            else if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                kind[size_t(y) * w + x] = 0, open << QPoint(x, y);
        }
    QList<QList<QPoint>> marks;
    const auto spread = [&](QList<QPoint> stack, int label, QList<QPoint>* into) {
        while (!stack.isEmpty()) {
            const QPoint at = stack.takeLast();
            if (into) *into << at;
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint next = at + step;
                if (next.x() < 0 || next.y() < 0 || next.x() >= w || next.y() >= h) continue;
                int& k = kind[size_t(next.y()) * w + next.x()];
                if (k != -1) continue;
                k = label;
                stack << next;
            }
        }
    };
    spread(open, 0, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (kind[size_t(y) * w + x] != -1) continue;
            kind[size_t(y) * w + x] = int(marks.size()) + 1;
            QList<QPoint> mark;
            spread({QPoint(x, y)}, int(marks.size()) + 1, &mark);
            if (mark.size() >= w * h / 400) marks << mark;
        }
    return marks;
}

}  // namespace

// Every filled symbol with an inner mark, at 10, 12, 14 and 16 px in both appearances, still shows
// each mark: the clearest of its pixels, over the page, stands apart from the symbol's ink at the
// symbol floor, so a status is never told by a plain disc.
TEST_F(Icons_, SmallFilledSymbolsKeepTheirInnerMarks) {
    constexpr int kLarge = 128;
    int checked = 0;
    for (const Icons::Entry& entry : Icons::table()) {
        if (!QByteArray(entry.file).startsWith("fill/")) continue;
        const QString symbol = QString::fromLatin1(entry.symbol);
        const QList<QList<QPoint>> marks = innerMarks(draw(Icons::icon(symbol), kLarge));
        if (marks.isEmpty()) continue;
        ++checked;
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            Theme::setCurrentScheme(scheme);
            Icons::setScheme(scheme);
            const QColor ink = Theme::Colors::ink.color(), page = Theme::Colors::paper.color();
            for (const int px : {10, 12, 14, 16}) {
                const QImage small = draw(Icons::icon(symbol), px);
                for (qsizetype m = 0; m < marks.size(); ++m) {
                    double clearest = 1;
                    for (const QPoint& at : marks[m]) {
                        const double alpha = qAlpha(small.pixel(at * px / kLarge)) / 255.0;
                        const QColor shown =
                            QColor::fromRgbF(float(ink.redF() * alpha + page.redF() * (1 - alpha)),
                                             float(ink.greenF() * alpha + page.greenF() * (1 - alpha)),
                                             float(ink.blueF() * alpha + page.blueF() * (1 - alpha)));
                        clearest = std::max(clearest, Theme::contrastRatio(shown, ink));
                    }
                    EXPECT_GE(clearest, Theme::kGlyphContrast)
                        << entry.symbol << " at " << px << " px, "
                        << (scheme == ColorScheme::light ? "light" : "dark") << ": mark " << m
                        << " filled in";
                }
            }
        }
    }
    EXPECT_GE(checked, 10);  // the status symbols, plus, minus, warning and the like
}

// A segment draws its symbol beside its text, named or set with setIcon.
TEST_F(Icons_, SegmentsDrawTheirSymbol) {
    Decor::SegmentedControl control;
    QPushButton* plain = control.addSegment(QStringLiteral("Corkboard"), QStringLiteral("plain"));
    QPushButton* named = control.addSegment(QStringLiteral("Corkboard"), QStringLiteral("named"),
                                            QStringLiteral("square.grid.2x2"));
    QPushButton* set = control.addSegment(QStringLiteral("Corkboard"), QStringLiteral("set"));
    set->setIcon(Icons::icon(QStringLiteral("square.grid.2x2")));
    EXPECT_GT(named->sizeHint().width(), plain->sizeHint().width());
    EXPECT_EQ(set->sizeHint(), named->sizeHint());
    for (QPushButton* b : {plain, named, set}) b->setFixedSize(named->sizeHint());
    control.resize(control.sizeHint());
    const QImage bare = plain->grab().toImage(), withSymbol = named->grab().toImage();
    EXPECT_NE(withSymbol, bare);
    EXPECT_EQ(set->grab().toImage(), withSymbol);
}
