/*
 * Draws the rows of the chapter list, answers their tooltips and sets up the inline rename field.
 * The list's delegate asks the model behind an index which kind of row it is, hands chapter and
 * scene rows to two delegates it owns, and paints the add rows itself. A few rectangle functions
 * place the parts of a row, and painting, tooltips and the rename field share them, so a change
 * there moves all three. Painting goes from right to left: trailing items take their width first
 * and the title is cut to what remains. Rename keys leave as signals, and nothing here stores the
 * text.
 */
#include "Views/Chapters/ChapterRows.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

#include "Views/Chapters/ChapterTreeModel.h"
#include "Views/Components/Decor.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Kind = ChapterTreeModel::Kind;

// Pixels: the inset before the chevron, dot or plus, the inset after the word count, and the gap
// between neighbouring parts of a row.
constexpr int kLeading = 6;
constexpr int kTrailing = 10;
constexpr int kSpacing = 6;

// Sized in pixels, like the row geometry the text has to fit.
QFont serifFont(int size, QFont::Weight weight) {
    QFont f(Fonts::serifFamily());
    f.setPixelSize(size);
    f.setWeight(weight);
    return f;
}

// Gives null for an invalid index or one from another model, such as a proxy. Callers use the
// result unchecked, so they need an index that comes straight from a ChapterTreeModel.
const ChapterTreeModel* treeModel(const QModelIndex& index) {
    return qobject_cast<const ChapterTreeModel*>(index.model());
}

// Draws `text` right-aligned ending at `right`; returns its left edge.
int drawTrailing(QPainter* painter, int right, const QRect& row, const QString& text, const QFont& font,
                 const QColor& color) {
    // With nothing to draw the edge comes back unmoved, so the next item to the left takes the
    // room.
    if (text.isEmpty()) return right;
    const int width = QFontMetrics(font).horizontalAdvance(text);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(QRect(right - width, row.top(), width, row.height()), Qt::AlignVCenter | Qt::AlignRight,
                      text);
    // The same rectangle, flags and text as the drawing above; keep the two calls in step.
    InkAreas::noteText(*painter, QRect(right - width, row.top(), width, row.height()),
                       Qt::AlignVCenter | Qt::AlignRight, text);
    return right - width;
}

void drawTitle(QPainter* painter, const QRect& rect, const QString& text, const QFont& font,
               const QColor& color) {
    painter->setFont(font);
    painter->setPen(color);
    // Callers shorten the title with setRight, which in a narrow row can put its right edge left
    // of its start. The clamp turns that negative width into 0.
    const QString elided = elidedText(QFontMetrics(font), text, Qt::ElideRight, std::max(0, rect.width()));
    painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, elided);
    InkAreas::noteText(*painter, rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, elided);
}

void drawPlus(QPainter* painter, const QRectF& box, const QColor& color, qreal stroke) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = box.center();
    // Half the shorter side, less half a pixel: an 8 px box gives arms of 3.5 px. The round caps
    // reach another half stroke beyond that.
    const qreal arm = std::min(box.width(), box.height()) / 2 - 0.5;
    painter->drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    painter->drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    painter->restore();
}

// True means the event is used up, which lets callers chain zones with || until one answers.
// `zone` is in viewport coordinates, like the event's position, and Qt hides the tip once the
// pointer leaves it.
bool showToolTip(QHelpEvent* event, QAbstractItemView* view, const QRect& zone, const QString& text) {
    if (event->type() != QEvent::ToolTip || !zone.contains(event->pos())) return false;
    QToolTip::showText(event->globalPos(), text, view->viewport(), zone);
    return true;
}

// A title cut short in `zone` shows whole on hover there.
bool showCutTitle(QHelpEvent* event, QAbstractItemView* view, const QRect& zone, const QString& title,
                  const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(title) > zone.width() &&
           showToolTip(event, view, zone, title);
}

}  // namespace

QColor indicatorColor(ContentStatus status) {
    switch (status) {
        case ContentStatus::draft:
            return Theme::Colors::edge;
        case ContentStatus::revision:
            return Theme::SystemColors::orange;
        case ContentStatus::complete:
            return Theme::Colors::glyph(Theme::Colors::forest);
        case ContentStatus::cut:
            return withOpacity(Theme::SystemColors::red, 0.6);
    }
    // Reached only by a value outside the four cases above.
    return Theme::Colors::inkDust;
}

// --- Chapter header ---

QRect ChapterHeaderRow::chevronRect(const QRect& row) {
    return QRect(row.left() + kLeading, row.top(), 12, row.height());
}

