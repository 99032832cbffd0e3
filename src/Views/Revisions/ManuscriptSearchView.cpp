/*
 * Finds text across the manuscript's scenes and replaces it, from one dialog. A change to the find
 * field or an option restarts a single-shot timer; when it fires, runSearch fetches the matches
 * from the editor, gives them to the tree model and opens the chapters. refreshStatus then derives
 * the status line, the content page and the button's state from `matches_`, `isSearching_` and
 * `replacing_`, so it has to run after these change. The delegate paints the rows, and a widget
 * over the tree repeats the heading of the chapter at the top. A Replace All that changed
 * something schedules a new search, which brings the list back in step with the text.
 */
#include "Views/Revisions/ManuscriptSearchView.h"
#include "ViewModels/EditorArea.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/PaintedText.h"
#include "Views/Components/SheetKit.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/FocusRing.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

// The hits under their chapters: a chapter row per chapter, in the order its first hit came, and the
// chapter's hits under it in their order.
class MatchTreeModel : public QAbstractItemModel {
  public:
    // One chapter row. Its hits are positions, not copies, so a group means something only
    // together with the `matches` it was built from; setMatches replaces both inside one reset.
    struct Group {
        qint64 chapterId = 0;
        QString chapterTitle;
        QList<qsizetype> hits;  // positions in `matches`
    };

    // Hits need not arrive sorted by chapter: hits of chapters 7, 9, 7 give the groups 7 with
    // positions 0 and 2, and 9 with position 1. The reset makes a tree view forget which rows were
    // open and which was current, so chapters have to be expanded again afterwards.
    void setMatches(const QList<SearchMatch>& list) {
        beginResetModel();
        matches = list;
        groups.clear();
        QHash<qint64, qsizetype> groupOf;
        for (qsizetype i = 0; i < matches.size(); ++i) {
            const SearchMatch& m = matches.at(i);
            auto found = groupOf.constFind(m.chapterId);
            if (found == groupOf.cend()) {
                // The size before the append is the position the new group is about to take, so
                // this insert has to come before the append below.
                found = groupOf.insert(m.chapterId, groups.size());
                groups.append({m.chapterId, m.chapterTitle, {}});
            }
            // Reached for new and known chapters alike, so a group never stays without a hit. The
            // key filter's search for the first hit counts on that.
            groups[*found].hits.append(i);
        }
        endResetModel();
    }

    // The hit at `index`, or none for a chapter row.
    const SearchMatch* matchAt(const QModelIndex& index) const {
        // An internal id of 0 marks a chapter row. The returned pointer goes into `matches` and
        // holds only until the next setMatches.
        if (!index.isValid() || index.internalId() == 0) return nullptr;
        // Row and id are used as they come, without a range check: the index must belong to the
        // present contents, not to those before a reset.
        const Group& group = groups.at(qsizetype(index.internalId() - 1));
        return &matches.at(group.hits.at(index.row()));
    }
    // The counterpart of matchAt: a valid index of this model gives a result from exactly one of
    // the two, which is how the delegate tells the kinds of row apart.
    const Group* groupAt(const QModelIndex& index) const {
        if (!index.isValid() || index.internalId() != 0) return nullptr;
        return &groups.at(index.row());
    }

    // The internal id tells the levels apart: 0 on a chapter row, the chapter's row plus one on a
    // hit. The third hit of the second chapter is row 2 with id 2, and parent() turns that id back
    // into row 1. Without the plus one, hits of the first chapter would look like chapter rows.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        if (column != 0 || row < 0) return {};
        // A row past the end gives an invalid index instead of an error. The pinned header relies
        // on this when it asks for the chapter after the last, and so does the key filter when the
        // list is empty.
        if (!parent.isValid()) return row < groups.size() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
        // A hit has no children, so a parent with a nonzero id is refused before its row is used
        // to look up a group.
        if (parent.internalId() != 0 || row >= groups.at(parent.row()).hits.size()) return {};
        return createIndex(row, 0, quintptr(parent.row() + 1));
    }
    QModelIndex parent(const QModelIndex& child) const override {
        if (!child.isValid() || child.internalId() == 0) return {};
        return createIndex(int(child.internalId() - 1), 0, quintptr(0));
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        if (!parent.isValid()) return int(groups.size());
        // Only chapter rows have children; a hit's row number must not be taken for a chapter's.
        if (parent.internalId() != 0) return 0;
        return int(groups.at(parent.row()).hits.size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    // The delegate paints from the match and the group themselves. This text serves accessibility,
    // and for a hit also the hover text, where the scene's title goes before the snippet.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
        if (const Group* group = groupAt(index)) return group->chapterTitle.toUpper();
        if (const SearchMatch* match = matchAt(index))
            return QString(match->sceneTitle + QStringLiteral(": ") + match->contextSnippet);
        return {};
    }

    // The hits in the order they were handed in. Reordering or removing entries without rebuilding
    // `groups` would point rows at the wrong hits.
    QList<SearchMatch> matches;
    QList<Group> groups;
};

