/*
 * Drives the settings window through the running application: its tabs and sizes, the daily word
 * goal and the choice of appearance. Each test opens the window on the fixture's application,
 * works its widgets as a writer would, and compares what they show with the view model or with
 * UserDefaults. Where a change reaches the widgets through posted events, the test drains those
 * events before it reads them back.
 */
#include <QLineEdit>
#include <QRadioButton>

#include "Platform/UserDefaults.h"
#include "ShellFixture.h"
#include "Support/QtPrinters.h"
#include "Views/Shell/AppSettingsView.h"

using namespace quillory;
using namespace quillory::test;

using SettingsTest = ShellTest;

TEST_F(SettingsTest, WindowHasItsTabsAndSizes) {
    showLoaded();
    AppSettingsOpener::open(AppSettingsTab::aiStyle);
    AppSettingsView* settings = app.settingsWindow();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->currentIndex(), 2);
    QStringList tabs;
    for (int i = 0; i < settings->count(); ++i) tabs.append(settings->tabText(i));
    EXPECT_EQ(tabs, (QStringList{"General", "AI Provider", "AI Style"}));
    EXPECT_EQ(settings->sizeHint(), QSize(860, 820));
    EXPECT_EQ(settings->minimumSize(), QSize(760, 700));

    // The shortcut reuses the window that is already open: the same pointer comes back, and the
    // current tab moves from index 2 to 0.
    press(&window(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(app.settingsWindow(), settings);
    EXPECT_EQ(settings->currentIndex(), 0);
}

TEST_F(SettingsTest, WordGoalIsStoredWhenItReadsAsAWholeNumber) {
    // The expected texts hold a thousands comma, as in "1,200", so the locale is set before the
    // window is made.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    app.openSettings();
    auto* field = app.settingsWindow()->findChild<QLineEdit*>(QStringLiteral("dailyWordGoal"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("500"));
    const struct {
        const char* typed;
        qint64 stored;
        const char* shown;
    } cases[] = {
        {"1,200", 1200, "1,200"}, {"abc", 1200, "1,200"}, {"750", 750, "750"},
        {"-20", 750, "750"},      {"", 750, "750"},       {" 2000 ", 2000, "2,000"},
    };
    // The rows share one field and run in order, so a refused entry expects the goal left by the
    // row before it: "abc" keeps 1200, while "-20" and the empty text keep 750. Spaces around a
    // number are accepted: " 2000 " stores 2000 and shows "2,000".
    for (const auto& c : cases) {
        field->setFocus();
        field->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(vm().dailyWordGoal(), c.stored) << c.typed;
        EXPECT_EQ(UserDefaults::standard().integer(QStringLiteral("dailyWordGoal")), c.stored) << c.typed;
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    // A goal changed elsewhere shows here.
    field->clearFocus();
    vm().setDailyWordGoal(321);
    drainEvents();
    EXPECT_EQ(field->text(), QStringLiteral("321"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(SettingsTest, DarkRepaintsAllThreeWindows) {
    showLoaded();
    app.openBrainstorm();
    app.openSettings();
    auto* dark = app.settingsWindow()->findChild<QRadioButton*>(QStringLiteral("appearanceDark"));
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->text(), QStringLiteral("Dark (in progress)"));
    EXPECT_TRUE(
        app.settingsWindow()->findChild<QRadioButton*>(QStringLiteral("appearanceLight"))->isChecked());
    dark->click();
    drainEvents();  // the palette reaches widgets through posted events
    EXPECT_EQ(UserDefaults::standard().string(Appearance::key), QStringLiteral("dark"));
    const QColor darkPaper = Theme::Colors::paper.resolved(ColorScheme::dark);
    // The casts give the list one element type, as the three windows are held under different
    // classes.
    for (QWidget* window : {static_cast<QWidget*>(&this->window()), app.brainstormWindow(),
                            static_cast<QWidget*>(app.settingsWindow())})
        EXPECT_EQ(window->palette().color(QPalette::Window), darkPaper) << window->objectName().toStdString();
    EXPECT_TRUE(dark->isChecked());
}

TEST_F(SettingsTest, UnknownStoredAppearanceSelectsNoRow) {
    // Stored before the refresh and before the window is built, so both meet the unknown value.
    // The scheme falls back to light, yet the stored text is kept and not replaced by a known one.
    UserDefaults::standard().set(Appearance::key, QStringLiteral("sepia"));
    app.appearance().refresh();
    app.openSettings();
    for (QRadioButton* row : app.settingsWindow()->findChildren<QRadioButton*>())
        EXPECT_FALSE(row->isChecked()) << row->text().toStdString();
    EXPECT_EQ(app.appearance().effectiveScheme(), ColorScheme::light);
    EXPECT_EQ(UserDefaults::standard().string(Appearance::key), QStringLiteral("sepia"));
}
