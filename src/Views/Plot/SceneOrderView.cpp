/*
 * Lists a book's scenes in order beside a panel of advice and a legend. Data reaches the screen
 * through refresh, which runs once at construction and again when one of the followed fields
 * changes: it works out the same-character runs, fills the model and rebuilds the advice if its
 * text differs. The delegate reads whole records from the model by index and paints them, with a
 * fixed row height and the widths shared out per row. Return on the current row leads through
 * eventFilter to the outline, which opens the scene.
 */
#include "Views/Plot/SceneOrderView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtMath>

#include "Platform/Graphemes.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/ThreadsArea.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/SplitPanes.h"
#include "Views/Plot/POVCharacterInitial.h"
#include "Views/Plot/POVMarks.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"

namespace quillory {

namespace {

using Field = ThreadsArea::Field;

constexpr int kSide = 16;     // the row's inset on both sides
constexpr int kPadding = 8;   // above and below a row's content
constexpr int kSpacing = 12;  // between a row's parts
constexpr int kBadge = 28;
constexpr int kNumberWidth = 28;

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

// A title or name may hold line breaks, while each text here is drawn on a single line. The three
// kinds of break become spaces; the text is taken by value, so the record keeps its own.
QString oneLine(QString text) {
    return text.replace(u'\n', u' ')
        .replace(QChar::LineSeparator, u' ')
        .replace(QChar::ParagraphSeparator, u' ');
}

// A 16-point swatch of `color` at `opacity` beside its meaning.
QWidget* legendRow(Theme::Color color, double opacity, const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* swatch = new Decor::RoundedPanel(Decor::RoundedPanel::tint(color, opacity), 3, row);
    swatch->setFixedSize(16, 16);
    layout->addWidget(swatch);
    layout->addWidget(tintedLabel(text, Theme::TextStyles::caption(), Theme::Colors::sepia, row));
    layout->addStretch();
    return row;
}

// One piece of advice: its leading emoji in the colour emoji face (the platform's text face draws some
// of them in black and white), the rest wrapped beside it.
QWidget* suggestionLine(const QString& text, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("suggestion"));
    line->setAccessibleName(text);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(kSide, 8, kSide, 8);
    row->setSpacing(4);
    // A whole grapheme is taken, since one emoji may consist of several characters that must not
    // be torn apart.
    const QString emoji = Graphemes::prefix(text, 1);
    const QFont font = Theme::TextStyles::subheadline();
    QString rest = text;
    // Text that starts with a letter or a digit has no mark and stays whole. An emoji outside the
    // basic plane begins with a surrogate, which is neither, so it passes the test.
    if (!emoji.isEmpty() && !emoji.at(0).isLetterOrNumber()) {
        QFont emojiFont = font;
        emojiFont.setFamilies({QStringLiteral("Noto Color Emoji")});
        auto* mark = new QLabel(emoji, line);
        mark->setFont(emojiFont);
        mark->setTextFormat(Qt::PlainText);
        row->addWidget(mark, 0, Qt::AlignTop);
        // Both size and mid count UTF-16 units, so the cut falls right behind the mark; trimming
        // drops the space after it.
        rest = text.mid(emoji.size()).trimmed();
    }
    // A character's name in it may hold a word wider than the pane: it breaks inside the line.
    QLabel* words = paragraphLabel(rest, font, Theme::Colors::ink, 1, line);
    row->addWidget(words, 1);
    return line;
}

// Rows are of one height whatever their texts: each line keeps room for the tallest script the
// application has fonts for, so a Thai chapter keeps the marks above its letters.
int lineHeight(const QFont& font) {
    // Rounded up, since a line cut to the lower whole pixel could lose part of its marks.
    return int(std::ceil(Fonts::anyScriptLineHeight(font)));
}

}  // namespace

// --- SceneOrderRowDelegate ---

SceneOrderRowDelegate::SceneOrderRowDelegate(const SceneOrderModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

bool SceneOrderRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                      const QStyleOptionViewItem& option, const QModelIndex& index) {
    // An index without a record gives null and goes straight to the base class, as does a hover
    // that showed no shortened text.
    const SceneOrderRow* row = model_.recordAt(index);
    if (row && showCutTextsOnHover(event, view, option, index, *this,
                                   {row->title, row->chapter.title, row->characterName.value_or(QString())}))
        return true;
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize SceneOrderRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Depends on fonts alone, not on the index, which the list's uniform item sizes require. With
    // line heights of 20 and 16 the text needs 38, more than the badge's 28, so the row is 38 + 16
    // = 54 high. The paint method must use the same line heights and gap, or the text no longer
    // fits the padding.
    const int text =
        lineHeight(bold(Theme::TextStyles::subheadline())) + 2 + lineHeight(Theme::TextStyles::caption());
    return {400, std::max(kBadge, text) + 2 * kPadding};
}

