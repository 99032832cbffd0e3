#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <memory>

#include "Platform/UserDefaults.h"
#include "Support/QtPrinters.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/ThemeSwatchView.h"
#include "Views/Style/Appearance.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

using namespace quillory;

namespace {

// The desktop's setting as a test chooses it.
class FakeSystemAppearance : public SystemAppearance {
  public:
    explicit FakeSystemAppearance(std::optional<ColorScheme> answer) : answer_(answer) {}
    std::optional<ColorScheme> colorScheme() override { return answer_; }
    void set(std::optional<ColorScheme> answer) {
        answer_ = answer;
        Q_EMIT changed();
    }

  private:
    std::optional<ColorScheme> answer_;
};

void store(const std::optional<QString>& raw) {
    if (raw)
        UserDefaults::standard().set(Appearance::key, *raw);
    else
        UserDefaults::standard().remove(Appearance::key);
}

// The application palette reaches widgets through posted events, within the event-loop turn.
QColor windowColor(const QWidget& widget) {
    QCoreApplication::sendPostedEvents();
    return widget.palette().color(QPalette::Window);
}

}  // namespace

TEST(AppearancePreference, RawValuesAreExactAndTitled) {
    const std::pair<QString, std::optional<AppearancePreference>> cases[] = {
        {"light", AppearancePreference::light},
        {"dark", AppearancePreference::dark},
        {"system", AppearancePreference::system},
        {"Dark", std::nullopt},
        {"", std::nullopt},
        {"bogus", std::nullopt},
        {" dark", std::nullopt},
    };
    for (const auto& [raw, expected] : cases)
        EXPECT_EQ(fromRaw<AppearancePreference>(raw), expected) << raw.toStdString();
    EXPECT_EQ(allCases<AppearancePreference>(),
              (QList{AppearancePreference::light, AppearancePreference::dark, AppearancePreference::system}));
    EXPECT_EQ(title(AppearancePreference::light), "Light");
    EXPECT_EQ(title(AppearancePreference::dark), "Dark (in progress)");
    EXPECT_EQ(title(AppearancePreference::system), "Match System");
}

TEST(Appearance, EffectiveSchemeForEachStoredValue) {
    struct Case {
        std::optional<QString> stored;
        std::optional<ColorScheme> desktop;
        ColorScheme expected;
    };
    const Case cases[] = {
        {std::nullopt, ColorScheme::dark, ColorScheme::light},
        {"light", ColorScheme::dark, ColorScheme::light},
        {"dark", std::nullopt, ColorScheme::dark},
        {"system", ColorScheme::dark, ColorScheme::dark},
        {"system", ColorScheme::light, ColorScheme::light},
        {"system", std::nullopt, ColorScheme::light},
        {"bogus", ColorScheme::dark, ColorScheme::light},
        {"", ColorScheme::dark, ColorScheme::light},
        {"Dark", ColorScheme::dark, ColorScheme::light},
    };
    for (const Case& c : cases) {
        store(c.stored);
        Appearance appearance(std::make_unique<FakeSystemAppearance>(c.desktop));
        const QString label = c.stored.value_or(QStringLiteral("(absent)"));
        EXPECT_EQ(appearance.effectiveScheme(), c.expected) << label.toStdString();
        EXPECT_EQ(Theme::currentScheme(), c.expected) << label.toStdString();
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), Theme::Colors::paper.resolved(c.expected))
            << label.toStdString();
        // An unknown stored text is shown as light and left as it is.
        EXPECT_EQ(UserDefaults::standard().contains(Appearance::key), c.stored.has_value())
            << label.toStdString();
        if (c.stored) {
            EXPECT_EQ(UserDefaults::standard().string(Appearance::key), *c.stored) << label.toStdString();
        }
    }
    // Fusion, under the theme's edges.
    const auto* themed = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(themed, nullptr);
    EXPECT_EQ(themed->baseStyle()->name().toLower(), "fusion");
}

