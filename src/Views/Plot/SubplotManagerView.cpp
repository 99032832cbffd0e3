/*
 * Provides the subplot manager, a list with a right pane, together with the drawing helpers and
 * row delegate behind it. Records and balance figures come from the view model; the right pane
 * shows the selected subplot's details, or a balance summary of all entries when nothing is
 * selected. Edits go back through the view model or the edit sheet. Widgets and delegates share
 * the SubplotPaint functions, so dots, chips, counts and arc bars are drawn by one set of rules.
 * Painted rows compute their height separately from their painting, and the two calculations have
 * to stay in step.
 */
#include "Views/Plot/SubplotManagerView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSet>

#include "ViewModels/FieldWatch.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/HexColor.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PaintedText.h"
#include "Views/Components/RowRelayout.h"
#include "Views/Components/TextLines.h"
#include "Views/Components/TitleRow.h"
#include "Views/Plot/POVMarks.h"
#include "Views/Plot/SubplotEditSheet.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

using Field = ThreadsArea::Field;

namespace {

// Shared by the detail page's margins, the summary page and the painted balance rows, so that
// their edges line up.
constexpr int kInset = 16;

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

QLabel* label(const QString& text, const QFont& font, Theme::Color color, QWidget* parent) {
    return tintedLabel(text, font, color, parent);
}

QLabel* heading(const QString& text, QWidget* parent) {
    return label(text, Theme::TextStyles::headline(), Theme::Colors::sepia, parent);
}

// A quiet subplot's warning text on a faint orange box.
QWidget* warningBox(const QString& text, const QString& name, QWidget* parent) {
    // The tint is a tenth of full orange, while the words use the text variant of the same orange.
    auto* box =
        new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::SystemColors::orange, 0.1), 8, parent);
    box->setObjectName(name);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(new POVMarkView(POVMark::warningTriangle, Theme::SystemColors::orange, 14, box), 0,
                   Qt::AlignTop);
    auto* words =
        label(text, Theme::TextStyles::caption(), Theme::Colors::text(Theme::SystemColors::orange), box);
    // The label's object name is derived from the box's, so \"attentionWarning\" holds
    // \"attentionWarningText\".
    words->setObjectName(name + QStringLiteral("Text"));
    words->setWordWrap(true);
    row->addWidget(words, 1);
    return box;
}

// Builds the spoken counterpart of what a row paints. With 4 scenes, 1200 words and a quiet
// subplot, the name and arc position are followed by \", 4 scenes, 1200 words, needs attention\";
// without a balance entry the text stops after the arc position.
QString accessibleBalance(const Subplot& subplot, const std::optional<SubplotAnalytics>& analytics) {
    QString text = QStringLiteral("%1, %2").arg(subplot.name, toRaw(subplot.arcPosition));
    if (!analytics) return text;
    text += QObject::tr(", %1 scenes, %2 words").arg(analytics->sceneCount).arg(analytics->wordCount);
    if (analytics->needsAttention()) text += QObject::tr(", needs attention");
    return text;
}

}  // namespace

// The model's data function keeps a pointer to the view model, which therefore has to outlive the
// model. The balance is looked up at each request for the description, so a reader hears the
// current figures even though the model is not told when they change.
SubplotListModel* newSubplotListModel(const ThreadsArea& viewModel, QObject* parent) {
    return new SubplotListModel(
        [vm = &viewModel](const Subplot& subplot, int role) -> QVariant {
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return subplot.name;
            if (role == Qt::AccessibleDescriptionRole)
                return accessibleBalance(subplot, analyticsFor(vm->subplotAnalytics(), subplot));
            return {};
        },
        SubplotListModel::defaultKey(), parent);
}

// Finds the entry by subplot id and returns a copy, so the result stays usable after the list is
// replaced. The first match wins, and nullopt means that no balance is known, which callers treat
// differently from a count of 0.
std::optional<SubplotAnalytics> analyticsFor(const QList<SubplotAnalytics>& analytics,
                                             const Subplot& subplot) {
    for (const SubplotAnalytics& entry : analytics)
        if (entry.subplot.id == subplot.id) return entry;
    return std::nullopt;
}

// The result follows the order of the character list, not that of the stored ids. With ids 7, 3, 9
// and characters 3, 7, 7 it returns 3 and 7: the repeated character is listed once and the id
// without a character is dropped.
QList<Character> charactersFor(const QList<Character>& characters, const Subplot& subplot) {
    const QSet<qint64> wanted(subplot.characterIds.cbegin(), subplot.characterIds.cend());
    QList<Character> involved;
    QSet<qint64> listed;
    for (const Character& character : characters) {
        // A character without an id is looked up as -1, so it is left out unless -1 is among the
        // wanted ids.
        const qint64 id = character.id.value_or(-1);
        if (wanted.contains(id) && !listed.contains(id)) {
            listed.insert(id);
            involved.append(character);
        }
    }
    return involved;
}

