/*
 * Drives the POV manager and its tabs as widgets over a stored book, and checks what they show,
 * paint and announce. A test saves characters and scenes to the database and selects the book;
 * showing the manager or selecting another book loads the timeline into the view model, whose
 * announcements bring the tabs up to date. Scenes saved while the manager is already shown reach
 * it through loadTimeline(). Events are drained after such changes, before the widgets are read.
 * Child widgets are found by object name, so those names are part of what the tests rely on.
 */
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "Support/FitCheck.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Components/Decor.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PaintedText.h"
#include "Views/Plot/POVAnalysis.h"
#include "Views/Plot/POVManagerView.h"
#include "Views/Plot/SceneOrderView.h"
#include "Views/Plot/ScreenTimeView.h"
#include "Views/Plot/TimelineSyncView.h"
#include "Views/Shell/EditorView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A selected book whose scenes are told by the characters given, one chapter each three scenes.
class POVScreens : public Workspace {
  protected:
    // The default locale decides how numbers are grouped, as in "12,350 words", so it is pinned
    // whatever the machine uses. It is process-wide, hence the destructor sets the C locale for
    // the tests that follow.
    POVScreens() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~POVScreens() override { QLocale::setDefault(QLocale::c()); }

    // Returns the stored character, whose id the scenes need. The view model does not know it yet:
    // book() loads all stored characters, so one saved after book() has to be loaded separately.
    Character character(const QString& name) {
        Character c;
        c.name = name;
        return db.saveCharacter(c);
    }
    // Stores the book; `povs` are the scenes' tellers (none: no point of view).
    void book(const QList<std::optional<qint64>>& povs, qint64 wordsEach = 0, const QString& title = "Book") {
        const Manuscript m = manuscript(title);
        std::optional<Chapter> current;
        for (qsizetype i = 0; i < povs.size(); ++i) {
            // Position 4 becomes scene 2 of chapter 2. Position 0 always opens a chapter, so
            // `current` is set before it is first dereferenced.
            if (i % 3 == 0) current = chapter(m, i / 3 + 1);
            Scene s = scene(*current, i % 3 + 1);
            s.povCharacterId = povs.at(i);
            // Word totals come from this text: ten scenes of 1235 words are shown as 12,350. With
            // zero the content is empty.
            s.content = QStringLiteral("word ").repeated(int(wordsEach)).trimmed();
            db.saveScene(s);
        }
        // Kept in order of creation, so first() is the oldest book and last() the one just stored.
        books.append(m);
        // The characters and scenes are in place before the book is selected, because a manager
        // already on screen reloads at the selection and would otherwise load a half-built book.
        Internals::setCharacters(vm, db.fetchCharacters());
        Internals::setSelectedManuscript(vm, m);
    }
    // The manager as the detail column shows it.
    POVManagerView& show() {
        // Builds a new manager each time and destroys the one before, so widgets found earlier
        // must not be used after a second show().
        manager = std::make_unique<POVManagerView>(vm.threads());
        manager->resize(1100, 800);
        manager->show();
        drainEvents();
        return *manager;
    }
    template <class T>
    T* find(const char* name) {
        // Null when there is no such child, which is how tests check that a part is not built at
        // all. Needs show() first, as the manager does not exist before it.
        return manager->findChild<T*>(QString::fromLatin1(name));
    }
    QString stat(const char* box) {
        auto* b = find<POVStatBox>(box);
        // A box that is not there fails the comparison with a readable value instead of crashing
        // the test.
        return b ? b->value() : "<none>";
    }
    // The texts of all labels with this object name, hidden ones included; an empty list when
    // there are none.
    QStringList texts(const char* name) {
        QStringList shown;
        for (auto* label : manager->findChildren<QLabel*>(QString::fromLatin1(name)))
            shown.append(label->text());
        return shown;
    }
    QList<ScreenTimeRow*> rows() { return manager->findChildren<ScreenTimeRow*>(); }

