#include "Views/Style/Icons.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QMutex>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace quillory::Icons {

namespace {

// Each glyph is chosen for what the symbol means on its screens, not for a likeness of names; the
// note says which meaning where the file's name does not. Aliases (one file, one meaning):
// gear/gearshape, snow/snowflake, textformat.size.larger/smaller.
const QList<Entry> kTable = {
    {"a.circle", "own/letter-circle-a.svg"},
    {"airplane", "regular/airplane.svg"},
    {"airplane.departure", "regular/airplane-takeoff.svg"},
    {"archivebox.fill", "fill/building-fill.svg"},  // the location type "Building"
    {"arrow.2.squarepath", "regular/swap.svg"},     // replace
    {"arrow.counterclockwise", "regular/arrow-counter-clockwise.svg"},
    {"arrow.down.circle", "regular/arrow-circle-down.svg"},
    {"arrow.down.circle.fill", "fill/arrow-circle-down-fill.svg"},
    {"arrow.left", "regular/arrow-left.svg"},
    {"arrow.left.and.right", "regular/arrows-horizontal.svg"},
    {"arrow.left.arrow.right", "regular/arrows-left-right.svg"},
    {"arrow.right", "regular/arrow-right.svg"},
    {"arrow.right.circle.fill", "fill/arrow-circle-right-fill.svg"},
    {"arrow.triangle.2.circlepath", "regular/arrows-clockwise.svg"},
    {"arrow.triangle.branch", "regular/arrows-split.svg"},  // foreshadowing, rewrite branch
    {"arrow.triangle.merge", "regular/arrows-merge.svg"},
    {"arrow.turn.down.right", "regular/arrow-elbow-down-right.svg"},
    {"arrow.turn.right.down", "regular/arrow-elbow-right-down.svg"},
    {"arrow.up.circle", "regular/arrow-circle-up.svg"},
    {"arrow.up.circle.fill", "fill/arrow-circle-up-fill.svg"},
    {"arrow.up.doc", "regular/file-arrow-up.svg"},
    {"arrow.up.doc.fill", "fill/file-arrow-up-fill.svg"},
    {"arrow.up.left.and.arrow.down.right", "regular/arrows-out-simple.svg"},
    {"bold", "regular/text-b.svg"},
    {"bolt.fill", "fill/lightning-fill.svg"},
    {"book.closed", "regular/book.svg"},
    {"book.closed.fill", "fill/book-fill.svg"},
    {"book.fill", "fill/book-bookmark-fill.svg"},  // "Student"; an open book's fill equals the chapters'
    {"book.pages", "regular/book-open-text.svg"},
    {"book.pages.fill", "fill/book-open-text-fill.svg"},
    {"brain", "regular/brain.svg"},
    {"briefcase.fill", "fill/briefcase-fill.svg"},
    {"bubble.left", "regular/chat-circle.svg"},
    {"bubble.left.and.bubble.right", "regular/chats-circle.svg"},
    {"bubble.left.and.bubble.right.fill", "fill/chats-circle-fill.svg"},
    {"bubble.left.and.text.bubble.right", "regular/chat-circle-text.svg"},  // the comments of a scene
    {"building.2.fill", "fill/city-fill.svg"},                              // "City": a skyline
    {"building.columns.fill", "fill/bank-fill.svg"},
    {"building.fill", "fill/storefront-fill.svg"},  // "Town": its shops
    {"calendar.day.timeline.left", "regular/calendar-dots.svg"},
    {"camera", "regular/camera.svg"},
    {"chart.bar", "regular/chart-bar.svg"},
    {"chart.bar.doc.horizontal", "regular/chart-bar-horizontal.svg"},  // "Analysis"
    {"chart.bar.fill", "fill/chart-bar-fill.svg"},
    {"chart.line.uptrend.xyaxis", "regular/chart-line-up.svg"},
    {"checkmark", "regular/check.svg"},
    {"checkmark.bubble", "own/chat-circle-check.svg"},
    {"checkmark.circle", "regular/check-circle.svg"},
    {"checkmark.circle.fill", "fill/check-circle-fill.svg"},
    {"checkmark.seal", "regular/seal-check.svg"},
    {"checkmark.shield", "regular/shield-check.svg"},
    {"chevron.down", "regular/caret-down.svg"},
    {"chevron.left", "regular/caret-left.svg"},
    {"chevron.right", "regular/caret-right.svg"},
    {"circle", "regular/circle.svg"},
    {"circle.circle", "own/rings.svg"},  // "By Role": rings around the centre
    {"circle.fill", "fill/circle-fill.svg"},
    {"clock", "regular/clock.svg"},
    {"clock.arrow.circlepath", "regular/clock-counter-clockwise.svg"},
    {"clock.fill", "fill/clock-fill.svg"},
    {"cpu", "regular/cpu.svg"},
    {"cpu.fill", "fill/cpu-fill.svg"},
    {"crown", "regular/crown.svg"},
    {"crown.fill", "fill/crown-fill.svg"},
    {"d.circle", "own/letter-circle-d.svg"},
    {"doc.on.doc", "regular/copy.svg"},
    {"doc.plaintext", "regular/file-md.svg"},  // Markdown export
    {"doc.richtext", "regular/file-doc.svg"},  // DOCX export
    {"doc.text", "regular/file-text.svg"},     // PDF export, words
    {"doc.text.fill", "fill/file-text-fill.svg"},
    {"doc.text.magnifyingglass", "regular/file-magnifying-glass.svg"},
    {"dollarsign.circle", "regular/currency-circle-dollar.svg"},
    {"ellipsis", "regular/dots-three.svg"},
    {"ellipsis.circle.fill", "fill/dots-three-circle-fill.svg"},
    {"exclamationmark.bubble", "own/chat-circle-exclamation.svg"},
    {"exclamationmark.circle.fill", "fill/warning-circle-fill.svg"},
    {"exclamationmark.triangle", "regular/warning.svg"},
    {"exclamationmark.triangle.fill", "fill/warning-fill.svg"},
    {"eye", "regular/eye.svg"},
    {"eye.fill", "fill/eye-fill.svg"},
    {"eye.slash", "regular/eye-slash.svg"},
    {"eye.slash.fill", "fill/eye-slash-fill.svg"},
    {"film", "regular/film-strip.svg"},
    {"flame", "regular/flame.svg"},
    {"folder", "regular/folder.svg"},
    {"g.circle", "own/letter-circle-g.svg"},
    {"gear", "regular/gear.svg"},
    {"gearshape", "regular/gear.svg"},
    {"gearshape.2.fill", "fill/gear-fill.svg"},
    {"globe", "regular/globe.svg"},
    {"globe.americas.fill", "fill/planet-fill.svg"},  // a planet
    {"globe.desk.fill", "fill/globe-stand-fill.svg"},
    {"graduationcap.fill", "fill/graduation-cap-fill.svg"},
    {"hand.thumbsup.fill", "fill/thumbs-up-fill.svg"},
    {"hare", "regular/rabbit.svg"},
    {"hare.fill", "fill/rabbit-fill.svg"},
    {"heart.fill", "fill/heart-fill.svg"},
    {"house.fill", "fill/house-fill.svg"},
    {"info.circle", "regular/info.svg"},
    {"info.circle.fill", "fill/info-fill.svg"},
    {"italic", "regular/text-italic.svg"},
    {"key", "regular/key.svg"},
    {"key.fill", "fill/key-fill.svg"},
    {"leaf.fill", "fill/tree-evergreen-fill.svg"},  // "Wilderness"
    {"lightbulb", "regular/lightbulb.svg"},
    {"lightbulb.fill", "fill/lightbulb-fill.svg"},
    {"lightbulb.max.fill", "fill/lightbulb-filament-fill.svg"},
    {"line.3.horizontal.decrease.circle", "regular/funnel.svg"},
    {"line.3.horizontal.decrease.circle.fill", "fill/funnel-fill.svg"},
    {"link", "regular/link.svg"},
    {"link.circle", "regular/path.svg"},  // "Subplots": a thread of its own beside the relationships' link
    {"list.bullet", "regular/list-bullets.svg"},
    {"list.bullet.indent", "regular/text-indent.svg"},
    {"list.bullet.rectangle", "regular/rows.svg"},  // the outline's "Timeline" rows
    {"list.number", "regular/list-numbers.svg"},
    {"location.fill", "fill/navigation-arrow-fill.svg"},  // the location type "Other"
    {"lock.fill", "fill/lock-fill.svg"},
    {"lock.shield", "regular/lock-key.svg"},         // the knowledge map: who holds which key
    {"lock.shield.fill", "fill/lock-key-fill.svg"},  // the knowledge map: who holds which key
    {"magnifyingglass", "regular/magnifying-glass.svg"},
    {"map", "regular/map-trifold.svg"},
    {"map.fill", "fill/map-trifold-fill.svg"},
    {"map.slash", "own/map-trifold-slash.svg"},
    {"mappin.and.ellipse", "regular/map-pin-area.svg"},
    {"mappin.circle.fill", "fill/map-pin-simple-fill.svg"},  // "Landmark", "On Map"
    {"mappin.fill", "fill/map-pin-fill.svg"},
    {"minus.circle.fill", "fill/minus-circle-fill.svg"},
    {"minus.magnifyingglass", "regular/magnifying-glass-minus.svg"},
    {"moon", "regular/moon.svg"},
    {"moon.stars", "regular/moon-stars.svg"},
    {"note.text", "regular/note.svg"},
    {"o.circle", "own/letter-circle-o.svg"},
    {"pause.fill", "fill/pause-fill.svg"},
    {"pawprint.fill", "fill/paw-print-fill.svg"},
    {"pencil", "regular/pencil-simple.svg"},
    {"pencil.and.scribble", "regular/pencil-line.svg"},
    {"pencil.circle", "regular/pencil-simple-line.svg"},
    {"person", "regular/user.svg"},
    {"person.2", "regular/users.svg"},
    {"person.2.fill", "fill/users-fill.svg"},
    {"person.2.slash", "own/users-slash.svg"},
    {"person.3", "regular/users-three.svg"},
    {"person.3.fill", "fill/users-three-fill.svg"},
    {"person.3.sequence.fill", "fill/user-focus-fill.svg"},  // "POV Manager": one person in focus
    {"person.badge.plus", "regular/user-plus.svg"},
    {"person.crop.circle.badge.plus", "regular/user-circle-plus.svg"},
    {"person.fill", "fill/user-fill.svg"},
    {"person.slash", "own/user-slash.svg"},
    {"photo", "regular/image.svg"},
    {"photo.badge.plus", "own/image-plus.svg"},
    {"photo.on.rectangle.angled", "regular/images.svg"},
    {"play.fill", "fill/play-fill.svg"},
    {"plus", "regular/plus.svg"},
    {"plus.circle", "regular/plus-circle.svg"},
    {"plus.circle.fill", "fill/plus-circle-fill.svg"},
    {"plus.magnifyingglass", "regular/magnifying-glass-plus.svg"},
    {"questionmark", "regular/question-mark.svg"},
    {"questionmark.circle", "regular/question.svg"},
    {"questionmark.circle.fill", "fill/question-fill.svg"},
    {"quote.bubble", "regular/quotes.svg"},
    {"rectangle.compress.vertical", "regular/arrows-in-line-vertical.svg"},  // cinema mode off
    {"rectangle.expand.vertical", "regular/arrows-out-line-vertical.svg"},   // cinema mode on
    {"rectangle.grid.1x2", "regular/kanban.svg"},                            // "Blueprint": the outline board
    {"rectangle.grid.2x2", "regular/grid-four.svg"},
    {"ruler", "regular/ruler.svg"},
    {"scale.3d", "regular/scales.svg"},  // a deity's alignment
    {"scissors", "regular/scissors.svg"},
    {"scope", "regular/crosshair.svg"},
    {"shield", "regular/shield.svg"},
    {"shield.fill", "fill/shield-fill.svg"},
    {"shield.lefthalf.filled", "regular/shield-checkered.svg"},
    {"shield.slash", "regular/shield-slash.svg"},
    {"sidebar.right", "own/sidebar-right.svg"},
    {"slider.horizontal.3", "regular/sliders-horizontal.svg"},
    {"snow", "regular/snowflake.svg"},
    {"snowflake", "regular/snowflake.svg"},
    {"sparkles", "regular/sparkle.svg"},
    {"sparkles.rectangle.stack", "regular/note-pencil.svg"},         // "Draft": the AI writes a draft
    {"sparkles.rectangle.stack.fill", "fill/note-pencil-fill.svg"},  // "Draft": the AI writes a draft
    {"speedometer", "regular/speedometer.svg"},
    {"square.and.arrow.down", "regular/tray-arrow-down.svg"},
    {"square.dashed", "regular/selection.svg"},
    {"square.grid.2x2", "regular/squares-four.svg"},
    {"square.split.2x1.fill", "fill/square-split-horizontal-fill.svg"},
    {"star.fill", "fill/star-fill.svg"},
    {"strikethrough", "regular/text-strikethrough.svg"},
    {"sun.max", "regular/sun.svg"},
    {"sun.max.fill", "fill/sun-fill.svg"},
    {"tag.fill", "fill/tag-fill.svg"},
    {"target", "regular/target.svg"},
    {"text.bubble", "regular/chat-text.svg"},
    {"text.magnifyingglass", "regular/list-magnifying-glass.svg"},  // "Feedback" on a rewrite
    {"text.word.spacing", "regular/text-align-left.svg"},           // words written
    {"textformat", "regular/text-aa.svg"},
    {"textformat.size.larger", "regular/text-t.svg"},   // drawn larger than "smaller"
    {"textformat.size.smaller", "regular/text-t.svg"},  // drawn smaller than "larger"
    {"timer", "regular/timer.svg"},
    {"trash", "regular/trash.svg"},
    {"trophy.fill", "fill/trophy-fill.svg"},
    {"wand.and.stars", "regular/magic-wand.svg"},
    {"waveform", "regular/wave-sine.svg"},                  // the Fichtean curve
    {"waveform.and.magnifyingglass", "regular/pulse.svg"},  // "Analyze Pacing": the tension line
    {"wind", "regular/wind.svg"},
    {"xmark", "regular/x.svg"},
    {"xmark.circle", "regular/x-circle.svg"},
    {"xmark.circle.fill", "fill/x-circle-fill.svg"},
};

const Entry* find(const QString& symbol) {
    const QByteArray key = symbol.toUtf8();
    auto it = std::lower_bound(kTable.begin(), kTable.end(), key, [](const Entry& e, const QByteArray& k) {
        return qstrcmp(e.symbol, k.constData()) < 0;
    });
    return it != kTable.end() && key == it->symbol ? &*it : nullptr;
}

QString resourcePath(const Entry& entry) {
    return QStringLiteral(":/icons/") + QLatin1String(entry.file);
}

// A name the table lacks is a slip in the code: said once, not at every paint.
void reportMissing(const QString& symbol) {
    static QMutex mutex;
    static QSet<QString> reported;
    const QMutexLocker lock(&mutex);
    if (reported.contains(symbol)) return;
    reported.insert(symbol);
    qWarning().noquote() << "Icons: no symbol named" << (symbol.isEmpty() ? QStringLiteral("\"\"") : symbol);
}

// A file's SVG, read and parsed once: parsing is most of what drawing a symbol costs.
struct Source {
    std::shared_ptr<QSvgRenderer> renderer;  // none when the file cannot be read or drawn
    bool tinted = false;                     // it names currentColor
};

QMutex& sourcesMutex() {
    static QMutex mutex;
    return mutex;
}

// The parsed file; call with the mutex held (a renderer draws for one thread at a time).
const Source& sourceLocked(const QString& path) {
    static QHash<QString, Source> sources;
    auto it = sources.find(path);
    if (it != sources.end()) return *it;
    Source source;
    QFile file(path);
    const QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!svg.isEmpty()) {
        auto renderer = std::make_shared<QSvgRenderer>(svg);
        if (renderer->isValid()) {
            source.renderer = std::move(renderer);
            source.tinted = svg.contains("currentColor");
        } else {
            qWarning().noquote() << "Icons: cannot draw" << path;
        }
    }
    return *sources.insert(path, std::move(source));
}

