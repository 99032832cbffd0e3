/*
 * Picks the page for the detail column from the state of the view model and swaps pages when that
 * choice changes. The constructor builds the first page; after that refresh() compares pageKind()
 * with kind_ and either hands the current page its new record or replaces the page. A page being
 * left first stores what it holds, and is then deleted or, if its typing could not be stored, set
 * aside in kept_ until its kind is asked for again. kind_ and page_ have to change together,
 * because the casts to a page's class go by kind_.
 */
#include "Views/Shell/EditorView.h"

#include <QApplication>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/WorldArea.h"
#include "Views/Cast/CharacterGridView.h"
#include "Views/Cast/LocationGridView.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Components/AppSettingsOpener.h"
#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/FollowFields.h"
#include "Views/Editor/WritingStatsView.h"
#include "Views/Plot/ForeshadowingManagerView.h"
#include "Views/Plot/LearningGuideView.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Plot/POVManagerView.h"
#include "Views/Plot/SubplotManagerView.h"
#include "Views/Plot/TemplatePicker.h"
#include "Views/Plot/TimelineView.h"
#include "Views/Shell/ChapterEditorView.h"
#include "Views/Snowflake/SnowflakeIntroView.h"
#include "Views/Snowflake/SnowflakeProjectView.h"
#include "Views/World/CreatureDetailView.h"
#include "Views/World/DeityDetailView.h"
#include "Views/World/FactionDetailView.h"
#include "Views/World/MagicSystemDetailView.h"
#include "Views/World/WorldLoreView.h"

namespace quillory {

namespace {

using Field = ContentViewModel::Field;
using Kind = EditorView::PageKind;
using Section = ContentViewModel::MiddleSection;

// The first loaded project carrying the selected id.
std::optional<SnowflakeProject> selectedProject(const ContentViewModel& vm) {
    // The selection is only an id, so it has to be looked up. With projects 3 and 5 loaded, id 5
    // finds its project; id 9 finds none, and pageKind() then answers with the intro page. A
    // project without an id is passed over.
    const std::optional<qint64> id = vm.selectedSnowflakeProjectId();
    if (!id) return std::nullopt;
    for (const SnowflakeProject& project : vm.snowflakeProjects())
        if (project.id && *project.id == *id) return project;
    return std::nullopt;
}

// The outline board lies on a faint wash of leather over the paper.
QWidget* onLeatherWash(QWidget* page) {
    // The panel becomes the page that refresh() holds and deletes, with the board as its child.
    // Code that wants something on the board has to search below page_, as giveToGuideOpener()
    // does, and not cast page_ itself.
    auto* wash = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::leather, 0.05), 0);
    auto* layout = new QVBoxLayout(wash);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    return wash;
}

}  // namespace

// The watched fields are the ones pageKind() reads, spread over the view model and its outline and
// world areas. A new condition in pageKind() needs its field added here, or the column would keep
// the old page until something else changes.
EditorView::EditorView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("editorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("detailPages"));
    layout->addWidget(stack_);
    using WorldField = WorldArea::Field;
    (new FieldWatch(
         viewModel, {Field::middleSection, Field::snowflakeProjects, Field::selectedSnowflakeProjectId},
         [this] { refresh(); }, this))
        ->watch(viewModel.outline(), {OutlineArea::Field::selectedLearningTemplate})
        ->watch(viewModel.world(), {WorldField::selectedMagicSystem, WorldField::selectedDeity,
                                    WorldField::selectedFaction, WorldField::selectedCreature});
    // The first page is not left to refresh(): kind_ starts as `nothing`, so for a section that
    // also gives `nothing` refresh() would see no change and page_ would stay null.
    kind_ = pageKind(viewModel);
    guideTemplate_ = viewModel.outline().selectedLearningTemplate();
    page_ = buildPage(kind_);
    // The first widget added to a stack becomes its current one, so no setCurrentWidget() is
    // needed here.
    stack_->addWidget(page_);
}

