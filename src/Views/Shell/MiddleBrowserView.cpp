/*
 * Shows one page for the view model's current section, above a thin footer that names the AI model
 * in use. A change of section or selected manuscript leads to refreshPage, which keeps the page
 * when its key is unchanged and otherwise has buildPage make a new one. The footer works apart
 * from this: it listens to an AIConfiguration, caches a label and symbol on each change, and
 * paints from that cache. Without a configuration at construction, it connects to the shared one
 * after its first paint.
 */
#include "Views/Shell/MiddleBrowserView.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "ViewModels/CastArea.h"
#include "Views/Cast/CharacterListView.h"
#include "Views/Cast/RelationshipMapView.h"
#include "Views/Chapters/ChaptersListView.h"
#include "Views/Components/Decor.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Plot/ForeshadowingListView.h"
#include "Views/Plot/OutlineListView.h"
#include "Views/Plot/SubplotListView.h"
#include "Views/SciFi/PlanetGridView.h"
#include "Views/SciFi/StarshipGridView.h"
#include "Views/SciFi/TechnologyGridView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"
#include "Views/World/CreatureGridView.h"
#include "Views/World/DeityGridView.h"
#include "Views/World/FactionGridView.h"
#include "Views/World/MagicSystemGridView.h"

namespace quillory {

namespace {

using Provider = AIConfiguration::AIProvider;
using Section = ContentViewModel::MiddleSection;

constexpr int kFooterPadX = 12;
constexpr int kFooterPadY = 6;
constexpr int kFooterSpacing = 6;

// Both sizeHint and paintEvent use this font, so the height reserved matches the text drawn.
QFont footerFont() {
    return Theme::systemFont(11);
}

}  // namespace

// --- Footer ---

ActiveModelFooter::ActiveModelFooter(QWidget* parent) : QWidget(parent) {
    // The fixed vertical policy holds the footer at its hinted height, so a taller column gives
    // the extra space to the page.
    setObjectName(QStringLiteral("activeModelFooter"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The empty string after the switch answers a value outside the enum; each listed provider has its
// own symbol.
QString ActiveModelFooter::providerSymbol(Provider provider) {
    switch (provider) {
        case Provider::google:
            return QStringLiteral("g.circle");
        case Provider::anthropic:
            return QStringLiteral("a.circle");
        case Provider::openai:
            return QStringLiteral("o.circle");
        case Provider::deepseek:
            return QStringLiteral("d.circle");
    }
    return {};
}

// Only the selected provider's key matters: with it the label is the name of that provider's
// chosen model, without it the provider's name and "no key". Keys set for other providers make no
// difference here.
QString ActiveModelFooter::activeModelLabel(const AIConfiguration& config) {
    switch (config.selectedProvider()) {
        case Provider::google:
            return config.isGeminiConfigured() ? displayName(config.selectedModel())
                                               : QStringLiteral("Google Gemini — no key");
        case Provider::anthropic:
            return config.isAnthropicConfigured() ? displayName(config.selectedAnthropicModel())
                                                  : QStringLiteral("Anthropic Claude — no key");
        case Provider::openai:
            return config.isOpenAIConfigured() ? displayName(config.selectedOpenAIModel())
                                               : QStringLiteral("OpenAI ChatGPT — no key");
        case Provider::deepseek:
            return config.isDeepSeekConfigured() ? displayName(config.selectedDeepseekModel())
                                                 : QStringLiteral("DeepSeek — no key");
    }
    return {};
}

// Dropping the connections to the previous configuration first means its changes no longer reach
// the footer, and following the same one twice does not refresh it twice per change. The closing
// refresh shows the current state without waiting for a change.
void ActiveModelFooter::follow(AIConfiguration& config) {
    if (config_) disconnect(config_, nullptr, this, nullptr);
    config_ = &config;
    connect(&config, &AIConfiguration::changed, this, &ActiveModelFooter::refresh);
    refresh();
}

// Painting, the tooltip and the accessible name all use the text cached here, so they agree. With
// no configuration both strings are empty and paintEvent draws just the background.
void ActiveModelFooter::refresh() {
    text_ = config_ ? activeModelLabel(*config_) : QString();
    symbol_ = config_ ? providerSymbol(config_->selectedProvider()) : QString();
    setAccessibleName(text_);
    update();
}

// The width is only a preference, since longer text is elided when painted. The height is one line
// plus padding above and below: a font 14 pixels high gives 14 + 2 * 6 = 26.
QSize ActiveModelFooter::sizeHint() const {
    return QSize(200, QFontMetrics(footerFont()).height() + 2 * kFooterPadY);
}

// The full label is offered to the tooltip helper; when that reports the event as handled it stops
// here, and every other event goes on to QWidget.
bool ActiveModelFooter::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip &&
        showCutTextsOnHover(static_cast<QHelpEvent*>(event), this, {text_}))
        return true;
    return QWidget::event(event);
}

void ActiveModelFooter::paintEvent(QPaintEvent*) {
    // The zero timer runs once control is back in the event loop, so the shared configuration is
    // fetched after this paint and does not delay it. Clearing the flag first keeps a second paint
    // from queueing the same work. With the footer as the timer's context, the call is dropped if
    // the footer is destroyed before then.
    if (wantsShared_ && !config_) {
        wantsShared_ = false;
        QTimer::singleShot(0, this, [this] { follow(AIConfiguration::shared()); });
    }
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(Theme::Colors::parchment, 0.85));
    // This is the state of the first paint while the configuration is still to come: the
    // background is there, and refresh asks for another paint once there is a label.
    if (text_.isEmpty()) return;
    const QColor ink = Theme::Colors::text(Theme::Colors::sepia);
    const QFont font = footerFont();
    const int iconSize = 11;
    const QRect icon(kFooterPadX, (height() - iconSize) / 2, iconSize, iconSize);
    Icons::tinted(symbol_, ink).paint(&painter, icon);
    InkAreas::note(painter, icon, {});
    painter.setFont(font);
    painter.setPen(ink);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. The icon covers 12 to
    // 22, so the text starts at 22 + 1 + 6 = 29; in a footer 200 wide it gets 200 - 22 - 6 - 12 =
    // 160 pixels.
    const QRect text(icon.right() + 1 + kFooterSpacing, 0,
                     width() - icon.right() - kFooterSpacing - kFooterPadX, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     elidedText(QFontMetrics(font), text_, Qt::ElideRight, text.width()));
    // The rectangle, flags and elided string repeat those of the drawText call, so a change to one
    // has to be made to both.
    InkAreas::noteText(painter, text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       elidedText(QFontMetrics(font), text_, Qt::ElideRight, text.width()));
}

// --- Browser ---

MiddleBrowserView::MiddleBrowserView(ContentViewModel& viewModel, QWidget* parent)
    : MiddleBrowserView(viewModel, nullptr, parent) {}

MiddleBrowserView::MiddleBrowserView(ContentViewModel& viewModel, AIConfiguration& config, QWidget* parent)
    : MiddleBrowserView(viewModel, &config, parent) {}

// The two public constructors end here; a null configuration is how the one without that argument
// asks for the shared configuration. The divider and footer go into the layout first, and
// refreshPage later puts the page above them.
MiddleBrowserView::MiddleBrowserView(ContentViewModel& viewModel, AIConfiguration* config, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), footer_(new ActiveModelFooter) {
    setObjectName(QStringLiteral("middleBrowserView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Decor::divider());
    layout->addWidget(footer_);
    if (config)
        footer_->follow(*config);
    else
        footer_->followSharedAfterFirstPaint();

    using Field = ContentViewModel::Field;
    // Both fields feed the page key, so either one can call for a different page. The call after
    // this builds the first page without waiting for a change.
    followFields(this, viewModel_, {Field::middleSection, Field::selectedManuscript},
                 [this] { refreshPage(); });
    refreshPage();
}

// The key holds the section and whether a book is selected, not which book. Going from one book to
// another within chapters leaves it at (chapters, true), so the page stays and is handed the new
// manuscript. Deselecting the book gives (chapters, false) and a new page. Reading *manuscript is
// sound there because a ChaptersListView is built only when a book is selected, and an equal key
// means one still is.
void MiddleBrowserView::refreshPage() {
    const std::optional<Manuscript>& manuscript = viewModel_.selectedManuscript();
    const PageKey key{viewModel_.middleSection(), manuscript.has_value()};
    if (shown_ == key) {
        if (auto* chapters = qobject_cast<ChaptersListView*>(page_)) chapters->setManuscript(*manuscript);
        return;
    }
    shown_ = key;
    // Until its deferred deletion the old page remains in the layout; hidden, it takes no space
    // beside its replacement.
    if (page_) {
        // Later, not now: the old page may be the one whose event brought this change.
        page_->hide();
        page_->deleteLater();
    }
    page_ = buildPage(key.section);
    // Index 0 puts the page above the divider and footer, and the stretch gives it the remaining
    // height. Inserting it also makes it a child of this view, which then owns it. The cast relies
    // on the constructor having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, page_, 1);
}

// Returns a new page without a parent, never null, so the caller has to place it in the layout.
// Chapters is the one section that needs a selected book and shows a message without it. The other
// pages are built on a part of the view model, such as cast, threads or world, whether or not a
// book is selected.
QWidget* MiddleBrowserView::buildPage(Section section) {
    switch (section) {
        case Section::chapters:
            if (const std::optional<Manuscript>& manuscript = viewModel_.selectedManuscript())
                return new ChaptersListView(viewModel_, *manuscript);
            return placeholder(noManuscriptMessage());
        case Section::characters:
            return new CharacterListView(viewModel_.cast());
        case Section::relationships:
            return new RelationshipMapView(viewModel_.cast());
        case Section::foreshadowing:
            return new ForeshadowingListView(viewModel_.threads());
        case Section::subplots:
            return new SubplotListView(viewModel_.threads());
        case Section::outline:
            return new OutlineListView(viewModel_.outline());
        case Section::magicSystems:
            return new MagicSystemGridView(viewModel_.world());
        case Section::deities:
            return new DeityGridView(viewModel_.world());
        case Section::factions:
            return new FactionGridView(viewModel_.world());
        case Section::creatures:
            return new CreatureGridView(viewModel_.world());
        case Section::technologies:
            return new TechnologyGridView(viewModel_.world());
        case Section::starships:
            return new StarshipGridView(viewModel_.world());
        case Section::planets:
            return new PlanetGridView(viewModel_.world());
        default:
            break;
    }
    // A section without a case above gets a blank widget, so the layout still has a page to
    // stretch and the footer stays at the bottom.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("emptyPage"));
    return page;
}

// The equal stretches before and after the content centre the symbol and message vertically. Word
// wrap lets a long message break across lines in a narrow column instead of widening it.
QWidget* MiddleBrowserView::placeholder(const QString& message) {
    auto* page = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0);
    page->setObjectName(QStringLiteral("placeholder"));
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    auto* symbol = new QLabel(page);
    tintSymbol(symbol, QStringLiteral("book.closed"), 36, Theme::Colors::sepia, 0.3);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto* text = new QLabel(message, page);
    text->setObjectName(QStringLiteral("placeholderMessage"));
    text->setFont(Theme::Typography::caption());
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    tintText(text, Theme::Colors::text(Theme::Colors::inkDust));
    column->addWidget(text);
    column->addStretch();
    return page;
}

}  // namespace quillory

#include "moc_MiddleBrowserView.cpp"