// --- Drawing ---

namespace SubplotPaint {

namespace {
constexpr qreal kChipPadX = 8;
constexpr qreal kChipPadY = 4;
constexpr int kCountSymbol = 12;
}  // namespace

// Draws around the centre point and leaves the painter's state as it found it. A valid ground asks
// for a second contrast adjustment against that colour; an invalid one means the ordinary page.
void dot(QPainter* painter, QPointF centre, qreal diameter, const QString& color, const QColor& ground) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // The stored colour's readable side: a black, white or page-coloured dot still shows.
    const QColor readable = Theme::Colors::glyph(colorFromHex(color)).color();
    painter->setBrush(ground.isValid() ? Theme::readableOn(readable, ground, Theme::kGlyphContrast)
                                       : readable);
    painter->drawEllipse(centre, diameter / 2, diameter / 2);
    InkAreas::note(*painter, QRectF(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter),
                   QString());
    painter->restore();
}

// Size calculations call this and arcChip uses it for the chip itself, so a name is wrapped for
// the room that painting leaves it. A caption text 44 wide gives a chip of 44 + 2 * 8 = 60.
qreal arcChipWidth(ArcPosition position) {
    return QFontMetricsF(Theme::TextStyles::caption()).horizontalAdvance(toRaw(position)) + 2 * kChipPadX;
}

// Places the chip with its right edge at the given x and centres it on the given y. It returns the
// chip's left edge, so the caller can go on laying out leftwards without measuring the chip again.
qreal arcChip(QPainter* painter, qreal right, qreal middle, ArcPosition position) {
    const QFont caption = Theme::TextStyles::caption();
    const QFontMetricsF metrics(caption);
    const qreal height = metrics.height() + 2 * kChipPadY;
    const QRectF chip(right - arcChipWidth(position), middle - height / 2, arcChipWidth(position), height);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Theme::Colors::gold.color(0.2));
    painter->drawRoundedRect(chip, 4, 4);
    painter->setFont(caption);
    painter->setPen(Theme::Colors::ink.color());
    painter->drawText(chip, Qt::AlignCenter, toRaw(position));
    InkAreas::noteText(*painter, chip, Qt::AlignCenter, toRaw(position));
    painter->restore();
    return chip.left();
}

// Paints the scene and word counts on one line from the top left and returns the x after the last
// letter. Nothing is wrapped or shortened here, so a caller with limited room has to set a clip
// first.
qreal counts(QPainter* painter, QPointF topLeft, const SubplotAnalytics& analytics, qreal gap) {
    const QFont caption = Theme::TextStyles::caption();
    const QFontMetricsF metrics(caption);
    // Read also on a chosen row's gold.
    const QColor sepia =
        Theme::readableOn(Theme::Colors::sepia.color(),
                          paintedOver(Theme::Colors::gold.color(0.25), Theme::Colors::parchment.color()),
                          Theme::kBodyTextContrast + 0.4);
    painter->save();
    painter->setFont(caption);
    painter->setPen(sepia);
    qreal x = topLeft.x();
    // Centres the symbol on the text line: with a caption 16 high, the symbol 12 high starts 2
    // below the top.
    const qreal symbolTop = topLeft.y() + (metrics.height() - kCountSymbol) / 2;
    // Each call moves x past what it painted, so the order of the calls is the order on screen.
    // From x = 20, a text 50 wide ends at 20 + 12 + 4 + 50 = 86, and a gap of 16 starts the next
    // symbol at 102.
    const auto item = [&](const QString& symbol, const QString& text) {
        Icons::tinted(symbol, sepia)
            .paint(painter, QRect(int(x), int(symbolTop), kCountSymbol, kCountSymbol));
        InkAreas::note(*painter, QRect(int(x), int(symbolTop), kCountSymbol, kCountSymbol), {});
        x += kCountSymbol + 4;
        // Drawing text at a point takes the baseline, not the top, hence the added ascent.
        painter->drawText(QPointF(x, topLeft.y() + metrics.ascent()), text);
        InkAreas::noteText(*painter, QPointF(x, topLeft.y() + metrics.ascent()), text);
        x += metrics.horizontalAdvance(text);
    };
    item(QStringLiteral("film"), QObject::tr("%1 scenes").arg(analytics.sceneCount));
    x += gap;
    item(QStringLiteral("doc.text"), QObject::tr("%1 words").arg(analytics.wordCount));
    painter->restore();
    return x;
}

void warning(QPainter* painter, QPointF topLeft, int size) {
    paintPOVMark(*painter, QRectF(topLeft, QSizeF(size, size)), POVMark::warningTriangle,
                 Theme::SystemColors::orange.color());
}