namespace {

// The row fonts are kept in functions because sizeHint measures with them and paint draws with
// them; a font changed in only one of the two places would no longer fit its row.
QFont headerFont() {
    return Theme::systemFont(11, QFont::DemiBold);
}
QFont sceneTitleFont() {
    return Theme::systemFont(12, QFont::Medium);
}
QFont snippetFont() {
    return Theme::systemFont(11);
}

// A hit's row is, from the top: kRowPadY, the title line, kRowGap, kSnippetLines lines of snippet,
// kRowPadY and one pixel for the divider. sizeHint adds these up and paint walks down through
// them, so a change to the arrangement belongs in both.
constexpr int kPadX = 16;
constexpr int kHeaderPadY = 6;
constexpr int kRowPadY = 8;
constexpr int kRowGap = 3;
constexpr int kSnippetLines = 2;

// Line breaks inside a snippet would start lines of their own; the row shows it as one paragraph.
QString oneParagraph(QString text) {
    // One character is swapped for one, so the length stays the same and offsets into the text
    // still hold; paint marks the hit by such offsets. A carriage return with a line feed
    // therefore becomes two spaces.
    return text.replace(u'\n', u' ')
        .replace(u'\r', u' ')
        .replace(QChar::LineSeparator, u' ')
        .replace(QChar::ParagraphSeparator, u' ');
}

// Changes the text colour alone and leaves the rest of the label's palette as it was.
void colorText(QLabel* label, const Theme::Color& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.color());
    label->setPalette(palette);
}

QLabel* statusLabel(const QString& objectName) {
    auto* label = new QLabel;
    label->setObjectName(objectName);
    // Plain text, so that angle brackets in a message show as written and are not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::Typography::caption());
    return label;
}

// A field row: the symbol, the field and, for the find field, its clear button, in a rounded box.
QWidget* fieldRow(const QString& symbol, QLineEdit* field, QToolButton* clear) {
    // The layout makes the box the parent of the field and the clear button, so both live as long
    // as the box does. `clear` may be null, as it is for the replacement field.
    auto* box = new Decor::RoundedPanel(Decor::RoundedPanel::controlBackground(), 6);
    box->setOutline(Decor::RoundedPanel::tint(Theme::Colors::edge, 1));
    FocusRing::edgeFieldIn(box, 6);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    auto* icon = new Decor::SymbolView(symbol, Theme::SystemColors::secondary, 14);
    icon->setFixedWidth(16);
    row->addWidget(icon);
    // The box supplies outline and background, so the field gives up its frame, the macOS focus
    // rectangle and its base colour; otherwise a second box would show inside the first.
    field->setFrame(false);
    field->setFont(Theme::systemFont(13));
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    row->addWidget(field, 1);
    if (clear) row->addWidget(clear);
    return box;
}

// Used both for the row's height and for placing the title in it, so that the two agree.
qreal titleLineHeight() {
    return Fonts::anyScriptLineHeight(sceneTitleFont());
}

// Has to equal the chapter row's height in sizeHint, since the pinned header stands exactly over
// such a row.
int headerHeight() {
    return QFontMetrics(headerFont()).height() + 2 * kHeaderPadY;
}

