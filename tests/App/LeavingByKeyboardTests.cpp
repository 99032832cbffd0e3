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
#include "Views/Components/RecordPage.h"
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

// Escape leaves no page that gives it no way out: the pages of a character, a place, a lore entry and a
// magic system, a template's guide, and the edit forms of a character, a place and a lore entry stay
// with the keyboard where it was and the typing kept; nothing is asked. Only what is open inside a page
// (a popup, the enlarged picture) closes on it.
TEST_F(KeyboardShell, EscapeLeavesNoPageNorEditForm) {
    showLibrary();
    MagicSystem system;
    system.manuscriptId = *vm().selectedManuscript()->id;
    system.name = QStringLiteral("Tide");
    system = db.saveMagicSystem(system);
    ContentViewModelTestAccess::setMagicSystems(vm(), {system});
    const auto typed = [](QWidget* form, const char* field) -> QWidget* {
        auto* line = form ? form->findChild<QLineEdit*>(QString::fromLatin1(field)) : nullptr;
        if (line) line->setText(line->text() + QStringLiteral(" (renamed)"));
        return line;
    };
    const struct {
        const char* page;
        // The page shown, and the control Escape is pressed in (null: the page's last control).
        std::function<std::pair<QWidget*, QWidget*>()> open;
        std::function<bool()> stayed;
    } cases[] = {
        {"character",
         [this]() -> std::pair<QWidget*, QWidget*> {
             vm().setMiddleSection(Section::characters);
             vm().cast().setSelectedCharacterId(vm().cast().characters().constFirst().id);
             drainEvents();
             return {shown<CharacterDossierView>(), nullptr};
         },
         [this] { return vm().cast().selectedCharacterId() && !shown<CharacterDossierView>()->isEditing(); }},
        {"character's edit form",
         [&, this]() -> std::pair<QWidget*, QWidget*> {
             auto* dossier = shown<CharacterDossierView>();
             dossier->edit();
             drainEvents();
             return {dossier->editView(), typed(dossier->editView(), "nameField")};
         },
         [this] { return shown<CharacterDossierView>()->isEditing(); }},
        {"place",
         [this]() -> std::pair<QWidget*, QWidget*> {
             vm().setMiddleSection(Section::locations);
             vm().cast().setSelectedLocationId(vm().cast().locations().constFirst().id);
             drainEvents();
             return {shown<LocationDossierView>(), nullptr};
         },
         [this] { return vm().cast().selectedLocationId() && !shown<LocationDossierView>()->isEditing(); }},
        {"place's edit form",
         [&, this]() -> std::pair<QWidget*, QWidget*> {
             auto* dossier = shown<LocationDossierView>();
             dossier->edit();
             drainEvents();
             return {dossier->editView(), typed(dossier->editView(), "nameField")};
         },
         [this] { return shown<LocationDossierView>()->isEditing(); }},
        {"lore entry",
         [this]() -> std::pair<QWidget*, QWidget*> {
             vm().setMiddleSection(Section::worldLore);
             drainEvents();
             WorldLoreView* lore = shown<WorldLoreView>();
             if (!lore) return {};
             lore->openEntry(vm().world().worldItems().constFirst());
             drainEvents();
             return {lore->dossier(), nullptr};
         },
         [this] { return shown<WorldItemDossierView>() && !shown<WorldItemDossierView>()->isEditing(); }},
        {"lore entry in edit",
         [this]() -> std::pair<QWidget*, QWidget*> {
             auto* entry = shown<WorldItemDossierView>();
             entry->startEditing();
             entry->definitionField()->setText(QStringLiteral("A new oath"));
             return {entry, entry->definitionField()};
         },
         [this] { return shown<WorldItemDossierView>() && shown<WorldItemDossierView>()->isEditing(); }},
        {"magic system",
         [this]() -> std::pair<QWidget*, QWidget*> {
             vm().setMiddleSection(Section::magicSystems);
             vm().world().setSelectedMagicSystem(vm().world().magicSystems().constFirst());
             drainEvents();
             return {shown<RecordPage>(), nullptr};
         },
         [this] { return vm().world().selectedMagicSystem() && shown<RecordPage>(); }},
        {"guide",
         [this]() -> std::pair<QWidget*, QWidget*> {
             vm().setMiddleSection(Section::outline);
             vm().outline().setSelectedLearningTemplate(StructureTemplate::threeAct);
             drainEvents();
             return {shown<LearningGuideView>(), nullptr};
         },
         [this] { return vm().outline().selectedLearningTemplate() && shown<LearningGuideView>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto [page, control] = c.open();
        ASSERT_TRUE(page);
        if (!control)
            // The page's last control, far from its way back.
            for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain())
                if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                    (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QScrollArea*>(w))
                    control = w;
        ASSERT_TRUE(control);
        const QString text =
            qobject_cast<QLineEdit*>(control) ? qobject_cast<QLineEdit*>(control)->text() : QString();
        escapeIn(control);
        EXPECT_TRUE(c.stayed());
        EXPECT_EQ(QApplication::focusWidget(), control);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        if (auto* line = qobject_cast<QLineEdit*>(control)) {
            EXPECT_EQ(line->text(), text);
        }
    }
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

// Leaving a template's guide by its way back gives the keyboard back to the information button that
// opened it.
TEST_F(KeyboardShell, LeavingAGuideGoesBackToItsOpener) {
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
    QPushButton* back = guide->findChildren<QPushButton*>().constFirst();
    back->setFocus(Qt::TabFocusReason);
    QTest::keyClick(back, Qt::Key_Space);
    drainEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    card = window().findChild<TemplateCard*>(QStringLiteral("templateCard_") +
                                             toRaw(StructureTemplate::fichteanCurve));
    ASSERT_TRUE(card);
    EXPECT_EQ(QApplication::focusWidget(), card->infoButton());
}