// Works inwards from both ends: x moves right past the number and the badge, right moves left past
// the warning and the word count, and the title and the line under it share what remains between
// them. Each part must therefore move its own edge on before the next is placed.
void SceneOrderRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const SceneOrderRow* row = model_.recordAt(index);
    if (!row) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    // The tint goes down first, so that the ring of the current row stays visible on top of it.
    if (const std::optional<QColor> tint = row->tint()) painter->fillRect(rect, *tint);
    Decor::paintCurrentRing(painter, option, QRectF(rect).adjusted(2, 1, -2, -1), 4);

    const QFont caption = Theme::TextStyles::caption();
    const QFontMetrics captionMetrics(caption);
    // The fixed parts add up to 16 + 28 + 12 + 28 + 12 = 96, so titles start 96 from the row's
    // left edge whatever the number or badge shows.
    int x = rect.left() + kSide;
    const int midY = rect.center().y();

    // The position in the book.
    painter->setFont(caption);
    painter->setPen(Theme::Colors::text(Theme::Colors::sepia).color());
    painter->drawText(QRect(x, rect.top(), kNumberWidth, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                      QString::number(row->index + 1));
    InkAreas::noteText(*painter, QRect(x, rect.top(), kNumberWidth, rect.height()),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(row->index + 1));
    x += kNumberWidth + kSpacing;

    // The point-of-view badge.
    const QRectF badge(x, midY - kBadge / 2.0, kBadge, kBadge);
    // A scene without a character still fills the badge's place, with a question mark on a pale
    // disc, so the texts of all rows line up.
    if (row->characterName) {
        POVCharacterInitial::paint(*painter, badge, *row->characterName);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::SystemColors::secondary.color(0.2));
        painter->drawEllipse(badge);
        painter->setFont(bold(caption));
        painter->setPen(Theme::Colors::sepia.color());
        painter->drawText(badge, Qt::AlignCenter, QStringLiteral("?"));
        InkAreas::noteText(*painter, badge, Qt::AlignCenter, QStringLiteral("?"));
    }
    x += kBadge + kSpacing;

    // Trailing: the run mark, then the words over the conflict mark.
    int right = rect.right() - kSide;
    if (row->isRunWarning) {
        // The mark is sized from the caption font, so it grows with the text; a row without it
        // gives the space to the texts.
        const int size = captionMetrics.height() - 1;
        paintPOVMark(*painter, QRectF(right - size, midY - size / 2.0, size, size), POVMark::warningTriangle,
                     Theme::SystemColors::orange.color());
        right -= size + kSpacing;
    }
    const QString words = QString::number(row->scene.wordCount);
    const std::optional<Theme::Color> conflict = conflictColor(row->scene.conflict);
    const int boltSize = QFontMetrics(Theme::TextStyles::caption2()).height() - 2;
    // The word count is centred alone, or as a block with the bolt: a caption height of 15 and a
    // bolt of 12 make 15 + 2 + 12 = 29, so the count moves up when there is a conflict.
    const int trailingHeight = captionMetrics.height() + (conflict ? 2 + boltSize : 0);
    const int trailingTop = midY - trailingHeight / 2;
    const int wordsWidth = captionMetrics.horizontalAdvance(words);
    painter->setFont(caption);
    painter->setPen(Theme::Colors::sepia.color());
    painter->drawText(QRect(right - wordsWidth, trailingTop, wordsWidth, captionMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, words);
    InkAreas::noteText(*painter, QRect(right - wordsWidth, trailingTop, wordsWidth, captionMetrics.height()),
                       Qt::AlignRight | Qt::AlignVCenter, words);
    if (conflict)
        paintPOVMark(*painter,
                     QRectF(right - boltSize, trailingTop + captionMetrics.height() + 2, boltSize, boltSize),
                     POVMark::bolt, conflict->color());
    // The bolt's width is reserved even without a conflict, so for the same word count the title
    // keeps the same room either way.
    right -= std::max(wordsWidth, boltSize) + kSpacing;

    // Title over chapter and character.
    const int width = std::max(0, right - x);
    const QFont titleFont = bold(Theme::TextStyles::subheadline());
    const QFontMetrics titleMetrics(titleFont);
    // Uses the same heights as sizeHint rather than those of this row's own text, so baselines do
    // not shift between scripts.
    const int titleHeight = lineHeight(titleFont);
    const int captionHeight = lineHeight(caption);
    const int textHeight = titleHeight + 2 + captionHeight;
    const int top = midY - textHeight / 2;
    painter->setFont(titleFont);
    painter->setPen(Theme::Colors::ink.color());
    const QString title = elidedText(titleMetrics, oneLine(row->title), Qt::ElideRight, width);
    painter->drawText(QRect(x, top, width, titleHeight),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    InkAreas::noteText(*painter, QRect(x, top, width, titleHeight),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    const int lineTop = top + titleHeight + 2;
    const QString chapter = oneLine(row->chapter.title);
    int chapterWidth = width;
    QString name;
    int nameWidth = 0;
    const QString separator = QStringLiteral(" · ");
    const int separatorWidth = captionMetrics.horizontalAdvance(separator);
    if (row->characterName) {
        name = oneLine(*row->characterName);
        // The separator is paid for first; in a row too narrow even for that, the room is 0 and
        // not negative.
        const int room = std::max(0, width - separatorWidth);
        // Measured as drawn, rounded up: a width rounded down would cut a name that fits.
        const QFontMetricsF exact(caption);
        // The name gets its full width if that fits in half the room or in what the chapter leaves
        // free. In a room of 200, a chapter of 60 and a name of 180 get 60 and 140; a chapter of
        // 180 and a name of 60 get 140 and 60; two texts of 180 get 100 each.
        nameWidth = std::min(qCeil(exact.horizontalAdvance(name)),
                             std::max(room / 2, room - qCeil(exact.horizontalAdvance(chapter))));
        chapterWidth = room - nameWidth;
    }
    const QString shownChapter = elidedText(captionMetrics, chapter, Qt::ElideRight, chapterWidth);
    painter->setFont(caption);
    painter->setPen(Theme::Colors::sepia.color());
    painter->drawText(QRect(x, lineTop, chapterWidth, captionHeight),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownChapter);
    InkAreas::noteText(*painter, QRect(x, lineTop, chapterWidth, captionHeight),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownChapter);
    if (row->characterName) {
        // Follows the chapter's text as shown, not the width set aside for it, so a short chapter
        // leaves no gap before the separator.
        int nameX = x + captionMetrics.horizontalAdvance(shownChapter);
        painter->setPen(Theme::Colors::sepia.color(0.5));
        painter->drawText(QRect(nameX, lineTop, separatorWidth, captionHeight),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, separator);
        nameX += separatorWidth;
        painter->setPen(Theme::readableOn(povColor(*row->characterName), Theme::Colors::parchment.color(),
                                          Theme::kBodyTextContrast + 0.4));
        // Shortened to the width worked out above; the tooltip offers the full name from the
        // record.
        name = elidedText(captionMetrics, name, Qt::ElideRight, nameWidth);
        painter->drawText(QRect(nameX, lineTop, nameWidth, captionHeight),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        InkAreas::noteText(*painter, QRect(nameX, lineTop, nameWidth, captionHeight),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    }

    // A hairline under the row, from its text on.
    painter->setPen(QPen(Theme::Colors::sepia.color(0.12), 1));
    // The half centres the one-wide pen on the row's last line of pixels, which keeps it from
    // being spread over two.
    painter->drawLine(QPointF(rect.left() + kSide + kNumberWidth + kSpacing, rect.bottom() + 0.5),
                      QPointF(rect.right(), rect.bottom() + 0.5));
    painter->restore();
}

// --- SceneOrderView ---

SceneOrderView::SceneOrderView(ThreadsArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("sceneOrderView"));
    QSplitter* split = tabSplitter(this, QStringLiteral("sceneOrderSplit"));
    QWidget* panel = nullptr;
    QVBoxLayout* panelColumn = sidePane(split, QStringLiteral("suggestionPanel"), 220, 300, &panel);
    fillWith(panel, Theme::Colors::vellum);
    QLabel* title = tintedLabel(QStringLiteral("Suggestions"), Theme::TextStyles::headline(),
                                Theme::Colors::sepia, panel);
    title->setContentsMargins(kSide, kSide, kSide, 8);
    panelColumn->addWidget(title);
    suggestionsColumn_ = new QVBoxLayout;
    suggestionsColumn_->setSpacing(0);
    panelColumn->addLayout(suggestionsColumn_);
    panelColumn->addStretch();
    auto* legend = new QVBoxLayout;
    legend->setContentsMargins(kSide, kSide, kSide, kSide);
    legend->setSpacing(8);
    legend->addWidget(tintedLabel(QStringLiteral("Legend"), bold(Theme::TextStyles::caption()),
                                  Theme::Colors::sepia, panel));
    legend->addWidget(
        legendRow(Theme::SystemColors::orange, 0.25, QStringLiteral("Consecutive same-POV run"), panel));
    legend->addWidget(
        legendRow(Theme::SystemColors::secondary, 0.15, QStringLiteral("No POV assigned"), panel));
    panelColumn->addLayout(legend);

    body_ = new QStackedWidget(split);
    // The first function gives the title for display and for assistive tools, while the delegate
    // takes everything else from the record itself. The second returns the scene's id for a row.
    model_ = new SceneOrderModel(
        [](const SceneOrderRow& row, int role) -> QVariant {
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return row.title;
            return {};
        },
        [](const SceneOrderRow& row) { return row.scene.id; }, this);
    list_ = new QListView(body_);
    list_->setObjectName(QStringLiteral("sceneOrderList"));
    list_->setAccessibleName(QStringLiteral("Scene Order"));
    list_->setFrameShape(QFrame::NoFrame);
    // Turning selection off does not stop the arrow keys from moving the current row, which is
    // what the ring and the Return key go by.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    // Reached by Tab from the view selector; Return opens the current row's scene.
    list_->installEventFilter(this);
    // Lets the list measure one row for all, which holds as long as sizeHint ignores the index.
    list_->setUniformItemSizes(true);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setModel(model_);
    // The delegate works on this very model, so the model must live as long as the delegate
    // paints.
    list_->setItemDelegate(new SceneOrderRowDelegate(*model_, list_));
    fillWith(list_->viewport(), Theme::Colors::paper);
    body_->addWidget(list_);

    auto* empty = new EmptyState(20, body_);
    empty->setObjectName(QStringLiteral("sceneOrderEmptyState"));
    empty->addSymbol(QStringLiteral("list.number"), 48, {Theme::Colors::sepia, 0.3});
    empty->addText(QStringLiteral("No scenes in this manuscript"), Theme::TextStyles::title3(),
                   {Theme::Colors::sepia}, QStringLiteral("sceneOrderEmptyTitle"));
    fillWith(empty, Theme::Colors::parchment);
    emptyState_ = empty;
    body_->addWidget(emptyState_);

    placePanes(split, panel, body_, 260);

    // The plot-thread area relays the timeline and the characters with its screen time.
    followFields(this, viewModel, {Field::timelineItems, Field::characters, Field::povCharacterStats},
                 [this] { refresh(); });
    // Fills the view at once, without waiting for a field to change.
    refresh();
}

bool SceneOrderView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Other keys, and Return with Ctrl, Shift or Alt, go on to the list, so its own navigation
    // keeps working.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    const SceneOrderRow* row = model_->recordAt(list_->currentIndex());
    // With an empty list or no current row there is nothing to open, and the key is left to the
    // list.
    if (!row) return false;
    // The row goes with the list when the chapters take the window's place.
    const SceneOrderRow chosen = *row;
    viewModel_.outline().navigateToSceneFromTimeline(chosen.scene, chosen.chapter);
    // Reports the key as handled, so the list does not act on it too; no member is read after the
    // call, since the list may be gone by then.
    return true;
}

void SceneOrderView::refresh() {
    const QList<TimelineItem>& items = viewModel_.timelineItems();
    // Worked out once and given to both the rows and the advice, so the marked runs and the text
    // about them agree.
    const QSet<int> runs = runWarnings(items);
    model_->setRecords(sceneOrderRows(items, viewModel_.characters(), runs));
    list_->viewport()->update();  // positions and marks follow the whole list
    // The model is filled before this choice, so with no scenes the list behind the empty state is
    // empty as well.
    body_->setCurrentWidget(items.isEmpty() ? emptyState_ : static_cast<QWidget*>(list_));

    const QStringList advice = suggestions(items, viewModel_.povCharacterStats(), runs);
    // Unchanged advice keeps its widgets, which spares a rebuild on each change of the timeline.
    // An empty column goes on to the rebuild, which does nothing if there is no advice.
    if (advice == shownSuggestions_ && suggestionsColumn_->count() > 0) return;
    shownSuggestions_ = advice;
    // takeAt hands over the layout item, but the widget in it still belongs to the panel, so both
    // are deleted, the widget first because it is reached through the item.
    while (QLayoutItem* item = suggestionsColumn_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The column is a nested layout without a widget of its own; parentWidget finds the panel,
    // which becomes the owner of the new lines.
    auto* panel = suggestionsColumn_->parentWidget();
    for (const QString& text : advice) {
        suggestionsColumn_->addWidget(suggestionLine(text, panel));
        // A wrapper one pixel high gives the divider the side inset that the column lacks. Each
        // piece of advice thus adds two items, and three pieces make six, the last one a rule.
        auto* rule = new QWidget(panel);
        rule->setFixedHeight(1);
        auto* ruleRow = new QHBoxLayout(rule);
        ruleRow->setContentsMargins(kSide, 0, kSide, 0);
        ruleRow->addWidget(Decor::divider(rule));
        suggestionsColumn_->addWidget(rule);
    }
}

}  // namespace quillory

#include "moc_SceneOrderView.cpp"