    QList<Manuscript> books;
    // Destroyed before the Workspace base, so the view never outlives the view model it is built
    // over.
    std::unique_ptr<POVManagerView> manager;
};

QList<std::optional<qint64>> repeat(std::optional<qint64> pov, int times) {
    // Parentheses matter: braces would make a list of two entries, `times` and `pov`.
    return QList<std::optional<qint64>>(times, pov);
}

}  // namespace

TEST_F(POVScreens, ReloadsOnShowAndOnAnotherBookOnly) {
    const Character maren = character("Maren");
    book({maren.id, maren.id}, 0, "Second");
    // Stored last, so this one is selected when the manager is shown: one scene, against the two
    // of "Second".
    book({maren.id}, 0, "First");
    // The plot-thread area relays the timeline's announcements in their place among its own.
    QSignalSpy spy(&vm.threads(), &ThreadsArea::changed);
    using ThreadsField = ThreadsArea::Field;
    // Takes the announcements since the last call and clears the spy, so each check covers only
    // the step before it. Other fields are left out; order and repeats are kept, so a second load
    // would show up as four entries.
    const auto reloads = [&] {
        QList<ThreadsField> fields;
        for (ThreadsField f : announced<ThreadsArea>(spy))
            if (f == ThreadsField::timelineItems || f == ThreadsField::povCharacterStats) fields.append(f);
        spy.clear();
        return fields;
    };
    const QList<ThreadsField> once{ThreadsField::timelineItems, ThreadsField::povCharacterStats};

    show();
    EXPECT_EQ(reloads(), once);
    EXPECT_EQ(vm.outline().timelineItems().size(), 1);

    Internals::setSelectedManuscript(vm, vm.selectedManuscript());  // an autosave's re-assignment
    // Switching tabs only swaps the view over data already loaded.
    manager->setSelectedTab(POVTab::sceneOrder);
    manager->setSelectedTab(POVTab::knowledge);
    drainEvents();
    EXPECT_EQ(reloads(), QList<ThreadsField>());

    Internals::setSelectedManuscript(vm, books.first());
    drainEvents();
    EXPECT_EQ(reloads(), once);
    EXPECT_EQ(vm.threads().povCharacterStats().value(0).sceneCount, 2);

    // Having no book is a change of book too: it reloads once and leaves the timeline empty.
    Internals::setSelectedManuscript(vm, std::nullopt);
    drainEvents();
    EXPECT_EQ(reloads(), once);
    EXPECT_TRUE(vm.outline().timelineItems().isEmpty());
}

TEST_F(POVScreens, EveryEntryStartsOnScreenTimeAndATabStartsAfresh) {
    book({});
    EditorView detail(vm);
    detail.resize(1000, 700);
    detail.show();
    vm.setMiddleSection(ContentViewModel::MiddleSection::povManager);
    drainEvents();
    auto* first = detail.findChild<POVManagerView*>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->selectedTab(), POVTab::screenTime);
    QTest::mouseClick(first->findChild<QPushButton*>("povTabSceneOrder"), Qt::LeftButton);
    EXPECT_EQ(first->selectedTab(), POVTab::sceneOrder);
    // A QPointer turns null when its widget is destroyed. No events are drained before the check
    // below, so the old tab must be deleted at once, not by a deferred deletion.
    QPointer<QWidget> sceneOrder = first->tabContent();
    EXPECT_TRUE(qobject_cast<SceneOrderView*>(sceneOrder));
    first->setSelectedTab(POVTab::screenTime);
    EXPECT_FALSE(sceneOrder);  // the tab left is gone

    // Leaves on a tab other than the default, so that finding Screen Time on return proves the
    // selection was reset.
    first->setSelectedTab(POVTab::timelineSync);
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    drainEvents();
    vm.setMiddleSection(ContentViewModel::MiddleSection::povManager);
    drainEvents();
    auto* again = detail.findChild<POVManagerView*>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->selectedTab(), POVTab::screenTime);
    EXPECT_TRUE(again->findChild<QPushButton*>("povTabScreenTime")->isChecked());
    EXPECT_TRUE(qobject_cast<ScreenTimeView*>(again->tabContent()));

    EXPECT_EQ(fromRaw<POVTab>(QStringLiteral("Scene Order")), POVTab::sceneOrder);
    // Raw values match exactly; another case is no tab.
    EXPECT_EQ(fromRaw<POVTab>(QStringLiteral("scene order")), std::nullopt);
}

