/*
 * Builds the window page where a writer tunes the AI's feedback: preset buttons on top, a tab bar,
 * and one page of sliders per tab. The sliders come from the table kSliders, in which each row
 * names the config field it edits, so no slider has code of its own. Data runs in a circle: an
 * edit copies the manager's config, changes one field and hands it back, and the manager's
 * configChanged signal leads to refresh(), which sets the controls from the config. The widgets
 * keep no settings themselves, and "Done" asks the manager to save before it closes the window.
 */
#include "Views/Settings/AICustomizerView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include "Services/AI/AICustomizerManager.h"
#include "Views/Components/Decor.h"
#include "Views/Settings/CustomSlider.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

namespace T = Theme::TextStyles;
using Config = AICustomizerConfig;
using Genre = AICustomizerConfig::Genre;
using Tab = AICustomizerView::Tab;

// The heading inside a page, which is longer than the tab's own caption: the tab "Genre" opens on
// "Genre-Specific Analysis". The empty string after the switch serves only a value outside the
// enum.
QString heading(Tab tab) {
    switch (tab) {
        case Tab::style:
            return QStringLiteral("Feedback Style");
        case Tab::technical:
            return QStringLiteral("Technical Focus Areas");
        case Tab::genre:
            return QStringLiteral("Genre-Specific Analysis");
        case Tab::character:
            return QStringLiteral("Character & Plot Analysis");
        case Tab::advanced:
            return QStringLiteral("Advanced Options");
    }
    return {};
}

// One slider per row, in the order shown; a genre slider shows only while one of its genres is chosen.
struct SliderRow {
    Tab tab;
    const char* name;  // the control's object name
    // A pointer to member, so one edit and one refresh routine can serve every slider:
    // config.*field reads or writes the right setting.
    qint64 Config::*field;
    // Both ends are passed to the slider as its range. Some scales start at 0, where the lowest
    // step can mean "Disabled".
    int minimum, maximum;
    const char* label;
    const char* minLabel;
    const char* maxLabel;
    // Empty means the slider does not depend on the genre.
    QList<Genre> shownFor;
};

// clang-format off
#define FIELD(name) #name, &Config::name
// FIELD turns one word into both the object name and the member pointer: FIELD(showVsTell) gives
// "showVsTell" and &Config::showVsTell, so the two cannot drift apart. Renaming a config field
// therefore also renames its control. Within a tab, rows appear in table order; a new setting
// needs just a new row here.
const SliderRow kSliders[] = {
    {Tab::style, FIELD(feedbackIntensity), 1, 5, "Feedback Intensity", "Gentle", "Brutally Honest", {}},
    {Tab::style, FIELD(detailLevel), 1, 5, "Detail Level", "Brief", "Comprehensive", {}},
    {Tab::style, FIELD(positivityBalance), 1, 5, "Positivity Balance",
     "Criticism-Focused", "Encouragement-Focused", {}},
    {Tab::style, FIELD(professionalLevel), 1, 4, "Professional Level", "Casual Mentor", "Literary Critic", {}},
    {Tab::technical, FIELD(prosePolish), 0, 3, "Prose Polish", "Light", "Heavy", {}},
    {Tab::technical, FIELD(dialogueEmphasis), 1, 4, "Dialogue Emphasis", "Basic", "Subtext Analysis", {}},
    {Tab::technical, FIELD(showVsTell), 0, 3, "Show vs. Tell Analysis", "Light", "Aggressive", {}},
    {Tab::technical, FIELD(pacingAnalysis), 0, 3, "Pacing Analysis", "Disabled", "Full Arc", {}},
    {Tab::genre, FIELD(worldBuilding), 1, 3, "Worldbuilding Focus", "Basic", "Deep Analysis",
     {Genre::fantasy, Genre::scifi}},
    {Tab::genre, FIELD(romanticTension), 1, 3, "Romantic Tension", "Basic", "Deep Analysis",
     {Genre::romance}},
    {Tab::genre, FIELD(suspensePacing), 1, 3, "Suspense Pacing", "Basic", "Deep Analysis",
     {Genre::mysteryThriller}},
    {Tab::genre, FIELD(characterAuthenticity), 1, 3, "Character Authenticity", "Basic", "Deep Analysis",
     {Genre::literaryFiction}},
    {Tab::genre, FIELD(atmosphericElements), 1, 3, "Atmospheric Elements", "Basic", "Deep Analysis",
     {Genre::horror}},
    {Tab::genre, FIELD(historicalAccuracy), 1, 3, "Historical Accuracy", "Basic", "Deep Analysis",
     {Genre::historicalFiction}},
    {Tab::character, FIELD(developmentDepth), 1, 4, "Character Development Depth",
     "Basic", "Arc-Comprehensive", {}},
    {Tab::character, FIELD(plotStructure), 0, 3, "Plot Structure Analysis", "Disabled", "Complex", {}},
    {Tab::character, FIELD(conflictAnalysis), 1, 4, "Conflict Analysis", "Surface-Level", "Thematic", {}},
    {Tab::character, FIELD(relationshipDynamics), 1, 3, "Relationship Dynamics", "Basic", "Complex Web", {}},
    {Tab::advanced, FIELD(responseLength), 1, 4, "Response Length", "Concise", "Comprehensive", {}},
    {Tab::advanced, FIELD(exampleInclusion), 0, 3, "Example Inclusion", "No Examples", "Before/After", {}},
    {Tab::advanced, FIELD(creativityLevel), 1, 5, "Creativity Level", "Traditional", "Experimental", {}},
    {Tab::advanced, FIELD(readerFocus), 1, 5, "Reader Focus", "Writer-Focused", "Reader-Impact", {}},
};
// clang-format on
#undef FIELD