// Paints a faint track over the whole bounds and then the filled part on top, so the order
// matters. Half the height as corner radius gives both round ends.
void arcBar(QPainter* painter, const QRectF& bounds, const QString& color, ArcPosition position) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const qreal radius = bounds.height() / 2;
    painter->setBrush(withOpacity(Theme::SystemColors::secondary.color(), 0.2));
    painter->drawRoundedRect(bounds, radius, radius);
    QRectF fill = bounds;
    // The fill grows from the left edge: a progress of 0.5 on a bar 200 wide fills 100.
    fill.setWidth(bounds.width() * progress(position));
    // The stored colour's readable side: a black or page-coloured arc still shows its progress.
    painter->setBrush(Theme::Colors::glyph(colorFromHex(color)).color());
    painter->drawRoundedRect(fill, radius, radius);
    painter->restore();
}

}  // namespace SubplotPaint

ArcProgressBar::ArcProgressBar(const QString& color, ArcPosition position, int height, QWidget* parent)
    : QWidget(parent), color_(color), position_(position) {
    setObjectName(QStringLiteral("arcProgressBar"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The spoken percentage is fixed when the bar is built, with a fraction of 0.25 read as 25%.
    // The detail page makes a new bar each time it is built, which keeps text and picture
    // together.
    setAccessibleName(tr("Arc progress %1%").arg(qRound(fraction() * 100)));
}

QSize ArcProgressBar::sizeHint() const {
    // Only the width is a suggestion; the height returns what the constructor fixed.
    return {200, height()};
}

void ArcProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SubplotPaint::arcBar(&painter, rect(), color_, position_);
}

// --- Row ---

SubplotDot::SubplotDot(const QString& color, int diameter, QWidget* parent) : QWidget(parent), color_(color) {
    setObjectName(QStringLiteral("subplotDot"));
    setFixedSize(diameter, diameter);
}

// Gives the stored colour as it was parsed. The painted dot may differ, since dot() shifts colours
// that would not show on the page.
QColor SubplotDot::color() const {
    return colorFromHex(color_);
}

void SubplotDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SubplotPaint::dot(&painter, QRectF(rect()).center(), width(), color_);
}

namespace {
// Space above and below the text block in sizeHint; paint does not use it but centres the block in
// the row.
constexpr int kRowPad = 10;
// Lines enough for any name a writer types; past them the last line is cut short, whole on hover.
constexpr int kNameLines = 1000;
}  // namespace

// Only pointers to the model and the view model are kept, so both have to outlive the delegate.
SubplotDelegate::SubplotDelegate(const SubplotListModel& model, const ThreadsArea& viewModel, QObject* parent)
    : QStyledItemDelegate(parent), model_(&model), viewModel_(&viewModel) {}

// Hovering offers the name and description to the helper for cut texts first. When it shows
// nothing, or the index has no record, the standard tooltip handling takes over.
bool SubplotDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    const Subplot* subplot = subplotAt(index);
    if (subplot &&
        showCutTextsOnHover(event, view, option, index, *this, {subplot->name, subplot->description}))
        return true;
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

std::optional<SubplotAnalytics> SubplotDelegate::analytics(const Subplot& subplot) const {
    return analyticsFor(viewModel_->subplotAnalytics(), subplot);
}

// The room the name has in a row of `width`: beside the dot, before the warning and the arc chip.
qreal SubplotRow::nameWidth(const Subplot& subplot, const std::optional<SubplotAnalytics>& entry,
                            qreal width) {
    // These are paint's horizontal steps: 4 + 4 around the highlight, 10 before the dot, 12 for
    // the dot, 8 after it and 10 at the right. A row 300 wide with a warning and a chip of 60
    // leaves 300 - 48 - 22 - 60 - 8 = 162. If paint changes and this does not, names wrap at
    // another width than was measured.
    qreal room = width - 8 - 10 - 12 - 8 - 10;
    if (entry && entry->needsAttention()) room -= 14 + 8;
    return std::max<qreal>(0, room - SubplotPaint::arcChipWidth(subplot.arcPosition) - 8);
}

// The name's lines as tall as painted: a Devanagari or Thai line stands taller than a Latin one.
qreal SubplotRow::nameHeight(const Subplot& subplot, qreal room) {
    const QFont headline = Theme::TextStyles::headline();
    // The larger of the two heights keeps at least one headline line, so an empty name does not
    // collapse the row.
    return std::max(QFontMetricsF(headline).height(),
                    textLinesHeight(subplot.name, headline, room, kNameLines));
}

