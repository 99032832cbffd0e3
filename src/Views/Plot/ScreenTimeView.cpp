/*
 * Builds the screen-time page from the view model's timeline items and per-character statistics.
 * Both lists go through one ScreenTimeSummary, whose figures fill the total boxes, the share
 * denominator of the character rows, the long-absent box and the balance card. The page is not
 * updated piece by piece: when one of the two followed fields changes, refresh builds a new
 * content widget and hands it to the scroll area, which deletes the old one. The helpers at the
 * top make the cards and labels that the widgets below share, and ShareBar draws both the share of
 * a row and the balance ratio.
 */
#include "Views/Plot/ScreenTimeView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/PaintedText.h"
#include "Views/Plot/POVAnalysis.h"
#include "Views/Plot/POVCharacterInitial.h"
#include "Views/Plot/POVMarks.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

using Field = ThreadsArea::Field;
using Decor::RoundedPanel;

// The side margin of the page's sections. The content column itself has no side margins, so each
// section that should be inset adds this on its own.
constexpr int kInset = 20;
constexpr int kCardInset = 16;
constexpr int kRadius = 10;

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

// A name in one line, cut short when it does not fit.
PaintedText* nameText(const QString& name, const QFont& font, QWidget* parent) {
    // The colour goes in as a function rather than a value, so the text can ask the theme for ink
    // again instead of keeping one fixed colour.
    auto* text = new PaintedText(
        name, font, [] { return Theme::Colors::ink.color(); }, parent);
    text->setObjectName(QStringLiteral("characterName"));
    // Ignored makes the layout disregard the name's own width: a long name takes the room that is
    // left and is cut short, instead of widening its card beyond the page.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return text;
}

// A rounded card of `fill` at `opacity` holding a column with `spacing`.
QVBoxLayout* card(RoundedPanel*& panel, Theme::Color fill, double opacity, int spacing, QWidget* parent) {
    // `panel` is an output: whatever the caller passed is overwritten here. The caller adds
    // widgets to the returned column and uses the panel as their parent. Qt's parent chain owns
    // both, so nothing has to be deleted by hand.
    panel = new RoundedPanel(RoundedPanel::tint(fill, opacity), kRadius, parent);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(kCardInset, kCardInset, kCardInset, kCardInset);
    column->setSpacing(spacing);
    return column;
}

// A symbol and a text in one colour, as one label.
QWidget* symbolLabel(POVMark mark, const QString& text, const QFont& font, Theme::Color color,
                     const QString& objectName, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The symbol follows the font, four pixels less than its height: a font 20 high gets a symbol
    // of 16.
    layout->addWidget(
        new POVMarkView(mark, Theme::Colors::glyph(color), QFontMetrics(font).height() - 4, row));
    QLabel* words = tintedLabel(text, font, Theme::Colors::text(color), row);
    words->setObjectName(objectName);
    layout->addWidget(words);
    // Takes up the spare width, so symbol and text stay together at the leading edge.
    layout->addStretch();
    return row;
}

// Gives one widget the page's side margin by wrapping it in a row of its own. The column takes
// ownership of the row, while the widget keeps the parent it was made with.
void addInset(QVBoxLayout* column, QWidget* widget) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(kInset, 0, kInset, 0);
    row->addWidget(widget);
    column->addLayout(row);
}

// Stands in for the rows, the attention box and the balance card while there are no character
// statistics. The minimum height keeps it from collapsing to a thin strip under the totals.
QWidget* emptyState(QWidget* parent) {
    auto* empty = new EmptyState(20, parent);
    empty->setObjectName(QStringLiteral("screenTimeEmptyState"));
    empty->setContentsMargins(0, 32, 0, 0);
    empty->setMinimumHeight(300);
    empty->addSymbol(QStringLiteral("person.3.fill"), 52, {Theme::Colors::sepia, 0.3});
    empty->addText(QStringLiteral("No POV Scenes Yet"), Theme::TextStyles::title3(), {Theme::Colors::ink},
                   QStringLiteral("screenTimeEmptyTitle"));
    QLabel* message = empty->addText(
        QStringLiteral("Assign POV characters to scenes in the chapter editor to track screen time balance."),
        Theme::TextStyles::subheadline(), {Theme::Colors::sepia}, QStringLiteral("screenTimeEmptyMessage"));
    message->setMaximumWidth(400);
    // With its width capped at 400 the message can be narrower than the page, so it needs its own
    // alignment to stay in the middle.
    empty->layout()->setAlignment(message, Qt::AlignHCenter);
    return empty;
}

