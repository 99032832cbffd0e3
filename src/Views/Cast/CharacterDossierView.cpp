/*
 * Builds the reading page for one character and answers the clicks on its portrait. The
 * constructor hands the record to the base class and then builds the body: fillBody lays out the
 * portrait and facts, a divider, and the sections that have something to show. The index of the
 * chosen image is the state that ties the parts together: the carousel writes it, a click opens
 * the fullscreen overlay at it, and the overlay writes it back and moves the carousel along. Two
 * small container widgets near the top switch between side-by-side and stacked layout by their own
 * width. On leaving, the view reports whether everything typed into the editor could be stored.
 */
#include "Views/Cast/CharacterDossierView.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Views/Cast/PortraitShadow.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/CharacterInitials.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/FullscreenImageOverlay.h"
#include "Views/Components/ImageCarouselView.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PictureView.h"
#include "Views/Components/RoundedOutline.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Sets both the portrait box's fixed size and, through HeroBlock, the width at which the facts
// move below the portrait, so a change here moves that switch too.
constexpr int kPortrait = 180;

// An absent text and an empty one count alike, so callers may dereference the optional once this
// returns true.
bool filled(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// A trait chip: the text on a gold capsule with a thin gold outline.
class TraitChip : public QWidget {
  public:
    TraitChip(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
        setObjectName(QStringLiteral("traitChip"));
        // Set on the widget rather than in paintEvent, because sizeHint measures with font() and a
        // painter opened on a widget starts with that widget's font. Both must agree or the text
        // outgrows its capsule.
        setFont(Theme::systemFont(13));
        setToolTip(text);
    }
    const QString& text() const { return text_; }
    // Leaves 12 pixels on the left and right of the text and 6 above and below: a text 60 wide and
    // 16 high gives a chip of 84 by 28.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text_) + 24, metrics.height() + 12};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half the 0.5 pen width, so the outline, which is centred on the path, stays
        // inside the widget instead of being clipped at its edge.
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        const double radius = box.height() / 2;
        QPainterPath capsule;
        capsule.addRoundedRect(box, radius, radius);
        painter.fillPath(capsule, Theme::Colors::gold.color(0.12));
        painter.setPen(QPen(Theme::Colors::gold.color(0.3), 0.5));
        painter.drawPath(capsule);
        painter.setPen(Theme::Colors::sepia.color());
        painter.drawText(rect(), Qt::AlignCenter, text_);
        // Must be given the same rectangle, alignment and text as the drawText call above it, or
        // the noted area no longer matches what was painted.
        InkAreas::noteText(painter, rect(), Qt::AlignCenter, text_);
    }

  private:
    QString text_;
};

// The portrait beside the facts, or above them where the column leaves the facts too little room.
class HeroBlock : public QWidget {
  public:
    // Giving the layout this widget as its parent installs it as the widget's layout, so the
    // widget owns it and row_ needs no delete.
    HeroBlock() : row_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
        row_->setContentsMargins(0, 0, 0, 0);
        row_->setSpacing(20);
    }
    QBoxLayout* row() const { return row_; }

  protected:
    // The switch depends on the width alone: 180 for the portrait, 20 of spacing and 240 for the
    // facts make 440. At 439 the facts go below the portrait, at 440 they stand beside it.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const auto direction = width() < kPortrait + row_->spacing() + kFactsWidth ? QBoxLayout::TopToBottom
                                                                                   : QBoxLayout::LeftToRight;
        if (direction != row_->direction()) row_->setDirection(direction);
    }

  private:
    // Room for a short name in the display font on one line, and the two badges.
    static constexpr int kFactsWidth = 240;
    QBoxLayout* row_;
};

// Goals, fears and secrets side by side, or one above another where the column would leave each
// card too narrow for the ordinary words of a writer's note.
class CardRow : public QWidget {
  public:
    explicit CardRow(QWidget* parent) : QWidget(parent), row_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
        row_->setContentsMargins(0, 0, 0, 0);
        row_->setSpacing(16);
    }
    // The equal stretch shares the width evenly, which the division in resizeEvent counts on. The
    // top alignment lets a short card keep its own height beside a taller one.
    void addCard(QWidget* card) { row_->addWidget(card, 1, Qt::AlignTop); }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // At least one, so a row that is resized before it holds a card does not divide by zero.
        const int cards = std::max(1, row_->count());
        // The width each card would get side by side, once the gaps are taken off. Three cards in
        // 572 pixels get (572 - 32) / 3 = 180 and stay in a row; in 571 they get 179 and are
        // stacked. Two cards need just 376.
        const int each = (width() - (cards - 1) * row_->spacing()) / cards;
        const auto direction = each < kCardWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        if (direction != row_->direction()) row_->setDirection(direction);
    }

  private:
    // A card's padding and room for a word of twenty letters in the body font.
    static constexpr int kCardWidth = 180;
    QBoxLayout* row_;
};

}  // namespace