// Reads the state and changes nothing, so it can be asked at any time. An open learning guide wins
// over every section. Sections that show one record have two kinds, with and without a selection,
// and buildPage() and handRecord() rely on that when they dereference the selection. The switch
// has no default, which lets a compiler warn about a section that is not handled.
EditorView::PageKind EditorView::pageKind(const ContentViewModel& vm) {
    if (vm.outline().selectedLearningTemplate()) return Kind::learningGuide;
    switch (vm.middleSection()) {
        case Section::chapters:
            return Kind::chapters;
        case Section::characters:
            return Kind::characters;
        case Section::locations:
            return Kind::locations;
        case Section::worldLore:
            return Kind::worldLore;
        case Section::relationships:
            return Kind::relationships;
        case Section::outline:
            return Kind::outline;
        case Section::timeline:
            return Kind::timeline;
        case Section::stats:
            return Kind::stats;
        case Section::snowflake:
            return selectedProject(vm) ? Kind::snowflakeProject : Kind::snowflakeIntro;
        case Section::subplots:
            return Kind::subplots;
        case Section::foreshadowing:
            return Kind::foreshadowing;
        case Section::povManager:
            return Kind::povManager;
        case Section::magicSystems:
            return vm.world().selectedMagicSystem() ? Kind::magicSystem : Kind::magicSystemPlaceholder;
        case Section::deities:
            return vm.world().selectedDeity() ? Kind::deity : Kind::deityPlaceholder;
        case Section::factions:
            return vm.world().selectedFaction() ? Kind::faction : Kind::factionPlaceholder;
        case Section::creatures:
            return vm.world().selectedCreature() ? Kind::creature : Kind::creaturePlaceholder;
        case Section::technologies:
        case Section::starships:
        case Section::planets:
            break;
    }
    return Kind::nothing;
}

ChapterEditorView* EditorView::chapterEditorView() const {
    // The cast holds because buildPage() makes this class for this kind.
    return kind_ == Kind::chapters ? static_cast<ChapterEditorView*>(page_) : nullptr;
}

void EditorView::refresh() {
    const Kind kind = pageKind(viewModel_);
    const std::optional<StructureTemplate> guide = viewModel_.outline().selectedLearningTemplate();
    // Two guides share one kind, but their page has no way in handRecord() to take another
    // template. Going from one guide to another therefore counts as a change and builds a new
    // page, while the same guide stays.
    if (kind == kind_ && (kind != Kind::learningGuide || guide == guideTemplate_)) {
        handRecord();
        return;
    }
    // A page the writer leaves by the keyboard (Escape, its way back) hands the keyboard to the page
    // coming, not to nothing or to another column.
    const QWidget* focus = QApplication::focusWidget();
    // Has to be found out before the page is deleted or hidden, as either takes the keyboard away
    // from it.
    const bool hadKeyboard = page_ && focus && (focus == page_ || page_->isAncestorOf(focus));
    // A plain value beside its flag: an optional copied here reads to the optimiser as maybe unset.
    const bool leftAGuide = kind_ == Kind::learningGuide && guideTemplate_.has_value();
    const StructureTemplate leftGuide = guideTemplate_.value_or(StructureTemplate{});
    // The question also stores the typing, so it is asked once for each page that is left.
    // Deleting a page also takes it out of the stack. A page set aside stays in the stack, hidden,
    // and is filed under the old kind, which is why kind_ is changed only afterwards.
    if (pageMayGo())
        delete page_;
    else
        kept_[kind_] = page_;
    kind_ = kind;
    guideTemplate_ = guide;
    // A page set aside comes back as it was, with its refused typing, instead of a fresh one. Its
    // entry is erased because the page is current again, so kept_ never lists the page being
    // shown.
    if (const auto held = kept_.find(kind); held != kept_.end()) {
        page_ = held->second;
        kept_.erase(held);
    } else {
        page_ = buildPage(kind);
        stack_->addWidget(page_);
    }
    // The page is made current before the keyboard moves, since a widget on a hidden page cannot
    // take it yet.
    stack_->setCurrentWidget(page_);
    // If the old page did not have the keyboard, it stays where the writer has it. After a guide
    // left for the outline the template card is tried first; when that fails, the general rule
    // applies.
    if (hadKeyboard && !(leftAGuide && kind == Kind::outline && giveToGuideOpener(leftGuide)))
        giveKeyboard(page_);
}