// Whether the file can be drawn.
bool drawable(const QString& path) {
    const QMutexLocker lock(&sourcesMutex());
    return sourceLocked(path).renderer != nullptr;
}

// The neutral fallback: a dashed rounded square in the dust colour, painted at paint time.
class FallbackEngine : public QIconEngine {
  public:
    QIconEngine* clone() const override { return new FallbackEngine; }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        QColor color = Theme::Colors::inkDust.color();
        if (mode == QIcon::Disabled) color.setAlphaF(0.4f);
        const qreal side = qMin(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - side) / 2 + side * 0.1,
                         rect.y() + (rect.height() - side) / 2 + side * 0.1, side * 0.8, side * 0.8);
        QPen pen(color, qMax(1.0, side / 14));
        pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
        painter->drawRoundedRect(box, side * 0.15, side * 0.15);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }
};

// The strokes of the family are a sixteenth of the symbol: below this many pixels they cover no pixel
// whole and a symbol in a colour that reads at 3:1 is drawn paler than that.
constexpr int kSmallSide = 16;

// Doubles the coverage of a small symbol's thin strokes, so that a stroke falling across two rows of
// pixels still draws them in its colour.
void embolden(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = std::min(255, qAlpha(line[x]) * 2);
            line[x] = qPremultiply(qRgba(0, 0, 0, alpha));
        }
    }
}