CharacterDossierView::CharacterDossierView(CastArea& viewModel, Character character,
                                           std::function<void()> onClose, QWidget* parent)
    : RecordDossier(
          viewModel, {&CastArea::characters, CastArea::Field::characters, &CastArea::updateCharacter},
          std::move(character), QStringLiteral("Characters"), QStringLiteral("editCharacter"), parent) {
    setObjectName(QStringLiteral("characterDossier"));
    // Comes after the base constructor has taken over the record, since the building methods read
    // it through character().
    rebuildBody();
    // The callback is moved into the lambda, so the parameter must not be used after this. An
    // empty callback is allowed, and the connection ends with this view.
    connect(this, &DossierFrame::closeRequested, this, [onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
}

void CharacterDossierView::fillBody(QVBoxLayout* body) {
    body->addWidget(buildHero());
    body->addWidget(new PageDivider(0.15, bodyWidget()));
    addSections(body);
}

// Returns a box without a parent; buildHero adds it to the hero's layout, which gives it one. The
// record's image list takes precedence, and the single image is used when that list is empty.
QWidget* CharacterDossierView::buildPortrait() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("portraitBox"));
    box->setFixedSize(kPortrait, kPortrait);
    castSoftShadow(box, bodyWidget(), {Theme::Colors::ink, 0.18, 12, {0, 6}, 14});
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Cleared before the branch, so that a body rebuilt without an image list does not leave this
    // pointing at the previous body's carousel. The overlay's handler in enlarge tests it.
    carousel_ = nullptr;
    const Character& c = character();
    if (!c.images.isEmpty()) {
        // The index may come from a longer list: with index 4 kept and three images left, it
        // becomes 2. The list must be known to be non-empty here, as std::clamp is undefined when
        // the upper bound falls below the lower.
        selectedImageIndex_ = std::clamp(selectedImageIndex_, 0, int(c.images.size()) - 1);
        auto* carousel = new ImageCarouselView(c.images, selectedImageIndex_, false, box);
        carousel_ = carousel;
        // Remembered in the view and not just in the carousel, so a rebuilt body starts on the
        // same image and enlarge opens at it.
        connect(carousel, &ImageCarouselView::selectionChanged, this,
                [this](int index) { selectedImageIndex_ = index; });
        connect(carousel, &ImageCarouselView::pictureClicked, this, &CharacterDossierView::enlarge);
        layout->addWidget(carousel);
        new RoundedOutline(carousel, 14, Theme::Colors::paper, 0.2);
    } else {
        auto* picture = new PictureView(c.image.value_or(QString()), PictureView::Scaling::fill, 14, box);
        picture->setObjectName(QStringLiteral("dossierPortrait"));
        const QString initials = characterInitials(c.name);
        // The initials are captured by value because painting happens after this method has
        // returned. The colours are asked for inside, at each paint, rather than fixed when the
        // page is built.
        picture->setFallback([initials](QPainter& painter, const QRect& area) {
            QLinearGradient gradient(area.topLeft(), area.bottomRight());
            gradient.setColorAt(0, Theme::Colors::gold.color(0.75));
            gradient.setColorAt(1, Theme::Colors::sepia.color(0.85));
            painter.fillRect(area, gradient);
            painter.setFont(Theme::serifFont(72, QFont::Bold));
            painter.setPen(Theme::Colors::ink.color(0.65));
            painter.drawText(area, Qt::AlignCenter, initials);
            InkAreas::noteText(painter, area, Qt::AlignCenter, initials);
        });
        picture->setAccessibleName(initials);
        connect(picture, &PictureView::clicked, this, &CharacterDossierView::enlarge);
        layout->addWidget(picture);
        new RoundedOutline(picture, 14, Theme::Colors::paper, 0.2);
    }
    return box;
}

QWidget* CharacterDossierView::buildHero() {
    const Character& c = character();
    auto* hero = new HeroBlock;
    QBoxLayout* row = hero->row();
    // No stretch for the portrait and a stretch of 1 for the facts, so spare width goes to the
    // text.
    row->addWidget(buildPortrait(), 0, Qt::AlignTop | Qt::AlignLeft);
    auto* facts = new QVBoxLayout;
    facts->setSpacing(12);
    // A name without spaces breaks where it must rather than widen the page; an ordinary word of it
    // narrows the font a little rather than break.
    QLabel* name = paragraphLabel(c.name, Theme::Typography::displayTitle(), Theme::Colors::ink, 1, hero);
    name->setObjectName(QStringLiteral("dossierName"));
    setShrinksToWords(name, 0.6);
    name->setAccessibleName(c.name);
    facts->addWidget(name);
    if (c.characterRole) {
        auto* role =
            tintedLabel(toRaw(*c.characterRole), Theme::serifFont(15),
                        Theme::Colors::text(Theme::Colors::forCharacterRole(*c.characterRole)), hero);
        role->setObjectName(QStringLiteral("dossierRole"));
        facts->addWidget(role);
    }
    // The second badge goes under the first where the two do not fit side by side.
    auto* badgeRow = new QWidget(hero);
    auto* badges = new FlowLayout(20, badgeRow);
    badges->setContentsMargins(0, 0, 0, 0);
    if (c.age)
        badges->addWidget(new InfoBadge(QStringLiteral("person.fill"),
                                        QString::number(*c.age) + QStringLiteral(" years old"), badgeRow));
    // An empty occupation is no fact: no bare briefcase.
    if (filled(c.occupation))
        badges->addWidget(new InfoBadge(QStringLiteral("briefcase.fill"), *c.occupation, badgeRow));
    facts->addWidget(badgeRow);
    // Takes up the spare height, keeping the name and badges at the top beside a taller portrait.
    facts->addStretch();
    row->addLayout(facts, 1);
    return hero;
}