QSize SubplotRow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QFontMetrics headline(Theme::TextStyles::headline());
    const QFontMetrics caption(Theme::TextStyles::caption());
    const Subplot* subplot = subplotAt(index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The viewport's width is the one the name will really wrap in; the option's rectangle serves
    // only when no view is given.
    const int width = view ? view->viewport()->width() : option.rect.width();
    // The name has no line limit: it wraps. Every row keeps the room of its counts, so rows do not
    // jump when the counts arrive.
    const qreal name = subplot && width > 0
                           ? nameHeight(*subplot, nameWidth(*subplot, analytics(*subplot), width))
                           : headline.height();
    // With a name 20 high and a caption 15 high this is 20 + 20 + 4 + 15 = 59. The 200 is a
    // nominal width, while the height was measured for the list's actual one.
    return {200, 2 * kRowPad + int(std::ceil(name)) + 4 + caption.height()};
}

// Lays the row out from both ends: the dot at the left, then the warning and the arc chip from the
// right. The name and counts get what remains between them.
void SubplotRow::paint(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    const Subplot* subplot = subplotAt(index);
    if (!subplot) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(option.rect).adjusted(4, 1, -4, -1);
    Decor::paintRowHighlight(painter, option, area);
    const std::optional<SubplotAnalytics> entry = analytics(*subplot);
    const qreal middle = area.center().y();
    const qreal left = area.left() + 10;
    // A chosen row's gold wash over the list's vellum.
    QColor ground;
    // The wash is mixed by channel, a quarter gold and three quarters vellum, so 0.8 over 0.96
    // gives 0.92. dot() needs this solid colour to judge contrast; for rows that are not chosen it
    // stays invalid and that step is left out.
    if (option.state & QStyle::State_Selected) {
        const QColor gold = Theme::Colors::gold.color();
        const QColor page = Theme::Colors::vellum.color();
        ground = QColor::fromRgbF(float(0.25 * gold.redF() + 0.75 * page.redF()),
                                  float(0.25 * gold.greenF() + 0.75 * page.greenF()),
                                  float(0.25 * gold.blueF() + 0.75 * page.blueF()));
    }
    SubplotPaint::dot(painter, {left + 6, middle}, 12, subplot->color, ground);

    qreal right = area.right() - 10;
    if (entry && entry->needsAttention()) {
        SubplotPaint::warning(painter, {right - 14, middle - 7}, 14);
        // Moves the edge left by the warning's 14 and a gap of 8, the same 22 that nameWidth
        // subtracts. Without a warning the chip moves into that place.
        right -= 14 + 8;
    }
    right = SubplotPaint::arcChip(painter, right, middle, subplot->arcPosition) - 8;

    const qreal textLeft = left + 12 + 8;
    const QFont headline = Theme::TextStyles::headline();
    const QFontMetricsF headlineMetrics(headline);
    const QFontMetricsF caption(Theme::TextStyles::caption());
    const qreal nameRoom = std::max<qreal>(0, right - textLeft);
    // The block is measured before anything is drawn so that it can be centred on the row. Without
    // an entry the name is centred alone, although the row's height still includes the counts.
    // From the next declaration of nameHeight on, that name means the painted height and hides the
    // method, so this call has to come first.
    const qreal block = nameHeight(*subplot, nameRoom) + (entry ? 4 + caption.height() : 0);
    const qreal top = middle - block / 2;
    painter->setPen(Theme::Colors::ink.color());
    const qreal nameHeight =
        drawTextLines(painter, {textLeft, top}, nameRoom, subplot->name, headline, kNameLines);
    if (entry) {
        // Keeps long counts from running under the arc chip. The counts are painted last, so the
        // outer restore is enough to end the clip.
        painter->setClipRect(QRectF(textLeft, area.top(), nameRoom, area.height()));
        SubplotPaint::counts(painter, {textLeft, top + nameHeight + 4}, *entry, 12);
    }
    painter->restore();
}

// --- Statistic, balance line and alert ---

StatItem::StatItem(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), value_(value) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(tintedLabel(label, Theme::TextStyles::caption(), Theme::Colors::sepia, this));
    column->addWidget(tintedLabel(value, bold(Theme::TextStyles::title3()), Theme::Colors::ink, this));
    // Joins caption and figure so that they are read as one item, such as \"Scenes 12\".
    setAccessibleName(QStringLiteral("%1 %2").arg(label, value));
}

namespace {
// Used in both heightForWidth and paintEvent, which have to agree on the bar's height.
constexpr int kBalanceBar = 8;
}