TEST(Appearance, SwitchingRecoloursEveryOpenWindowAtOnce) {
    store(std::nullopt);
    auto* desktop = new FakeSystemAppearance(ColorScheme::light);
    Appearance appearance{std::unique_ptr<SystemAppearance>(desktop)};
    QWidget main, brainstorm, settings;
    auto* field = new QLineEdit(&settings);
    Theme::editFieldStyle(field);
    // A style-sheet button inside a window hears of no palette change from Qt.
    auto* edit = new QPushButton(QStringLiteral("Edit"), &main);
    onAppearanceChange(edit, [edit] { styleBorderedButton(edit, Theme::Colors::ink); });
    const auto inkIn = [](ColorScheme scheme) {
        return Theme::Colors::ink.resolved(scheme).name(QColor::HexRgb).mid(1);
    };
    for (QWidget* window : {&main, &brainstorm, &settings}) window->show();
    QSignalSpy changed(&appearance, &Appearance::changed);

    const QColor lightPaper = Theme::Colors::paper.resolved(ColorScheme::light);
    const QColor darkPaper = Theme::Colors::paper.resolved(ColorScheme::dark);
    for (QWidget* window : {&main, &brainstorm, &settings}) EXPECT_EQ(windowColor(*window), lightPaper);

    appearance.setPreference(AppearancePreference::dark);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(UserDefaults::standard().string(Appearance::key), "dark");
    for (QWidget* window : {&main, &brainstorm, &settings}) EXPECT_EQ(windowColor(*window), darkPaper);
    EXPECT_EQ(field->palette().color(field->foregroundRole()),
              Theme::Colors::ink.resolved(ColorScheme::dark));
    EXPECT_FALSE(field->hasFrame());
    EXPECT_EQ(field->font().pixelSize(), 14);
    EXPECT_TRUE(edit->styleSheet().contains(inkIn(ColorScheme::dark), Qt::CaseInsensitive))
        << edit->styleSheet().toStdString();

    // "Match System" while the desktop is light, then the desktop turns dark.
    appearance.setPreference(AppearancePreference::system);
    EXPECT_EQ(changed.count(), 2);
    for (QWidget* window : {&main, &brainstorm, &settings}) EXPECT_EQ(windowColor(*window), lightPaper);
    EXPECT_TRUE(edit->styleSheet().contains(inkIn(ColorScheme::light), Qt::CaseInsensitive));
    desktop->set(ColorScheme::dark);
    EXPECT_EQ(changed.count(), 3);
    for (QWidget* window : {&main, &brainstorm, &settings}) EXPECT_EQ(windowColor(*window), darkPaper);

    // Choosing what is already shown changes nothing.
    appearance.setPreference(AppearancePreference::system);
    desktop->set(ColorScheme::dark);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(appearance.systemAnswers());
    desktop->set(std::nullopt);
    EXPECT_FALSE(appearance.systemAnswers());
    EXPECT_EQ(appearance.effectiveScheme(), ColorScheme::light);
}

// The swatch page draws on paper in each appearance; QUILLORY_SCREENS_DIR keeps its pictures.
// Widgets that hear of no palette change catch up in the order their followers were made, so where two
// follow one widget the later one's colours are kept, as when the widget was made.
TEST(Appearance, TheLaterOfTwoFollowersOfOneWidgetIsKeptAfterASwitch) {
    store(std::nullopt);
    Appearance appearance{std::make_unique<FakeSystemAppearance>(ColorScheme::light)};
    QWidget window;
    QList<QWidget*> widgets;
    for (int i = 0; i < 64; ++i) {
        auto* widget = new QWidget(&window);
        // A style sheet of its own: Qt tells it nothing of a new palette.
        widget->setStyleSheet(QStringLiteral("QWidget { margin: 0; }"));
        onAppearanceChange(widget, [widget] { widget->setProperty("ground", "first"); });
        onAppearanceChange(widget, [widget] { widget->setProperty("ground", "second"); });
        widgets.append(widget);
    }
    window.show();
    for (AppearancePreference preference : {AppearancePreference::dark, AppearancePreference::light}) {
        for (QWidget* widget : widgets) widget->setProperty("ground", QVariant());
        appearance.setPreference(preference);
        int kept = 0;
        for (QWidget* widget : widgets) kept += widget->property("ground").toString() == "second";
        EXPECT_EQ(kept, widgets.size());
    }
}

// What a screen styles once (a bordered button, restyled as its state changes; a field with a style
// sheet of its own; a themed icon) is drawn after a switch as if made in the new appearance, and a
// widget restyled many times keeps one follower.
TEST(Appearance, StyledOnceFollowsEverySwitch) {
    store(std::nullopt);
    Appearance appearance{std::make_unique<FakeSystemAppearance>(ColorScheme::light)};
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Place Markers"), &window);
    for (int i = 0; i < 5; ++i)
        styleBorderedButton(button, i % 2 ? Theme::Colors::gold : Theme::Colors::sepia);
    setThemedIcon(button, QStringLiteral("mappin.and.ellipse"), [] { return Theme::Colors::sepia.color(); });
    auto* field = new QLineEdit(&window);
    field->setPlaceholderText(QStringLiteral("Search lore..."));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    window.show();
    QCoreApplication::sendPostedEvents();
    const auto named = [](const Theme::Color& color, ColorScheme scheme) {
        return color.resolved(scheme).name(QColor::HexRgb).mid(1);
    };
    const QImage lightIcon = button->icon().pixmap(16, 16).toImage();

    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light, ColorScheme::dark}) {
        appearance.setPreference(scheme == ColorScheme::dark ? AppearancePreference::dark
                                                             : AppearancePreference::light);
        QCoreApplication::sendPostedEvents();
        // The last style asked for (sepia), in this appearance's colours.
        EXPECT_TRUE(button->styleSheet().contains(named(Theme::Colors::sepia, scheme), Qt::CaseInsensitive))
            << button->styleSheet().toStdString();
        QLineEdit fresh(&window);
        fresh.setStyleSheet(field->styleSheet());
        fresh.show();
        QCoreApplication::sendPostedEvents();
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::PlaceholderText, QPalette::Highlight})
            EXPECT_EQ(field->palette().color(role), fresh.palette().color(role)) << role;
        EXPECT_EQ(field->palette().color(QPalette::Text), Theme::Colors::ink.resolved(scheme));
        EXPECT_EQ(button->icon().pixmap(16, 16).toImage() == lightIcon, scheme == ColorScheme::light);
    }
    EXPECT_EQ(button->findChildren<QObject*>(QStringLiteral("appearanceFollower:styleSheet")).size(), 1);
}