TEST_F(POVScreens, ScreenTimeWithoutPointsOfViewShowsTotalsAndTheEmptyState) {
    book({});
    show();
    EXPECT_EQ(QStringList({stat("totalScenesBox"), stat("totalWordsBox"), stat("povCharactersBox"),
                           stat("unassignedBox")}),
              QStringList({"0", "0", "0", "0"}));
    // The warning accent appears only when some scene is unassigned; zero is shown plainly.
    EXPECT_FALSE(find<POVStatBox>("unassignedBox")->isAccented());
    EXPECT_TRUE(find<QWidget>("screenTimeEmptyState"));

    // Scenes without a teller count in the totals but make no character row, so the empty state
    // stays.
    book(repeat(std::nullopt, 5), 1);
    drainEvents();
    show();
    EXPECT_EQ(stat("totalScenesBox"), "5");
    EXPECT_EQ(stat("povCharactersBox"), "0");
    EXPECT_EQ(stat("unassignedBox"), "5");
    // The orange of a warning, on its readable side.
    EXPECT_EQ(find<POVStatBox>("unassignedBox")->valueColor(),
              Theme::Colors::glyph(Theme::SystemColors::orange).color());
    EXPECT_EQ(texts("screenTimeEmptyTitle"), QStringList{"No POV Scenes Yet"});
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(POVScreens, ScreenTimeRowsShareBalanceAndAbsence) {
    const Character maren = character("Maren");
    const Character wren = character("Wren");
    // Wren's last scene is followed by six scenes; three scenes have no teller.
    QList<std::optional<qint64>> povs{wren.id, maren.id, std::nullopt, maren.id, std::nullopt, std::nullopt};
    povs += repeat(maren.id, 4);
    // Ten scenes: Maren tells six, Wren only the first, so nine scenes follow Wren's. The shares
    // are 6/10 and 1/10, and Maren's words are 6 * 1235 = 7,410.
    book(povs, 1235);
    show();

    EXPECT_EQ(stat("totalScenesBox"), "10");
    EXPECT_EQ(stat("totalWordsBox"), "12,350");
    EXPECT_EQ(stat("povCharactersBox"), "2");
    const QList<ScreenTimeRow*> shown = rows();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0]->stats().character.name, "Maren");
    EXPECT_EQ(shown[0]->findChild<QLabel*>("sharePercent")->text(), "60%");
    EXPECT_EQ(shown[0]->findChild<QLabel*>("sceneAndWordCounts")->text(), "6 scenes · 7,410 words");
    EXPECT_EQ(shown[1]->findChild<QLabel*>("sharePercent")->text(), "10%");
    // Maren tells the last scene, so there is no absence to mention.
    EXPECT_FALSE(shown[0]->findChild<QLabel*>("lastAppeared"));
    EXPECT_EQ(shown[1]->findChild<QLabel*>("lastAppeared")->text(), "Last appeared 9 scenes ago");
    EXPECT_EQ(texts("scenesSinceLastAppearance"), QStringList{"9 scenes since last appearance"});
    // Bars measure all scenes, unassigned ones too.
    auto* bar = shown[0]->findChild<ShareBar*>("shareBar");
    EXPECT_DOUBLE_EQ(bar->filledWidth(), bar->width() * 0.6);

    EXPECT_EQ(texts("balanceStatus"), QStringList{"Imbalanced"});
    // 1/6 is 16.67%, cut to 16.
    EXPECT_EQ(texts("balanceRatio"), QStringList{"Ratio of least-to-most screen time: 16%"});
}

