/*
 * Puts awkward names and titles into the application's views and takes pictures of them. The short
 * functions at the top of `writers` supply the texts. Each `save...` function then either writes
 * them through a live model, takes its pictures and writes the earlier values back, or builds a
 * view from local objects that are not stored. What gets restored comes from copies taken before
 * the first change, so those copies have to stay untouched. `saveWritersNames` opens one book
 * first and then runs the functions in order, because the editor pictures read the scene selected
 * at that moment. A function that finds no usable data records a skip under its picture name and
 * returns.
 */
#pragma once

// Names and titles at the length writers give them, with the characters they use: several words with
// a hyphen and an apostrophe, "Mr & Mrs", right-to-left script, a 40-letter word, a web address, and
// titles of two and three lines. Each state renames what it shows for its pictures and gives the
// names back.
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "App/MainWindow.h"
#include "App/QuilloryApp.h"
#include "FakeAI.h"
#include "LongWordScreens.h"
#include "Pictures.h"
#include "RealisticLibrary.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/SnowflakePlanner.h"
#include "ViewModels/ThreadsArea.h"
#include "Views/AI/AIAssistantView.h"
#include "Views/AI/AIPanelView.h"
#include "Views/AI/AssistantChatView.h"
#include "Views/Editor/CharacterHoverPopover.h"
#include "Views/Plot/AISheet.h"
#include "Views/Plot/KnowledgeEntryDetail.h"
#include "Views/Plot/OutlineBoardView.h"
#include "WriterStates.h"