// Placed from the right edge, since the word count's width decides where the plus can stand. In a
// row spanning x 0 to 199 with a count 30 px wide, left is 199 - 10 - 30 - 6 - 16 + 3 = 140; the
// plus covers 140 to 155 and the count starts at 159. The font and the "w" suffix must match those
// in paint, or the two would overlap or drift apart.
QRect ChapterHeaderRow::addSceneRect(const QRect& row, qint64 wordCount) {
    const int size = 16;
    const int words =
        QFontMetrics(Theme::systemFont(10)).horizontalAdvance(QString::number(wordCount) + u'w');
    return QRect(row.right() - kTrailing - words - kSpacing - size + 3, row.center().y() - size / 2, size,
                 size);
}

// The widest the title can be, with no room kept for the count or plus; paint and helpEvent pull
// its right edge in. In a row spanning 0 to 199 the chevron covers 6 to 17, so the title starts at
// 24 and is 165 px wide. The rename field uses this full width.
QRect ChapterHeaderRow::titleRect(const QRect& row) {
    const int left = chevronRect(row).right() + 1 + kSpacing;
    return QRect(left, row.top(), std::max(0, row.right() - kTrailing - left), row.height());
}

// A single scene gets no number, and a hovered row gives the place to the plus.
QString ChapterHeaderRow::countText(qsizetype sceneCount, bool hovered) {
    return !hovered && sceneCount >= 2 ? QString::number(sceneCount) : QString();
}

// `right` is the running left edge of what has been drawn so far: word count, then plus or scene
// count, then the title in the rest. Selection is asked of the model, while hover and editing come
// from the style option.
void ChapterHeaderRow::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const ChapterTreeModel::ChapterRow* row = treeModel(index)->chapterOf(index);
    if (!row) return;
    const Chapter& chapter = row->chapter;
    const bool expanded = treeModel(index)->isExpanded(*chapter.id);
    const bool selected = treeModel(index)->isSelected(index);
    const bool hovered = option.state & QStyle::State_MouseOver;
    const QRect rect = option.rect;
    painter->save();

    // Chevron: points right, or down while expanded.
    const QRectF chevron = QRectF(chevronRect(rect)).adjusted(2.5, 0, -2.5, 0);
    // Both shapes are drawn around this centre: 3 px wide and 6 high pointing right, 6 wide and 3
    // high pointing down.
    const QPointF c = chevron.center();
    const qreal arm = 3;
    QPainterPath path;
    if (expanded) {
        path.moveTo(c.x() - arm, c.y() - arm / 2);
        path.lineTo(c.x(), c.y() + arm / 2);
        path.lineTo(c.x() + arm, c.y() - arm / 2);
    } else {
        path.moveTo(c.x() - arm / 2, c.y() - arm);
        path.lineTo(c.x() + arm / 2, c.y());
        path.lineTo(c.x() - arm / 2, c.y() + arm);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(
        QPen(withOpacity(Theme::Colors::sepia, 0.7), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);

    // The rename field lies over the rest of the row, so only the chevron is drawn. The painter
    // has to be restored on this way out too.
    if (option.state & QStyle::State_Editing) {
        painter->restore();
        return;
    }

    const QFont small = Theme::systemFont(10);
    int right = rect.right() - kTrailing;
    right = drawTrailing(painter, right, rect, QString::number(chapter.wordCount) + u'w', small,
                         Theme::Colors::text(Theme::Colors::inkDust));
    // The plus takes its place from addSceneRect rather than from `right`, so it is drawn exactly
    // where helpEvent looks for it. The 4 px inset makes the drawn sign smaller than the zone that
    // answers.
    if (hovered) {
        const QRect plus = addSceneRect(rect, chapter.wordCount);
        drawPlus(painter, QRectF(plus).adjusted(4, 4, -4, -4), Theme::Colors::glyph(Theme::Colors::gold),
                 1.8);
        right = plus.left();
    } else {
        const QString count = countText(row->scenes.size(), false);
        if (!count.isEmpty())
            right = drawTrailing(painter, right - kSpacing, rect, count, small,
                                 Theme::Colors::text(Theme::Colors::inkDust));
    }
    // QRect's right edge is the last pixel inside, hence the extra 1 after the 4 px gap. With the
    // plus starting at 140, the title ends at 135.
    QRect title = titleRect(rect);
    title.setRight(right - 4 - 1);
    drawTitle(painter, title, chapter.title, serifFont(12, selected ? QFont::DemiBold : QFont::Medium),
              Theme::Colors::ink);
    painter->restore();
}

QSize ChapterHeaderRow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), height);
}

