#include "Views/Style/Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QStandardPaths>
#include <algorithm>

namespace quillory::Icons {

namespace {

// The symbols have no counterpart on this desktop, so each maps to the Breeze icon nearest in meaning.
const QList<Entry> kTable = {
    {"a.circle", nullptr},
    {"airplane", "document-send"},
    {"airplane.departure", "document-send"},
    {"archivebox.fill", "archive-insert"},
    {"arrow.2.squarepath", "media-playlist-repeat"},
    {"arrow.counterclockwise", "edit-undo"},
    {"arrow.down.circle", "go-down"},
    {"arrow.down.circle.fill", "go-down"},
    {"arrow.left", "go-previous"},
    {"arrow.left.and.right", "transform-move-horizontal"},
    {"arrow.left.arrow.right", "exchange-positions"},
    {"arrow.right", "go-next"},
    {"arrow.right.circle.fill", "go-next"},
    {"arrow.triangle.2.circlepath", "view-refresh"},
    {"arrow.triangle.branch", "vcs-branch"},
    {"arrow.triangle.merge", "vcs-merge"},
    {"arrow.turn.down.right", "go-jump"},
    {"arrow.turn.right.down", "go-jump"},
    {"arrow.up.circle", "go-up"},
    {"arrow.up.circle.fill", "go-up"},
    {"arrow.up.doc", "document-export"},
    {"arrow.up.doc.fill", "document-export"},
    {"arrow.up.left.and.arrow.down.right", "view-fullscreen"},
    {"bold", "format-text-bold"},
    {"bolt.fill", "flash"},
    {"book.closed", "documentation"},
    {"book.closed.fill", "documentation"},
    {"book.fill", "documentation"},
    {"book.pages", "view-pages-continuous"},
    {"book.pages.fill", "view-pages-continuous"},
    {"brain", "applications-science"},
    {"briefcase.fill", "view-bank"},
    {"bubble.left", "view-conversation-balloon"},
    {"bubble.left.and.bubble.right", "dialog-messages"},
    {"bubble.left.and.bubble.right.fill", "dialog-messages"},
    {"bubble.left.and.text.bubble.right", "dialog-messages"},
    {"building.2.fill", "go-home"},
    {"building.columns.fill", "view-bank"},
    {"building.fill", "go-home"},
    {"calendar.day.timeline.left", "view-calendar-timeline"},
    {"camera", "camera-photo"},
    {"chart.bar", "office-chart-bar"},
    {"chart.bar.doc.horizontal", "view-statistics"},
    {"chart.bar.fill", "office-chart-bar"},
    {"chart.line.uptrend.xyaxis", "office-chart-line"},
    {"checkmark", "checkmark"},
    {"checkmark.bubble", "dialog-ok"},
    {"checkmark.circle", "dialog-ok-apply"},
    {"checkmark.circle.fill", "dialog-ok-apply"},
    {"checkmark.seal", "approved"},
    {"checkmark.shield", "security-high"},
    {"chevron.down", "arrow-down"},
    {"chevron.left", "arrow-left"},
    {"chevron.right", "arrow-right"},
    {"circle", "draw-circle"},
    {"circle.circle", "draw-circle"},
    {"circle.fill", "media-record"},
    {"clock", "clock"},
    {"clock.arrow.circlepath", "view-history"},
    {"clock.fill", "clock"},
    {"cpu", "cpu"},
    {"cpu.fill", "cpu"},
    {"crown", "games-highscores"},
    {"crown.fill", "games-highscores"},
    {"d.circle", nullptr},
    {"doc.on.doc", "edit-copy"},
    {"doc.plaintext", "document-single"},
    {"doc.richtext", "document-edit"},
    {"doc.text", "document-single"},
    {"doc.text.fill", "document-single"},
    {"doc.text.magnifyingglass", "document-preview"},
    {"dollarsign.circle", "format-currency"},
    {"ellipsis", "overflow-menu"},
    {"ellipsis.circle.fill", "overflow-menu"},
    {"exclamationmark.bubble", "mail-mark-important"},
    {"exclamationmark.circle.fill", "emblem-important"},
    {"exclamationmark.triangle", "dialog-warning"},
    {"exclamationmark.triangle.fill", "dialog-warning"},
    {"eye", "view-visible"},
    {"eye.fill", "view-visible"},
    {"eye.slash", "view-hidden"},
    {"eye.slash.fill", "view-hidden"},
    {"film", "video-x-generic"},
    {"flame", "games-achievements"},
    {"folder", "folder"},
    {"g.circle", nullptr},
    {"gear", "configure"},
    {"gearshape", "configure"},
    {"gearshape.2.fill", "settings-configure"},
    {"globe", "globe"},
    {"globe.americas.fill", "globe"},
    {"globe.desk.fill", "map-globe"},
    {"graduationcap.fill", "applications-education"},
    {"hand.thumbsup.fill", "approved"},
    {"hare", "animal"},
    {"hare.fill", "animal"},
    {"heart.fill", "emblem-favorite"},
    {"house.fill", "go-home"},
    {"info.circle", "dialog-information"},
    {"info.circle.fill", "dialog-information"},
    {"italic", "format-text-italic"},
    {"key", "document-encrypt"},
    {"key.fill", "document-encrypt"},
    {"leaf.fill", "view-process-tree"},
    {"lightbulb", "games-hint"},
    {"lightbulb.fill", "games-hint"},
    {"lightbulb.max.fill", "games-hint"},
    {"line.3.horizontal.decrease.circle", "view-filter"},
    {"line.3.horizontal.decrease.circle.fill", "view-filter"},
    {"link", "insert-link"},
    {"link.circle", "insert-link"},
    {"list.bullet", "format-list-unordered"},
    {"list.bullet.indent", "format-indent-more"},
    {"list.bullet.rectangle", "view-list-details"},
    {"list.number", "format-list-ordered"},
    {"location.fill", "find-location"},
    {"lock.fill", "object-locked"},
    {"lock.shield", "security-high"},
    {"lock.shield.fill", "security-high"},
    {"magnifyingglass", "edit-find"},
    {"map", "map-flat"},
    {"map.fill", "map-flat"},
    {"map.slash", "map-flat"},
    {"mappin.and.ellipse", "mark-location"},
    {"mappin.circle.fill", "mark-location"},
    {"mappin.fill", "mark-location"},
    {"minus.circle.fill", "list-remove"},
    {"minus.magnifyingglass", "zoom-out"},
    {"moon", "weather-clear-night"},
    {"moon.stars", "weather-clear-night"},
    {"note.text", "view-pim-notes"},
    {"o.circle", nullptr},
    {"pause.fill", "media-playback-pause"},
    {"pawprint.fill", "animal"},
    {"pencil", "document-edit"},
    {"pencil.and.scribble", "draw-freehand"},
    {"pencil.circle", "document-edit"},
    {"person", "im-user"},
    {"person.2", "system-users"},
    {"person.2.fill", "system-users"},
    {"person.2.slash", "im-invisible-user"},
    {"person.3", "group"},
    {"person.3.fill", "system-users"},
    {"person.3.sequence.fill", "system-users"},
    {"person.badge.plus", "list-add-user"},
    {"person.crop.circle.badge.plus", "list-add-user"},
    {"person.fill", "im-user"},
    {"person.slash", "im-ban-user"},
    {"photo", "insert-image"},
    {"photo.badge.plus", "insert-image"},
    {"photo.on.rectangle.angled", "view-preview"},
    {"play.fill", "media-playback-start"},
    {"plus", "list-add"},
    {"plus.circle", "list-add"},
    {"plus.circle.fill", "list-add"},
    {"plus.magnifyingglass", "zoom-in"},
    {"questionmark", "dialog-question"},
    {"questionmark.circle", "dialog-question"},
    {"questionmark.circle.fill", "dialog-question"},
    {"quote.bubble", "format-text-blockquote"},
    {"rectangle.compress.vertical", "collapse-all"},
    {"rectangle.expand.vertical", "expand-all"},
    {"rectangle.grid.1x2", "view-split-top-bottom"},
    {"rectangle.grid.2x2", "view-grid"},
    {"ruler", "measure"},
    {"scale.3d", "transform-scale"},
    {"scissors", "edit-cut"},
    {"scope", "crosshairs"},
    {"shield", "security-medium"},
    {"shield.fill", "security-medium"},
    {"shield.lefthalf.filled", "security-medium"},
    {"shield.slash", "security-low"},
    {"sidebar.right", "sidebar-expand-right"},
    {"slider.horizontal.3", "view-media-equalizer"},
    {"snow", "weather-snow"},
    {"snowflake", "temperature-cold"},
    {"sparkles", "tools-wizard"},
    {"sparkles.rectangle.stack", "tools-wizard"},
    {"sparkles.rectangle.stack.fill", "tools-wizard"},
    {"speedometer", "speedometer"},
    {"square.and.arrow.down", "document-save"},
    {"square.dashed", "select-rectangular"},
    {"square.grid.2x2", "view-grid"},
    {"square.split.2x1.fill", "view-split-left-right"},
    {"star.fill", "rating"},
    {"strikethrough", "format-text-strikethrough"},
    {"sun.max", "weather-clear"},
    {"sun.max.fill", "weather-clear"},
    {"tag.fill", "tag"},
    {"target", "crosshairs"},
    {"text.bubble", "view-conversation-balloon"},
    {"text.magnifyingglass", "edit-find"},
    {"text.word.spacing", "text_word_spacing"},
    {"textformat", "format-text-capitalize"},
    {"textformat.size.larger", "format-font-size-more"},
    {"textformat.size.smaller", "format-font-size-less"},
    {"timer", "chronometer"},
    {"trash", "edit-delete"},
    {"trophy.fill", "games-highscores"},
    {"wand.and.stars", "tools-wizard"},
    {"waveform", "view-media-visualization"},
    {"waveform.and.magnifyingglass", "system-search"},
    {"wind", "weather-clear-wind"},
    {"xmark", "window-close"},
    {"xmark.circle", "window-close"},
    {"xmark.circle.fill", "window-close"},
};

const Entry* find(const QString& symbol) {
    const QByteArray key = symbol.toUtf8();
    auto it = std::lower_bound(kTable.begin(), kTable.end(), key, [](const Entry& e, const QByteArray& k) {
        return qstrcmp(e.symbol, k.constData()) < 0;
    });
    return it != kTable.end() && key == it->symbol ? &*it : nullptr;
}

// Drawn icons, painted at paint time so they take the appearance's colours: a letter in a circle,
// or (no letter) the neutral fallback, a dashed rounded square.
class GlyphEngine : public QIconEngine {
  public:
    explicit GlyphEngine(QChar letter) : letter_(letter) {}
    QIconEngine* clone() const override { return new GlyphEngine(letter_); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        QColor color = letter_.isNull() ? Theme::Colors::inkDust.color() : Theme::Colors::ink.color();
        if (mode == QIcon::Disabled) color.setAlphaF(0.4f);
        const qreal side = qMin(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - side) / 2 + side * 0.1,
                         rect.y() + (rect.height() - side) / 2 + side * 0.1, side * 0.8, side * 0.8);
        QPen pen(color, qMax(1.0, side / 14));
        if (letter_.isNull()) {
            pen.setStyle(Qt::DashLine);
            painter->setPen(pen);
            painter->drawRoundedRect(box, side * 0.15, side * 0.15);
        } else {
            painter->setPen(pen);
            painter->drawEllipse(box);
            QFont font = Theme::systemFont(side * 0.5, QFont::DemiBold);
            painter->setFont(font);
            painter->drawText(box, Qt::AlignCenter, QString(letter_.toUpper()));
        }
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }

