/*
 * Runs the lore screen: a grid of entry cards narrowed by search and category, a dialog that
 * creates entries, and the page of a single entry stacked in place of the grid. Records flow from
 * the view model through a list model and a filter to the grid, whose indexes are mapped back
 * through the filter when a card is painted or clicked. A click copies the record into an entry
 * page, which calls back to be closed. If the screen is destroyed with typing that cannot be
 * stored, a child object of the world holds it until the next such screen is built and takes it
 * back.
 */
#include "Views/World/WorldLoreView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ViewModels/RecordListModel.h"
#include "ViewModels/RecordLists.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DrawingCache.h"
#include "Views/Components/EditForm.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/SheetKit.h"
#include "Views/Components/SplitPanes.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/FocusRing.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"
#include "Views/World/WorldItemDossierView.h"

namespace quillory {

namespace {

// These measures are used by both cardHeight and the painting code; a gap added in one has to be
// added in the other or the text no longer fits.
constexpr int kPadding = 16;
constexpr int kRowSpacing = 12;
constexpr int kDisc = 32;
constexpr qreal kRadius = 12;
// At full hover a card 240 wide is drawn 244.8 wide, 2.4 more on each side.
constexpr qreal kHoverScale = 1.02;

// The category pickers: each category's text with its symbol, its index in declaration order as data.
void addCategories(QComboBox* box) {
    // Readers of the data turn it back with allCases<WorldCategory>().value(index), so both
    // directions depend on the same list. The position in the box would not do, as the filter box
    // has extra rows in front.
    const QList<WorldCategory> categories = allCases<WorldCategory>();
    for (int i = 0; i < categories.size(); ++i)
        box->addItem(Icons::icon(icon(categories.at(i))), toRaw(categories.at(i)), i);
}

}  // namespace

// --- Card ---

WorldItemCard::WorldItemCard(ItemAt itemAt, QObject* parent)
    : QAbstractItemDelegate(parent), itemAt_(std::move(itemAt)) {}

// Fixed parts come to 2 * 16 + 32 + 2 * 12 = 88, plus one title line and three caption lines. With
// line heights of 20 and 14 that is 88 + 20 + 42 = 150. It is worked out on the first call and
// kept.
int WorldItemCard::cardHeight() {
    static const int height = 2 * kPadding + kDisc + 2 * kRowSpacing +
                              QFontMetrics(Theme::Typography::sectionTitle()).height() +
                              3 * QFontMetrics(Theme::Typography::caption()).height();
    return height;
}

// The height ignores the record, so cards with short or empty definitions line up with the rest;
// the width is whatever the option's rectangle offers.
QSize WorldItemCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), cardHeight()};
}

// An index without a record paints nothing.
void WorldItemCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    if (const WorldItem* item = itemAt_(index))
        paintCard(painter, option.rect, *item, CardGrid::hoverAmount(option, index),
                  option.state & QStyle::State_HasFocus);
}