// The header of the chapter whose hits are at the top of the list, held there while they scroll under
// it; the next chapter's header pushes it up as it arrives. A title too long for the row is cut short,
// whole in the tooltip.
class PinnedHeader : public QWidget {
  public:
    // A child of the view and not of its viewport: scrolling the viewport's contents would carry
    // the viewport's children along. The model is held by reference and must outlive this widget.
    PinnedHeader(QTreeView* view, const MatchTreeModel& model) : QWidget(view), view_(view), model_(model) {
        setObjectName(QStringLiteral("pinnedChapter"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kPadX, 0, kPadX, 0);
        title_ = new PaintedText(
            QString(), headerFont(), [] { return Theme::Colors::text(Theme::Colors::gold).color(); }, this);
        title_->setObjectName(QStringLiteral("pinnedChapterTitle"));
        row->addWidget(title_);
        hide();
        // Position and width follow the viewport, so its resizes count as well as scrolling; the
        // scroll bar's range changes when chapters open or the contents are replaced.
        view->viewport()->installEventFilter(this);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &PinnedHeader::place);
        connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, &PinnedHeader::place);
        // After the search has opened its chapters.
        connect(&model, &QAbstractItemModel::modelReset, this, &PinnedHeader::place, Qt::QueuedConnection);
    }

    // Works everything out afresh from what now lies at the viewport's top left corner, so it can
    // be called at any time and in any order with the signals that lead to it.
    void place() {
        const QModelIndex top = view_->indexAt(QPoint(0, 0));
        // The top row is either a hit, whose parent is the chapter, or the chapter row itself.
        const QModelIndex chapter = top.parent().isValid() ? top.parent() : top;
        const MatchTreeModel::Group* group = model_.groupAt(chapter);
        // With no row at the top, as in an empty list, there is no chapter to name.
        if (!group) return hide();
        const int height = headerHeight();
        const int row = chapter.row();
        // The next header pushes this one up as it reaches it.
        int y = 0;
        // Below the last chapter there is no next index; its rectangle is then not valid and the
        // header stays at 0.
        const QRect next = view_->visualRect(model_.index(row + 1, 0));
        // With a height of 26 and the next header at 10, y is -16: the pinned header's lower edge
        // then sits at 10, just touching the one that arrives.
        if (next.isValid() && next.top() < height) y = next.top() - height;
        const QRect viewport = view_->viewport()->geometry();
        // The viewport's geometry is in the view's coordinates, the same ones this child is placed
        // in.
        setGeometry(viewport.left(), viewport.top() + y, viewport.width(), height);
        title_->setText(group->chapterTitle.toUpper());
        fullTitle_ = group->chapterTitle;
        // Asked after both the geometry and the text are set, since whether the title is cut
        // depends on the two together.
        title_->setToolTip(title_->isElided() ? fullTitle_ : QString());
        show();
        raise();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only looks on: the event goes on to the viewport as usual.
        if (event->type() == QEvent::Resize) place();
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // A title that fitted may be cut at the new width, or the other way round.
        title_->setToolTip(title_->isElided() ? fullTitle_ : QString());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Solid paper goes first because rows move underneath; the tint over it is the one a
        // chapter row gets, so that the pinned header looks like the row it stands for.
        painter.fillRect(rect(), Theme::Colors::paper.color());
        painter.fillRect(rect(), Theme::Colors::leather.color(0.08));
    }

  private:
    QTreeView* view_;
    const MatchTreeModel& model_;
    PaintedText* title_;
    // The title in its own spelling for the tooltip; `title_` holds it in capitals.
    QString fullTitle_;
};

}  // namespace

// Splits the snippet around the hit: "the red fox" with location 4 and length 3 gives "the ",
// "red" and " fox". An empty range, or one that does not lie inside the snippet, gives the whole
// snippet as `before` and no hit, so the row still shows its text, only unmarked.
MatchRowView::Highlight MatchRowView::highlightedSnippet(const SearchMatch& match) {
    const QString& snippet = match.contextSnippet;
    const TextRange& r = match.snippetRange;
    if (r.length <= 0 || r.location < 0 || r.location + r.length > snippet.size()) return {snippet, {}, {}};
    return {snippet.left(r.location), snippet.mid(r.location, r.length), snippet.mid(r.location + r.length)};
}

MatchRowView::MatchRowView(const MatchTreeModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QSize MatchRowView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Asked for every row when a search shows: the font metrics are measured once per font.
    const QFont font = snippetFont();
    // The heights depend on the fonts and not on the row's text: a snippet of one line still gets
    // the room of two. With a title line of 16.2 and snippet lines of 14.4, a hit takes 16 + 17 +
    // 3 + 29 + 1 = 66.
    if (!heights_ || heights_->font != font) {
        // Lines as tall as the fonts that draw them: a Thai or Devanagari title or snippet stands
        // taller than a Latin one.
        heights_ = RowHeights{font, QFontMetrics(headerFont()).height() + 2 * kHeaderPadY,
                              2 * kRowPadY + int(std::ceil(titleLineHeight())) + kRowGap +
                                  int(std::ceil(kSnippetLines * Fonts::anyScriptLineHeight(font))) + 1};
    }
    // A row that is not a chapter gets a hit's height.
    return {option.rect.width(), model_.groupAt(index) ? heights_->chapter : heights_->match};
}

