#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "Platform/UserDefaults.h"
#include "ShellFixture.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/WorldArea.h"
#include "Views/Cast/CharacterDossierView.h"
#include "Views/Cast/CharacterEditView.h"
#include "Views/Cast/LocationDossierView.h"
#include "Views/Plot/LearningGuideView.h"
#include "Views/Plot/TemplatePicker.h"
#include "Views/Shell/AppSettingsView.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/World/WorldItemDossierView.h"
#include "Views/World/WorldLoreView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class KeyboardShell : public ShellTest {
  protected:
    // A book with a character, a place and a lore entry, loaded and shown.
    void showLibrary() {
        const Scene scene = addBook(QStringLiteral("Book")).constFirst();
        Q_UNUSED(scene);
        Character character;
        character.name = QStringLiteral("Elena");
        db.saveCharacter(character);
        Location location;
        location.name = QStringLiteral("The Keep");
        db.saveLocation(location);
        WorldItem item;
        item.name = QStringLiteral("Ember Pact");
        item.category = WorldCategory::history;
        item.definition = QStringLiteral("An old oath");
        db.saveWorldItem(item);
        showLoaded();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
    }
    // The shown widget of that type in the main window, or null.
    template <class T>
    T* shown() {
        for (T* each : window().findChildren<T*>())
            if (each->isVisible()) return each;
        return nullptr;
    }
    // Escape where a writer's keyboard is: in `widget`, given it by Tab.
    void escapeIn(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        drainEvents();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : widget, Qt::Key_Escape);
        drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QMessageBox* question(const char* name) {
        for (QMessageBox* box : window().findChildren<QMessageBox*>(QString::fromLatin1(name)))
            if (box->isVisible()) return box;
        return nullptr;
    }
};

}  // namespace

// Escape on a page with a way back does what that way back does: the detail pages of a character, a
// place and a lore entry and a template's guide (a plan of the Snowflake workspace gives Escape nothing).
// The keyboard goes back to the page shown again, never to nothing or to a page that went.
TEST_F(KeyboardShell, EscapeLeavesEachPageByItsWayBack) {
    showLibrary();
    const struct {
        const char* page;
        std::function<QWidget*()> open;
        std::function<bool()> left;
    } cases[] = {
        {"character",
         [this]() -> QWidget* {
             vm().setMiddleSection(Section::characters);
             vm().cast().setSelectedCharacterId(vm().cast().characters().constFirst().id);
             drainEvents();
             return shown<CharacterDossierView>();
         },
         [this] { return !vm().cast().selectedCharacterId(); }},
        {"place",
         [this]() -> QWidget* {
             vm().setMiddleSection(Section::locations);
             vm().cast().setSelectedLocationId(vm().cast().locations().constFirst().id);
             drainEvents();
             return shown<LocationDossierView>();
         },
         [this] { return !vm().cast().selectedLocationId(); }},
        {"lore entry",
         [this]() -> QWidget* {
             vm().setMiddleSection(Section::worldLore);
             drainEvents();
             WorldLoreView* lore = shown<WorldLoreView>();
             if (!lore) return nullptr;
             lore->openEntry(vm().world().worldItems().constFirst());
             drainEvents();
             return lore->dossier();
         },
         [this] { return !shown<WorldItemDossierView>() && shown<WorldLoreView>(); }},
        {"guide",
         [this]() -> QWidget* {
             vm().setMiddleSection(Section::outline);
             vm().outline().setSelectedLearningTemplate(StructureTemplate::threeAct);
             drainEvents();
             return shown<LearningGuideView>();
         },
         [this] { return !vm().outline().selectedLearningTemplate(); }},
    };
    for (const auto& c : cases) {
        QWidget* page = c.open();
        ASSERT_TRUE(page) << c.page;
        // The keyboard on the page's last control, far from its way back.
        QWidget* last = nullptr;
        for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain())
            if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QScrollArea*>(w))
                last = w;
        ASSERT_TRUE(last) << c.page;
        // The pages shown in its place, which the keyboard goes back to.
        const QPointer<QWidget> holder = page->parentWidget();
        escapeIn(last);
        EXPECT_TRUE(c.left()) << c.page;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && holder) << c.page;
        EXPECT_TRUE(focus->isVisible() && holder->isAncestorOf(focus))
            << c.page << ": " << focus->metaObject()->className() << " " << focus->objectName().toStdString();
    }
}

// Inside a page Escape first ends what is under way there: an edit form or an edit of a lore entry is
// cancelled, asking before it drops what was typed, and the page stays.
TEST_F(KeyboardShell, EscapeCancelsAnEditBeforeItLeavesThePage) {
    showLibrary();
    vm().setMiddleSection(Section::characters);
    vm().cast().setSelectedCharacterId(vm().cast().characters().constFirst().id);
    drainEvents();
    auto* dossier = shown<CharacterDossierView>();
    ASSERT_TRUE(dossier);
    dossier->edit();
    drainEvents();
    CharacterEditView* form = dossier->editView();
    ASSERT_TRUE(form);
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("nameField"));
    ASSERT_TRUE(name);
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(name, QStringLiteral("Elena Vale"));
    escapeIn(name);
    QMessageBox* ask = question("discardQuestion");
    ASSERT_TRUE(ask);
    ask->reject();
    drainEvents();
    EXPECT_TRUE(dossier->isEditing());
    EXPECT_EQ(vm().cast().selectedCharacterId(), dossier->record().id);
    // Nothing typed: the form goes at once, the character's page stays.
    name->setText(vm().cast().characters().constFirst().name);
    form->markStored();
    escapeIn(name);
    EXPECT_FALSE(dossier->isEditing());
    EXPECT_TRUE(vm().cast().selectedCharacterId());

    vm().setMiddleSection(Section::worldLore);
    drainEvents();
    WorldLoreView* lore = shown<WorldLoreView>();
    ASSERT_TRUE(lore);
    lore->openEntry(vm().world().worldItems().constFirst());
    drainEvents();
    WorldItemDossierView* entry = lore->dossier();
    entry->startEditing();
    entry->definitionField()->setText(QStringLiteral("A new oath"));
    escapeIn(entry->definitionField());
    ask = question("discardQuestion");
    ASSERT_TRUE(ask);
    ask->reject();
    drainEvents();
    EXPECT_TRUE(entry->isEditing());
    entry->definitionField()->setText(entry->item().definition);
    escapeIn(entry->definitionField());
    EXPECT_FALSE(entry->isEditing());
    EXPECT_EQ(lore->dossier(), entry);
}