// Returns false without moving the keyboard when the card is absent, hidden or disabled, so that
// the caller can fall back to giveKeyboard().
bool EditorView::giveToGuideOpener(StructureTemplate structureTemplate) {
    // A guide is opened by its template card's information button, which takes the keyboard back.
    auto* card = page_->findChild<TemplateCard*>(QStringLiteral("templateCard_") + toRaw(structureTemplate));
    if (!card || !card->isVisibleTo(page_) || !card->isEnabled()) return false;
    // The button's visibility is asked after the card has the keyboard, so a button that appears
    // only then is still found. If it is not visible, the card keeps the keyboard, and the result
    // is true in both cases.
    card->setFocus(Qt::OtherFocusReason);
    if (card->infoButton()->isVisibleTo(page_)) card->infoButton()->setFocus(Qt::OtherFocusReason);
    return true;
}

// Visibility is asked relative to the page, so the answer does not depend on whether the page
// itself is on screen. If no control fits, the keyboard is not moved.
void EditorView::giveKeyboard(QWidget* page) {
    // Where it was on a page kept aside, else the page's first control.
    QWidget* to = page->focusWidget();
    if (!to || !to->isVisibleTo(page) || !to->isEnabled()) {
        // The focus chain is a ring through the whole window, so the walk ends when it is back at
        // the page, and widgets outside the page are skipped. The policy test wants the Tab bit:
        // click-only focus is 2, and 2 & 1 gives 0, so such a widget is passed over. A QScrollArea
        // would accept the keyboard but only holds the controls, so the search goes on to what is
        // inside it.
        to = nullptr;
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
            if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QScrollArea*>(w)) {
                to = w;
                break;
            }
    }
    if (to) to->setFocus(Qt::OtherFocusReason);
}

// Runs while kind_ and page_ still describe the page being left. Only the two galleries can answer
// false; the chapter page stores without reporting a result and may go, and the remaining pages go
// without being asked.
bool EditorView::pageMayGo() {
    // The chapter page's editor stores its typing before the page goes.
    if (ChapterEditorView* chapters = chapterEditorView()) chapters->storePendingText();
    if (auto* characters = qobject_cast<CharacterGridView*>(page_)) return characters->storeOnLeaving();
    if (auto* locations = qobject_cast<LocationGridView*>(page_)) return locations->storeOnLeaving();
    return true;
}

// `kind` has to come from pageKind() with the view model unchanged since: the kinds with a record
// dereference the selection without testing it. The widget is returned without a parent and
// belongs to the stack once the caller adds it.
QWidget* EditorView::buildPage(PageKind kind) {
    ContentViewModel& vm = viewModel_;
    switch (kind) {
        case Kind::learningGuide:
            return new LearningGuideView(vm.outline(), *vm.outline().selectedLearningTemplate());
        case Kind::chapters:
            return new ChapterEditorView(vm);
        case Kind::characters:
            return wikiDetailView();
        case Kind::locations:
            return locationGallery();
        case Kind::worldLore:
            return new WorldLoreView(vm.world());
        case Kind::relationships:
            return new RelationshipGraphView(vm.cast());
        case Kind::outline:
            return onLeatherWash(new OutlineBoardView(vm.outline()));
        case Kind::timeline:
            return new TimelineView(vm.outline());
        case Kind::stats:
            return new WritingStatsView(vm.editor());
        case Kind::snowflakeProject:
            return new SnowflakeProjectView(vm.snowflakePlanner(), *selectedProject(vm));
        case Kind::snowflakeIntro:
            return new SnowflakeIntroView(vm.snowflakePlanner());
        case Kind::subplots:
            return new SubplotManagerView(vm.threads());
        case Kind::foreshadowing:
            return new ForeshadowingManagerView(vm.threads());
        case Kind::povManager:
            return new POVManagerView(vm.threads());
        case Kind::magicSystem:
            return new MagicSystemDetailView(vm.world(), *vm.world().selectedMagicSystem());
        case Kind::magicSystemPlaceholder:
            return pluginPlaceholder(QStringLiteral("sparkles"),
                                     QStringLiteral("Select a magic system to view its details"));
        case Kind::deity:
            return new DeityDetailView(vm.world(), *vm.world().selectedDeity());
        case Kind::deityPlaceholder:
            return pluginPlaceholder(QStringLiteral("crown"),
                                     QStringLiteral("Select a deity to view their details"));
        case Kind::faction:
            return new FactionDetailView(vm.world(), *vm.world().selectedFaction());
        case Kind::factionPlaceholder:
            return pluginPlaceholder(QStringLiteral("shield"),
                                     QStringLiteral("Select a faction to view its details"));
        case Kind::creature:
            return new CreatureDetailView(vm.world(), *vm.world().selectedCreature());
        case Kind::creaturePlaceholder:
            return pluginPlaceholder(QStringLiteral("hare"),
                                     QStringLiteral("Select a creature to view its details"));
        case Kind::nothing:
            break;
    }
    // Even the empty column is a real widget, so page_ is not null and can be focused, replaced
    // and deleted like the others.
    auto* paper = new QWidget;
    paper->setObjectName(QStringLiteral("emptyDetail"));
    return paper;
}