SubplotAnalyticsRow::SubplotAnalyticsRow(const SubplotAnalytics& analytics, QWidget* parent)
    : QWidget(parent), analytics_(analytics) {
    setObjectName(QStringLiteral("subplotAnalyticsRow"));
    setAccessibleName(accessibleBalance(analytics.subplot, analytics));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without this flag the layout would not ask heightForWidth, and a name that wraps in a narrow
    // pane would have no room for its further lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The name wraps beside the figures: it has no line limit.
qreal SubplotAnalyticsRow::nameRoom(int width) const {
    const QFontMetricsF caption(Theme::TextStyles::caption());
    // This has to be the same text that paintEvent draws, since its width decides where the name
    // must stop.
    const QString figures = tr("%1 scenes • %2 words").arg(analytics_.sceneCount).arg(analytics_.wordCount);
    // Besides the insets and the figures, 8 + 10 + 8 is taken by the gap before the figures, the
    // dot and the gap after it. At width 400 with figures 120 wide, the name gets 400 - 32 - 120 -
    // 26 = 222.
    return std::max<qreal>(0, width - 2 * kInset - caption.horizontalAdvance(figures) - 8 - 10 - 8);
}

int SubplotAnalyticsRow::heightForWidth(int width) const {
    const QFontMetrics headline(Theme::TextStyles::headline());
    const QFontMetrics caption(Theme::TextStyles::caption());
    const qreal name = std::max<qreal>(
        headline.height(),
        textLinesHeight(analytics_.subplot.name, Theme::TextStyles::headline(), nameRoom(width), kNameLines));
    // The terms follow paintEvent from top to bottom: margin, name, gap, bar, gap, arc position,
    // margin. With a headline 20 high and a caption 15 high the row is 8 + 20 + 8 + 8 + 8 + 15 + 8
    // = 75.
    return 8 + int(std::ceil(name)) + 8 + kBalanceBar + 8 + caption.height() + 8;
}

QSize SubplotAnalyticsRow::sizeHint() const {
    // A widget without a width yet is measured at 300, so the hint never counts lines for a width
    // of 0.
    return {300, heightForWidth(width() > 0 ? width() : 300)};
}

void SubplotAnalyticsRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(kInset, 8, -kInset, -8);
    const QFont headline = Theme::TextStyles::headline();
    const QFontMetricsF headlineMetrics(headline);
    const QFont caption = Theme::TextStyles::caption();
    const QFontMetricsF captionMetrics(caption);
    // This is the middle of the first headline line, not of the row, so dot and figures stay
    // beside the first line when the name wraps.
    const qreal middle = area.top() + headlineMetrics.height() / 2;
    SubplotPaint::dot(&painter, {area.left() + 5, middle}, 10, analytics_.subplot.color);

    const QString figures = tr("%1 scenes • %2 words").arg(analytics_.sceneCount).arg(analytics_.wordCount);
    // The figures are aligned to the right edge by subtracting their measured width, as drawText
    // at a point has no alignment of its own.
    const qreal figuresWidth = captionMetrics.horizontalAdvance(figures);
    painter.setFont(caption);
    painter.setPen(Theme::Colors::sepia.color());
    painter.drawText(
        QPointF(area.right() - figuresWidth, middle - captionMetrics.height() / 2 + captionMetrics.ascent()),
        figures);
    InkAreas::noteText(
        painter,
        QPointF(area.right() - figuresWidth, middle - captionMetrics.height() / 2 + captionMetrics.ascent()),
        figures);
    const qreal nameLeft = area.left() + 10 + 8;
    painter.setPen(Theme::Colors::ink.color());
    const qreal nameHeight = drawTextLines(&painter, {nameLeft, area.top()}, nameRoom(width()),
                                           analytics_.subplot.name, headline, kNameLines);

    // The bar starts below the name's actual height, so each further line pushes bar and arc
    // position down, as heightForWidth has allowed for.
    const qreal barTop = area.top() + std::max(nameHeight, headlineMetrics.height()) + 8;
    SubplotPaint::arcBar(&painter, QRectF(area.left(), barTop, area.width(), kBalanceBar),
                         analytics_.subplot.color, analytics_.subplot.arcPosition);
    painter.setFont(caption);
    painter.setPen(Theme::Colors::sepia.color());
    painter.drawText(QPointF(area.left(), barTop + kBalanceBar + 8 + captionMetrics.ascent()),
                     toRaw(analytics_.subplot.arcPosition));
    InkAreas::noteText(painter, QPointF(area.left(), barTop + kBalanceBar + 8 + captionMetrics.ascent()),
                       toRaw(analytics_.subplot.arcPosition));
}