  private:
    QChar letter_;
};

// Paints another icon in one colour, keeping its shape.
class TintEngine : public QIconEngine {
  public:
    TintEngine(QIcon base, QColor color) : base_(std::move(base)), color_(color) {}
    QIconEngine* clone() const override { return new TintEngine(base_, color_); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pm);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm = base_.pixmap(size, QIcon::Normal, state);
        if (pm.isNull()) return pm;
        QPainter p(&pm);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor c = color_;
        if (mode == QIcon::Disabled) c.setAlphaF(c.alphaF() * 0.4f);
        p.fillRect(pm.rect(), c);
        return pm;
    }

  private:
    QIcon base_;
    QColor color_;
};

}  // namespace

const QList<Entry>& table() {
    return kTable;
}

QIcon fallback() {
    static const QIcon icon(new GlyphEngine(QChar()));
    return icon;
}

bool resolves(const QString& symbol) {
    const Entry* entry = find(symbol);
    if (!entry) return false;
    return !entry->breeze || QIcon::hasThemeIcon(QString::fromLatin1(entry->breeze));
}

QIcon icon(const QString& symbol) {
    const Entry* entry = find(symbol);
    if (!entry) return fallback();
    if (!entry->breeze) return QIcon(new GlyphEngine(symbol.at(0)));
    const QString name = QString::fromLatin1(entry->breeze);
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : fallback();
}

QIcon tinted(const QString& symbol, const QColor& color) {
    return QIcon(new TintEngine(icon(symbol), color));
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