// The marks cut out of a filled symbol (a plus, a tick, an "!" out of a disc or a triangle) are a
// sixteenth of it wide: at small sizes they cover no pixel whole and fill in, most of all once the
// strokes are thickened. They are widened to this many pixels instead.
constexpr double kCutOutWidth = 1.5;
constexpr int kSmallestCarved = 10;
// Drawn this many times larger to find the cut-outs.
constexpr int kFinerBy = 8;

// Clears the cut-outs of the filled symbol drawn in `image` (`source` drawn in `square`), widened
// to `kCutOutWidth`: the uncovered parts, drawn finer, that no uncovered path from the edge reaches.
void widenCutOuts(QImage& image, QSvgRenderer& source, const QRectF& square) {
    const int side = int(square.width());
    const double widen = (kCutOutWidth - side / 16.0) / 2 * kFinerBy;
    // Below ten pixels a widened cut-out would eat the symbol itself: it stays a solid mark there.
    if (widen <= 0 || side < kSmallestCarved) return;
    const QSize fineSize = image.size() * kFinerBy;
    QImage fine(fineSize, QImage::Format_Alpha8);
    fine.fill(0);
    {
        QPainter p(&fine);
        p.setRenderHint(QPainter::Antialiasing);
        source.render(&p, QRectF(square.topLeft() * kFinerBy, square.size() * kFinerBy));
    }
    const int w = fineSize.width(), h = fineSize.height();
    // 0: inked, 1: open and reached from the edge, 2: open and enclosed (a cut-out).
    std::vector<uchar> kind(size_t(w) * h, 2);
    std::vector<int> open;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inked = fine.constScanLine(y)[x] >= 128;
            if (inked) kind[size_t(y) * w + x] = 0;
            if (!inked && (x == 0 || y == 0 || x == w - 1 || y == h - 1)) {
                kind[size_t(y) * w + x] = 1;
                open.push_back(y * w + x);
            }
        }
    while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        const int x = at % w, y = at / w;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || kind[size_t(ny) * w + nx] != 2) continue;
            kind[size_t(ny) * w + nx] = 1;
            open.push_back(ny * w + nx);
        }
    }
    // Every fine pixel within `widen` of a cut-out is cleared; each pixel keeps the share left.
    const int reach = int(std::ceil(widen));
    std::vector<int> cleared(size_t(image.width()) * image.height(), 0);
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < w && ny < h && dx * dx + dy * dy <= widen * widen &&
                           kind[size_t(ny) * w + nx] == 2;
                }
            if (!near) continue;
            any = true;
            ++cleared[size_t(y / kFinerBy) * image.width() + x / kFinerBy];
        }
    if (!any) return;
    constexpr int whole = kFinerBy * kFinerBy;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int kept = whole - cleared[size_t(y) * image.width() + x];
            line[x] = qPremultiply(qRgba(0, 0, 0, qAlpha(line[x]) * kept / whole));
        }
    }
}