TEST_F(POVScreens, ScreenTimeOfOneCharacterHasNoBalanceAndNoAbsenceAtFiveScenes) {
    const Character maren = character("Maren");
    QList<std::optional<qint64>> povs{maren.id};
    povs += repeat(std::nullopt, 5);
    // Exactly five scenes follow Maren's only one; absence is mentioned from six on. With one
    // character there is no balance to show either.
    book(povs);
    show();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_FALSE(rows()[0]->findChild<QLabel*>("lastAppeared"));
    EXPECT_FALSE(find<QWidget>("needsAttentionBox"));
    EXPECT_FALSE(find<QWidget>("balanceIndicator"));

    book(repeat(maren.id, 3), 0, "All Maren");
    show();
    EXPECT_EQ(rows()[0]->findChild<QLabel*>("sharePercent")->text(), "100%");
}

TEST_F(POVScreens, SceneOrderListsEveryScene) {
    const Character maren = character("Maren");
    const Character wren = character("Wren %1 👩‍🚀");
    const Character ghost = character("Ghost");  // stored, but not among the loaded characters
    book({maren.id, maren.id, maren.id, wren.id, std::nullopt, ghost.id});
    // Comes after book(), which loads every stored character, Ghost among them.
    Internals::setCharacters(vm, {maren, wren});
    show();
    manager->setSelectedTab(POVTab::sceneOrder);
    drainEvents();
    auto* view = qobject_cast<SceneOrderView*>(manager->tabContent());
    ASSERT_TRUE(view);
    const QList<SceneOrderRow>& rows = view->rows().records();
    ASSERT_EQ(rows.size(), 6);
    QList<int> flagged;
    for (const SceneOrderRow& row : rows)
        if (row.isRunWarning) flagged.append(row.index);
    EXPECT_EQ(flagged, QList<int>({0, 1, 2}));
    EXPECT_EQ(rows[3].index, 3);  // positions run on across chapters
    EXPECT_EQ(rows[3].characterName, "Wren %1 👩‍🚀");
    EXPECT_EQ(rows[5].characterName, std::nullopt);
    // The run in scenes 0 to 2 is named first, then the unassigned scene. Ghost's scene has a
    // teller, so it is not counted although its name is unknown.
    EXPECT_EQ(view->shownSuggestions().value(0).left(5), "⚠️ 3 ");
    EXPECT_EQ(view->shownSuggestions().value(1), "📝 1 scene has no POV character assigned.");
    QStringList labels;
    // Each line carries its whole text as accessible name, in the order of the suggestions, so a
    // screen reader gets the same advice.
    for (auto* line : view->findChildren<QWidget*>("suggestion")) labels.append(line->accessibleName());
    EXPECT_EQ(labels, view->shownSuggestions());
    EXPECT_TRUE(view->findChild<QListView*>("sceneOrderList")->isVisible());

    // A row paints without a window, whatever its name.
    QImage frame(view->size(), QImage::Format_ARGB32_Premultiplied);
    view->render(&frame);

    // The same view is read afterwards: losing the book empties the open tab and does not rebuild
    // it.
    Internals::setSelectedManuscript(vm, std::nullopt);
    drainEvents();
    EXPECT_TRUE(view->rows().records().isEmpty());
    EXPECT_TRUE(view->shownSuggestions().isEmpty());
    EXPECT_TRUE(view->findChild<QWidget*>("sceneOrderEmptyState")->isVisible());
}

