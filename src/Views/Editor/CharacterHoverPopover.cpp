/*
 * Builds the hover card from its children and controls its short life on screen. The constructor
 * first narrows the relationships to those of this character, then stacks header, description and
 * relationship rows and fixes the height last. showAbove needs that final height to place the
 * card; once shown, the card filters the whole application's events so that a press outside can
 * hide it. However it is hidden, hideEvent takes the filter off again and emits closed(), so an
 * owner can drop the card on that one signal.
 */
#include "Views/Editor/CharacterHoverPopover.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "Views/Components/CharacterInitials.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PictureView.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// The width left for text follows from the inset: 250 - 2 * 16 = 218.
constexpr int kPortrait = 48;
constexpr int kInset = 16;
constexpr int kDescriptionLines = 3;

// The round portrait: the picture with a faint gold ring, else the initials on a sepia disc.
class Portrait : public PictureView {
  public:
    // Half of kPortrait as corner radius, 24 for a side of 48, turns the square into a circle. The
    // initials are worked out even when there is an image, since they are also the accessible
    // name.
    explicit Portrait(const Character& character, QWidget* parent)
        : PictureView(character.image.value_or(QString()), Scaling::fill, kPortrait / 2, parent),
          initials_(characterInitials(character.name)) {
        setObjectName(QStringLiteral("hoverPortrait"));
        setAccessibleName(initials_);
        setFixedSize(kPortrait, kPortrait);
        // The lambda reads initials_ through this when it paints, so it must not outlive the
        // widget.
        setFallback([this](QPainter& painter, const QRect& area) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::Colors::sepia.color(0.15));
            painter.drawEllipse(area);
            painter.setPen(Theme::Colors::ink.color(0.6));
            painter.setFont(Theme::serifFont(18, QFont::Bold));
            painter.drawText(area, Qt::AlignCenter, initials_);
            // Takes the same area, alignment and string as the drawText above; change them
            // together.
            InkAreas::noteText(painter, area, Qt::AlignCenter, initials_);
        });
    }
    const QString& initials() const { return initials_; }

  protected:
    void paintEvent(QPaintEvent* event) override {
        PictureView::paintEvent(event);
        // The ring belongs to a picture only; the disc with initials goes without one.
        if (!hasPicture()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::Colors::gold.color(0.4), 1));
        // A pen 1 wide is centred on its path, so the ellipse runs from 0.5 to 47.5 and the stroke
        // just reaches the edges at 0 and 48. Drawn on rect() itself, half the ring would be
        // clipped.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

  private:
    QString initials_;
};

// At most three lines of the description, the last one cut short.
class ClampedText : public QWidget {
  public:
    // Font and width are set before the height, because the measuring reads both back from the
    // widget.
    ClampedText(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
        setObjectName(QStringLiteral("hoverDescription"));
        setAccessibleName(text);
        setFont(Theme::Typography::caption());
        setFixedWidth(CharacterHoverPopover::cardWidth - 2 * kInset);
        // As tall as the lines painted: a line of Devanagari or Thai stands taller than a Latin one.
        setFixedHeight(int(std::ceil(textLinesHeight(text_, font(), width(), kDescriptionLines))));
    }

  protected:
    // Cut to its lines, it shows whole on hover.
    bool event(QEvent* event) override {
        // The type is tested first, which makes the cast to QHelpEvent valid. When no cut text is
        // shown, the event goes on to QWidget as usual.
        return (event->type() == QEvent::ToolTip &&
                showCutTextsOnHover(static_cast<QHelpEvent*>(event), this, {text_})) ||
               QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Theme::Colors::sepia.color());
        // Text, font, width and line limit must match those measured in the constructor, or the
        // fixed height no longer fits what is painted.
        drawTextLines(&painter, QPointF(0, 0), width(), text_, font(), kDescriptionLines);
    }

  private:
    QString text_;
};

QWidget* relationshipRow(const QString& name, const QString& type, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("hoverRelationship"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // A long name wraps within the card, the badge beside it.
    QLabel* other = paragraphLabel(name, Theme::systemFont(12, QFont::Medium), Theme::Colors::ink, 1, row);
    // Changing a copy of the label's own policy keeps its vertical part and its height-for-width
    // flag, which a fresh QSizePolicy would lose and the wrapping needs.
    QSizePolicy policy = other->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    other->setSizePolicy(policy);
    other->setObjectName(QStringLiteral("hoverRelationshipName"));
    layout->addWidget(other);
    auto* badge = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::sepia, 0.1), 3, row);
    auto* badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(4, 1, 4, 1);
    QLabel* typeLabel = tintedLabel(type, Theme::systemFont(10), Theme::Colors::sepia, badge);
    typeLabel->setObjectName(QStringLiteral("hoverRelationshipType"));
    badgeLayout->addWidget(typeLabel);
    layout->addWidget(badge);
    // The stretch takes the spare width, so the badge stays next to a short name instead of
    // drifting to the right edge.
    layout->addStretch(1);
    return row;
}

}  // namespace