// One SVG in one colour: `currentColor` becomes the tint, or the ink of the appearance at paint time.
class SvgEngine : public QIconEngine {
  public:
    SvgEngine(QString path, std::optional<QColor> tint) : path_(std::move(path)), tint_(tint) {}
    QIconEngine* clone() const override { return new SvgEngine(path_, tint_); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pm);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size.isEmpty()) return {};
        // On a highlight (a menu's active entry, a selected row) the ink is the highlight's text colour.
        QColor color = tint_                     ? *tint_
                       : mode == QIcon::Selected ? Theme::Colors::leather.color()
                                                 : Theme::Colors::ink.color();
        if (mode == QIcon::Disabled) color.setAlphaF(color.alphaF() * 0.4f);
        const QString key = QStringLiteral("quillory.icon:%1:%2:%3x%4")
                                .arg(path_, color.name(QColor::HexArgb))
                                .arg(size.width())
                                .arg(size.height());
        QPixmap pm;
        if (QPixmapCache::find(key, &pm)) return pm;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            const QMutexLocker lock(&sourcesMutex());
            const Source& source = sourceLocked(path_);
            if (!source.renderer) return FallbackEngine().pixmap(size, mode, state);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            const int side = qMin(size.width(), size.height());
            const QRectF square((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side);
            if (source.tinted) {
                // Drawn once as it is, then every drawn pixel takes the colour, keeping its coverage.
                source.renderer->render(&p, square);
                p.end();
                if (side <= kSmallSide) {
                    embolden(image);
                    if (path_.contains(QLatin1String("/fill/")))
                        widenCutOuts(image, *source.renderer, square);
                }
                QPainter tint(&image);
                tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
                tint.fillRect(image.rect(), color);
            } else {
                p.setOpacity(color.alphaF());
                source.renderer->render(&p, square);
            }
        }
        pm = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, pm);
        return pm;
    }

  private:
    QString path_;
    std::optional<QColor> tint_;
};

