/*
 * Builds the page of one location: picture and facts on top, then description, notes and map box
 * as far as there is anything to show. fillBody makes the widgets from location(), so carousel_
 * and single_ belong to one body only, while selectedImageIndex_ is kept from one body to the
 * next. The carousel and the fullscreen overlay both write that index, which keeps them on the
 * same picture. Clicking the picture leads to enlarge, which refuses during editing.
 */
#include "Views/Cast/LocationDossierView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "Views/Cast/PortraitShadow.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/FullscreenImageOverlay.h"
#include "Views/Components/ImageCarouselView.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/MarkdownView.h"
#include "Views/Components/PictureView.h"
#include "Views/Components/RoundedOutline.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

constexpr int kPicture = 180;

// The enlarge badge over the picture's corner: a small symbol on a frosted rounded square.
class EnlargeBadge : public QWidget {
  public:
    explicit EnlargeBadge(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("enlargeBadge"));
        // Clicks go through to the picture below, whose own click signal starts enlarge; otherwise
        // this corner would not respond.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(20, 20);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(shape, Theme::Colors::paper.color(0.7));
        Icons::tinted(QStringLiteral("arrow.up.left.and.arrow.down.right"), Theme::Colors::ink.color())
            .paint(&painter, rect().adjusted(5, 5, -5, -5));
        InkAreas::note(painter, rect().adjusted(5, 5, -5, -5), {});
    }
};

// The box of the map section: gold at 0.06 with a gold outline.
class MapBox : public QWidget {
  public:
    explicit MapBox(QWidget* parent) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a unit inwards, so the outline of 1 is not cut by the widget's edge. drawPath
        // leaves the inside alone, as a new painter has no brush.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(shape, Theme::Colors::gold.color(0.06));
        painter.setPen(QPen(Theme::Colors::gold.color(0.2), 1));
        painter.drawPath(shape);
    }
};

// A symbol and a text side by side, both in one colour.
QWidget* symbolRow(const QString& symbol, int symbolSize, Theme::Color symbolColor, const QString& text,
                   const QFont& font, Theme::Color textColor, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* mark = new QLabel(row);
    tintSymbol(mark, symbol, symbolSize, symbolColor);
    layout->addWidget(mark);
    auto* label = tintedLabel(text, font, textColor, row);
    label->setObjectName(QStringLiteral("rowText"));
    layout->addWidget(label);
    layout->addStretch();
    return row;
}

}  // namespace

// The coordinates are fractions of the map: 0.254 and 0.5 give "Map: (25.4%, 50.0%)".
QString mapPositionText(double mapX, double mapY) {
    return QString::asprintf("Map: (%.1f%%, %.1f%%)", mapX * 100, mapY * 100);
}

QString markdownWithLineBreaks(const QString& description) {
    QString text = description;
    // Two spaces before a line end make a hard break in Markdown, where a bare line end would
    // merely join the lines. A blank line then holds only spaces, so it still separates
    // paragraphs. The copy is needed because replace changes the string in place.
    return text.replace(u'\n', QStringLiteral("  \n"));
}

LocationDossierView::LocationDossierView(CastArea& viewModel, Location location, QWidget* parent)
    : RecordDossier(viewModel, {&CastArea::locations, CastArea::Field::locations, &CastArea::updateLocation},
                    std::move(location), QStringLiteral("Locations"), QStringLiteral("editLocation"),
                    parent) {
    setObjectName(QStringLiteral("locationDossier"));
    // Has to wait for this constructor: during the base's own, a call to fillBody would not reach
    // this class.
    rebuildBody();
}

void LocationDossierView::fillBody(QVBoxLayout* body) {
    // Reset before buildPicture sets one of the two. After the last of several images is removed,
    // carousel_ would otherwise still point at the previous body's carousel, and both the badge's
    // position and the overlay's callback depend on that pointer.
    carousel_ = nullptr;
    single_ = nullptr;
    body->addWidget(buildHero());
    body->addWidget(new PageDivider(0.15, bodyWidget()));
    addSections(body);
}

