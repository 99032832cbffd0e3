/*
 * Provides three sheets that ask the AI about the outline, built on the shared AISheet. Each
 * constructor passes the base its texts and size, adds a caption or a middle part of its own, and
 * connects generateRequested to a lambda that makes the matching view model request and hands the
 * result to run. The cards a sheet works on are copied into it, while the view model is held by
 * reference and has to outlive the sheet. The brainstorm sheet also emits the signal itself when
 * first shown.
 */
#include "Views/Plot/OutlineAISheets.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ViewModels/OutlineArea.h"
#include "Views/Components/ClampedLabel.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Plot/PlotCard.h"
#include "Views/Plot/TensionGraph.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// A small dot in the tension's colour before its name.
QWidget* tensionRow(TensionLevel level, const Theme::Color& textColor) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* dot = new QLabel;
    // A radius of 4 is half the side of 8, which turns the square into a circle.
    dot->setFixedSize(8, 8);
    // HexArgb writes the alpha value into the colour name; the default format would drop it.
    onAppearanceChange(dot, [dot, level] {
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                               .arg(tensionColor(level).name(QColor::HexArgb)));
    });
    line->addWidget(dot);
    line->addWidget(tintedLabel(toRaw(level), Theme::systemFont(10), textColor, nullptr));
    line->addStretch(1);
    return row;
}

// One end of the gap: its label, title, synopsis and tension on a white card.
QWidget* gapCard(const OutlineItem& item, const QString& label, const char* name) {
    auto* card = new QFrame;
    card->setObjectName(QString::fromLatin1(name));
    // Joins label and title for screen readers: a first card titled "Storm" is announced as "FROM:
    // Storm".
    card->setAccessibleName(label + QStringLiteral(": ") + item.title);
    // The rule is tied to the object name, so the frame's look does not reach the labels inside,
    // which are frames as well. Each card therefore needs its own name, and it must be one that is
    // valid in a selector.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border-radius: 8px; }")
                            .arg(QString::fromLatin1(name)));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    // An alpha of 20 out of 255 is about 8 percent black, a faint edge that parts the white card
    // from the ground behind it.
    shadow->setColor(QColor(0, 0, 0, 20));
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    card->setGraphicsEffect(shadow);
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(6);
    stack->addWidget(tintedLabel(label, Theme::systemFont(10, QFont::DemiBold),
                                 Theme::Color(Theme::Colors::text(Theme::Colors::gold).light()), nullptr));
    // The card stays white in dark mode, so its texts keep their light-mode ink.
    constexpr Theme::Color ink{Theme::Rgb{0.102, 0.082, 0.063}};
    constexpr Theme::Color sepia{Theme::Rgb{0.361, 0.29, 0.196}};
    // A long word breaks, so the two cards keep their equal shares of the row.
    stack->addWidget(paragraphLabel(item.title, Theme::serifFont(13, QFont::DemiBold), ink, 1, nullptr));
    // A card without a synopsis gets no label at all, so no blank line and no extra spacing appear
    // between title and tension.
    if (!item.synopsis.isEmpty()) {
        auto* synopsis = new ClampedLabel(item.synopsis, 3);
        synopsis->setObjectName(QStringLiteral("gapSynopsis"));
        synopsis->setFont(Theme::systemFont(11));
        tintText(synopsis, sepia);
        stack->addWidget(synopsis);
    }
    stack->addWidget(tensionRow(item.tension, sepia));
    // The two cards share one row and thus one height; the stretch collects the spare room of the
    // shorter text at the bottom.
    stack->addStretch(1);
    return card;
}

}  // namespace