// The page of the same kind gets the record as the view model now holds it.
void EditorView::handRecord() {
    // refresh() calls this only when pageKind() still gives kind_, which is why the selections
    // hold a value and the casts fit. Going from one faction to another ends here, and the same
    // page object stays. It also runs when another watched field changed, so a page can be handed
    // a record it already shows.
    const ContentViewModel& vm = viewModel_;
    switch (kind_) {
        case Kind::snowflakeProject:
            static_cast<SnowflakeProjectView*>(page_)->setProject(*selectedProject(vm));
            break;
        case Kind::magicSystem:
            static_cast<MagicSystemDetailView*>(page_)->setSystem(*vm.world().selectedMagicSystem());
            break;
        case Kind::deity:
            static_cast<DeityDetailView*>(page_)->setDeity(*vm.world().selectedDeity());
            break;
        case Kind::faction:
            static_cast<FactionDetailView*>(page_)->setFaction(*vm.world().selectedFaction());
            break;
        case Kind::creature:
            static_cast<CreatureDetailView*>(page_)->setCreature(*vm.world().selectedCreature());
            break;
        // Placeholders hold no record, and the other pages were given an area of the view model to
        // read from.
        default:
            break;
    }
}

// The gallery of the wiki sections; the router shows it for the characters section.
QWidget* EditorView::wikiDetailView() {
    // Goes by the section and not by a kind. For the characters section the result has to be the
    // gallery itself, without a wrapper, because pageMayGo() recognises it by its class.
    switch (viewModel_.middleSection()) {
        case Section::characters: {
            auto* gallery = new CharacterGridView(viewModel_.cast());
            // The gallery is its own context, so the connection ends with it. The lambda needs
            // nothing from this view.
            connect(gallery, &CharacterGridView::openSettingsRequested, gallery,
                    [] { AppSettingsOpener::open(AppSettingsTab::aiProvider); });
            return gallery;
        }
        case Section::locations:
            return locationGallery();
        default:
            return new QWidget;
    }
}

// Returned unwrapped for the same reason as the character gallery: pageMayGo() casts the page to
// this class to store an open form.
QWidget* EditorView::locationGallery() {
    auto* gallery = new LocationGridView(viewModel_.cast());
    connect(gallery, &LocationGridView::openSettingsRequested, gallery,
            [] { AppSettingsOpener::open(AppSettingsTab::aiProvider); });
    return gallery;
}

// Symbol and message are set only here, so each section needs a placeholder kind of its own: going
// from deities to factions with nothing selected changes the kind and builds a new page. The
// object name is the same for all of them.
QWidget* EditorView::pluginPlaceholder(const QString& icon, const QString& message) {
    auto* state = new EmptyState(16);
    state->setObjectName(QStringLiteral("pluginPlaceholder"));
    state->addSymbol(icon, 48, {Theme::Colors::inkDust, 0.4});
    state->addText(message, Theme::Typography::body(), {Theme::Colors::text(Theme::Colors::inkDust)},
                   QStringLiteral("emptyStateText"));
    return state;
}

}  // namespace quillory

#include "moc_EditorView.cpp"
