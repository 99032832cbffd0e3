/*
 * Tests the character list and the relationship panel, both built over the one cast view model of
 * the fixture. Characters are stored straight in the database and reach the views through
 * loadInitialDataNow(), called before a view is built or while it is shown, so first texts and
 * later updates are both covered. Clicks go through the widgets, and the result is read from the
 * view model, the database or the widget itself after settle().
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>

#include "Browser/BrowserFixture.h"
#include "Support/LongNames.h"
#include "Views/Cast/CharacterListView.h"
#include "Views/Cast/RelationshipMapView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class CastLists : public Browser {
  protected:
    // Returns the record as saved, whose id tells apart characters of one name.
    Character stored(const QString& name, std::optional<QString> group = std::nullopt) {
        Character c;
        c.name = name;
        c.group = std::move(group);
        return db.saveCharacter(c);
    }

    // A toggle is clicked on its box, at its leading edge.
    static void flip(QWidget& view, const char* name) {
        auto* box = child<QCheckBox>(view, name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        settle();
    }

    // Builds a view at a fixed size and settles it, so that its layout is done before a test
    // clicks by position. The caller owns the view.
    template <class V>
    std::unique_ptr<V> show() {
        auto view = std::make_unique<V>(vm.cast());
        view->resize(320, 500);
        view->show();
        settle();
        return view;
    }
};

TEST_F(CastLists, EmptyStateButtonStoresANewCharacterAndSelectsNone) {
    // Nothing is stored or loaded before this, so the view opens in its empty state.
    auto view = show<CharacterListView>();
    auto* create = child<QPushButton>(*view, "newCharacter");
    ASSERT_TRUE(create->isVisible());

    QTest::mouseClick(create, Qt::LeftButton);
    settle();

    const QList<Character> characters = db.fetchCharacters();
    ASSERT_EQ(characters.size(), 1);
    EXPECT_EQ(characters[0].name, QStringLiteral("New Character"));
    EXPECT_EQ(characters[0].description, QString());
    EXPECT_FALSE(vm.cast().selectedCharacterId());
    EXPECT_TRUE(view->list()->isVisible());
    // The row appears without another load, so the new character reached the shown list by itself.
    EXPECT_EQ(view->list()->model()->rowCount(), 1);
}

TEST_F(CastLists, TwoCharactersOfOneNameSelectByIdFromAnywhereInTheRow) {
    stored(QStringLiteral("Ann"));
    const Character second = stored(QStringLiteral("Ann"));
    vm.loadInitialDataNow();
    auto view = show<CharacterListView>();
    QListView* list = view->list();
    ASSERT_EQ(list->model()->rowCount(), 2);

    // Four pixels from the right edge is well away from the start of the short name, so this click
    // shows that the whole row selects.
    const QRect row = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 4, row.center().y()));
    settle();
    EXPECT_EQ(vm.cast().selectedCharacterId(), second.id);
}

// A list long enough for a scroll bar cuts each long name to the width the rows show beside it, and
// shows the cut name whole on hover, in every script; the list shown first at another width too.
TEST_F(CastLists, ALongNameIsCutToTheShownRowAndWholeOnHover) {
    // The names repeat once the list of long names is used up, and the appended number keeps each
    // of the 30 different.
    for (int i = 0; i < 30; ++i) stored(longNames().at(i % longNames().size()) + QString::number(i));
    vm.loadInitialDataNow();
    for (const QSize size : {QSize(320, 500), QSize(260, 400)}) {
        CharacterListView view(vm.cast());
        // At 2000 pixels high the rows need no scroll bar. The smaller size is handed to the check
        // below, after which the bar must be visible, so the rows have lost its width in between.
        view.resize(480, 2000);
        view.show();
        settle();
        ASSERT_FALSE(view.list()->verticalScrollBar()->isVisible());
        expectCutTextsWholeOnHover(view, size, "character list");
        EXPECT_TRUE(view.list()->verticalScrollBar()->isVisible());
    }
}

TEST_F(CastLists, RelationshipPanelCountsAndBindsTheFourFilters) {
    stored(QStringLiteral("Ann"), QStringLiteral("Crew, Guild"));
    stored(QStringLiteral("Bo"), QStringLiteral("Abbey"));
    auto view = show<RelationshipMapView>();
    EXPECT_EQ(child<QLabel>(*view, "characterCount")->text(), QStringLiteral("0 Characters"));
    EXPECT_EQ(child<QLabel>(*view, "relationshipCount")->text(), QStringLiteral("0 Relationships"));
    // The panel is already on screen here, so its counts must follow the load from 0 to 2.
    vm.loadInitialDataNow();
    settle();
    EXPECT_EQ(child<QLabel>(*view, "characterCount")->text(), QStringLiteral("2 Characters"));

    auto* groups = child<QComboBox>(*view, "groupFilter");
    EXPECT_FALSE(groups->isVisible());
    flip(*view, "showGroups");
    EXPECT_TRUE(vm.cast().relationshipShowGroups());
    ASSERT_TRUE(groups->isVisible());
    QStringList entries;
    for (int i = 0; i < groups->count(); ++i) entries.append(groups->itemText(i));
    // Of "Crew, Guild" only the first name is offered. The empty entry takes an index of its own,
    // which puts "Crew" at 3.
    EXPECT_EQ(entries, (QStringList{"All Groups", "", "Abbey", "Crew"}));

    groups->setCurrentIndex(3);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the test emits it.
    Q_EMIT groups->activated(3);
    settle();
    EXPECT_EQ(vm.cast().selectedGroupFilter(), QStringLiteral("Crew"));
    // The filter stays on without "Show Groups", and so does its picker until "All Groups" is chosen.
    flip(*view, "showGroups");
    EXPECT_FALSE(vm.cast().relationshipShowGroups());
    EXPECT_EQ(vm.cast().selectedGroupFilter(), QStringLiteral("Crew"));
    ASSERT_TRUE(groups->isVisible());
    EXPECT_EQ(groups->currentText(), QStringLiteral("Crew"));
    groups->setCurrentIndex(0);
    Q_EMIT groups->activated(0);
    settle();
    EXPECT_FALSE(groups->isVisible());
    // The filter is set on the view model this time, and the picker has to show it when it is read
    // further down.
    vm.cast().setSelectedGroupFilter(QStringLiteral("Crew"));
    settle();

    flip(*view, "conflictOnly");
    flip(*view, "orphansOnly");
    EXPECT_TRUE(vm.cast().relationshipShowConflictOnly());
    EXPECT_TRUE(vm.cast().relationshipShowOrphansOnly());

    // "All Groups" stands for none.
    vm.cast().setRelationshipShowGroups(true);
    settle();
    EXPECT_EQ(groups->currentText(), QStringLiteral("Crew"));
    groups->setCurrentIndex(0);
    Q_EMIT groups->activated(0);
    // Read without settle(), so the filter must be cleared by the time the signal returns.
    EXPECT_FALSE(vm.cast().selectedGroupFilter());
}

TEST_F(CastLists, OneCharacterIsStillCountedInThePlural) {
    stored(QStringLiteral("Solo"));
    // Loaded before the panel is built, so this reads the label's first text and not an update.
    vm.loadInitialDataNow();
    auto view = show<RelationshipMapView>();
    EXPECT_EQ(child<QLabel>(*view, "characterCount")->text(), QStringLiteral("1 Characters"));
}

}  // namespace