bool MatchRowView::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    // A title shows whole as written; a snippet cut to its lines shows whole with its scene's title.
    QStringList texts;
    // The chapter's title comes from the group because the model's display text is in capitals.
    if (const MatchTreeModel::Group* group = model_.groupAt(index))
        texts.append(group->chapterTitle);
    else if (const SearchMatch* match = model_.matchAt(index))
        texts = QStringList{match->sceneTitle, index.data(Qt::DisplayRole).toString()};
    if (showCutTextsOnHover(event, view, option, index, *this, texts)) return true;
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void MatchRowView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // Each way out below has to restore the painter, the early ones included, or this row's font
    // and pen would carry over into the next.
    painter->save();
    const QRect rect = option.rect;
    if (const MatchTreeModel::Group* group = model_.groupAt(index)) {
        painter->fillRect(rect, Theme::Colors::leather.color(0.08));
        painter->setFont(headerFont());
        painter->setPen(Theme::Colors::text(Theme::Colors::gold).color());
        const QRect text = rect.adjusted(kPadX, 0, -kPadX, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          elidedText(QFontMetrics(headerFont()), group->chapterTitle.toUpper(),
                                     Qt::ElideRight, text.width()));
        // Given the same rectangle, flags and cut text as the drawing above; a change to one
        // belongs in the other.
        InkAreas::noteText(*painter, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           elidedText(QFontMetrics(headerFont()), group->chapterTitle.toUpper(),
                                      Qt::ElideRight, text.width()));
        painter->restore();
        return;
    }
    const SearchMatch* match = model_.matchAt(index);
    if (!match) return painter->restore();
    if (option.state & QStyle::State_MouseOver) painter->fillRect(rect, Theme::Colors::gold.color(0.06));
    // The hit the keyboard is on, which Return opens.
    Decor::paintCurrentRing(painter, option, QRectF(rect).adjusted(2, 1, -2, -1), 4);
    const int width = rect.width() - 2 * kPadX;
    // The running top edge: first the title's line, then the snippet's.
    qreal y = rect.top() + kRowPadY;
    const QFontMetricsF titleMetrics(sceneTitleFont());
    painter->setFont(sceneTitleFont());
    painter->setPen(Theme::Colors::ink.color());
    const QString title = elidedText(titleMetrics, match->sceneTitle, Qt::ElideRight, width);
    // Set on its own baseline in the middle of the line, not clipped to the font's height, so that
    // marks above Thai letters and Devanagari's top strokes stay whole.
    QTextLayout titleLayout(title, sceneTitleFont(), painter->device());
    // The title is already cut to the width, so one line without a width limit is enough. Its
    // measures are read after endLayout, which finishes the line.
    titleLayout.beginLayout();
    const QTextLine titleLine = titleLayout.createLine();
    titleLayout.endLayout();
    const qreal titleHeight = titleLineHeight();
    // The font's own measures stand in if the layout gives no line.
    const qreal ascent = titleLine.isValid() ? titleLine.ascent() : titleMetrics.ascent();
    const qreal inked = titleLine.isValid() ? titleLine.height() : titleMetrics.height();
    // The line is centred in the room kept for it, then lowered to its baseline: with y at 8, room
    // 20, line height 16 and ascent 12 the baseline is 8 + 2 + 12 = 22. A line taller than its
    // room starts at y, not above it.
    const QPointF baseline(rect.left() + kPadX,
                           std::round(y + std::max<qreal>(0, (titleHeight - inked) / 2) + ascent));
    painter->drawText(baseline, title);
    InkAreas::noteText(*painter, baseline, title);
    y += titleHeight + kRowGap;

    // The snippet as plain text in at most two lines, the hit bold and gold.
    const Highlight parts = highlightedSnippet(*match);
    // The three parts are joined again in their order, so the hit begins where `before` ends.
    // Without a valid hit the text is the same and merely gets no format.
    const QString text = oneParagraph(parts.before + parts.hit + parts.after);
    QTextLayout layout(text, snippetFont(), painter->device());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The direction comes with the match and is not worked out from the words in the snippet.
    wrap.setTextDirection(match->snippetDirection);
    layout.setTextOption(wrap);
    if (!parts.hit.isEmpty()) {
        QTextLayout::FormatRange hit;
        hit.start = int(parts.before.size());
        hit.length = int(parts.hit.size());
        hit.format.setFontWeight(QFont::Bold);
        hit.format.setForeground(Theme::Colors::text(Theme::Colors::gold).color());
        layout.setFormats({hit});
    }
    const QFontMetricsF snippetMetrics(snippetFont());
    const qreal ellipsis = snippetMetrics.horizontalAdvance(QStringLiteral("…"));
    // Lays out the whole text, not just the lines that show, because the number of lines
    // afterwards tells whether something was cut. Only the last line shown takes the special
    // width; the others take the full one.
    const auto layOut = [&](qreal lastLineWidth) {
        layout.beginLayout();
        qreal lineY = 0;
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines) {
            line.setLineWidth(lines == kSnippetLines - 1 ? lastLineWidth : width);
            line.setPosition(QPointF(0, lineY));
            lineY += line.height();
        }
        layout.endLayout();
    };
    // The first pass learns whether the text fits. If it does not, a second pass narrows the last
    // line: with a width of 500 and an ellipsis of 10, the lines become 500 and 490 wide.
    layOut(width);
    const bool cut = layout.lineCount() > kSnippetLines;
    // Room for the ellipsis after the last line shown.
    if (cut) layOut(width - ellipsis);
    painter->setPen(Theme::Colors::sepia.color());
    const QPointF origin(rect.left() + kPadX, y);
    for (int i = 0; i < std::min(layout.lineCount(), kSnippetLines); ++i)
        layout.lineAt(i).draw(painter, origin);
    if (cut) {
        noteCut(QStringLiteral("…"), text);
        const QTextLine last = layout.lineAt(kSnippetLines - 1);
        painter->setFont(snippetFont());
        painter->drawText(
            QPointF(origin.x() + last.naturalTextWidth(), origin.y() + last.y() + last.ascent()),
            QStringLiteral("…"));
        InkAreas::noteText(
            *painter, QPointF(origin.x() + last.naturalTextWidth(), origin.y() + last.y() + last.ascent()),
            QStringLiteral("…"));
    }
    // The divider under the hit, indented.
    painter->fillRect(QRect(rect.left() + kPadX, rect.bottom(), rect.width() - kPadX, 1),
                      Theme::Colors::sepia.color(0.15));
    painter->restore();
}