// Members are initialised in the order the header declares them: character_ is filled before
// relevantRelationships reads it. The character parameter has been moved from by then, so the body
// uses character_ only.
CharacterHoverPopover::CharacterHoverPopover(Character character, QList<Relationship> relationships,
                                             QList<Character> allCharacters, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint),
      character_(std::move(character)),
      relationships_(relevantRelationships(character_, relationships)),
      allCharacters_(std::move(allCharacters)) {
    setObjectName(QStringLiteral("characterHoverPopover"));
    setAccessibleName(character_.name);
    // Leaves the corners outside the rounded card see-through; paintEvent draws the background
    // itself.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(cardWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(12);
    column->addWidget(buildHeader());
    // With an empty description no widget is added, so the column has no second gap of 12 around
    // nothing.
    if (!character_.description.isEmpty()) column->addWidget(new ClampedText(character_.description, this));
    // Heading and divider come with at least one row, never alone.
    if (!relationships_.isEmpty()) {
        auto* section = new QWidget(this);
        section->setObjectName(QStringLiteral("hoverRelationships"));
        auto* rows = new QVBoxLayout(section);
        rows->setContentsMargins(0, 2, 0, 0);
        rows->setSpacing(6);
        auto* divider =
            new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::sepia, 0.2), 0, section);
        divider->setFixedHeight(1);
        rows->addWidget(divider);
        rows->addSpacing(2);
        QFont headingFont = Theme::systemFont(11, QFont::DemiBold);
        headingFont.setCapitalization(QFont::AllUppercase);
        rows->addWidget(tintedLabel(QStringLiteral("Relationships"), headingFont,
                                    Theme::Colors::text(Theme::Colors::inkDust), section));
        for (const Relationship& relationship : relationships_)
            rows->addWidget(relationshipRow(otherCharacterName(character_, relationship, allCharacters_),
                                            relationship.relationshipType, section));
        column->addWidget(section);
    }
    // Comes last, as the height can only be worked out once every child is in the layout.
    fitHeight();
}

// Wrapped labels grow taller as they get narrower, so the height is asked for at the card's real
// width, margins included. The plain size hint serves only when nothing in the column depends on
// the width.
void CharacterHoverPopover::fitHeight() {
    QLayout* column = layout();
    setFixedHeight(column->hasHeightForWidth() ? column->heightForWidth(cardWidth)
                                               : column->sizeHint().height());
}

// The name gets what the portrait leaves of the card: 250 - 32 for the insets - 48 - 12 for the
// gap = 158.
QWidget* CharacterHoverPopover::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new Portrait(character_, header), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    // The card is 250 wide: a name longer than its line wraps, breaking a word that is longer still.
    QLabel* name =
        paragraphLabel(character_.name, Theme::serifFont(15, QFont::Bold), Theme::Colors::ink, 1, header);
    name->setObjectName(QStringLiteral("hoverName"));
    titles->addWidget(name);
    if (character_.characterRole) {
        const CharacterRole role = *character_.characterRole;
        auto* capsule = new Decor::Capsule(toRaw(role), Theme::Colors::forCharacterRole(role), 0.15,
                                           QMargins(6, 2, 6, 2), header);
        capsule->setObjectName(QStringLiteral("hoverRole"));
        capsule->setFont(Theme::systemFont(10, QFont::DemiBold));
        capsule->setTextColor(Theme::Colors::text(Theme::Colors::forCharacterRole(role)));
        // Aligned left, the capsule keeps its own width; without it the layout would stretch it
        // across the column.
        titles->addWidget(capsule, 0, Qt::AlignLeft);
    }
    row->addLayout(titles, 1);
    return header;
}

// Keeps the order of the list. The early return also guards the dereferences of the id below, and
// a relationship with the character on both sides is added once.
QList<Relationship> CharacterHoverPopover::relevantRelationships(const Character& character,
                                                                 const QList<Relationship>& relationships) {
    QList<Relationship> relevant;
    if (!character.id) return relevant;
    for (const Relationship& relationship : relationships)
        if (relationship.characterAId == *character.id || relationship.characterBId == *character.id)
            relevant.append(relationship);
    return relevant;
}

QString CharacterHoverPopover::otherCharacterName(const Character& character,
                                                  const Relationship& relationship,
                                                  const QList<Character>& allCharacters) {
    // For character 7, both 7-9 and 9-7 give 9. A relationship that does not involve the character
    // gives its A side, so pass only those kept by relevantRelationships.
    const qint64 other =
        character.id == relationship.characterAId ? relationship.characterBId : relationship.characterAId;
    for (const Character& candidate : allCharacters)
        if (candidate.id == other) return candidate.name;
    return QStringLiteral("Unknown");
}

void CharacterHoverPopover::showAbove(const QRect& anchor) {
    // Leaves four free rows: with the anchor's top at 300 and a card 180 tall, y is 116 and the
    // card ends at 295.
    QPoint at(anchor.left(), anchor.top() - height() - 4);
    // An anchor whose centre lies on no screen leaves the position as computed, without a flip or
    // a clamp.
    if (const QScreen* screen = QGuiApplication::screenAt(anchor.center())) {
        const QRect area = screen->availableGeometry();
        if (at.y() < area.top()) at.setY(anchor.bottom() + 4);
        // The inner max keeps the upper bound from falling below the lower one on a screen
        // narrower than the card, which std::clamp does not allow.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(at);
    show();
    // Set on the application, since the presses that matter land on other widgets. hideEvent is
    // the counterpart that removes it.
    qApp->installEventFilter(this);
}

void CharacterHoverPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset keeps the one-pixel border whole at the edges, as for the portrait's
    // ring.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(card, Theme::Colors::parchment.color());
    painter.setPen(QPen(Theme::Colors::sepia.color(0.25), 1));
    painter.drawPath(card);
}

// The signal goes out last, when the filter is already off and the base class has handled the
// event, so a listener may schedule the card's deletion.
void CharacterHoverPopover::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
    Q_EMIT closed();
}

bool CharacterHoverPopover::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // For a window of its own, frameGeometry is in global coordinates like the press. A press
        // inside leaves the card open.
        if (!frameGeometry().contains(press->globalPosition().toPoint())) hide();
    }
    // The base class returns false, so the press that closes the card still reaches the widget it
    // was meant for.
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillory

#include "moc_CharacterHoverPopover.cpp"