// A piece of advice naming a character whose name holds a word wider than the pane breaks inside the
// word: every line of advice stays whole in the pane.
TEST_F(POVScreens, AdviceNamingALongWordBreaksInsideIt) {
    const Character ilse = character(QStringLiteral("Ilse ") + QString(60, u'w'));
    const Character wren = character("Wren");
    // Eight scenes against one is a ratio of 0.125, below 0.4, so the imbalance advice appears and
    // names both characters.
    book({ilse.id, ilse.id, ilse.id, ilse.id, ilse.id, ilse.id, ilse.id, ilse.id, wren.id});
    show();
    manager->resize(420, 800);
    manager->setSelectedTab(POVTab::sceneOrder);
    drainEvents();
    auto* view = qobject_cast<SceneOrderView*>(manager->tabContent());
    ASSERT_TRUE(view);
    // Makes sure the long word really is in the advice; without it the fit check below would prove
    // nothing.
    ASSERT_TRUE(view->shownSuggestions().join(u' ').contains(QString(60, u'w')));
    QStringList problems;
    for (QWidget* line : view->findChildren<QWidget*>("suggestion")) problems += fitProblems(line);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(POVScreens, OddNamesShowVerbatimWithABadgeAndElide) {
    // Long enough to overflow the row, with a %1 that a chained arg() would replace, right-to-left
    // letters and a joined emoji.
    const QString name = QStringLiteral("שלום %1 ").repeated(40) + QStringLiteral("👩‍🚀");
    const Character odd = character(name);
    book({odd.id, odd.id});
    show();
    ASSERT_EQ(rows().size(), 1);
    auto* shown = rows()[0]->findChild<PaintedText*>("characterName");
    EXPECT_EQ(shown->text(), name);
    // Eliding changes only what is painted; text() still gives the whole name.
    EXPECT_TRUE(shown->isElided());
    EXPECT_EQ(badgeLetter(name), QStringLiteral("ש"));
}

TEST_F(POVScreens, TimelineSyncGroupsDatesFlagsClashesAndWrapsCards) {
    const Character maren = character("Maren");
    const Character tobiah = character("Tobiah");
    const Character gone = character("Gone");  // stored, but not among the loaded characters
    book({});
    Internals::setCharacters(vm, {maren, tobiah});
    show();
    manager->setSelectedTab(POVTab::timelineSync);
    drainEvents();
    auto* tab = qobject_cast<TimelineSyncView*>(manager->tabContent());
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->findChild<QStackedWidget*>()->currentWidget()->objectName() == "timelineSyncEmptyState");
    EXPECT_TRUE(find<QWidget>("noConflicts")->isVisible());

    // Night (key 2): Maren, Maren, Tobiah, a teller not loaded, none. Dawn (key 1): Tobiah alone.
    const Chapter c = chapter(books.first(), 1);
    const struct {
        const char* label;
        qint64 key;
        std::optional<qint64> teller;
    } dated[] = {{"Night", 2, maren.id}, {"Night", 2, maren.id},     {"Night", 2, tobiah.id},
                 {"Night", 2, gone.id},  {"Night", 2, std::nullopt}, {"Dawn", 1, tobiah.id}};
    int order = 1;
    for (const auto& d : dated) {
        Scene s = scene(c, order++);
        s.storyDateLabel = QString::fromLatin1(d.label);
        s.storySortKey = d.key;
        s.povCharacterId = d.teller;
        db.saveScene(s);
    }
    // The scenes were saved straight to the database, so the open tab learns of them only by this
    // load.
    vm.outline().loadTimeline();
    drainEvents();
    EXPECT_EQ(tab->findChild<QStackedWidget*>()->currentWidget()->objectName(), "timelineSyncGroups");
    EXPECT_FALSE(find<QWidget>("noConflicts")->isVisible());
    // Clashes go by identifier, not by shown name: the unloaded teller and the scene without one
    // both read "Unknown POV", yet neither repeats, so only Maren is reported.
    EXPECT_EQ(tab->issueTexts(), QStringList{"⚠️ Maren appears in multiple scenes at this time"});
    const QList<TimelineSyncGroup*> groups = tab->groups();
    ASSERT_EQ(groups.size(), 2);
    // Groups follow the sort key: Dawn has key 1 and comes first, though it was stored last.
    EXPECT_EQ(groups[0]->label(), "Dawn");
    EXPECT_FALSE(groups[0]->hasIssue());
    EXPECT_EQ(groups[1]->label(), "Night");
    EXPECT_TRUE(groups[1]->hasIssue());
    EXPECT_EQ(groups[1]->cardNames(),
              QStringList({"Maren", "Maren", "Tobiah", "Unknown POV", "Unknown POV"}));

    // Five cards in a narrow box wrap onto rows, none narrower than "Unknown POV" needs.
    const int narrow = 3 * TimelineSyncGroup::minimumCardWidth();
    const QList<QRect> cards = groups[1]->cardRects(narrow);
    // Cards in one row share a top edge, so the number of different tops is the number of rows.
    QSet<int> rows;
    for (const QRect& card : cards) {
        EXPECT_GE(card.width(), TimelineSyncGroup::minimumCardWidth());
        EXPECT_LE(card.right(), narrow);
        rows.insert(card.top());
    }
    EXPECT_EQ(rows.size(), 3);
    EXPECT_GT(groups[1]->heightForWidth(narrow), groups[1]->heightForWidth(2000));
    // The repeated unknown teller is named too.
    Internals::setCharacters(vm, {tobiah});
    drainEvents();
    EXPECT_EQ(tab->issueTexts(), QStringList{"⚠️ Unknown POV appears in multiple scenes at this time"});
}