// With autoDefault off, Return pressed elsewhere in a dialog does not trigger the button. The
// button has no parent until a layout takes it.
QPushButton* plainButton(const QString& text, const QString& objectName) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Works on the shared manager; the other constructor lets the caller supply one.
AICustomizerView::AICustomizerView(QWidget* parent)
    : AICustomizerView(AICustomizerManager::shared(), parent) {}

// The order of the steps matters: buildTab needs tabBar_ and its segments, and both setSelectedTab
// and refresh need all pages built, the genre picker among them. So the pages come first, then the
// signals, then the first fill from the config.
AICustomizerView::AICustomizerView(AICustomizerManager& manager, QWidget* parent)
    : QWidget(parent), manager_(manager) {
    setObjectName(QStringLiteral("aiCustomizerView"));
    setMinimumSize(700, 600);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    QFont titleFont = T::title();
    titleFont.setBold(true);
    auto* title = new QLabel(QStringLiteral("AI Feedback Customizer"));
    title->setFont(titleFont);
    titles->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("Customize how the AI provides feedback and suggestions"));
    subtitle->setFont(T::subheadline());
    Decor::setSecondary(subtitle);
    titles->addWidget(subtitle);
    header->addLayout(titles);
    header->addStretch();
    auto* done = new Decor::ProminentButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("doneButton"));
    header->addWidget(done, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(Decor::divider());

    auto* presets = new Decor::RoundedPanel(Decor::RoundedPanel::controlBackground(0.5), 0);
    presets->setObjectName(QStringLiteral("presetBar"));
    auto* presetRow = new QHBoxLayout(presets);
    presetRow->setContentsMargins(16, 12, 16, 12);
    presetRow->setSpacing(12);
    const std::pair<QString, AICustomizerManager::Preset> presetButtons[] = {
        {QStringLiteral("Gentle Mentor"), AICustomizerManager::Preset::gentleMentor},
        {QStringLiteral("Professional Editor"), AICustomizerManager::Preset::professionalEditor},
        {QStringLiteral("Genre Expert"), AICustomizerManager::Preset::genreExpert},
    };
    // Runs parallel to presetButtons and is read by presetIndex, so a preset added above needs its
    // name at the same position here.
    const QString presetNames[] = {QStringLiteral("gentleMentorPreset"),
                                   QStringLiteral("professionalEditorPreset"),
                                   QStringLiteral("genreExpertPreset")};
    int presetIndex = 0;
    for (const auto& [text, preset] : presetButtons) {
        auto* button = plainButton(text, presetNames[presetIndex++]);
        // The preset is copied into the lambda under its own name, since a structured binding
        // cannot be captured directly before C++20, and the copy outlives the loop.
        connect(button, &QPushButton::clicked, this,
                [this, preset = preset] { manager_.applyPreset(preset); });
        presetRow->addWidget(button);
    }
    presetRow->addStretch();
    column->addWidget(presets);

    tabBar_ = new Decor::SegmentedControl;
    tabBar_->setObjectName(QStringLiteral("settingsTabs"));
    tabBar_->setAccessibleName(QStringLiteral("Settings"));
    // Indexed by the enum's number, so the names must stand in the order in which Tab declares its
    // values.
    const QStringList tabNames = {QStringLiteral("styleTab"), QStringLiteral("technicalTab"),
                                  QStringLiteral("genreTab"), QStringLiteral("characterTab"),
                                  QStringLiteral("advancedTab")};
    stack_ = new QStackedWidget;
    // The segment is added before its page is built, because buildTab reads the segment's object
    // name. Segment and page get the same index, on which setSelectedTab relies.
    for (const Tab tab : allCases<Tab>()) {
        tabBar_->addSegment(toRaw(tab), tabNames.value(int(tab)));
        stack_->addWidget(buildTab(tab));
    }
    // The bar reports an index, which is turned back into a tab through the same list that made
    // the segments. An index outside the list gives the zero value, Tab::style.
    connect(tabBar_, &Decor::SegmentedControl::chosen, this,
            [this](int index) { setSelectedTab(allCases<Tab>().value(index)); });
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(16, 12, 16, 12);
    tabRow->addWidget(tabBar_);
    column->addLayout(tabRow);

    // One scroll area holds the whole stack, so all tabs share a scroll position. The stretch
    // below the stack keeps short pages at the top.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("styleScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 16, 16, 16);
    bodyColumn->setSpacing(24);
    bodyColumn->addWidget(stack_);
    bodyColumn->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // Saves first and closes second. window() is the top-level window around this page, so the
    // page can sit inside a larger settings window and still close it.
    connect(done, &QPushButton::clicked, this, [this] {
        manager_.saveConfig();
        window()->close();
    });
    // Presets and edits need no refresh of their own: what they change in the manager comes back
    // through this signal.
    connect(&manager_, &AICustomizerManager::configChanged, this, [this] { refresh(); });
    setSelectedTab(Tab::style);
    refresh();
}