// Offers the card's full texts as a tooltip first and falls back to the base class when there is
// no record or showCutTextsOnHover declines. It should list the same texts as the card paints.
bool WorldItemCard::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index) {
    if (const WorldItem* item = itemAt_(index);
        item && showCutTextsOnHover(event, view, option, index, *this,
                                    {item->name, toRaw(item->category), item->definition}))
        return true;
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

namespace {

// The card's face: shadow, paper, outline, the category's disc and capsule; everything but its texts.
void paintCardFace(QPainter* painter, const QRect& rect, WorldCategory category, qreal hover) {
    painter->setRenderHint(QPainter::Antialiasing);
    // Blends from the resting to the hovered value: at hover 0.5 the shadow's alpha is 0.075 and
    // its spread 6.
    const auto lerp = [hover](qreal rest, qreal hovered) { return rest + (hovered - rest) * hover; };
    const QRectF card(rect);
    // A soft shadow of a few widening layers, deeper while hovered.
    painter->setPen(Qt::NoPen);
    const qreal alpha = lerp(0.05, 0.1), spread = lerp(4, 8);
    constexpr int layers = 4;
    // From the widest layer inwards. At rest the layers grow by 2, 1.5, 1 and 0.5, each with alpha
    // 0.0125, so they add up to about 0.05 where all overlap and fade out towards the edge. All
    // are shifted down by 2.
    for (int i = layers; i >= 1; --i) {
        const qreal grow = spread * i / layers / 2;
        painter->setBrush(QColor::fromRgbF(0, 0, 0, float(alpha / layers)));
        painter->drawRoundedRect(card.translated(0, 2).adjusted(-grow, -grow, grow, grow), kRadius + grow,
                                 kRadius + grow);
    }
    QPainterPath shape;
    // Inset by half a pixel so that the one-pixel outline, centred on this path, fills whole
    // pixels instead of blurring over two.
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter->fillPath(shape, Theme::Colors::paper.color());
    const QColor rest = Theme::Colors::sepia.color(0.1), gold = Theme::Colors::gold.color();
    // Each channel is blended, alpha included, so the faint sepia line turns into solid gold
    // gradually as the card is hovered.
    const QColor outline =
        QColor::fromRgbF(float(lerp(rest.redF(), gold.redF())), float(lerp(rest.greenF(), gold.greenF())),
                         float(lerp(rest.blueF(), gold.blueF())), float(lerp(rest.alphaF(), gold.alphaF())));
    painter->setPen(QPen(outline, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(shape);

    const QRect inner = rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QRectF disc(inner.left(), inner.top(), kDisc, kDisc);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Theme::Colors::gold.color(0.1));
    painter->drawEllipse(disc);
    const int symbolSize = 20;
    // Centres the 20-wide symbol in the 32-wide disc, leaving 6 on each side.
    const QRect symbol(int(disc.center().x()) - symbolSize / 2, int(disc.center().y()) - symbolSize / 2,
                       symbolSize, symbolSize);
    // Gold as a glyph on its own tint, with some to spare for smoothing.
    const QColor discGround = paintedOver(Theme::Colors::gold.color(0.1), Theme::Colors::paper.color());
    Icons::tinted(icon(category), Theme::readableOn(gold, discGround, Theme::kGlyphContrast * 1.25))
        .paint(painter, symbol);
    InkAreas::note(*painter, symbol, {});

    // The category on a capsule at the right of the disc's row.
    const QFont micro = Theme::Typography::microLabel();
    const QFontMetrics microMetrics(micro);
    const QString text = toRaw(category);
    // The capsule may use what the disc and a gap of 8 leave, and its text 12 less for the padding
    // at both ends: a card 240 wide has 208 inside, 168 of room and 156 for text. The max keeps
    // the text width from going negative on a very narrow card.
    const int room = inner.width() - kDisc - 8;
    const QString shown = elidedText(microMetrics, text, Qt::ElideRight, std::max(0, room - 12));
    const QSizeF capsuleSize(microMetrics.horizontalAdvance(shown) + 12, microMetrics.height() + 4);
    // QRect::right() is the last pixel inside, one less than the edge, hence the + 1: with the
    // card at 0 and 240 wide, right() is 223 and the capsule ends at 224.
    const QRectF capsule(inner.right() + 1 - capsuleSize.width(),
                         disc.center().y() - capsuleSize.height() / 2, capsuleSize.width(),
                         capsuleSize.height());
    painter->setBrush(Theme::SystemColors::secondary.color(0.1));
    painter->drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter->setFont(micro);
    // Capsule and text colours are first laid over what is beneath them, so that contrast is
    // judged on the colours as they appear.
    const QColor tint = paintedOver(Theme::SystemColors::secondary.color(0.1), Theme::Colors::paper.color());
    painter->setPen(Theme::readableOn(paintedOver(Theme::SystemColors::secondary.color(), tint), tint,
                                      Theme::kBodyTextContrast * 1.25));
    QRectF inked;
    painter->drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, shown, &inked);
    InkAreas::note(*painter, inked, shown);
}

}  // namespace

// Works from the back forwards: face, focus ring, then the texts. The hover scale is set before
// all of them so that they grow together, and save and restore keep it from reaching the next
// card.
void WorldItemCard::paintCard(QPainter* painter, const QRect& rect, const WorldItem& item, qreal hover,
                              bool focused) {
    painter->save();
    // A painter that scales or rotates would resample a copied face, so such a painter gets it
    // drawn directly; a plain shift is harmless. This is read before the hover adds its own scale.
    const bool transformed = painter->transform().type() > QTransform::TxTranslate;
    if (hover > 0) {
        const QRectF card(rect);
        const qreal scale = 1 + (kHoverScale - 1) * hover;
        // Shifting to the centre, scaling and shifting back makes the card grow evenly around its
        // middle instead of away from the origin.
        painter->translate(card.center());
        painter->scale(scale, scale);
        painter->translate(-card.center());
    }
    // A check reading the painted texts needs them painted on the list, not copied.
    if (hover > 0 || transformed || InkAreas::recording()) {
        paintCardFace(painter, rect, item.category, hover);
    } else {
        // Resting faces are alike but for their category: copied, since their translucent rounded
        // layers are what a keystroke in the search would otherwise spend its time on.
        constexpr int margin = 6;  // the shadow's reach
        // The key names what the resting face is drawn from: the category, the four colours and
        // the capsule's font. Size and pixel ratio are passed separately. Anything new that
        // paintCardFace depends on has to be added here, or an outdated face is copied after it
        // changes. Name, definition and ink colour are absent because they are painted afterwards.
        const QString key = QStringLiteral("worldItemCard/%1/%2/%3/%4/%5/%6")
                                .arg(toRaw(item.category))
                                .arg(Theme::Colors::paper.color().rgba())
                                .arg(Theme::Colors::sepia.color().rgba())
                                .arg(Theme::Colors::gold.color().rgba())
                                .arg(Theme::SystemColors::secondary.color().rgba())
                                .arg(Theme::Typography::microLabel().key());
        // The ratio lets the copy be made at the screen's own resolution; a painter without a
        // device counts as 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The drawing is 12 larger each way and placed 6 up and left, so the card inside it lands
        // exactly on rect: a card 240 wide gets a drawing 252 wide. At rest the shadow reaches 2 +
        // 2 = 4 below the card, within that margin.
        painter->drawPixmap(
            rect.topLeft() - QPoint(margin, margin),
            cachedDrawing(key, rect.size() + QSize(2 * margin, 2 * margin), ratio, [&](QPainter& face) {
                paintCardFace(&face, QRect(QPoint(margin, margin), rect.size()), item.category, 0);
            }));
    }
    // Needed again here: when the face was copied, the hint was set on the drawing's painter and
    // not on this one.
    painter->setRenderHint(QPainter::Antialiasing);
    // The card the keyboard is on: a firm gold ring, where hovering only lifts the card.
    if (focused) Decor::paintCurrentRing(painter, QRectF(rect), kRadius + 0.5);
    const QRect inner = rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // The name starts 16 + 32 + 12 = 60 below the card's top; this and the steps of y below follow
    // the sum in cardHeight.
    int y = inner.top() + kDisc + kRowSpacing;
    const QFont title = Theme::Typography::sectionTitle();
    const QFontMetrics titleMetrics(title);
    painter->setFont(title);
    painter->setPen(Theme::Colors::ink.color());
    // The name is painted on a single line, so line breaks become spaces first; the replacement
    // works on a copy and leaves the record alone.
    const QString name =
        elidedText(titleMetrics, QString(item.name).replace(u'\n', u' '), Qt::ElideRight, inner.width());
    QRect inked;
    painter->drawText(QRect(inner.left(), y, inner.width(), titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name, &inked);
    InkAreas::note(*painter, inked, name);
    y += titleMetrics.height() + kRowSpacing;
    if (!item.definition.isEmpty()) {
        painter->setPen(Theme::Colors::sepia.color());
        // Up to three lines, as many as the card holds: a Thai or Devanagari line stands taller than
        // a Latin one.
        const QFont caption = Theme::Typography::caption();
        // With a title 20 high, y is 92 and the text area ends at 134 in a card 150 high, leaving
        // 42. Three lines of 14 just fit; lines of 20 would need 60, so the count drops to two,
        // which need 40. It stops at one line even if that is too tall.
        int lines = 3;
        while (lines > 1 &&
               textLinesHeight(item.definition, caption, inner.width(), lines) > inner.bottom() + 1 - y)
            --lines;
        drawTextLines(painter, QPointF(inner.left(), y), inner.width(), item.definition, caption, lines);
    }
    painter->restore();
}

// --- Filter ---

WorldItemFilter::WorldItemFilter(FieldsOf fieldsOf, std::function<WorldCategory(int)> categoryOf,
                                 QObject* parent)
    : RecordFilterProxy(std::move(fieldsOf), parent), categoryOf_(std::move(categoryOf)) {}

// No value means all categories. The new choice is stored before the rows are invalidated, because
// filterAcceptsRow reads it while they are checked again; an equal choice skips that work.
void WorldItemFilter::setCategory(std::optional<WorldCategory> category) {
    if (category == category_) return;
    category_ = category;
    invalidateRowsFilter();
}

// A row has to pass both tests. The category is compared first, so rows it rules out are spared
// the text search.
bool WorldItemFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (category_ && categoryOf_(sourceRow) != *category_) return false;
    return RecordFilterProxy::filterAcceptsRow(sourceRow, sourceParent);
}

// --- Create sheet ---

CreateWorldItemSheet::CreateWorldItemSheet(WorldArea& viewModel, QWidget* parent)
    : QDialog(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("createWorldItemSheet"));
    setWindowTitle(QStringLiteral("New World Entry"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(400);
    fillWith(this, Theme::Colors::paper);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(20);
    auto* title = new QLabel(QStringLiteral("New World Entry"), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setFont(Theme::Typography::displayTitle());
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    name_->setAccessibleName(QStringLiteral("Name"));
    name_->setPlaceholderText(QStringLiteral("Name (e.g., 'The Order of the Rose')"));
    column->addWidget(name_);
    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(new QLabel(QStringLiteral("Category"), this));
    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("category"));
    category_->setAccessibleName(QStringLiteral("Category"));
    addCategories(category_);
    // Preselects `other` by its index in the category list, the same number addCategories stored
    // as the item's data.
    category_->setCurrentIndex(
        category_->findData(int(allCases<WorldCategory>().indexOf(WorldCategory::other))));
    categoryRow->addWidget(category_, 1);
    column->addLayout(categoryRow);
    error_ = errorLabel(this);
    column->addWidget(error_);
    create_ = buttonRow(this, column, QStringLiteral("Create"), QStringLiteral("create"));
    // Keeps the dialog from treating Create as the button that Enter presses.
    create_->setAutoDefault(false);
    create_->setDefault(false);
    styleProminentButton(create_, Theme::Colors::gold);
    // The empty field sends no textChanged at the start, so the button is disabled by hand here
    // and follows the text from then on.
    create_->setEnabled(false);
    connect(name_, &QLineEdit::textChanged, this, [this] { create_->setEnabled(!name_->text().isEmpty()); });
    connect(create_, &QPushButton::clicked, this, [this] {
        if (!create_->isEnabled()) return;
        const WorldCategory category = allCases<WorldCategory>().value(category_->currentData().toInt());
        // The lambda captures the local category by reference, so it may only be called before
        // this handler returns.
        storeInSheet(this, viewModel_, error_,
                     [&] { return viewModel_.createNewWorldItem(name_->text(), category).has_value(); });
    });
}

QString CreateWorldItemSheet::errorText() const {
    return error_->text();
}

// --- Typing kept while the bible is away ---

namespace {

// An entry page's typing that could not be stored when the page went with its section: held by the
// world until the bible opens again, where the page comes back in edit mode with it and the failure.
// Quitting meanwhile tries to store it once more (a failure reaches the quit question).
class UnstoredLoreEdits : public QObject {
  public:
    UnstoredLoreEdits(WorldArea& area, WorldItem item, QString definition, QString content, QString failure)
        : QObject(&area),
          area_(area),
          item(std::move(item)),
          definition(std::move(definition)),
          content(std::move(content)),
          failure(std::move(failure)) {
        // The object name is the key by which take() finds this object among the world's children.
        setObjectName(name());
        connect(
            &area_, &WorldArea::pendingSaveFlushRequested, this,
            [this] {
                // The members are reached through `this` because the constructor's parameters have
                // the same names and hide them. On success the object goes by deleteLater, as it
                // is still inside its own handler; on failure it stays, ready for another try.
                if (area_.updateWorldItemText(this->item, this->definition, this->content))
                    deleteLater();
                else
                    area_.reportLoreEditsNotStored(this->item, false);
            },
            Qt::DirectConnection);
    }
    static QString name() { return QStringLiteral("unstoredLoreEdits"); }
    // The held typing, taken out of the world's keeping.
    static std::unique_ptr<UnstoredLoreEdits> take(WorldArea& area) {
        // The class declares no Q_OBJECT, so findChild cannot look for this type by itself: the
        // child is found by name and its type checked with dynamic_cast. The search stays with the
        // world's direct children, where the constructor puts it.
        auto* held =
            dynamic_cast<UnstoredLoreEdits*>(area.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
        // Detached from the world, so that the returned unique_ptr is the sole owner. With nothing
        // held, the pointer returned is empty.
        if (held) held->setParent(nullptr);
        return std::unique_ptr<UnstoredLoreEdits>(held);
    }

    WorldArea& area_;
    WorldItem item;
    QString definition, content, failure;
};

}  // namespace

// --- Screen ---

WorldLoreView::WorldLoreView(WorldArea& viewModel, QWidget* parent) : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("worldLoreView"));
    fillWith(this, Theme::Colors::paper);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("loreHeader"));
    fillWith(header, Theme::Colors::paper);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* searchBox = new Decor::RoundedPanel(Decor::RoundedPanel::controlBackground(), 8, header);
    searchBox->setMaximumWidth(300);
    searchBox->setOutline(Decor::RoundedPanel::tint(Theme::Colors::edge, 1));
    FocusRing::edgeFieldIn(searchBox, 8);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(8, 8, 8, 8);
    searchRow->setSpacing(6);
    auto* glass = new QLabel(searchBox);
    tintSymbol(glass, QStringLiteral("magnifyingglass"), 14, Theme::Colors::edge);
    searchRow->addWidget(glass);
    search_ = new QLineEdit(searchBox);
    search_->setObjectName(QStringLiteral("searchText"));
    search_->setAccessibleName(QStringLiteral("Search lore"));
    search_->setPlaceholderText(QStringLiteral("Search lore..."));
    // The panel around the field draws the outline, so the field has no frame of its own.
    search_->setFrame(false);
    searchRow->addWidget(search_, 1);
    row->addWidget(searchBox, 1);
    row->addStretch();
    categoryFilter_ = new QComboBox(header);
    categoryFilter_->setObjectName(QStringLiteral("selectedCategory"));
    categoryFilter_->setAccessibleName(QStringLiteral("Category"));
    categoryFilter_->setToolTip(QStringLiteral("Category"));
    categoryFilter_->setFixedWidth(180);
    // The data -1 stands for no category, since real ones count from 0. With this row and the
    // separator in front, the first category is row 2 but has data 0, which is why the handler
    // reads the data and not the row.
    categoryFilter_->addItem(QStringLiteral("All Categories"), -1);
    categoryFilter_->insertSeparator(1);
    addCategories(categoryFilter_);
    row->addWidget(categoryFilter_);
    new_ = new QPushButton(QStringLiteral("New Entry"), header);
    new_->setObjectName(QStringLiteral("newEntry"));
    new_->setAccessibleName(QStringLiteral("New Entry"));
    new_->setCursor(Qt::PointingHandCursor);
    // The icon's colour is fixed when it is made, so it has to be made anew together with the
    // button's style.
    onAppearanceChange(new_, [this] {
        styleProminentButton(new_, Theme::Colors::gold);
        new_->setIcon(Icons::tinted(QStringLiteral("plus.circle.fill"), prominentLabel(Theme::Colors::gold)));
    });
    row->addWidget(new_);
    layout->addWidget(header);
    layout->addWidget(Decor::divider(this));

    // The grid stays in this stack for as long as the screen lives; an entry page is added beside
    // it and removed again, so the search and the category choice survive a visit to an entry.
    content_ = new QStackedWidget(this);
    grid_ = new CardGrid(content_);
    grid_->setHoverSpring(Motion::spring(0.3, 0.825));
    grid_->setObjectName(QStringLiteral("loreGrid"));
    grid_->setCardWidths(240, 280);
    auto* empty = new EmptyState(20);
    empty->setContentsMargins(40, 40, 40, 40);
    empty->addSymbol(QStringLiteral("globe.desk.fill"), 60, {Theme::SystemColors::secondary, 0.8});
    empty->addText(QStringLiteral("World Bible Empty"), Theme::Typography::sectionTitle(),
                   {Theme::SystemColors::secondary}, QStringLiteral("emptyTitle"));
    empty->addText(QStringLiteral("Create lore entries for magic systems, history, factions, and more."),
                   Theme::Typography::body(), {Theme::SystemColors::secondary},
                   QStringLiteral("emptyMessage"));
    QPushButton* first = empty->addButton(QStringLiteral("Create First Entry"), QMargins(6, 14, 6, 14), 0,
                                          QStringLiteral("createFirstEntry"));
    grid_->setEmptyState(empty);
    content_->addWidget(grid_);
    layout->addWidget(content_, 1);

    // Translates a record into what the grid asks for. The kind is 1 for each record and has to
    // match the number the delegate is registered under below; a record without an id gets the key
    // "-1".
    rows_ = new RecordListModel<WorldItem>(
        [](const WorldItem& item, int role) -> QVariant {
            switch (role) {
                case CardGrid::KindRole:
                    return 1;
                case CardGrid::KeyRole:
                    return QString::number(item.id.value_or(-1));
                case Qt::DisplayRole:
                case Qt::AccessibleTextRole:
                    return item.name;
                default:
                    return {};
            }
        },
        RecordListModel<WorldItem>::defaultKey(), this);
    // Both functions receive rows of the unfiltered list, so they ask rows_ directly without
    // mapping. The search covers name and definition but not the content.
    filter_ = new WorldItemFilter(
        [this](int row) {
            const WorldItem* item = rows_->recordAt(row);
            return QStringList{item->name, item->definition};
        },
        [this](int row) { return rows_->recordAt(row)->category; }, this);
    filter_->setSourceModel(rows_);
    // The grid's indexes belong to the filter and must be mapped before rows_ is asked: when the
    // search hides the first record, the grid's row 0 is row 1 of the list. The delegate and the
    // click handler both use this.
    const auto itemAt = [this](const QModelIndex& index) {
        return rows_->recordAt(filter_->mapToSource(index));
    };
    card_ = new WorldItemCard(itemAt, this);
    grid_->setDelegate(1, card_);
    grid_->setModel(filter_);

    connect(search_, &QLineEdit::textChanged, filter_, &RecordFilterProxy::setSearchText);
    connect(categoryFilter_, &QComboBox::currentIndexChanged, this, [this] {
        const int index = categoryFilter_->currentData().toInt();
        // A negative index becomes an empty optional, which the filter takes as no restriction.
        filter_->setCategory(
            index < 0 ? std::nullopt : std::optional<WorldCategory>(allCases<WorldCategory>().value(index)));
    });
    connect(grid_, &CardGrid::cardActivated, this, [this, itemAt](const QModelIndex& index) {
        if (const WorldItem* item = itemAt(index)) openEntry(*item);
    });
    for (QPushButton* button : {new_, first})
        connect(button, &QPushButton::clicked, this, &WorldLoreView::openCreateSheet);
    // Replaces the records as a whole whenever the world's items change, and once right away to
    // fill the grid. An open entry page keeps its own copy and is not touched by this.
    const auto refresh = [this] { rows_->setRecords(viewModel_.worldItems()); };
    followFields(this, viewModel_, {WorldArea::Field::worldItems}, refresh);
    refresh();
    // Comes last because opening an entry needs the stack and grid built above. Taking the typing
    // removes it from the world, so it is restored once.
    if (const auto held = UnstoredLoreEdits::take(viewModel_)) {
        // Looks the entry up again by id, as it may have changed or been deleted meanwhile. If it
        // is gone, the held typing goes too; otherwise the page opens on the current record and
        // the typing is compared with that.
        const WorldItem* current = RecordLists::findFirst(viewModel_.worldItems(), held->item.id);
        if (current) {
            openEntry(*current);
            dossier_->resumeEditing(held->definition, held->content, held->failure);
        }
    }
}