namespace quillory::screens {

namespace writers {

inline QString lady() {
    return QStringLiteral("Lady Seraphina Evangeline Montgomery-Ashworth");
}
inline QString quayles() {
    return QStringLiteral("Mr & Mrs Quayle");
}
// Right-to-left runs stand on both sides of a Latin word with a macron, so one line of text has to
// change direction twice. The escapes keep this source line in plain left-to-right order in an
// editor.
inline QString rightToLeft() {
    return QStringLiteral(
        "\u05D9\u05E8\u05D5\u05E9\u05DC\u05D9\u05DD al-Q\u0101hira "
        "\u0627\u0644\u0642\u0627\u0647\u0631\u0629");
}
inline QString ordinaryTitle() {
    return QStringLiteral(
        "Mara refuses the smugglers at the lamp room door while the harbour bells ring "
        "for the drowned");
}
// Short words stand on both sides of the 40-letter one. A wrapping label can break at the spaces,
// but the middle word still needs a line of its own width.
inline QString longWordTitle() {
    return QStringLiteral("The ") + longwords::forty() + QStringLiteral(" of the salt coast");
}
inline QString link() {
    return QStringLiteral("https://docs.example.com/document/d/1aBcD3fGhIjKlMnOpQrStUvWxYz0123456789/edit");
}
inline QString synopsis() {
    return QStringLiteral(
        "Night on the lamp gallery. Rook's men come up the spiral stair with the oil cans, and Mara "
        "bars the door with the logbook chest. She bargains for Tobias's passage to the mainland, loses, "
        "and lights the lamp a quarter-hour early so the reef shows white to every ship in the channel.");
}

// The two sizes of the issue at hand: the smallest window and the default.
inline const QList<QSize>& twoSizes() {
    // The smaller size comes first, and `saveEditor` relies on that when it takes `constFirst()`
    // for its menus.
    static const QList<QSize> sizes = {QSize(1000, 700), QSize(1280, 820)};
    return sizes;
}

// Saves one picture per entry of `twoSizes`, named `name` plus the size's suffix, and leaves the
// window at the size it had on entry.
inline void atTwoSizes(QWidget& window, const QString& name) {
    const QSize before = window.size();
    for (const QSize& size : twoSizes()) {
        window.resize(size);
        savePicture(&window, name + sizeSuffix(size));
    }
    window.resize(before);
    settle();
}

// The editor's header bar and inspector: a long point of view, an ordinary title of several lines
// and one with a 40-letter word, a comment holding a shared-document link, and the point-of-view
// menus holding "Mr & Mrs Quayle".
inline void saveEditor(QuilloryApp& app, MainWindow& window) {
    // Works on the stored library: two characters, the scene's title, its point of view and one
    // comment change here. The restore at the end depends on `scene`, `first` and `second` being
    // copies from before the first change.
    ContentViewModel& vm = app.viewModel();
    CastArea& cast = vm.cast();
    const std::optional<Scene> scene = vm.selectedScene();
    // The second character is needed as well as the first: one becomes the scene's long point of
    // view, the other supplies the name with the ampersand in the menus.
    if (!scene || !scene->id || cast.characters().size() < 2)
        return skip(QStringLiteral("writers-editor-*"), QStringLiteral("no scene or cast"));
    const Character first = cast.characters().at(0), second = cast.characters().at(1);
    Character renamed = first;
    renamed.name = lady();
    cast.updateCharacter(renamed);
    renamed = second;
    renamed.name = quayles();
    cast.updateCharacter(renamed);
    vm.editor().storeScenePOV(*scene->id, first.id);
    vm.editor().addSceneComment(*scene->id, {0, 3}, QStringLiteral("The"),
                                QStringLiteral("See the harbour notes: ") + link());
    const QString titleBefore = scene->title;
    vm.setShowSceneInspector(true);
    // Each pair is a title and the picture name for it. The wrapping title comes first, then the
    // one whose long word cannot wrap at a space.
    for (const auto& [title, name] :
         {std::pair{ordinaryTitle(), QStringLiteral("writers-editor-title")},
          std::pair{longWordTitle(), QStringLiteral("writers-editor-long-word")}}) {
        // The scene is asked for again on each pass. The copy in `scene` still carries the title
        // from before the loop, which is the one put back afterwards.
        vm.renameScene(*vm.selectedScene(), title);
        settle();
        atTwoSizes(window, name);
    }
    // The menus are drawn from the smaller window. The loop runs before their positions are taken,
    // because `mapToGlobal` below answers from the layout of that moment.
    window.resize(twoSizes().constFirst());
    settle();
    // `findChildren` also returns hidden buttons at any depth, so visibility and an existing menu
    // are checked before the object name. The menu is placed at the button's lower left corner.
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->isVisible() && button->menu() &&
            (button->objectName() == QStringLiteral("povMenu") ||
             button->objectName() == QStringLiteral("povMenuButton")))
            saveMenu(button->menu(), button->mapToGlobal(QPoint(0, button->height())),
                     QStringLiteral("writers-") + button->objectName() + QStringLiteral("-items"));
    vm.renameScene(*vm.selectedScene(), titleBefore);
    vm.setShowSceneInspector(false);
    // Only the comment whose body holds the shared link is deleted. Comments that were on the
    // scene before stay.
    for (const SceneComment& comment : vm.editor().sceneComments())
        if (comment.body.contains(link())) vm.editor().deleteSceneComment(comment);
    // `scene` was copied before the long name was stored as point of view, so its `povCharacterId`
    // is the earlier one, or empty if the scene had none.
    vm.editor().storeScenePOV(*scene->id, scene->povCharacterId);
    cast.updateCharacter(first);
    cast.updateCharacter(second);
    settle();
}

// The hover card of a character whose name is one 40-letter word, related to "Mr & Mrs Quayle".
inline void saveHoverCard(QuilloryApp& app) {
    const QList<Character> characters = app.viewModel().cast().characters();
    if (characters.size() < 2 || !characters.at(0).id || !characters.at(1).id)
        return skip(QStringLiteral("writers-hover-card"), QStringLiteral("no cast"));
    // The long names go into local copies and a local relationship that are handed straight to the
    // card. Nothing is stored, so this function has nothing to put back.
    Character shown = characters.at(0), other = characters.at(1);
    shown.name = longwords::forty();
    shown.description = synopsis();
    other.name = quayles();
    Relationship tie;
    tie.characterAId = *shown.id;
    tie.characterBId = *other.id;
    tie.relationshipType = QStringLiteral("Former employers");
    CharacterHoverPopover card(shown, {tie}, {shown, other});
    card.show();
    savePicture(&card, QStringLiteral("writers-hover-card"));
}

// A knowledge entry's detail in the pane's width at the smallest window, with a long point of view.
inline void saveKnowledgeDetail() {
    Character teller;
    // The ids are invented, since none of these objects is stored. They only have to agree with
    // each other: the entry points at 9201, and the two scenes point at tellers 9001 and 9002.
    teller.id = 9001;
    teller.name = QStringLiteral("Lady Genevieve Ashworth-Montague");
    Character rtl;
    rtl.id = 9002;
    rtl.name = rightToLeft();
    Chapter chapter;
    chapter.id = 9101;
    chapter.title = QStringLiteral("Chapter 1: The Lighthouse at the End of the Salt Coast");
    Scene scene;
    scene.id = 9201;
    scene.title = ordinaryTitle();
    scene.povCharacterId = teller.id;
    // The second scene keeps the first one's long title and differs in its id and its teller, so
    // the right-to-left name also belongs to a scene.
    Scene other = scene;
    other.id = 9202;
    other.povCharacterId = rtl.id;
    POVKnowledgeEntry entry;
    entry.title = QStringLiteral("Maren's grandmother's ledger was never lost");
    entry.notes = synopsis() + QStringLiteral("\n") + link();
    entry.sceneId = scene.id;
    entry.knownByCharacterIds = {*teller.id};
    // Held like the knowledge map's pane, so the check reads the pane too.
    QWidget holder;
    // `holder` lives on the stack and owns the layout and the scroll area, and the scroll area
    // takes over the detail view. Everything goes with `holder` when the function returns.
    auto* column = new QVBoxLayout(&holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto& pane = *new QScrollArea(&holder);
    column->addWidget(&pane);
    // The detail follows the pane's width. If its minimum width is larger than the pane, the
    // horizontal bar appears, which makes text that refuses to wrap visible in the picture.
    pane.setWidgetResizable(true);
    pane.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pane.setWidget(new KnowledgeEntryDetail(
        entry, {teller, rtl}, {{scene, chapter}, {other, chapter}}, [] {}, [](qint64, Awareness) {}));
    holder.resize(398, 640);
    holder.show();
    savePicture(&holder, QStringLiteral("writers-knowledge-detail"));
}

// The AI panel at both sizes: a chat turn holding a 40-letter word, the drafting tool over an
// outline card titled with one, and the rewrite tool in every mode.
inline void saveAIPanel(QuilloryApp& app) {
    using Mode = ContentViewModel::AIPanelMode;
    // The pictures come from the model inside `FakeAI`, not from `app.viewModel()`. That is why
    // the loop below opens the same book and its first scene in `vm` as well, after `chooseBook`
    // has worked on `app`.
    FakeAI ai;
    ContentViewModel& vm = *ai.vm;
    chooseBook(app, QStringLiteral("The Lantern Keeper"));
    for (const Manuscript& book : vm.manuscripts())
        if (book.title == QStringLiteral("The Lantern Keeper")) {
            vm.openManuscript(book);
            openFirstScene(vm, book);
        }
    const std::optional<Chapter> chapter = vm.selectedChapter();
    const std::optional<Manuscript> book = vm.selectedManuscript();
    if (!chapter || !book) return skip(QStringLiteral("writers-ai-*"), QStringLiteral("no chapter"));
    std::optional<OutlineItem> stored =
        vm.outline().createNewOutlineItem(longwords::forty() + QStringLiteral(" and the keeper's oath"),
                                          synopsis(), OutlineItemType::scene, TensionLevel::high);
    if (stored) {
        // The card is tied to the selected chapter, which is the one the drafting picture is taken
        // over. `stored` then takes what the update returns, and that value is what the deletion
        // at the end uses.
        stored->linkedChapterId = chapter->id;
        stored = vm.outline().updateOutlineItem(*stored);
    }
    MainWindow window(vm);
    window.show();
    settle();
    for (const QSize size : twoSizes()) {
        window.resize(size);
        vm.setAiPanelMode(Mode::chat);
        vm.setShowAIPanel(true);
        settle(100);
        auto body = [&] { return window.findChild<AIPanelView*>()->body(); };
        // Longer than any line of the panel: 47 letters.
        const QString word = longwords::forty() + QStringLiteral("keepers");
        // The reply has to be queued before the Return key is sent, because the key is what sets
        // off the request.
        ai.server.setReplies({QStringLiteral("Keep ") + word +
                              QStringLiteral(" whole: the reader learns the guild by its mouthful.")});
        auto* input = window.findChild<QPlainTextEdit*>(QStringLiteral("chatInput"));
        input->setPlainText(QStringLiteral("Is ") + word + QStringLiteral(" too long a name?"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // `sendEvent` delivers the key before it returns, so the chat has already handled it when
        // the wait below starts.
        QCoreApplication::sendEvent(input, &enter);
        auto* chat = qobject_cast<AssistantChatView*>(body());
        // If the panel's body is some other view, the cast gives null and the condition is true at
        // once, so the wait does not hang on a chat that is not there.
        waitUntil([&] { return !chat || !chat->isThinking(); });
        settle(50);
        savePicture(&window, QStringLiteral("writers-ai-chat") + sizeSuffix(size));

        vm.setAiPanelMode(Mode::draft);
        settle(50);
        savePicture(&window, QStringLiteral("writers-ai-draft") + sizeSuffix(size));

        vm.setAiPanelMode(Mode::assistant);
        settle(50);
        for (QAbstractButton* tile : window.findChildren<QAbstractButton*>()) {
            // The part after the prefix names the picture: a tile called `modeButton_x` gives
            // `writers-ai-rewrite-x` plus the size.
            if (!tile->objectName().startsWith(QStringLiteral("modeButton_"))) continue;
            tile->click();
            settle(20);
            savePicture(&window, QStringLiteral("writers-ai-rewrite-") +
                                     tile->objectName().mid(QStringLiteral("modeButton_").size()) +
                                     sizeSuffix(size));
        }
        // The panel is closed at the end of each pass, so the second size opens it afresh instead
        // of resizing one left in rewrite mode.
        vm.setShowAIPanel(false);
        settle();
    }
    if (stored) vm.outline().deleteOutlineItem(*stored);
}

// The outline's corkboard at the detail column's width at the smallest window, a beat with a point
// of view, its tension, its scenes and "Add Scene"; and "Fill the Gap" between two cards with long
// titles and synopses.
inline void saveOutline(QuilloryApp& app) {
    ContentViewModel& vm = app.viewModel();
    OutlineArea& outline = vm.outline();
    std::optional<Manuscript> book;
    for (const Manuscript& m : vm.manuscripts())
        if (holds(m.title, QStringLiteral("Starfall Drift"))) book = m;
    if (!book || vm.cast().characters().isEmpty())
        return skip(QStringLiteral("writers-corkboard-*"), QStringLiteral("no science-fiction book"));
    vm.selectManuscript(book);
    // The outline is emptied before the template is applied, so the first two top-level items are
    // the template's own beats. "Fill the Gap" needs both of them.
    outline.clearAllOutlineItems();
    outline.applyStructureTemplate(StructureTemplate::threeAct);
    QList<OutlineItem> beats = outline.topLevelItems();
    if (beats.size() < 2) return skip(QStringLiteral("writers-corkboard-*"), QStringLiteral("no beats"));
    Character teller = vm.cast().characters().constFirst();
    const Character tellerBefore = teller;
    teller.name = lady();
    vm.cast().updateCharacter(teller);
    OutlineItem a = beats.at(0), b = beats.at(1);
    a.title = longWordTitle();
    a.synopsis = synopsis();
    a.povCharacterId = teller.id;
    b.title = ordinaryTitle();
    b.synopsis = synopsis() + QStringLiteral(" ") + synopsis();
    outline.updateOutlineItem(a);
    outline.updateOutlineItem(b);
    outline.addScene(outline.topLevelItems().constFirst());
    outline.addScene(outline.topLevelItems().constFirst());
    // The list is read again after the updates, so the two cards chosen below carry the titles and
    // synopses just stored rather than the template's.
    beats = outline.topLevelItems();
    OutlineBoardView board(outline);
    for (const int width : {420, 700, 980}) {
        board.resize(width, 620);
        board.show();
        settle();
        savePicture(&board, QStringLiteral("writers-corkboard-%1").arg(width));
    }
    // "Fill the Gap" works between two chosen cards, so both selections have to come before
    // `openFillGap`.
    board.toggleSelection(beats.at(0));
    board.toggleSelection(beats.at(1));
    board.openFillGap();
    settle();
    if (AISheet* sheet = board.aiSheet()) {
        savePicture(sheet, QStringLiteral("writers-sheet-fill-gap"));
        sheet->done(QDialog::Rejected);
        settle();
    } else {
        skip(QStringLiteral("writers-sheet-fill-gap"), QStringLiteral("no sheet"));
    }
    outline.clearAllOutlineItems();
    vm.cast().updateCharacter(tellerBefore);
    settle();
}

// A hint planted in a scene whose chapter and scene titles take several lines: the setup and payoff
// cards of its detail.
inline void saveForeshadowingCards(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    chooseBook(app, QStringLiteral("The Lantern Keeper"));
    const std::optional<Chapter> chapter = vm.selectedChapter();
    const std::optional<Scene> scene = vm.selectedScene();
    if (!chapter || !scene || !vm.selectedManuscript())
        return skip(QStringLiteral("writers-hint-cards-*"), QStringLiteral("no scene"));
    vm.renameChapter(*chapter, QStringLiteral("Chapter 1: The Lighthouse at the End of the Salt Coast"));
    vm.renameScene(*scene, ordinaryTitle());
    Foreshadowing hint;
    hint.manuscriptId = *vm.selectedManuscript()->id;
    hint.hintText = QStringLiteral("The keeper's grandmother's ledger");
    hint.category = QStringLiteral("Chekhov's Gun");
    // Setup and payoff name the same scene, so both cards of the detail show the long chapter and
    // scene titles.
    hint.setupSceneId = *scene->id;
    hint.payoffSceneId = *scene->id;
    const std::optional<Foreshadowing> stored = vm.threads().saveForeshadowing(hint);
    vm.setMiddleSection(ContentViewModel::MiddleSection::foreshadowing);
    vm.threads().selectForeshadowing(stored);
    settle();
    atTwoSizes(window, QStringLiteral("writers-hint-cards"));
    // The hint is deselected before it is deleted, so the detail is not left showing a row that is
    // gone. `chapter` and `scene` still hold their first titles, which the renames below restore.
    vm.threads().selectForeshadowing(std::nullopt);
    if (stored) vm.threads().deleteForeshadowing(*stored);
    vm.renameChapter(*chapter, chapter->title);
    vm.renameScene(*scene, scene->title);
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
}

// The Snowflake steps that give one character a page, for a character of four words.
inline void saveSnowflakeSteps(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    SnowflakePlanner& planner = vm.snowflakePlanner();
    const std::optional<SnowflakeProject> plan = vm.createNewSnowflakeProject();
    if (!plan || !plan->id) return skip(QStringLiteral("writers-snowflake-*"), QStringLiteral("no plan"));
    const qint64 id = *plan->id;
    // The planner changes a project through a callback on the record with that id. The later step
    // change uses the same way in, so the title set here is kept.
    planner.updateProject(id, [](SnowflakeProject& p) { p.title = QStringLiteral("The Salt Orchard"); });
    if (const auto added = planner.addCharacter(id))
        planner.updateCharacter(*added->id, [](SnowflakeCharacter& c) {
            c.name = QStringLiteral("Captain Jonathan Rook");
            c.role = QStringLiteral("Antagonist");
        });
    vm.setMiddleSection(ContentViewModel::MiddleSection::snowflake);
    vm.setSelectedSnowflakeProjectId(id);
    for (const qint64 step : {5, 7}) {
        planner.updateProject(id, [step](SnowflakeProject& p) { p.currentStep = step; });
        settle();
        atTwoSizes(window, QStringLiteral("writers-snowflake-step%1").arg(step));
    }
    vm.setSelectedSnowflakeProjectId(std::nullopt);
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
}

// The location gallery with a placed location whose name takes two lines and whose description two.
inline void saveLocationCards(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    CastArea& cast = vm.cast();
    if (cast.locations().isEmpty())
        return skip(QStringLiteral("writers-location-cards-*"), QStringLiteral("none"));
    const Location before = cast.locations().constFirst();
    Location placed = before;
    placed.name = QStringLiteral("The Lighthouse at the End of the Salt Coast Road");
    placed.description = synopsis();
    placed.locationType = LocationType::landmark;
    // A map position is what makes this a placed location. `before` keeps the earlier position, if
    // any, for the restore.
    placed.mapX = 0.4;
    placed.mapY = 0.6;
    cast.updateLocation(placed);
    vm.setMiddleSection(ContentViewModel::MiddleSection::locations);
    // No location may be selected here, so that the section shows the gallery of cards.
    cast.setSelectedLocationId(std::nullopt);
    settle();
    atTwoSizes(window, QStringLiteral("writers-location-cards"));
    cast.updateLocation(before);
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
}

}  // namespace writers

// The book is chosen first because `saveEditor` needs a selected scene. `saveForeshadowingCards`
// and `saveAIPanel` choose the book again themselves, so they do not depend on what ran before
// them.
inline void saveWritersNames(QuilloryApp& app, MainWindow& window) {
    chooseBook(app, QStringLiteral("The Lantern Keeper"));
    writers::saveEditor(app, window);
    writers::saveHoverCard(app);
    writers::saveKnowledgeDetail();
    writers::saveForeshadowingCards(app, window);
    writers::saveOutline(app);
    writers::saveLocationCards(app, window);
    writers::saveSnowflakeSteps(app, window);
    writers::saveAIPanel(app);
}

}  // namespace quillory::screens