TEST_F(POVScreens, TimelineSyncIssuesScrollInsteadOfGrowingTheWindow) {
    const Character maren = character("Maren");
    book({});
    Internals::setCharacters(vm, {maren});
    const Chapter c = chapter(books.first(), 1);
    int order = 1;
    // Two scenes of one teller on each of 60 days give 60 clashes, far more than fit in the window
    // at once.
    for (int day = 0; day < 60; ++day)
        for (int twice = 0; twice < 2; ++twice) {
            Scene s = scene(c, order++);
            s.storyDateLabel = QStringLiteral("Day %1").arg(day);
            s.storySortKey = day;
            s.povCharacterId = maren.id;
            db.saveScene(s);
        }
    vm.outline().loadTimeline();
    show();
    manager->setSelectedTab(POVTab::timelineSync);
    drainEvents();
    auto* tab = qobject_cast<TimelineSyncView*>(manager->tabContent());
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->issueTexts().size(), 60);
    // The minimum height limits how small the window can get, so it must not grow with the number
    // of issues.
    EXPECT_LT(tab->minimumSizeHint().height(), 600);
    EXPECT_TRUE(find<QWidget>("timelineIssuesList")->isVisible());
}

// An issue card's date label has no line limit: two labels that differ only at their end read whole,
// so they read apart, and nothing painted on the cards is cut.
TEST_F(POVScreens, TimelineSyncIssueLabelsWrapWhole) {
    const Character maren = character(QStringLiteral("Maren ") + QString(60, u'h'));
    book({});
    Internals::setCharacters(vm, {maren});
    const Chapter c = chapter(books.first(), 1);
    const QString start =
        QStringLiteral("The second day of the long winter crossing, at a quarter past six in the ");
    // The labels differ only in their last word; cut short, they would read the same.
    const QStringList labels{start + QStringLiteral("morning"), start + QStringLiteral("evening")};
    int order = 1;
    for (const QString& label : labels)
        for (int twice = 0; twice < 2; ++twice) {
            Scene s = scene(c, order++);
            s.storyDateLabel = label;
            s.povCharacterId = maren.id;
            db.saveScene(s);
        }
    vm.outline().loadTimeline();
    show();
    manager->setSelectedTab(POVTab::timelineSync);
    drainEvents();
    auto* issues = find<QWidget>("timelineIssues");
    ASSERT_TRUE(issues);
    EXPECT_EQ(paintedTextProblems(issues), QStringList());
    // Each whole label is among the texts the cards paint.
    InkAreas::setRecording(true);
    InkAreas::clear();
    issues->grab();
    QStringList painted;
    for (const InkAreas::Area& area : InkAreas::of(issues)) painted.append(area.text);
    InkAreas::setRecording(false);
    for (const QString& label : labels)
        EXPECT_TRUE(painted.contains(label)) << painted.join(u'|').toStdString();
}