// Runs while the child widgets still exist, since QWidget's own destructor deletes them later; the
// page's fields and error can therefore still be read. A page already closed has left dossier_
// null, so discarded typing is not stored here.
WorldLoreView::~WorldLoreView() {
    // Typing the library refused stays with the world rather than going with the page.
    if (dossier_ && !dossier_->storeEdits()) {
        viewModel_.reportLoreEditsNotStored(dossier_->item(), false);
        // Not a leak: the new object makes itself a child of the view model, which therefore has
        // to outlive this screen.
        new UnstoredLoreEdits(viewModel_, dossier_->item(), dossier_->definitionField()->text(),
                              dossier_->contentField()->toPlainText(), dossier_->errorText());
    }
}

// An open page is closed first, so the stack holds one entry page at most. The callback handed
// over is what the page calls after Back or a successful delete.
void WorldLoreView::openEntry(const WorldItem& item) {
    closeEntry();
    dossier_ = new WorldItemDossierView(
        viewModel_, item, [this] { closeEntry(); }, content_);
    content_->addWidget(dossier_);
    content_->setCurrentWidget(dossier_);
}

// The grid is brought forward before the page leaves the stack. removeWidget neither deletes nor
// hides the page, so both are done here, and clearing the pointer makes a second call do nothing.
void WorldLoreView::closeEntry() {
    if (!dossier_) return;
    content_->setCurrentWidget(grid_);
    content_->removeWidget(dossier_);
    // Asked from inside the page's own buttons: it goes once they have returned.
    dossier_->hide();
    dossier_->deleteLater();
    dossier_ = nullptr;
}

// open() returns at once and the sheet deletes itself when closed, so the returned pointer is good
// only until then.
CreateWorldItemSheet* WorldLoreView::openCreateSheet() {
    auto* sheet = new CreateWorldItemSheet(viewModel_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

}  // namespace quillory

#include "moc_WorldLoreView.cpp"