QWidget* LocationDossierView::buildPicture() {
    const Location& l = location();
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("pictureBlock"));
    block->setFixedSize(kPicture, kPicture);
    castSoftShadow(block, bodyWidget(), {Theme::Colors::ink, 0.18, 12, {0, 6}, 14});
    auto* holder = new QWidget(block);
    holder->setGeometry(0, 0, kPicture, kPicture);
    QWidget* shown = nullptr;
    if (!l.images.isEmpty()) {
        // The index may come from a longer list: 4 with two pictures left becomes 1. The list is
        // not empty here, so the upper bound cannot fall below 0, which clamp requires.
        selectedImageIndex_ = std::clamp(selectedImageIndex_, 0, int(l.images.size()) - 1);
        carousel_ = new ImageCarouselView(l.images, selectedImageIndex_, false, holder);
        connect(carousel_, &ImageCarouselView::selectionChanged, this,
                [this](int index) { selectedImageIndex_ = index; });
        connect(carousel_, &ImageCarouselView::pictureClicked, this, &LocationDossierView::enlarge);
        shown = carousel_;
    } else {
        single_ = new PictureView(l.image.value_or(QString()), PictureView::Scaling::fill, 0, holder);
        single_->setObjectName(QStringLiteral("dossierPicture"));
        const QString symbol = l.locationType ? icon(*l.locationType) : QStringLiteral("map.fill");
        // The symbol is captured by value because the function runs after buildPicture has
        // returned. The colours are looked up at each painting rather than stored.
        single_->setFallback([symbol](QPainter& painter, const QRect& area) {
            QLinearGradient gradient(area.topLeft(), area.bottomRight());
            gradient.setColorAt(0, Theme::Colors::sepia.color(0.8));
            gradient.setColorAt(1, Theme::Colors::gold.color(0.7));
            painter.fillRect(area, gradient);
            QRect mark(0, 0, 72, 72);
            mark.moveCenter(area.center());
            Icons::tinted(symbol, Theme::Colors::ink.color(0.55)).paint(&painter, mark);
            InkAreas::note(painter, mark, {});
        });
        single_->setAccessibleName(l.name);
        connect(single_, &PictureView::clicked, this, &LocationDossierView::enlarge);
        shown = single_;
    }
    shown->setGeometry(holder->rect());
    new RoundedOutline(shown, 14, Theme::Colors::paper, 0.2);
    // An empty name counts as no picture, as in shownPictures, so the badge appears just when
    // there is something to enlarge.
    const bool hasPictures = !l.images.isEmpty() || (l.image && !l.image->isEmpty());
    if (hasPictures) {
        auto* badge = new EnlargeBadge(holder);
        // 180 - 6 - 20 puts the badge at 154 both ways; with several pictures it moves up by the
        // strip's height and 1 more, to clear the carousel's strip.
        badge->move(kPicture - 6 - badge->width(),
                    kPicture - 6 - badge->height() -
                        (carousel_ && l.images.size() > 1 ? ImageCarouselView::stripHeight + 1 : 0));
        badge->raise();
    }
    return block;
}

QWidget* LocationDossierView::buildHero() {
    const Location& l = location();
    auto* hero = new QWidget;
    auto* row = new QHBoxLayout(hero);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    row->addWidget(buildPicture(), 0, Qt::AlignTop);
    auto* facts = new QVBoxLayout;
    facts->setSpacing(12);
    // A name without spaces breaks where it must rather than widen the page; an ordinary word of it
    // narrows the font a little rather than break.
    QLabel* name = paragraphLabel(l.name, Theme::Typography::displayTitle(), Theme::Colors::ink, 1, hero);
    name->setObjectName(QStringLiteral("dossierName"));
    setShrinksToWords(name, 0.6);
    name->setAccessibleName(l.name);
    facts->addWidget(name);
    if (l.locationType) {
        const LocationType type = *l.locationType;
        const Theme::Color color = Theme::Colors::text(Theme::Colors::forLocationType(type));
        QWidget* typeRow = symbolRow(icon(type), 14, color, toRaw(type), Theme::serifFont(15), color, hero);
        typeRow->setObjectName(QStringLiteral("dossierType"));
        facts->addWidget(typeRow);
    }
    if (l.mapX && l.mapY) {
        QWidget* mapRow =
            symbolRow(QStringLiteral("mappin.circle.fill"), 12, Theme::Colors::glyph(Theme::Colors::gold),
                      mapPositionText(*l.mapX, *l.mapY), Theme::systemFont(13), Theme::Colors::sepia, hero);
        mapRow->setObjectName(QStringLiteral("dossierMapPosition"));
        facts->addWidget(mapRow);
    }
    // Takes the spare height, so the facts stay at the top beside a taller picture.
    facts->addStretch();
    row->addLayout(facts, 1);
    return hero;
}