// The menu bar's overflow arrows are made when first drawn, as Fusion draws them; an arrow whose
// style is gone draws nothing.
TEST(Appearance, OverflowArrowsAreFusionsOwnMadeWhenFirstDrawn) {
    std::unique_ptr<QStyle> style(Appearance::makeStyle());
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StandardPixmap arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon ours = style->standardIcon(arrow);
        const QIcon theirs = fusion->standardIcon(arrow);
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
        EXPECT_EQ(ours.pixmap(16).toImage(), theirs.pixmap(16).toImage());
    }
    const QIcon orphan = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    style.reset();
    EXPECT_TRUE(orphan.pixmap(16).isNull());
}

TEST(ThemeSwatchView, PaintsInLightAndDark) {
    store(std::nullopt);
    Appearance appearance(std::make_unique<FakeSystemAppearance>(std::nullopt));
    ThemeSwatchView view;
    for (AppearancePreference preference : {AppearancePreference::light, AppearancePreference::dark}) {
        appearance.setPreference(preference);
        QCoreApplication::sendPostedEvents();
        const QImage picture = view.grab().toImage();
        EXPECT_EQ(picture.pixelColor(2, 2).rgb(), QColor(Theme::Colors::paper).rgb());
        const QString folder = qEnvironmentVariable("QUILLORY_SCREENS_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(picture.save(folder + QStringLiteral("/theme-swatch-") + toRaw(preference) +
                                     QStringLiteral(".png")));
        }
    }
}

// Without a session bus the desktop answers nothing and "Match System" shows light, with the note.
TEST(Appearance, MatchSystemWithoutDesktopPortalIsLight) {
    store(QStringLiteral("system"));
    Appearance appearance;
    EXPECT_EQ(appearance.effectiveScheme(), ColorScheme::light);
    EXPECT_FALSE(appearance.systemAnswers());
    EXPECT_FALSE(Appearance::systemUnavailableNote().isEmpty());
}

// A menu's highlighted entry draws its symbol in the highlight's text colour, in either appearance, also
// in a menu that stays open while the appearance changes.
TEST(Appearance, AHighlightedMenuEntryDrawsItsSymbolReadably) {
    store(std::nullopt);
    Appearance appearance{std::make_unique<FakeSystemAppearance>(ColorScheme::light)};
    const std::unique_ptr<QStyle> style(Appearance::makeStyle());
    QMenu menu;
    menu.setStyle(style.get());
    menu.addAction(Icons::icon(QStringLiteral("person.slash")), QStringLiteral("No POV"));
    menu.addSeparator();
    QAction* mara = menu.addAction(Icons::icon(QStringLiteral("checkmark")), QStringLiteral("Mara"));
    menu.popup(QPoint(100, 100));
    menu.setActiveAction(mara);
    for (const AppearancePreference preference : {AppearancePreference::dark, AppearancePreference::light}) {
        appearance.setPreference(preference);
        QCoreApplication::sendPostedEvents();
        const QImage picture = menu.grab().toImage();
        const QRect entry = menu.actionGeometry(mara);
        const QColor ground = menu.palette().color(QPalette::Highlight);
        // The symbol sits at the entry's start: its firmest pixel against the highlight.
        double firmest = 1;
        for (int y = entry.top(); y <= entry.bottom(); ++y)
            for (int x = entry.left(); x < entry.left() + entry.height(); ++x)
                firmest = std::max(firmest, Theme::contrastRatio(picture.pixelColor(x, y), ground));
        EXPECT_GE(firmest, Theme::kGlyphContrast) << int(preference);
    }
    menu.close();
}

// Qt's own dialogs draw the desktop icon theme of the appearance. Its first set-up scans for icon
// plugins, which the first window does not wait for: it follows once a window has painted, and at
// once on every later switch.
TEST(Appearance, DesktopIconThemeFollowsOnceAWindowHasPainted) {
    store(QStringLiteral("dark"));
    QIcon::setThemeName(QStringLiteral("unset"));
    Appearance appearance(std::make_unique<FakeSystemAppearance>(std::nullopt));
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("unset"));

    QWidget window;
    window.resize(200, 100);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (QIcon::themeName() == QStringLiteral("unset") && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("breeze-dark"));

    appearance.setPreference(AppearancePreference::light);
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("breeze"));
    store(std::nullopt);
}