// Lists the entries in the order given and does no filtering itself. The caller passes only the
// characters the summary picked out, and leaves the box out when there are none.
QWidget* needsAttentionBox(const QList<POVCharacterStats>& entries, QWidget* parent) {
    RoundedPanel* box = nullptr;
    QVBoxLayout* column = card(box, Theme::SystemColors::orange, 0.08, 12, parent);
    box->setObjectName(QStringLiteral("needsAttentionBox"));
    column->addWidget(symbolLabel(POVMark::warningTriangle, QStringLiteral("Needs Attention"),
                                  Theme::TextStyles::headline(), Theme::SystemColors::orange,
                                  QStringLiteral("needsAttentionTitle"), box));
    for (const POVCharacterStats& entry : entries) {
        auto* row = new QWidget(box);
        row->setObjectName(QStringLiteral("needsAttentionRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new POVCharacterInitial(entry.character.name, 28, row));
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(nameText(entry.character.name, bold(Theme::TextStyles::subheadline()), row));
        QLabel* since = tintedLabel(
            QStringLiteral("%1 scenes since last appearance").arg(entry.scenesSinceLastAppearance),
            Theme::TextStyles::caption(), Theme::Colors::text(Theme::SystemColors::orange), row);
        since->setObjectName(QStringLiteral("scenesSinceLastAppearance"));
        text->addWidget(since);
        // The stretch gives the text column all the width beside the initial, which the name needs
        // because it asks for no width itself.
        layout->addLayout(text, 1);
        column->addWidget(row);
    }
    return box;
}

// One flag, `balance.balanced`, decides symbol, wording and colour together, so the three cannot
// disagree: forest with a check mark when balanced, otherwise orange with the alert mark.
QWidget* balanceIndicator(const POVBalance& balance, QWidget* parent) {
    RoundedPanel* box = nullptr;
    QVBoxLayout* column = card(box, Theme::Colors::vellum, 1, 12, parent);
    box->setObjectName(QStringLiteral("balanceIndicator"));
    const Theme::Color tone = balance.balanced ? Theme::Colors::forest : Theme::SystemColors::orange;
    auto* header = new QHBoxLayout;
    header->addWidget(symbolLabel(balance.balanced ? POVMark::checkCircle : POVMark::alertCircle,
                                  QStringLiteral("Balance Score"), Theme::TextStyles::headline(), tone,
                                  QStringLiteral("balanceTitle"), box));
    header->addStretch();
    QLabel* status =
        tintedLabel(balance.balanced ? QStringLiteral("Well balanced") : QStringLiteral("Imbalanced"),
                    Theme::TextStyles::caption(), Theme::Colors::text(tone), box);
    status->setObjectName(QStringLiteral("balanceStatus"));
    header->addWidget(status);
    column->addLayout(header);
    // The bar draws the ratio as a fraction of one, while the line below prints the ready-made
    // percentage. `tone` is captured by value because the bar calls the function when it paints,
    // long after this function has returned.
    auto* bar = new ShareBar(
        balance.ratio, 10, 0.15, [tone] { return tone.color(); }, box);
    bar->setObjectName(QStringLiteral("balanceBar"));
    column->addWidget(bar);
    // Only `%1` is a placeholder; the last percent sign has no digit after it and stays as text. A
    // percentage of 40 therefore ends the line with "40%".
    QLabel* ratio =
        tintedLabel(QStringLiteral("Ratio of least-to-most screen time: %1%").arg(balance.percent),
                    Theme::TextStyles::caption(), Theme::Colors::sepia, box);
    ratio->setObjectName(QStringLiteral("balanceRatio"));
    column->addWidget(ratio);
    return box;
}

}  // namespace

// --- ShareBar ---

ShareBar::ShareBar(double ratio, int height, double trackOpacity, std::function<QColor()> fill,
                   QWidget* parent)
    : QWidget(parent),
      ratio_(std::clamp(ratio, 0.0, 1.0)),
      trackOpacity_(trackOpacity),
      fill_(std::move(fill)) {
    // The ratio was clamped to the range 0 to 1 above, so the fill can never be wider than the
    // track: 1.3 is kept as 1, and ratio() reports the clamped value.
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Worked out from the current width on each call, so it stays right after a resize: a bar 200 wide
// with a ratio of 0.25 is filled for 50.
double ShareBar::filledWidth() const {
    return width() * ratio_;
}

// Draws the track over the whole width first and the fill on top of it. A corner radius of half
// the height turns both into capsules: a bar 10 high gets a radius of 5.
void ShareBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    painter.setBrush(Theme::SystemColors::secondary.color(trackOpacity_));
    painter.drawRoundedRect(rect(), radius, radius);
    // An empty share shows the bare track, and the colour function is not called at all.
    if (ratio_ <= 0) return;
    // The colour is asked for at each paint and not stored, so a function that reads the theme
    // gives the colour of the moment.
    painter.setBrush(fill_());
    painter.drawRoundedRect(QRectF(0, 0, filledWidth(), height()), radius, radius);
}

// --- POVStatBox ---

POVStatBox::POVStatBox(const QString& label, const QString& value, std::optional<Theme::Color> accent,
                       QWidget* parent)
    : QWidget(parent), accented_(accent.has_value()) {
    // The accessible name is the caption alone; the figure is read through its own label. The
    // object name is left to the caller, which tells the boxes apart by it.
    setAccessibleName(label);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Set by card() on the next line; it must not be used before that. The same pattern recurs in
    // each place that makes a card.
    RoundedPanel* box = nullptr;
    QVBoxLayout* column = card(box, Theme::Colors::vellum, 1, 4, this);
    layout->addWidget(box);
    column->addWidget(tintedLabel(label, Theme::TextStyles::caption(), Theme::Colors::sepia, box));
    // Without an accent the figure is plain ink. The accent reaches only the figure, and the
    // caption stays sepia.
    value_ = tintedLabel(value, bold(Theme::TextStyles::title2()),
                         accent ? Theme::Colors::glyph(*accent) : Theme::Colors::ink, box);
    // This name is the same in every box, so a search for it has to start from the box wanted.
    value_->setObjectName(QStringLiteral("statValue"));
    column->addWidget(value_);
}

// Read back from the label, which holds the only copy of the text.
QString POVStatBox::value() const {
    return value_->text();
}

// Reads the palette role that a QLabel draws its text with, so it reports the label's present
// colour and not the accent passed in.
QColor POVStatBox::valueColor() const {
    return value_->palette().color(QPalette::WindowText);
}

// --- ScreenTimeRow ---

ScreenTimeRow::ScreenTimeRow(const POVCharacterStats& stats, qint64 totalScenes, QWidget* parent)
    : QWidget(parent), stats_(stats) {
    // The row keeps its own copy of the statistics, so stats() stays valid after the view model's
    // list has changed.
    setObjectName(QStringLiteral("screenTimeRow"));
    setAccessibleName(stats.character.name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RoundedPanel* box = nullptr;
    QVBoxLayout* column = card(box, Theme::Colors::vellum, 1, 8, this);
    layout->addWidget(box);

    const QString& name = stats.character.name;
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new POVCharacterInitial(name, 34, box));
    auto* identity = new QVBoxLayout;
    identity->setSpacing(2);
    identity->addWidget(nameText(name, Theme::TextStyles::headline(), box));
    // The word count is grouped by the default locale and the scene count is not: in English, 3
    // scenes and 12500 words read "3 scenes · 12,500 words". Both values go into a single arg
    // call, so they are filled in together.
    QLabel* counts =
        tintedLabel(QStringLiteral("%1 scenes · %2 words")
                        .arg(QString::number(stats.sceneCount), QLocale().toString(stats.wordCount)),
                    Theme::TextStyles::caption(), Theme::Colors::sepia, box);
    counts->setObjectName(QStringLiteral("sceneAndWordCounts"));
    identity->addWidget(counts);
    top->addLayout(identity, 1);
    auto* share = new QVBoxLayout;
    share->setSpacing(2);
    // The figure and the bar below use the same scene count and total, so they describe the same
    // share; word counts play no part in it.
    QLabel* percent = tintedLabel(QStringLiteral("%1%").arg(scenePercent(stats.sceneCount, totalScenes)),
                                  bold(Theme::TextStyles::title3()), Theme::Colors::ink, box);
    percent->setObjectName(QStringLiteral("sharePercent"));
    share->addWidget(percent, 0, Qt::AlignRight);
    share->addWidget(
        tintedLabel(QStringLiteral("of scenes"), Theme::TextStyles::caption2(), Theme::Colors::sepia, box), 0,
        Qt::AlignRight);
    top->addLayout(share);
    column->addLayout(top);

    // `name` refers to the constructor's argument, which may be gone by the time the bar paints.
    // The capture copies the string, so the bar keeps its own.
    auto* bar = new ShareBar(
        sceneRatio(stats.sceneCount, totalScenes), 8, 0.12, [name] { return povColor(name); }, box);
    bar->setObjectName(QStringLiteral("shareBar"));
    column->addWidget(bar);
    // The row applies the character's own test, so a character who passes it gets no extra line
    // and a shorter card.
    if (stats.needsAttention())
        column->addWidget(
            symbolLabel(POVMark::warningTriangle,
                        QStringLiteral("Last appeared %1 scenes ago").arg(stats.scenesSinceLastAppearance),
                        Theme::TextStyles::caption(), Theme::Colors::text(Theme::SystemColors::orange),
                        QStringLiteral("lastAppeared"), box));
}

// --- ScreenTimeView ---

ScreenTimeView::ScreenTimeView(ThreadsArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("screenTimeView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("screenTimeScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width. The horizontal scroll bar is off, so content
    // that kept a greater width of its own would be cut off with no way to reach it.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A palette stores a finished colour, so the background has to be written again when the
    // appearance changes. Only the Window role is replaced; the rest of the viewport's palette is
    // kept.
    onAppearanceChange(scroll_, [this] {
        QPalette palette = scroll_->viewport()->palette();
        palette.setColor(QPalette::Window, Theme::Colors::parchment);
        scroll_->viewport()->setPalette(palette);
        scroll_->viewport()->setAutoFillBackground(true);
    });
    layout->addWidget(scroll_);
    // Registered once for the life of the view. The scroll area has to exist by now, because
    // refresh puts its result there.
    followFields(this, viewModel, {Field::timelineItems, Field::povCharacterStats}, [this] { refresh(); });
    // Fills the page at once, without waiting for a first change.
    refresh();
}

// Rebuilds the whole page from the current lists. Pointers to rows or boxes from an earlier run
// must not be kept, since those widgets go with the old content.
void ScreenTimeView::refresh() {
    const QList<TimelineItem>& items = viewModel_.timelineItems();
    const QList<POVCharacterStats>& stats = viewModel_.povCharacterStats();
    const ScreenTimeSummary summary = ScreenTimeSummary::of(items, stats);

    // Has no parent until setWidget takes it at the end, so the old page stays in place while the
    // new one is put together.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("screenTimeContent"));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, kInset, 0, 32);
    column->setSpacing(20);

    auto* totals = new QHBoxLayout;
    totals->setContentsMargins(kInset, 0, kInset, 0);
    totals->setSpacing(32);
    // One entry per total, in display order: object name, caption, finished text and accent. Only
    // the last can carry an accent: one unassigned scene or more turns the figure orange, and zero
    // leaves it in ink.
    const struct {
        const char* name;
        QString label;
        QString value;
        std::optional<Theme::Color> accent;
    } boxes[] = {
        {"totalScenesBox", QStringLiteral("Total Scenes"), QString::number(summary.totalScenes),
         std::nullopt},
        {"totalWordsBox", QStringLiteral("Total Words"), QLocale().toString(summary.totalWords),
         std::nullopt},
        {"povCharactersBox", QStringLiteral("POV Characters"), QString::number(summary.povCharacters),
         std::nullopt},
        {"unassignedBox", QStringLiteral("Unassigned"), QString::number(summary.unassignedScenes),
         summary.unassignedScenes >= 1 ? std::optional(Theme::SystemColors::orange) : std::nullopt},
    };
    for (const auto& box : boxes) {
        auto* statBox = new POVStatBox(box.label, box.value, box.accent, content);
        statBox->setObjectName(QLatin1String(box.name));
        totals->addWidget(statBox);
    }
    // Keeps the boxes at the leading edge when the page is wider than they need.
    totals->addStretch();
    column->addLayout(totals);

    // The totals above are shown in either case. Without statistics the empty state replaces all
    // that follows, even when there are scenes to count.
    if (stats.isEmpty()) {
        column->addWidget(emptyState(content));
    } else {
        auto* list = new QVBoxLayout;
        list->setSpacing(16);
        QLabel* heading = tintedLabel(QStringLiteral("Character Screen Time"), Theme::TextStyles::headline(),
                                      Theme::Colors::sepia, content);
        heading->setContentsMargins(kInset, 0, kInset, 0);
        list->addWidget(heading);
        // Rows keep the order of the view model's list, and all get the same total, so their
        // shares can be compared with each other.
        for (const POVCharacterStats& entry : stats)
            addInset(list, new ScreenTimeRow(entry, summary.totalScenes, content));
        column->addLayout(list);
        if (!summary.needsAttention.isEmpty())
            addInset(column, needsAttentionBox(summary.needsAttention, content));
        // The balance is optional: when the summary has none, the card is left out, not shown with
        // a zero ratio.
        if (summary.balance) addInset(column, balanceIndicator(*summary.balance, content));
    }
    // Takes the spare height when the page is taller than its content, so the cards are not
    // stretched.
    column->addStretch();
    scroll_->setWidget(content);  // the previous content goes with it
}

}  // namespace quillory

#include "moc_ScreenTimeView.cpp"