SubplotAlert::SubplotAlert(const SubplotAnalytics& analytics, std::function<void()> onSelect, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("subplotAlert"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The name has no line limit: it wraps.
    QLabel* name = paragraphLabel(analytics.subplot.name, bold(Theme::TextStyles::subheadline()),
                                  Theme::Colors::ink, 1, this);
    name->setObjectName(QStringLiteral("alertName"));
    texts->addWidget(name);
    auto* quiet = label(tr("Not mentioned in %1 scenes (%2 words)")
                            .arg(analytics.scenesSinceLastMention)
                            .arg(analytics.wordsSinceLastMention),
                        Theme::TextStyles::caption(), Theme::Colors::sepia, this);
    quiet->setObjectName(QStringLiteral("alertText"));
    quiet->setWordWrap(true);
    texts->addWidget(quiet);
    row->addLayout(texts, 1);
    auto* view = new QPushButton(tr("View"), this);
    view->setObjectName(QStringLiteral("viewSubplot"));
    view->setAccessibleName(tr("View %1").arg(analytics.subplot.name));
    styleBorderedButton(view, Theme::Colors::sepia);
    // The callback is moved into the connection and lives as long as the button. It has to hold a
    // function, because calling an empty std::function throws.
    connect(view, &QPushButton::clicked, this, [onSelect = std::move(onSelect)] { onSelect(); });
    row->addWidget(view, 0, Qt::AlignVCenter);
}

// --- Manager ---

SubplotManagerView::SubplotManagerView(ThreadsArea& viewModel, QWidget* parent)
    : ListDetailManager(
          viewModel,
          {QStringLiteral("subplotManagerView"), tr("Subplots & Story Arcs"), tr("New Subplot"),
           QStringLiteral("newSubplot"), QStringLiteral("link.circle"), tr("No Subplots Yet"),
           tr("Track multiple storylines running through your manuscript"), tr("Create First Subplot"),
           QStringLiteral("createFirstSubplot"), QStringLiteral("subplotList"),
           QStringLiteral("subplotRightPane"), QStringLiteral("subplotMenu")},
          parent) {
    model_ = newSubplotListModel(viewModel, this);
    // The three functions read, set and clear the selection in the view model, so the manager
    // keeps no selection of its own. decltype(auto) passes on the getter's exact return type;
    // plain auto would turn a returned reference into a copy.
    setList(
        model_, [this]() -> decltype(auto) { return viewModel_->selectedSubplot(); },
        [this](const Subplot& subplot) { viewModel_->setSelectedSubplot(subplot); },
        [this] { viewModel_->setSelectedSubplot(std::nullopt); });
    list()->setAccessibleName(tr("Subplots"));
    list()->setItemDelegate(new SubplotRow(*model_, viewModel, list()));
    // A long name wraps, so rows differ in height and follow the list's width.
    list()->setUniformItemSizes(false);
    list()->setResizeMode(QListView::Adjust);
    relayoutRowsOnWidth(list());

    // The counts are painted from the balance list, which no row change announces.
    new FieldWatch(
        viewModel, {Field::subplotAnalytics}, [this] { list()->viewport()->update(); }, this);
    // The fields in braces are the ones that the right pane's pages read: the selection, the
    // balance figures and the characters.
    follow(Field::subplots, {Field::selectedSubplot, Field::subplotAnalytics, Field::characters},
           Field::selectedSubplot);
}

// Only the view model is asked to load here. List and right pane are refreshed from the fields
// registered in the constructor.
void SubplotManagerView::load() {
    viewModel_->loadTimeline();
    viewModel_->refreshSubplotAnalytics();
}

void SubplotManagerView::refreshList() {
    showRecords(model_, viewModel_->subplots());
}

// The page is built anew from the current selection each time, so its widgets hold no state that
// must be brought up to date. No selection leads to the balance summary.
void SubplotManagerView::refreshRightPane() {
    showPage([this] {
        const std::optional<Subplot>& selected = viewModel_->selectedSubplot();
        return pagePanel(selected ? Theme::Colors::paper : Theme::Colors::parchment,
                         selected ? detailView(*selected) : overview());
    });
}

// Builds the page from top to bottom: title row, description, arc position, statistics and
// characters. Parts without data are left out. The page is created without a parent and handed to
// the panel around it.
QWidget* SubplotManagerView::detailView(const Subplot& subplot) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("subplotDetail"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(20);

    // A long name wraps, so "Edit" stays in view and the whole name is read; where its column would
    // break an ordinary word, the name goes beneath the dot and "Edit".
    auto* title = paragraphLabel(subplot.name, bold(Theme::TextStyles::title()), Theme::Colors::ink, 1, page);
    title->setObjectName(QStringLiteral("detailName"));
    auto* edit = new QPushButton(tr("Edit"), page);
    edit->setObjectName(QStringLiteral("editSubplot"));
    edit->setAccessibleName(tr("Edit subplot"));
    styleBorderedButton(edit, Theme::Colors::sepia);
    // The subplot is captured as a copy, since the reference belongs to the view model's selection
    // and may no longer be valid when the button is clicked.
    connect(edit, &QPushButton::clicked, this, [this, subplot] { openEditSheet(subplot); });
    column->addLayout(new TitleRow(new SubplotDot(subplot.color, 16, page), title, edit));

    // Adds an empty titled section to the page at once and returns its layout to be filled, so
    // sections appear in the order in which this is called.
    const auto section = [&](const QString& name, const QString& objectName, int spacing) {
        auto* box = new QWidget(page);
        box->setObjectName(objectName);
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(spacing);
        stack->addWidget(heading(name, box));
        column->addWidget(box);
        return stack;
    };

    if (!subplot.description.isEmpty()) {
        QVBoxLayout* stack = section(tr("Description"), QStringLiteral("descriptionSection"), 8);
        auto* text =
            paragraphLabel(subplot.description, Theme::TextStyles::body(), Theme::Colors::ink, 1, page);
        text->setObjectName(QStringLiteral("detailDescription"));
        stack->addWidget(text);
    }

    QVBoxLayout* arc = section(tr("Story Arc Position"), QStringLiteral("arcSection"), 12);
    auto* picker = new Decor::SegmentedControl(page);
    picker->setObjectName(QStringLiteral("arcPosition"));
    picker->setAccessibleName(tr("Arc Position"));
    picker->setFont(Theme::TextStyles::footnote());
    // A segment's index is also its index in this list. The handler takes a copy of the list along
    // to turn the chosen index back into a position.
    const QList<ArcPosition> positions = allCases<ArcPosition>();
    // The five positions share a narrow pane: segments give way rather than widen the page.
    for (const ArcPosition position : positions)
        picker->addSegment(toRaw(position), toRaw(position).toLower())->setMinimumWidth(40);
    // The stored position is set before the signal is connected, so building the page cannot reach
    // the handler and cause a store.
    picker->setCurrent(int(positions.indexOf(subplot.arcPosition)));
    connect(picker, &Decor::SegmentedControl::chosen, this,
            [this, picker, positions, id = subplot.id](int index) {
                const std::optional<Subplot>& shown = viewModel_->selectedSubplot();
                // The page may still be on screen after the selection has moved to another
                // subplot; comparing ids keeps a late choice from changing that one.
                if (!shown || shown->id != id || index < 0 || index >= positions.size()) return;
                // Choosing the current position stores nothing. This also ends the call if setting
                // the picker back after a failed store should report a choice again.
                if (shown->arcPosition == positions[index]) return;
                // The change starts from the selection as it is now, not from the subplot the page
                // was built with, so other fields edited since then are kept.
                Subplot changed = *shown;
                changed.arcPosition = positions[index];
                // A failed store leaves the selection as stored; show that position again.
                if (!viewModel_->updateSubplot(changed))
                    picker->setCurrent(int(positions.indexOf(viewModel_->selectedSubplot()->arcPosition)));
            });
    arc->addWidget(picker);
    arc->addWidget(new ArcProgressBar(subplot.color, subplot.arcPosition, 12, page));

    // Without a balance entry the whole section is missing, rather than showing zeros that would
    // look like real counts.
    if (const std::optional<SubplotAnalytics> analytics =
            analyticsFor(viewModel_->subplotAnalytics(), subplot))
        column->addWidget(statistics(subplot, *analytics, page));

    if (!subplot.characterIds.isEmpty()) {
        QVBoxLayout* stack = section(tr("Involved Characters"), QStringLiteral("involvedCharacters"), 8);
        auto* chips = new QWidget(page);
        chips->setObjectName(QStringLiteral("characterChips"));
        auto* flow = new FlowLayout(8, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        // Chips appear in the order of the view model's character list, each character once.
        for (const Character& character : charactersFor(viewModel_->characters(), subplot)) {
            auto* chip = new Decor::Capsule(character.name, Theme::Colors::gold, 0.2, {12, 6, 12, 6}, chips);
            chip->setObjectName(QStringLiteral("characterChip"));
            chip->setAccessibleName(character.name);
            chip->setFont(Theme::TextStyles::caption());
            chip->setTextColor(Theme::Colors::ink);
            flow->addWidget(chip);
        }
        stack->addWidget(chips);
    }
    return page;
}

QWidget* SubplotManagerView::statistics(const Subplot& subplot, const SubplotAnalytics& analytics,
                                        QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("statistics"));
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(heading(tr("Statistics"), box));
    auto* figures = new QHBoxLayout;
    figures->setSpacing(30);
    // Adds one figure to the row; the object name tells the three otherwise equal items apart.
    const auto figure = [&](const QString& caption, const QString& value, const QString& name) {
        auto* item = new StatItem(caption, value, box);
        item->setObjectName(name);
        figures->addWidget(item);
    };
    figure(tr("Scenes"), QString::number(analytics.sceneCount), QStringLiteral("statScenes"));
    figure(tr("Words"), QString::number(analytics.wordCount), QStringLiteral("statWords"));
    figure(tr("Since Last"), tr("%1 scenes").arg(analytics.scenesSinceLastMention),
           QStringLiteral("statSinceLast"));
    // The stretch takes the spare width, so the figures stay together at the left.
    figures->addStretch();
    stack->addLayout(figures);
    // The name is trimmed for the hint, so spaces around it do not show up inside the quotation
    // marks as part of the tag.
    if (analytics.sceneCount == 0) {
        // The counts come from scene tags; say so where they read 0.
        auto* hint = paragraphLabel(
            tr("Tag scenes “%1” in the scene inspector to count them.").arg(subplot.name.trimmed()),
            Theme::TextStyles::caption(), Theme::Colors::sepia, 1, box);
        hint->setObjectName(QStringLiteral("tagHint"));
        stack->addWidget(hint);
    }
    if (analytics.needsAttention())
        stack->addWidget(warningBox(tr("This subplot hasn't appeared in %1 scenes (%2 words)")
                                        .arg(analytics.scenesSinceLastMention)
                                        .arg(analytics.wordsSinceLastMention),
                                    QStringLiteral("attentionWarning"), box));
    return box;
}

// Shows one balance row for each entry and, below them, a box with an alert for each quiet
// subplot. With no entries only the title appears.
QWidget* SubplotManagerView::overview() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("subplotOverview"));
    auto* column = new QVBoxLayout(page);
    // The side margins are 0 because the balance rows apply kInset in their own painting; adding
    // it here would indent them twice. The title and the alert box set the inset for themselves.
    column->setContentsMargins(0, kInset, 0, kInset);
    column->setSpacing(20);
    auto* title = label(tr("Subplot Balance"), bold(Theme::TextStyles::title2()), Theme::Colors::ink, page);
    title->setContentsMargins(kInset, 0, kInset, 0);
    column->addWidget(title);
    const QList<SubplotAnalytics>& analytics = viewModel_->subplotAnalytics();
    for (const SubplotAnalytics& entry : analytics) column->addWidget(new SubplotAnalyticsRow(entry, page));

    const bool anyQuiet = std::any_of(analytics.cbegin(), analytics.cend(),
                                      [](const SubplotAnalytics& entry) { return entry.needsAttention(); });
    // Without a quiet subplot the page ends here, so no empty \"Needs Attention\" box is shown.
    if (!anyQuiet) return page;
    auto* box = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::SystemColors::orange, 0.1), 8, page);
    box->setObjectName(QStringLiteral("needsAttention"));
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new POVMarkView(POVMark::warningTriangle, Theme::SystemColors::orange, 16, box));
    titleRow->addWidget(label(tr("Needs Attention"), Theme::TextStyles::headline(),
                              Theme::Colors::text(Theme::SystemColors::orange), box));
    titleRow->addStretch();
    stack->addLayout(titleRow);
    for (const SubplotAnalytics& entry : analytics) {
        if (!entry.needsAttention()) continue;
        // The button's function holds its own copy of the subplot, as the entry belongs to a list
        // that may be replaced before the click. Selecting it is what leads from the summary to
        // the detail page.
        stack->addWidget(new SubplotAlert(
            entry, [vm = viewModel_, subplot = entry.subplot] { vm->setSelectedSubplot(subplot); }, box));
    }
    // A layout of its own gives the box its side inset, which the page's column lacks. The box's
    // own margins only affect what is inside it.
    auto* outside = new QHBoxLayout;
    outside->setContentsMargins(kInset, 0, kInset, 0);
    outside->addWidget(box);
    column->addLayout(outside);
    return page;
}