// Sets the bar and the stack together, so a tab chosen in code shows the same as one clicked. Must
// not run before both exist.
void AICustomizerView::setSelectedTab(Tab tab) {
    selectedTab_ = tab;
    const int index = int(allCases<Tab>().indexOf(tab));
    tabBar_->setCurrent(index);
    stack_->setCurrentIndex(index);
}

// Builds one page and records its sliders in sliders_ for refresh(). The page is returned without
// a parent; the stack takes it over.
QWidget* AICustomizerView::buildTab(Tab tab) {
    auto* page = new QWidget;
    // Derived from the segment's name: "genreTab" gives "genreTabPage".
    page->setObjectName(tabBar_->segment(int(allCases<Tab>().indexOf(tab)))->objectName() +
                        QStringLiteral("Page"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto* title = new QLabel(heading(tab));
    title->setFont(T::headline());
    column->addWidget(title);
    // Only the genre page has the picker, and this is the one place that sets genrePicker_, which
    // refresh() uses without a null test.
    if (tab == Tab::genre) {
        auto* choice = new QVBoxLayout;
        choice->setSpacing(8);
        auto* label = new QLabel(QStringLiteral("Selected Genre"));
        QFont labelFont = T::subheadline();
        labelFont.setBold(true);
        label->setFont(labelFont);
        choice->addWidget(label);
        genrePicker_ = new QComboBox;
        genrePicker_->setObjectName(QStringLiteral("genrePicker"));
        genrePicker_->setAccessibleName(QStringLiteral("Genre"));
        const QList<Genre> genres = allCases<Genre>();
        for (const Genre genre : genres) genrePicker_->addItem(toRaw(genre));
        // activated fires for a choice by the user, not for setCurrentIndex, so refresh() does not
        // lead back here. The list is captured by value, which keeps index and genre matched after
        // this method has returned.
        connect(genrePicker_, &QComboBox::activated, this, [this, genres](int index) {
            if (index < 0 || index >= genres.size()) return;
            Config config = manager_.config();
            config.selectedGenre = genres[index];
            manager_.setConfig(config);
        });
        choice->addWidget(genrePicker_, 0, Qt::AlignLeft);
        column->addLayout(choice);
    }
    for (const SliderRow& row : kSliders) {
        if (row.tab != tab) continue;
        auto* slider = new CustomSlider(row.minimum, row.maximum, QString::fromUtf8(row.label),
                                        QString::fromUtf8(row.minLabel), QString::fromUtf8(row.maxLabel));
        slider->setObjectName(QString::fromLatin1(row.name));
        // Copies the member pointer into the lambda, so each slider edits its own field.
        connect(slider, &CustomSlider::valueEdited, this,
                [this, field = row.field](qint64 value) { edit(field, value); });
        column->addWidget(slider);
        sliders_.append({slider, row.field, row.shownFor});
    }
    column->addStretch();
    return page;
}

// Changes a copy and sets the whole config, never the manager's own object, so each change passes
// through setConfig. Moving "Detail Level" to 4 copies the config, sets detailLevel to 4 and
// leaves the other fields as they were.
void AICustomizerView::edit(qint64 AICustomizerConfig::*field, qint64 value) {
    Config config = manager_.config();
    config.*field = value;
    manager_.setConfig(config);
}

// Brings all the controls in line with the config, those on hidden tabs included, so switching
// tabs needs no refresh.
void AICustomizerView::refresh() {
    const Config& config = manager_.config();
    for (const Bound& bound : sliders_) {
        bound.slider->setValue(config.*(bound.field));
        // Sliders without a genre list keep their visibility. With fantasy chosen, "Worldbuilding
        // Focus" shows and the other five genre sliders hide; their values are still set, so they
        // are right when they appear.
        if (!bound.shownFor.isEmpty())
            bound.slider->setVisible(bound.shownFor.contains(config.selectedGenre));
    }
    // Keeps the picker silent while it is set from code, so that filling it in cannot pass for a
    // choice by the writer.
    const QSignalBlocker blocker(genrePicker_);
    genrePicker_->setCurrentIndex(int(allCases<Genre>().indexOf(config.selectedGenre)));
}

}  // namespace quillory

#include "moc_AICustomizerView.cpp"