// Settings opens with the keyboard on the first control of its page; every setting applies as it
// changes, so Escape closes the window, a goal typed and not yet confirmed taken as leaving its field
// would take it.
TEST_F(KeyboardShell, SettingsOpensOnItsFirstControlAndEscapeClosesIt) {
    showLibrary();
    app.openSettings();
    AppSettingsView* settings = app.settingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings, 2000));
    drainEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus, settings->findChild<QRadioButton*>(QStringLiteral("appearanceLight")))
        << focus->metaObject()->className() << " " << focus->objectName().toStdString();

    auto* goal = settings->findChild<QLineEdit*>(QStringLiteral("dailyWordGoal"));
    ASSERT_TRUE(goal);
    goal->setFocus(Qt::TabFocusReason);
    goal->selectAll();
    QTest::keyClicks(goal, QStringLiteral("900"));
    QTest::keyClick(goal, Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(settings->isVisible());
    EXPECT_EQ(vm().dailyWordGoal(), 900);
    EXPECT_EQ(UserDefaults::standard().integer(QStringLiteral("dailyWordGoal")), 900);

    // Opened again on another tab: the keyboard goes to that page.
    AppSettingsOpener::open(AppSettingsTab::aiStyle);
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings, 2000));
    drainEvents();
    focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(settings->currentWidget()->isAncestorOf(focus)) << focus->objectName().toStdString();
}

// The brainstorming window drops its ideas as it closes: Escape closes it only while it holds none.
TEST_F(KeyboardShell, EscapeClosesAnEmptyBrainstormingWindow) {
    showLibrary();
    app.openBrainstorm();
    QPointer<QWidget> brainstorm = app.brainstormWindow();
    ASSERT_TRUE(brainstorm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(brainstorm, 2000));
    QWidget* generate = brainstorm->findChild<QWidget*>(QStringLiteral("generateIdeas"));
    ASSERT_TRUE(generate);
    escapeIn(generate);
    EXPECT_FALSE(brainstorm);
}

// A row of the sidebar given the keyboard from outside it (Tab from the window's other columns, the
// arrows) comes wholly into view, by the least move that leaves a whole row at the top.
TEST_F(KeyboardShell, TheSidebarBringsTheRowHoldingTheKeyboardIntoView) {
    showLibrary();
    window().resize(1000, 700);
    drainEvents();
    auto* sidebar = window().findChild<LiterarySidebarView*>();
    ASSERT_TRUE(sidebar);
    QScrollArea* scroll = sidebar->scrollArea();
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const auto wholly = [&](QWidget* row) {
        const QRect at(row->mapTo(scroll->viewport(), QPoint()), row->size());
        return scroll->viewport()->rect().contains(at);
    };
    QWidget* stats = sidebar->findChild<QWidget*>(QStringLiteral("navStats"));
    QWidget* book = sidebar->findChild<QWidget*>(QStringLiteral("sidebarManuscriptRow"));
    ASSERT_TRUE(stats && book);
    bar->setValue(0);
    ASSERT_FALSE(wholly(stats));
    // From the control before it in the tab order, outside the sidebar's scrolling.
    stats->setFocus(Qt::TabFocusReason);
    drainEvents();
    EXPECT_TRUE(wholly(stats)) << bar->value();
    bar->setValue(bar->maximum());
    ASSERT_FALSE(wholly(book));
    book->setFocus(Qt::BacktabFocusReason);
    drainEvents();
    EXPECT_TRUE(wholly(book)) << bar->value();
    EXPECT_EQ(bar->value(), book->mapTo(scroll->widget(), QPoint()).y());
}

// Escape from a template's guide gives the keyboard back to the information button that opened it.
TEST_F(KeyboardShell, EscapeFromAGuideGoesBackToItsOpener) {
    showLibrary();
    vm().setMiddleSection(Section::outline);
    drainEvents();
    auto* card = window().findChild<TemplateCard*>(QStringLiteral("templateCard_") +
                                                   toRaw(StructureTemplate::fichteanCurve));
    ASSERT_TRUE(card && card->isVisible() && card->isEnabled());
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), card->infoButton());
    QTest::keyClick(card->infoButton(), Qt::Key_Space);
    drainEvents();
    LearningGuideView* guide = shown<LearningGuideView>();
    ASSERT_TRUE(guide);
    escapeIn(guide->findChildren<QPushButton*>().constFirst());
    card = window().findChild<TemplateCard*>(QStringLiteral("templateCard_") +
                                             toRaw(StructureTemplate::fichteanCurve));
    ASSERT_TRUE(card);
    EXPECT_EQ(QApplication::focusWidget(), card->infoButton());
}