// Caption and graph are filled once, from the outline as it is when the sheet is made, and do not
// follow later changes. The graph starts without a parent and gets one when it is added to the
// layout of the middle part.
PacingAnalysisView::PacingAnalysisView(OutlineArea& viewModel, QWidget* parent)
    : AISheet({QStringLiteral("Pacing Analysis"), QStringLiteral("Analyze with AI"),
               QStringLiteral("waveform.and.magnifyingglass"), QStringLiteral("analyzeWithAI"),
               QStringLiteral("Analyzing pacing…"), false},
              QSize(620, 540), parent),
      viewModel_(viewModel),
      graph_(new TensionGraph) {
    setObjectName(QStringLiteral("pacingAnalysisView"));
    captionLabel()->setText(QStringLiteral("%1 beats analysed").arg(viewModel_.outlineItems().size()));
    captionLabel()->show();
    graph_->setItems(viewModel_.outlineItems());
    graph_->setFixedHeight(120);
    auto* middle = new QWidget;
    fillBackground(middle, Theme::Colors::vellum);
    auto* box = new QVBoxLayout(middle);
    box->addWidget(graph_);
    setMiddle(middle);
    // Once a critique shows there is no second run: the start button is gone with the start state.
    connect(this, &AISheet::generateRequested, this, [this] { run(viewModel_.requestPacingAnalysis()); });
}

// The cards arrive in story order, the earlier one first: they are labelled FROM and TO as given
// and are not sorted here. Each request uses the copies in cardA_ and cardB_, so an edit to the
// outline meanwhile does not alter what is asked.
FillGapView::FillGapView(OutlineArea& viewModel, const OutlineItem& cardA, const OutlineItem& cardB,
                         QWidget* parent)
    : AISheet({QStringLiteral("Fill the Gap"), QStringLiteral("Generate Bridge Scenes"),
               QStringLiteral("sparkles"), QStringLiteral("generateBridgeScenes"),
               QStringLiteral("Generating bridge ideas…"), true},
              QSize(580, 480), parent),
      viewModel_(viewModel),
      cardA_(cardA),
      cardB_(cardB) {
    setObjectName(QStringLiteral("fillGapView"));
    auto* middle = new QWidget;
    fillBackground(middle, Theme::Colors::vellum);
    auto* row = new QHBoxLayout(middle);
    row->setSpacing(20);
    // Both cards have a stretch of 1 and the arrow none, so the arrow keeps its own width and the
    // cards split the rest.
    row->addWidget(gapCard(cardA_, QStringLiteral("FROM"), "fromCard"), 1);
    auto* arrow = new QLabel;
    tintSymbol(arrow, QStringLiteral("arrow.right"), 20, Theme::Colors::glyph(Theme::Colors::inkDust));
    row->addWidget(arrow);
    row->addWidget(gapCard(cardB_, QStringLiteral("TO"), "toCard"), 1);
    setMiddle(middle);
    connect(this, &AISheet::generateRequested, this,
            [this] { run(viewModel_.fillGapBetweenItems(cardA_, cardB_)); });
}

BrainstormBeatView::BrainstormBeatView(OutlineArea& viewModel, const OutlineItem& item, QWidget* parent)
    : AISheet({QStringLiteral("Brainstorm Beat"), QStringLiteral("Brainstorm with AI"),
               QStringLiteral("lightbulb.fill"), QStringLiteral("brainstormWithAI"),
               QStringLiteral("Generating ideas…"), true},
              QSize(520, 420), parent),
      viewModel_(viewModel),
      item_(item) {
    setObjectName(QStringLiteral("brainstormBeatView"));
    captionLabel()->setText(item_.title);
    captionLabel()->show();
    setInteractivelyDismissible(false);
    connect(this, &AISheet::generateRequested, this, [this] { run(viewModel_.brainstormBeat(item_)); });
}

// The base handles the event first, so its own work on showing is done before the request starts.
// Emitting the signal instead of calling run keeps a single path to the request, the connection
// made in the constructor.
void BrainstormBeatView::showEvent(QShowEvent* event) {
    AISheet::showEvent(event);
    // Once per opening, not on every show after a minimise.
    if (asked_) return;
    // Set before the signal goes out, so a show event that arrives while the request is being
    // started cannot ask a second time.
    asked_ = true;
    Q_EMIT generateRequested();
}

}  // namespace quillory

#include "moc_OutlineAISheets.cpp"