// The order of the checks is the order on the page, and a field with no content adds neither title
// nor gap. Plain strings are tested with isEmpty, optional ones with filled before they are
// dereferenced.
void CharacterDossierView::addSections(QVBoxLayout* body) {
    const auto text = [this](const QString& value, const QFont& font, Theme::Color color,
                             double opacity = 1) {
        return paragraphLabel(value, font, color, opacity, bodyWidget());
    };
    const auto section = [&](const char* name, const char* title, QWidget* content) {
        auto* s = new DossierSection(QString::fromUtf8(title), content, bodyWidget());
        s->setObjectName(QString::fromUtf8(name));
        body->addWidget(s);
    };
    const Character& c = character();
    if (!c.description.isEmpty())
        section("descriptionSection", "Description",
                text(c.description, Theme::Typography::body(), Theme::Colors::ink));
    if (!c.traits.isEmpty()) {
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(8, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& trait : c.traits) flow->addWidget(new TraitChip(trait, chips));
        section("traitsSection", "Personality Traits", chips);
    }
    if (filled(c.background))
        section("backgroundSection", "Background",
                text(*c.background, Theme::Typography::body(), Theme::Colors::ink));
    if (filled(c.goals) || filled(c.fears) || filled(c.secrets)) {
        // Created once at least one of the three is filled, so the row holds one to three cards
        // and never stands empty.
        auto* row = new CardRow(bodyWidget());
        row->setObjectName(QStringLiteral("goalsSection"));
        // The text member is a reference into the record, not a copy, so this table must not
        // outlive the loop below it.
        const struct {
            const std::optional<QString>& text;
            const char* title;
            const char* icon;
            Theme::Color color;
        } kinds[] = {{c.goals, "Goals", "target", Theme::Colors::forest},
                     {c.fears, "Fears", "exclamationmark.triangle.fill", Theme::Colors::burgundy},
                     {c.secrets, "Secrets", "lock.fill", Theme::Colors::slate}};
        for (const auto& kind : kinds)
            if (filled(kind.text))
                row->addCard(new InfoCard(QString::fromUtf8(kind.title), QString::fromUtf8(kind.icon),
                                          *kind.text, kind.color, row));
        body->addWidget(row);
    }
    if (filled(c.visualDescription))
        section("visualDescriptionSection", "Visual Description",
                text(*c.visualDescription, Theme::Typography::body(), Theme::Colors::ink));
    if (filled(c.speechPatterns)) {
        QFont italic = Theme::serifFont(14);
        italic.setItalic(true);
        section("speechSection", "Speech Patterns",
                text(*c.speechPatterns, Fonts::forText(italic, *c.speechPatterns), Theme::Colors::sepia));
    }
    if (!c.notes.isEmpty())
        section("notesSection", "Notes",
                text(c.notes, Theme::Typography::body(), Theme::Colors::sepia, 0.85));
}

void CharacterDossierView::enlarge() {
    if (isEditing()) return;
    const Character& c = character();
    // True even for a list of one image: it tells whether the list or the single image is shown.
    // The single image goes in as a one-entry list at index 0.
    const bool several = !c.images.isEmpty();
    FullscreenImageOverlay* overlay = viewer()->open(
        several ? c.images : QStringList{c.image.value_or(QString())}, several ? selectedImageIndex_ : 0);
    if (!overlay || !several) return;
    // Keeps the page in step while the overlay is browsed, so closing it leaves the carousel on
    // the image last seen. A single image has no selection to follow and returns before this.
    connect(overlay, &FullscreenImageOverlay::selectionChanged, this, [this](int index) {
        selectedImageIndex_ = index;
        if (carousel_) carousel_->setSelection(index);
    });
}

bool CharacterDossierView::storedAllOnLeaving() {
    // An age that cannot be read stays as stored; the writer hears of it (on quitting, in the question).
    if (editView()->canSave()) return true;
    // Names the character as stored now, falling back to this view's own record when there is no
    // stored one.
    area_.reportAgeNotStored(storedNow().value_or(character()).name);
    return false;
}

}  // namespace quillory

#include "moc_CharacterDossierView.cpp"