bool ChapterHeaderRow::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    const ChapterTreeModel::ChapterRow* row = treeModel(index)->chapterOf(index);
    if (!row) return false;
    const bool expanded = treeModel(index)->isExpanded(*row->chapter.id);
    // Hovered, the title ends where the plus begins.
    QRect title = titleRect(option.rect);
    title.setRight(addSceneRect(option.rect, row->chapter.wordCount).left() - 4 - 1);
    // The font has to be the one paint uses, bold when selected, because its width decides whether
    // the title counts as cut.
    const QFont font = serifFont(12, treeModel(index)->isSelected(index) ? QFont::DemiBold : QFont::Medium);
    // Tried in order until one zone answers. A title that fits shows no tip and falls through to
    // the rest.
    return showCutTitle(event, view, title, row->chapter.title, font) ||
           showToolTip(event, view, chevronRect(option.rect),
                       expanded ? QStringLiteral("Collapse scenes") : QStringLiteral("Expand scenes")) ||
           showToolTip(event, view, addSceneRect(option.rect, row->chapter.wordCount),
                       QStringLiteral("Add scene to this chapter")) ||
           QStyledItemDelegate::helpEvent(event, view, option, index);
}

// --- Scene row ---

QRect SceneRowView::dotRect(const QRect& row) {
    // Six pixels around the middle: in a row 24 px high from y 0 the centre is 11, so the dot
    // covers 9 to 14 with 9 px free on either side.
    return QRect(row.left() + kLeading + indent, row.center().y() - 2, 6, 6);
}

QRect SceneRowView::titleRect(const QRect& row) {
    const int left = dotRect(row).right() + 1 + kSpacing;
    return QRect(left, row.top(), std::max(0, row.right() - kTrailing - left), row.height());
}

// The selection's fill goes down first, under everything else. Fill and dot stay while the title
// is being edited; only the count and title give way to the field.
void SceneRowView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const ChapterTreeModel::SceneRow* row = treeModel(index)->sceneAt(index);
    if (!row) return;
    const Scene& scene = row->scene;
    const bool selected = treeModel(index)->isSelected(index);
    const QRect rect = option.rect;
    painter->save();
    if (selected) painter->fillRect(rect, withOpacity(Theme::Colors::gold, 0.15));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(indicatorColor(scene.status));
    painter->drawEllipse(QRectF(dotRect(rect)));

    if (!(option.state & QStyle::State_Editing)) {
        int right = rect.right() - kTrailing;
        // Read on the selection's gold where it lies under the row.
        const QColor ground =
            selected ? paintedOver(withOpacity(Theme::Colors::gold, 0.15), Theme::Colors::parchment.color())
                     : Theme::Colors::parchment.color();
        // A scene without words shows no count, and its title runs on into that space. Otherwise
        // `right` ends 4 px left of the count.
        if (scene.wordCount >= 1)
            right = drawTrailing(painter, right, rect, QString::number(scene.wordCount) + u'w',
                                 Theme::systemFont(10),
                                 Theme::readableOn(Theme::Colors::text(Theme::Colors::inkDust), ground,
                                                   Theme::kBodyTextContrast + 0.4)) -
                    4;
        const bool cut = scene.status == ContentStatus::cut;
        QFont font = Theme::systemFont(11, selected ? QFont::DemiBold : QFont::Normal);
        font.setStrikeOut(cut);
        QRect title = titleRect(rect);
        title.setRight(right - 1);
        drawTitle(painter, title, row->title, font,
                  cut ? Theme::readableOn(Theme::Colors::text(Theme::Colors::inkDust), ground,
                                          Theme::kBodyTextContrast + 0.4)
                      : withOpacity(Theme::Colors::ink, 0.85));
    }
    painter->restore();
}

QSize SceneRowView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), height);
}

bool SceneRowView::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    const ChapterTreeModel::SceneRow* row = treeModel(index)->sceneAt(index);
    // The zone is 3 px wider than the dot on each side, 12 px in all, to be easier to hit. The
    // title starts 6 px after the dot, so the two zones stay apart.
    if (row &&
        showToolTip(event, view, dotRect(option.rect).adjusted(-3, -3, 3, 3), displayName(row->scene.status)))
        return true;
    if (row) {
        // Arrives at the same right edge as paint by another way: titleRect already ends at the
        // trailing inset, so only the count's width and the 4 px gap come off. Change both
        // together.
        QRect title = titleRect(option.rect);
        if (row->scene.wordCount >= 1)
            title.setRight(title.right() - 4 -
                           QFontMetrics(Theme::systemFont(10))
                               .horizontalAdvance(QString::number(row->scene.wordCount) + u'w'));
        const QFont font =
            Theme::systemFont(11, treeModel(index)->isSelected(index) ? QFont::DemiBold : QFont::Normal);
        if (showCutTitle(event, view, title, row->title, font)) return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// --- The list's delegate ---

ChapterListDelegate::ChapterListDelegate(QObject* parent)
    : QStyledItemDelegate(parent), header_(new ChapterHeaderRow(this)), scene_(new SceneRowView(this)) {}

const ChapterTreeModel* ChapterListDelegate::model(const QModelIndex& index) const {
    return treeModel(index);
}

void ChapterListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // The default takes both add rows. The ring is painted after the switch so that it lies on top
    // of the row's own fill.
    switch (model(index)->kindOf(index)) {
        case Kind::chapter:
            header_->paint(painter, option, index);
            break;
        case Kind::scene:
            scene_->paint(painter, option, index);
            break;
        default:
            paintAddRow(painter, option, index);
            break;
    }
    // The row the keyboard is on, which Return opens, whatever its kind.
    Decor::paintCurrentRing(painter, option, QRectF(option.rect).adjusted(1, 0, -1, 0), 4);
}