// The list is reached from the tab selector by Tab; Return on a row opens its scene in the chapters.
TEST_F(POVScreens, SceneOrderTakesTabFromTheSelectorAndReturnOpensTheScene) {
    const Character maren = character("Maren");
    book({maren.id, maren.id, std::nullopt});
    EditorView detail(vm);
    detail.resize(1000, 700);
    detail.show();
    vm.setMiddleSection(ContentViewModel::MiddleSection::povManager);
    drainEvents();
    auto* pov = detail.findChild<POVManagerView*>();
    ASSERT_TRUE(pov);
    pov->setSelectedTab(POVTab::sceneOrder);
    drainEvents();
    detail.activateWindow();
    // Without an active window there is no focus widget, and the key clicks below would have no
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&detail, 2000));
    auto* list = detail.findChild<QListView*>("sceneOrderList");
    ASSERT_TRUE(list);
    // Copied before Return is pressed, because opening the scene leaves this section and the view
    // may go with it.
    const SceneOrderRow second = qobject_cast<SceneOrderView*>(pov->tabContent())->rows().records().value(1);

    detail.findChild<QPushButton*>("povTabSceneOrder")->setFocus(Qt::TabFocusReason);
    // The number of stops before the list is not fixed. The limit ends the loop if the list can't
    // be reached, and the assertion after it reports that.
    for (int i = 0; i < 8 && QApplication::focusWidget() != list; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        drainEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), list);
    // Arriving by Tab makes the first row current, so one Down reaches the second.
    ASSERT_EQ(list->currentIndex().row(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(vm.middleSection(), ContentViewModel::MiddleSection::chapters);
    ASSERT_TRUE(vm.selectedScene());
    EXPECT_EQ(vm.selectedScene()->id, second.scene.id);
    EXPECT_EQ(vm.selectedChapter()->id, second.chapter.id);
}

TEST_F(POVScreens, SceneOrderNamesAnUntitledSceneAsTheChapterListDoes) {
    const struct {
        QString title, content, shown;
    } cases[] = {
        {"Harbour", "Ann waved.", "Harbour"},
        {"", "Ann and the tide turned at dusk and nobody came back.", "Ann and the tide turned at…"},
        {"  ", "", "Untitled Scene"},
    };
    // A count in parentheses makes that many empty entries, so these scenes have no teller. book()
    // puts three scenes in a chapter, so all the cases lie in the first chapter, the only one
    // fetched below; a fourth case would fail the size check.
    book(QList<std::optional<qint64>>(std::size(cases)));
    const QList<Scene> stored = db.fetchScenes(*db.fetchChapters(*books.last().id).first().id);
    ASSERT_EQ(stored.size(), qsizetype(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        Scene s = stored[i];
        s.title = cases[i].title;
        s.content = cases[i].content;
        db.saveScene(s);
    }
    // Shown only after the edits, so the timeline is loaded with the new titles and contents.
    show();
    manager->setSelectedTab(POVTab::sceneOrder);
    drainEvents();
    auto* list = find<QListView>("sceneOrderList");
    ASSERT_TRUE(list);
    InkAreas::setRecording(true);
    InkAreas::clear();
    list->grab();
    QStringList painted;
    // A list view paints its rows on its viewport, so the areas are recorded there and not under
    // the list itself.
    for (const InkAreas::Area& area : InkAreas::of(list->viewport())) painted.append(area.text);
    InkAreas::setRecording(false);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // A title wins; without one the opening of the content is used, cut after a whole word
        // with an ellipsis. A title of spaces counts as none, and with no content either the
        // placeholder is shown. The model and the painted row must agree on the text.
        EXPECT_EQ(list->model()->index(i, 0).data().toString(), cases[i].shown) << i;
        EXPECT_TRUE(painted.contains(cases[i].shown)) << painted.join(u'|').toStdString();
    }
}