QIcon symbolIcon(const QString& symbol, std::optional<QColor> tint) {
    const Entry* entry = find(symbol);
    if (!entry) {
        reportMissing(symbol);
        return fallback();
    }
    return fromFile(resourcePath(*entry), tint);
}

}  // namespace

const QList<Entry>& table() {
    return kTable;
}

QIcon fallback() {
    static const QIcon icon(new FallbackEngine);
    return icon;
}

bool resolves(const QString& symbol) {
    const Entry* entry = find(symbol);
    return entry && drawable(resourcePath(*entry));
}

QIcon fromFile(const QString& path, std::optional<QColor> tint) {
    if (!drawable(path)) return fallback();
    return QIcon(new SvgEngine(path, tint));
}

QIcon picture(const QString& path) {
    // It names no currentColor: an opaque tint only keeps it opaque.
    return fromFile(path, QColor(Qt::black));
}

QIcon icon(const QString& symbol) {
    return symbolIcon(symbol, std::nullopt);
}

QIcon tinted(const QString& symbol, const QColor& color) {
    return symbolIcon(symbol, color);
}

void setScheme(ColorScheme scheme) {
    // Platforms without a desktop theme (offscreen) search no system folder for icon themes.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(folder)) paths << folder;
    if (paths != QIcon::themeSearchPaths()) QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(scheme == ColorScheme::dark ? QStringLiteral("breeze-dark")
                                                    : QStringLiteral("breeze"));
}

}  // namespace quillory::Icons