bool SubplotManagerView::fillMenu(QMenu* menu, const QModelIndex& index) {
    const Subplot* row = model_->recordAt(index);
    // False tells the caller that there is nothing to offer for this index; no action has been
    // added by then.
    if (!row) return false;
    // The actions work on a copy, because the model's records may be replaced while the menu is
    // open and the row pointer would then no longer be valid.
    const Subplot subplot = *row;
    menu->addAction(tr("Edit"), this, [this, subplot] { openEditSheet(subplot); });
    menu->addAction(tr("Delete"), this, [this, subplot] { confirmDelete(subplot); });
    return true;
}

void SubplotManagerView::open(const QModelIndex& index) {
    if (const Subplot* subplot = model_->recordAt(index)) openEditSheet(*subplot);
}

// No subplot means that a new one is to be created, which needs a stored manuscript to belong to;
// without one the call does nothing. Editing an existing subplot skips that check.
void SubplotManagerView::openEditSheet(const std::optional<Subplot>& subplot) {
    if (!subplot && !hasStoredBook()) return;
    openSheet(new SubplotEditSheet(*viewModel_, subplot, this));
}

void SubplotManagerView::confirmDelete(const Subplot& subplot) {
    const QString ask = tr("Delete \"%1\"?").arg(subplot.name);
    // Nothing is deleted here: the view model is called only from the function passed along with
    // the question. That function keeps its own copy of the subplot, so a selection changed in the
    // meantime does not change what is deleted.
    askToDelete(this, ask, ask, tr("This cannot be undone."), QStringLiteral("deleteSubplotQuestion"),
                [vm = viewModel_, subplot] { vm->deleteSubplot(subplot); });
}

}  // namespace quillory

#include "moc_SubplotManagerView.cpp"