void ChapterListDelegate::paintAddRow(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const bool addScene = model(index)->kindOf(index) == Kind::addScene;
    const QFont font = Theme::systemFont(addScene ? 11 : 12);
    const QColor color = addScene ? QColor(Theme::Colors::text(Theme::Colors::sepia))
                                  : QColor(Theme::Colors::text(Theme::Colors::gold));
    const int left = option.rect.left() + kLeading + (addScene ? SceneRowView::indent : 0);
    // The plus is sized from the text's ascent, so it follows the larger font of the add-chapter
    // row.
    const int size = QFontMetrics(font).ascent() - 2;
    painter->save();
    if (option.state & QStyle::State_MouseOver) painter->fillRect(option.rect, withOpacity(color, 0.08));
    // The added half pixel puts the plus's centre in the middle of the row's centre pixel.
    drawPlus(painter, QRectF(left, option.rect.center().y() - size / 2.0 + 0.5, size, size), color, 1.4);
    drawTitle(painter, QRect(left + size + 5, option.rect.top(), option.rect.width(), option.rect.height()),
              index.data().toString(), font, color);
    painter->restore();
}

QSize ChapterListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    switch (model(index)->kindOf(index)) {
        case Kind::chapter:
            return header_->sizeHint(option, index);
        case Kind::scene:
        case Kind::addScene:
            return QSize(option.rect.width(), SceneRowView::height);
        case Kind::addChapter:
            return QSize(option.rect.width(), 32);
    }
    // An invalid size, for a kind outside the four above.
    return {};
}

bool ChapterListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    // The list asks for the empty space below its rows too.
    if (!index.isValid()) return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Needs a valid index, since an invalid one has no model to ask; the return above sees to
    // that.
    switch (model(index)->kindOf(index)) {
        case Kind::chapter:
            return header_->helpEvent(event, view, option, index);
        case Kind::scene:
            return scene_->helpEvent(event, view, option, index);
        default:
            return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
}

QWidget* ChapterListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
    // Whatever is not a chapter gets the scene's names and smaller font.
    const bool chapter = model(index)->kindOf(index) == Kind::chapter;
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("renameField"));
    field->setAccessibleName(chapter ? QStringLiteral("Chapter title") : QStringLiteral("Scene title"));
    field->setPlaceholderText(chapter ? QStringLiteral("Title") : QStringLiteral("Scene title"));
    field->setFont(Theme::systemFont(chapter ? 12 : 11));
    // The field takes the row's height: a pixel lower than Qt sets it, its line is centred there and a
    // Thai mark above it clears the field's edge; two pixels in, its first letter clears it too.
    field->setTextMargins(2, 1, 2, -1);
    return field;
}

void ChapterListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    const bool chapter = model(index)->kindOf(index) == Kind::chapter;
    // The title's full width, over the place of the word count, which paint leaves out during
    // editing. Only the left edge moves 3 px out, so the field's frame and inner margin don't push
    // the text far from where the title stood.
    QRect rect = chapter ? ChapterHeaderRow::titleRect(option.rect) : SceneRowView::titleRect(option.rect);
    rect.setLeft(rect.left() - 3);
    // Within its row, so it covers none of the next and its edge shows whole on the list's first row.
    editor->setGeometry(rect);
}

// Qt's item views install the delegate as event filter on the editors they open, which is how the
// field's keys arrive here. Return, Enter and Escape only send a signal: whoever receives it has
// to read the text and close the field.
bool ChapterListDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Taken here, so the key goes no further (the tree would act on its current row).
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Escape:
                Q_EMIT cancelRequested();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Q_EMIT commitRequested();
                return true;
            default:
                break;
        }
    }
    // Not the base filter: it would store the field's text when it loses focus.
    return QObject::eventFilter(object, event);
}

}  // namespace quillory

#include "moc_ChapterRows.cpp"