// Builds the controls, then the content pages, and connects the fields only when the widgets their
// handlers touch exist. Nothing is searched here: refreshStatus at the end merely puts the empty
// dialog into its starting state.
ManuscriptSearchView::ManuscriptSearchView(ContentViewModel& viewModel, QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel), model_(new MatchTreeModel) {
    QHBoxLayout* header =
        SheetParts::frame(this, QStringLiteral("manuscriptSearchView"), QStringLiteral("Find & Replace"),
                          QStringLiteral("magnifyingglass"), 16, Theme::serifFont(15, QFont::DemiBold),
                          QMargins(16, 12, 16, 12));
    setMinimumSize(540, 460);
    resize(600, 560);
    // The model was created without a parent; from here on the dialog owns it.
    model_->setParent(this);
    // Counts on the frame call above having given the dialog a vertical box layout; the cast does
    // not check it.
    auto* column = static_cast<QVBoxLayout*>(layout());

    header->addWidget(SheetParts::closeButton(this, 16, QStringLiteral("closeButton")));
    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QDialog::reject);

    // The controls.
    QWidget* controls = SheetParts::band(Theme::Colors::parchment, 0.5);
    auto* rows = new QVBoxLayout(controls);
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setSpacing(10);
    findField_ = new QLineEdit;
    findField_->setObjectName(QStringLiteral("findField"));
    findField_->setAccessibleName(QStringLiteral("Find"));
    findField_->setPlaceholderText(QStringLiteral("Find…"));
    clearButton_ = new QToolButton;
    clearButton_->setObjectName(QStringLiteral("clearFindButton"));
    clearButton_->setAccessibleName(QStringLiteral("Clear"));
    clearButton_->setAutoRaise(true);
    clearButton_->setIconSize(QSize(14, 14));
    clearButton_->setCursor(Qt::ArrowCursor);
    // Tab goes from the search to the replacement: a stop between them took what was typed next.
    clearButton_->setFocusPolicy(Qt::NoFocus);
    onAppearanceChange(clearButton_, [this] {
        clearButton_->setIcon(
            Icons::tinted(QStringLiteral("xmark.circle.fill"), Theme::SystemColors::secondary.color()));
    });
    clearButton_->hide();
    // Clearing the field emits textChanged, and through that empties the results; nothing else is
    // needed here.
    connect(clearButton_, &QToolButton::clicked, findField_, &QLineEdit::clear);
    rows->addWidget(fieldRow(QStringLiteral("magnifyingglass"), findField_, clearButton_));
    replaceField_ = new QLineEdit;
    replaceField_->setObjectName(QStringLiteral("replaceField"));
    replaceField_->setAccessibleName(QStringLiteral("Replace with"));
    replaceField_->setPlaceholderText(QStringLiteral("Replace with…"));
    rows->addWidget(fieldRow(QStringLiteral("arrow.2.squarepath"), replaceField_, nullptr));

    auto* options = new QHBoxLayout;
    options->setSpacing(16);
    caseSensitive_ = new QCheckBox(QStringLiteral("Case sensitive"));
    caseSensitive_->setObjectName(QStringLiteral("caseSensitiveToggle"));
    wholeWord_ = new QCheckBox(QStringLiteral("Whole word"));
    wholeWord_->setObjectName(QStringLiteral("wholeWordToggle"));
    for (QCheckBox* box : {caseSensitive_, wholeWord_}) {
        box->setAccessibleName(box->text());
        box->setFont(Theme::systemFont(12));
        options->addWidget(box);
    }
    options->addStretch(1);
    rows->addLayout(options);

    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    status_ = new QStackedWidget;
    status_->setObjectName(QStringLiteral("searchStatus"));
    auto* searching = new QWidget;
    auto* searchingRow = new QHBoxLayout(searching);
    searchingRow->setContentsMargins(0, 0, 0, 0);
    searchingRow->setSpacing(4);
    auto* spinner = new BusyIndicator(12);
    spinner->setFixedSize(16, 16);
    searchingRow->addWidget(spinner);
    QLabel* searchingText = statusLabel(QStringLiteral("searchingText"));
    searchingText->setText(QStringLiteral("Searching…"));
    tintText(searchingText, Theme::SystemColors::secondary);
    searchingRow->addWidget(searchingText);
    statusText_ = statusLabel(QStringLiteral("statusText"));
    // The order sets the page numbers that refreshStatus uses: 0 is the text, 1 the spinner.
    status_->addWidget(statusText_);
    status_->addWidget(searching);
    status_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    statusRow->addWidget(status_);
    replaceMessage_ = statusLabel(QStringLiteral("replaceMessage"));
    QFont messageFont = Theme::Typography::caption();
    messageFont.setWeight(QFont::Medium);
    replaceMessage_->setFont(messageFont);
    replaceMessage_->setWordWrap(true);
    replaceMessage_->hide();
    statusRow->addWidget(replaceMessage_, 1);
    statusRow->addStretch(0);
    replaceAll_ = SheetParts::button(QStringLiteral("Replace All"), QStringLiteral("replaceAllButton"));
    replaceAll_->setFont(Theme::systemFont(12, QFont::Medium));
    onAppearanceChange(replaceAll_, [this] {
        replaceAll_->setIcon(
            Icons::tinted(QStringLiteral("arrow.2.squarepath"), prominentLabel(Theme::Colors::gold)));
        styleProminentButton(replaceAll_, Theme::Colors::gold);
    });
    connect(replaceAll_, &QPushButton::clicked, this, &ManuscriptSearchView::runReplaceAll);
    statusRow->addWidget(replaceAll_);
    rows->addLayout(statusRow);
    column->addWidget(controls);
    column->addWidget(Decor::divider());

    // The content: a prompt, the no-matches page or the hits.
    content_ = new QStackedWidget;
    content_->setObjectName(QStringLiteral("searchContent"));
    emptyPrompt_ = new EmptyState(10);
    emptyPrompt_->setObjectName(QStringLiteral("emptyPrompt"));
    emptyPrompt_->addSymbol(QStringLiteral("magnifyingglass"), 36, {Theme::Colors::sepia, 0.25});
    emptyPrompt_->addText(QStringLiteral("Type to search across all scenes"), Theme::Typography::body(),
                          {Theme::Colors::sepia, 0.6}, QStringLiteral("emptyPromptText"));
    content_->addWidget(emptyPrompt_);
    noMatches_ = new EmptyState(10);
    noMatches_->setObjectName(QStringLiteral("noMatches"));
    noMatches_->addSymbol(QStringLiteral("doc.text.magnifyingglass"), 36, {Theme::Colors::sepia, 0.25});
    noMatchesText_ = noMatches_->addText(QString(), Theme::Typography::body(), {Theme::Colors::sepia, 0.6},
                                         QStringLiteral("noMatchesText"));
    content_->addWidget(noMatches_);
    results_ = new QTreeView;
    results_->setObjectName(QStringLiteral("searchResults"));
    results_->setAccessibleName(QStringLiteral("Matches"));
    results_->setModel(model_);
    // A view does not take ownership of its delegate, so the view is passed as the parent too.
    results_->setItemDelegate(new MatchRowView(*model_, results_));
    results_->setHeaderHidden(true);
    results_->setRootIsDecorated(false);
    results_->setIndentation(0);
    // The user cannot fold or unfold chapters; they open through the expand calls in runSearch.
    results_->setItemsExpandable(false);
    results_->setExpandsOnDoubleClick(false);
    results_->setUniformRowHeights(false);
    // The keyboard's place is the current index, not a selection; the delegate draws its ring for
    // that.
    results_->setSelectionMode(QAbstractItemView::NoSelection);
    // Scrolling by the pixel lets the next chapter's heading push the pinned one up smoothly
    // rather than row by row.
    results_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    results_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    results_->setFrameShape(QFrame::NoFrame);
    results_->setMouseTracking(true);
    results_->viewport()->setCursor(Qt::PointingHandCursor);
    content_->addWidget(results_);
    // Owned by the view as its parent and driven by signals and events alone, so no pointer is
    // kept.
    new PinnedHeader(results_, *model_);
    column->addWidget(content_, 1);
    // For a chapter row matchAt gives null, so clicking or activating a heading does nothing.
    const auto open = [this](const QModelIndex& index) {
        // The sheet stays, so that one hit after another can be visited.
        if (const SearchMatch* match = model_->matchAt(index)) viewModel_->editor().navigateToMatch(*match);
    };
    connect(results_, &QTreeView::clicked, this, open);
    connect(results_, &QTreeView::activated, this, open);
    // A chapter's heading opens nothing and draws no ring: a key that lands on it goes on to the hit
    // next in its way, or back to the one beyond it at the ends.
    connect(results_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // A held mouse button means that the heading was clicked, and the list should not
                // jump away from it. The hit test also ends the recursion: the setCurrentIndex
                // below comes back here with a hit and returns.
                if (!current.isValid() || model_->matchAt(current) || QGuiApplication::mouseButtons()) return;
                // The direction is read from where the two rows stand. Without a previous row the
                // search goes down.
                const bool up = previous.isValid() &&
                                results_->visualRect(current).top() < results_->visualRect(previous).top();
                const auto hitToward = [this](QModelIndex from, bool above) {
                    // Steps over the visible rows across chapter borders. Up from the first hit of
                    // the second chapter lands on that chapter's heading and goes on to the last
                    // hit of the first chapter.
                    for (QModelIndex at = from; at.isValid();
                         at = above ? results_->indexAbove(at) : results_->indexBelow(at))
                        if (model_->matchAt(at)) return at;
                    return QModelIndex();
                };
                QModelIndex hit = hitToward(current, up);
                // Above the first chapter's heading there is no hit, so Up onto it turns back down
                // to the first hit.
                if (!hit.isValid()) hit = hitToward(current, !up);
                if (hit.isValid()) results_->setCurrentIndex(hit);
            });
    findField_->installEventFilter(this);
    results_->installEventFilter(this);

    searchTimer_.setSingleShot(true);
    searchTimer_.setInterval(kSearchDelayMs);
    connect(&searchTimer_, &QTimer::timeout, this, &ManuscriptSearchView::runSearch);
    connect(findField_, &QLineEdit::textChanged, this, [this] {
        clearButton_->setVisible(!findField_->text().isEmpty());
        scheduleSearch();
    });
    // The replacement does not affect which hits are found, so it changes the button alone and
    // starts no search.
    connect(replaceField_, &QLineEdit::textChanged, this, &ManuscriptSearchView::refreshReplaceButton);
    connect(caseSensitive_, &QCheckBox::toggled, this, &ManuscriptSearchView::scheduleSearch);
    connect(wholeWord_, &QCheckBox::toggled, this, &ManuscriptSearchView::scheduleSearch);
    // One follower each: the colours change with what the labels say.
    onAppearanceChange(statusText_, [this] { colorText(statusText_, statusColor_); });
    onAppearanceChange(replaceMessage_, [this] { colorText(replaceMessage_, messageColor_); });
    onAppearanceChange(results_, [this] {
        QPalette palette = results_->palette();
        palette.setColor(QPalette::Base, Theme::Colors::paper.color());
        results_->setPalette(palette);
    });
    refreshStatus();
}