void LocationDossierView::addSections(QVBoxLayout* body) {
    const Location& l = location();
    // Each call adds at the end of body, so the order of the calls below is the order on the page.
    // An empty field makes no call and leaves no heading behind.
    const auto section = [&](const char* name, const char* title, QWidget* content) {
        auto* s = new DossierSection(QString::fromUtf8(title), content, bodyWidget());
        s->setObjectName(QString::fromUtf8(name));
        body->addWidget(s);
    };
    if (!l.description.isEmpty()) {
        auto* text = new MarkdownView(true, bodyWidget());
        text->setObjectName(QStringLiteral("descriptionText"));
        text->setFont(Theme::serifFont(15));
        // The style sheet holds the ink colour as fixed text, so it has to be written again when
        // the appearance changes.
        onAppearanceChange(text, [text] {
            text->setBaseStyleSheet(
                QStringLiteral("body { color: %1; font-family: '%2'; font-size: 15px; } "
                               "strong, b { font-weight: 600; } em, i { font-style: italic; }")
                    .arg(Theme::Colors::ink.color().name(), Fonts::serifFamily()));
        });
        text->setMarkdownText(markdownWithLineBreaks(l.description));
        section("descriptionSection", "Description", text);
    }
    if (!l.notes.isEmpty())
        section("notesSection", "Notes",
                paragraphLabel(l.notes, Theme::Typography::body(), Theme::Colors::sepia, 0.85, bodyWidget()));
    if (l.mapX && l.mapY) {
        auto* box = new MapBox(bodyWidget());
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        auto* mark = new QLabel(box);
        tintSymbol(mark, QStringLiteral("map"), 13, Theme::Colors::sepia);
        row->addWidget(mark);
        row->addWidget(tintedLabel(QStringLiteral("This location is marked on the world map."),
                                   Theme::Typography::caption(), Theme::Colors::sepia, box));
        row->addStretch();
        auto* view = new QPushButton(QStringLiteral("View on Map"), box);
        view->setObjectName(QStringLiteral("viewOnMap"));
        view->setFont(Theme::systemFont(13, QFont::Medium));
        styleBorderedButton(view, Theme::Colors::gold);
        onAppearanceChange(view, [view] {
            view->setIcon(Icons::tinted(QStringLiteral("map"), Theme::Colors::gold.color()));
        });
        connect(view, &QPushButton::clicked, this, [this] {
            // The id is read at the click; a location without one sends nothing.
            if (location().id) Q_EMIT viewOnMapRequested(*location().id);
        });
        row->addWidget(view);
        section("mapSection", "World Map", box);
    }
}

QStringList LocationDossierView::shownPictures() const {
    const Location& l = location();
    // The same precedence as in buildPicture: image counts only when images is empty. That makes a
    // carousel index valid in this list as well.
    if (!l.images.isEmpty()) return l.images;
    if (l.image && !l.image->isEmpty()) return {*l.image};
    return {};
}

bool LocationDossierView::enlarge() {
    if (isEditing()) return false;
    // True for a list of one too: it tells whether selectedImageIndex_ refers to images. A lone
    // image is opened at 0, and its overlay leaves the stored index alone.
    const bool several = !location().images.isEmpty();
    FullscreenImageOverlay* overlay = viewer()->open(shownPictures(), several ? selectedImageIndex_ : 0);
    if (!overlay) return false;
    connect(overlay, &FullscreenImageOverlay::selectionChanged, this, [this, several](int index) {
        if (!several) return;
        selectedImageIndex_ = index;
        // Checked at each change, as the body may have been rebuilt without a carousel while the
        // overlay was open.
        if (carousel_) carousel_->setSelection(index);
    });
    return true;
}

void LocationDossierView::editing(LocationEditView& form) {
    // enlarge only refuses new overlays during editing, so one already open is closed here, before
    // the form takes the focus.
    viewer()->close();
    form.focusFirstField();
}

bool LocationDossierView::mayStoreOnLeaving() {
    // An empty reason stands for a valid form. A refusal is reported under the name from
    // location(), not the one typed in the form.
    const QString invalid = editView()->invalidReason();
    if (invalid.isEmpty()) return true;
    area_.reportLocationEditsRefused(location().name, invalid);
    return false;
}

}  // namespace quillory

#include "moc_LocationDossierView.cpp"