ManuscriptSearchView::~ManuscriptSearchView() = default;

// The plural endings are chosen separately: 1 and 1 give "1 match in 1 scene", 3 and 1 give "3
// matches in 1 scene".
QString ManuscriptSearchView::countText(qsizetype matches, qsizetype scenes) {
    return QStringLiteral("%1 match%2 in %3 scene%4")
        .arg(matches)
        .arg(matches == 1 ? QString() : QStringLiteral("es"))
        .arg(scenes)
        .arg(scenes == 1 ? QString() : QStringLiteral("s"));
}

QString ManuscriptSearchView::replacedText(qint64 count) {
    return QStringLiteral("Replaced %1 occurrence%2")
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"));
}

// Only the first showing sets the focus and starts a search; later ones leave the hits and the
// message as they were.
void ManuscriptSearchView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    findField_->setFocus();
    scheduleSearch();
}

// Lets the arrow keys pass between the find field and the hits. True keeps the key from the
// watched widget; false lets the widget handle it.
bool ManuscriptSearchView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrow keys carry the keypad modifier on macOS, so it has to count as no modifier.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
        return QDialog::eventFilter(watched, event);
    // In an empty list the inner index is invalid, which makes the outer call ask for a first
    // chapter that does not exist; the result is invalid too.
    const QModelIndex firstHit = model_->index(0, 0, model_->index(0, 0));
    if (watched == findField_ && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
        // With no hits on show, the key stays with the field.
        if (content_->currentWidget() != results_ || !firstHit.isValid()) return false;
        // Back on the hit the keyboard left, else on the first.
        const QModelIndex current = results_->currentIndex();
        // After a new search the view has no current row, so this falls back to the first hit.
        results_->setCurrentIndex(model_->matchAt(current) ? current : firstHit);
        results_->scrollTo(results_->currentIndex());
        results_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (watched == results_ && key->key() == Qt::Key_Up) {
        // Up from the first hit (or the heading above it) goes back to the field.
        const QModelIndex current = results_->currentIndex();
        // Compared by index, so this works only at the very top; further down the tree moves by
        // itself.
        if (!current.isValid() || current == firstHit || current == model_->index(0, 0)) {
            findField_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Restarting the timer puts the search off until the input rests: a word typed without a pause is
// searched once, not letter by letter. Any message about an earlier replacement goes away here.
void ManuscriptSearchView::scheduleSearch() {
    searchTimer_.stop();
    setReplaceMessage(QString());
    if (findField_->text().isEmpty()) {
        // An empty term needs no search, so the hits are dropped at once and both flags cleared,
        // as runSearch will not come to do it.
        matches_.clear();
        model_->setMatches(matches_);
        isSearching_ = false;
        replacing_ = false;
    } else {
        // The old hits stay in `matches_` and in the list until the new ones arrive.
        isSearching_ = true;
        searchTimer_.start();
    }
    refreshStatus();
}

void ManuscriptSearchView::runSearch() {
    matches_ = viewModel_->editor().searchManuscript(findField_->text(), caseSensitive_->isChecked(),
                                                     wholeWord_->isChecked());
    // Has to come before the expanding below, since the model's reset closes the chapters.
    model_->setMatches(matches_);
    // Chapters one by one: expandAll() would keep a persistent index for every hit as well.
    for (int row = 0, count = model_->rowCount(); row < count; ++row) results_->expand(model_->index(row, 0));
    isSearching_ = false;
    // A successful Replace All ends here: the button may come back once the hits are those of the
    // changed text.
    replacing_ = false;
    refreshStatus();
}

void ManuscriptSearchView::runReplaceAll() {
    if (replacing_) return;
    // Disabled at once: a press queued while this one runs must not replace again.
    replacing_ = true;
    refreshReplaceButton();
    const QString find = findField_->text(), replace = replaceField_->text();
    // The error present beforehand is remembered, so that an old one is not reported as the
    // failure of this run.
    const std::exception_ptr before = viewModel_->error();
    qint64 count = 0;
    {
        MessageBar::Scope ownFailure;
        count = viewModel_->editor().replaceAllInManuscript(find, replace, caseSensitive_->isChecked(),
                                                            wholeWord_->isChecked());
    }
    if (count < 1) {
        // No search follows on this path, so the flag is cleared by hand; otherwise the button
        // would stay disabled.
        replacing_ = false;
        const std::exception_ptr error = viewModel_->error();
        if (error && error != before)
            setReplaceMessage(barFailureText(QStringLiteral("Replace All failed"), error), true);
        else
            setReplaceMessage(QStringLiteral("Nothing to replace"));
        refreshReplaceButton();
        return;
    }
    // The message is set second because scheduleSearch clears it. `replacing_` stays true until
    // the search has run.
    scheduleSearch();
    setReplaceMessage(replacedText(count));
}

// An empty text hides the label. The colour is also kept in `messageColor_`, from which the label
// is coloured again when the appearance changes.
void ManuscriptSearchView::setReplaceMessage(const QString& text, bool failure) {
    replaceMessage_->setText(text);
    replaceMessage_->setVisible(!text.isEmpty());
    messageColor_ = Theme::Colors::text(failure ? Theme::Colors::burgundy : Theme::SystemColors::green);
    colorText(replaceMessage_, messageColor_);
}

void ManuscriptSearchView::refreshStatus() {
    const QString term = findField_->text();
    if (isSearching_) {
        status_->setCurrentIndex(1);
    } else {
        status_->setCurrentIndex(0);
        if (term.isEmpty()) {
            statusText_->clear();
        } else if (matches_.isEmpty()) {
            statusText_->setText(QStringLiteral("No matches"));
            statusColor_ = Theme::SystemColors::secondary;
        } else {
            // Scenes are counted by id, once each: hits in scenes 4, 4 and 9 read "3 matches in 2
            // scenes".
            QSet<qint64> scenes;
            for (const SearchMatch& m : std::as_const(matches_)) scenes.insert(m.sceneId);
            statusText_->setText(countText(matches_.size(), scenes.size()));
            statusColor_ = Theme::Colors::sepia;
        }
    }
    colorText(statusText_, statusColor_);
    // The page is chosen apart from the status line. While a search is pending the list stays up
    // even when it is empty, so the no-matches page does not flash up between keystrokes.
    if (term.isEmpty()) {
        content_->setCurrentWidget(emptyPrompt_);
    } else if (matches_.isEmpty() && !isSearching_) {
        noMatchesText_->setText(QStringLiteral("No matches for \"%1\"").arg(term));
        content_->setCurrentWidget(noMatches_);
    } else {
        content_->setCurrentWidget(results_);
    }
    refreshReplaceButton();
}

void ManuscriptSearchView::refreshReplaceButton() {
    const QString term = findField_->text();
    // The comparison is exact: replacing "fox" with "Fox" is allowed, "fox" with "fox" is not. An
    // empty replacement is allowed too and removes the hits.
    replaceAll_->setEnabled(!replacing_ && !term.isEmpty() && !matches_.isEmpty() &&
                            replaceField_->text() != term);
}

}  // namespace quillory

#include "moc_ManuscriptSearchView.cpp"
