#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>

#include "Platform/UserDefaults.h"
#include "Support/FocusIndication.h"
#include "Support/TestSupport.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/SymbolButton.h"
#include "Views/Plot/OutlineItemSheets.h"
#include "Views/Style/Appearance.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/FocusRing.h"
#include "Views/Style/Icons.h"

using namespace quillory;

namespace {

class FixedAppearance : public SystemAppearance {
  public:
    std::optional<ColorScheme> colorScheme() override { return ColorScheme::light; }
};

// The stored appearance for the life of a test.
class StoredAppearance {
  public:
    explicit StoredAppearance(const QString& raw) { UserDefaults::standard().set(Appearance::key, raw); }
    ~StoredAppearance() { UserDefaults::standard().remove(Appearance::key); }
};

QRect placed(const QWidget* widget) {
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

// The control's surroundings in its window drawn without and with the keyboard, given as Tab gives it.
test::Indication keyboardShown(QWidget* control, Qt::FocusReason reason = Qt::TabFocusReason) {
    QWidget* window = control->window();
    const QRect area = placed(control).adjusted(-3, -3, 3, 3) & window->rect();
    control->clearFocus();
    test::drainEvents();
    const QImage without = window->grab(area).toImage();
    control->setFocus(reason);
    test::drainEvents();
    const QImage with = window->grab(area).toImage();
    control->clearFocus();
    test::drainEvents();
    test::Indication shown = test::indicationBetween(without, with, control->size());
    shown.beside =
        test::besideRatio(without, with, QRect(placed(control).topLeft() - area.topLeft(), control->size()));
    return shown;
}

struct Control {
    const char* kind;
    std::function<QWidget*()> make;
    Qt::WindowType window = Qt::Widget;
    std::optional<Theme::Color> ground = std::nullopt;  // the window's, when not the page's
};

// One of two view segments: edged on the page, the chosen one filled.
QPushButton* segment(bool checked) {
    auto* button = new QPushButton(QStringLiteral("Grid"));
    button->setCheckable(true);
    button->setChecked(checked);
    const QColor fill = Theme::Colors::sepia.color();
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %2;"
                       " padding: 4px 8px; }"
                       "QPushButton:checked { color: %3; background: %4; border-color: %4; }")
            .arg(Theme::Colors::ink.color().name(), Theme::Colors::edge.color().name(),
                 Theme::Colors::labelOn(fill).name(), fill.name()));
    return button;
}

// A chosen tile that paints its own dark fill and light text, its palette left as it came.
class ChosenTile : public QAbstractButton {
  public:
    ChosenTile() {
        setText(QStringLiteral("Polish Prose"));
        setFixedSize(180, 44);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::Colors::slate.color());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setPen(Theme::Colors::inkOnLeather.color());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

const Control controls[] = {
    {"push button", [] { return new QPushButton(QStringLiteral("Save Draft")); }},
    {"header symbol button",
     [] {
         auto* close = new QToolButton;
         close->setAutoRaise(true);
         close->setIcon(Icons::tinted(QStringLiteral("xmark"), Theme::Colors::sepia.color()));
         close->setFixedSize(24, 24);
         close->setFocusPolicy(Qt::StrongFocus);
         return close;
     }},
    {"prominent button",
     [] {
         auto* button = new QPushButton(QStringLiteral("Generate Script"));
         styleProminentButton(button, Theme::Colors::gold);
         return button;
     }},
    {"bordered button",
     [] {
         auto* button = new QPushButton(QStringLiteral("Edit"));
         styleBorderedButton(button, Theme::Colors::sepia);
         return button;
     }},
    {"frameless reply area",
     [] {
         auto* reply = new QTextEdit;
         reply->setReadOnly(true);
         reply->setFrameShape(QFrame::NoFrame);
         reply->setPlainText(QStringLiteral("The tide turns at the third bell."));
         reply->setFixedSize(240, 80);
         return reply;
     }},
    {"framed field", [] { return new QLineEdit(QStringLiteral("Mara Quell")); }},
    {"custom-painted tile", [] { return new ChosenTile; }},
    {"checked segment", [] { return segment(true); }},
    {"segment beside it", [] { return segment(false); }},
    {"framed text box",
     [] {
         auto* notes = new QPlainTextEdit(QStringLiteral("Planted in the first chapter."));
         notes->setTabChangesFocus(true);
         notes->setFixedSize(240, 80);
         return notes;
     }},
    {"style-sheet text box",
     [] {
         auto* reply = new QPlainTextEdit(QStringLiteral("She never came back for the lamp."));
         reply->setTabChangesFocus(true);
         reply->setStyleSheet(
             QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                            " border-radius: 6px; }")
                 .arg(Theme::Colors::parchment.color().name(), Theme::Colors::ink.color().name(),
                      Theme::Colors::edge.color().name()));
         reply->setFixedSize(240, 80);
         return reply;
     }},
    {"field filled by its selected text",
     [] {
         // Tab selects the whole text, which fills the field from edge to edge.
         auto* title = new QLineEdit(QStringLiteral("The Lantern Keeper and the Winter of the Relief Ship"));
         title->setFixedWidth(160);
         return title;
     }},
    {"check box in a popover", [] { return new QCheckBox(QStringLiteral("Landmark")); }, Qt::Popup},
    {"prominent button in a dark header",
     [] {
         auto* button = new QPushButton(QStringLiteral("New Subplot"));
         styleProminentButton(button, Theme::Colors::gold);
         return button;
     },
     Qt::Widget, Theme::Colors::leather},
};

// A page that builds its row the first time it is given a size, as a browser's sort row is.
class LazyRow : public QWidget {
  public:
    QWidget* row = nullptr;

  protected:
    void resizeEvent(QResizeEvent*) override {
        if (row) return;
        row = new QWidget(this);
        new QPushButton(QStringLiteral("New Magic System"), row);
    }
};

}  // namespace

// Each kind of control shows the keyboard at 3:1 or more in both appearances, and its neighbours, set
// flush against it, stay as they were drawn.
TEST(FocusRing, EveryKindOfControlShowsTheKeyboardWithoutTouchingItsNeighbours) {
    for (const char* scheme : {"light", "dark"}) {
        StoredAppearance stored{QString::fromLatin1(scheme)};
        Appearance appearance{std::make_unique<FixedAppearance>()};
        for (const Control& each : controls) {
            SCOPED_TRACE(std::string(scheme) + " " + each.kind);
            QWidget window(nullptr, each.window);
            if (each.ground) fillBackground(&window, *each.ground);
            auto* row = new QHBoxLayout(&window);
            row->setSpacing(0);
            auto* before = new QPushButton(QStringLiteral("Before"));
            // Not the window's first keyboard holder: drawn as it stays.
            before->setFocusPolicy(Qt::NoFocus);
            QWidget* control = each.make();
            auto* after = new QLabel(QStringLiteral("After"));
            row->addWidget(before);
            row->addWidget(control);
            row->addWidget(after);
            window.show();
            QApplication::setActiveWindow(&window);
            test::drainEvents();
            const QImage neighbours[] = {window.grab(placed(before)).toImage(),
                                         window.grab(placed(after)).toImage()};
            const test::Indication shown = keyboardShown(control);
            EXPECT_GE(shown.ratio, Theme::kGlyphContrast) << shown.differing << " px differ";
            EXPECT_GE(shown.beside, Theme::kGlyphContrast);
            control->setFocus(Qt::TabFocusReason);
            test::drainEvents();
            EXPECT_EQ(window.grab(placed(before)).toImage(), neighbours[0]);
            EXPECT_EQ(window.grab(placed(after)).toImage(), neighbours[1]);
        }
    }
}

// A button clicked with the mouse keeps its look; the keyboard coming back to it by Tab shows again,
// and the ring leaves with the control when it hides.
TEST(FocusRing, ShowsForTheKeyboardNotTheMouseAndHidesWithTheControl) {
    StoredAppearance stored{QStringLiteral("light")};
    Appearance appearance{std::make_unique<FixedAppearance>()};
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Save Draft"));
    row->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);
    test::drainEvents();
    EXPECT_EQ(keyboardShown(button, Qt::MouseFocusReason).ratio, 1);
    EXPECT_GE(keyboardShown(button, Qt::TabFocusReason).ratio, Theme::kGlyphContrast);
    button->setFocus(Qt::TabFocusReason);
    test::drainEvents();
    auto* ring = window.findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->geometry(), button->geometry());
    button->hide();
    EXPECT_FALSE(ring->isVisible());
}

// The ring follows the last input: after a key it shows on whatever holds the keyboard, wherever the
// program moves it, and a press of the mouse hides it.
TEST(FocusRing, FollowsTheLastInput) {
    StoredAppearance stored{QStringLiteral("light")};
    Appearance appearance{std::make_unique<FixedAppearance>()};
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* save = new QPushButton(QStringLiteral("Save"));
    auto* edit = new QPushButton(QStringLiteral("Edit"));
    auto* grid = new QSlider(Qt::Horizontal);
    row->addWidget(save);
    row->addWidget(edit);
    row->addWidget(grid);
    // Saving hands the keyboard on, as a closing form does.
    QObject::connect(save, &QPushButton::clicked, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
    window.show();
    QApplication::setActiveWindow(&window);
    const auto ringed = [] {
        test::drainEvents();
        return FocusRing::ringed();
    };
    grid->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ringed(), nullptr);
    QTest::keyClick(grid, Qt::Key_Shift);
    EXPECT_EQ(ringed(), nullptr);
    // An arrow on the control holding the keyboard.
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(ringed(), grid);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(ringed(), nullptr);
    save->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(save, Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(ringed(), edit);
    EXPECT_GE(keyboardShown(edit, Qt::OtherFocusReason).ratio, Theme::kGlyphContrast);
    // A shortcut doing the same.
    QShortcut saving(QKeySequence(Qt::CTRL | Qt::Key_S), &window);
    QObject::connect(&saving, &QShortcut::activated, save, &QPushButton::click);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(ringed(), nullptr);
    save->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(save, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(ringed(), edit);
}

// A scroll area holding a form is no Tab stop: Tab goes from the control before it straight to the
// form's first field. One holding only text, which the keyboard scrolls, stays one.
TEST(FocusRing, AScrollAreaHoldingAFormIsNoTabStop) {
    StoredAppearance stored{QStringLiteral("light")};
    Appearance appearance{std::make_unique<FixedAppearance>()};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Back"));
    column->addWidget(before);
    auto* formArea = new QScrollArea;
    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    auto* name = new QLineEdit;
    fields->addRow(QStringLiteral("Name"), name);
    fields->addRow(QStringLiteral("Notes"), new QPlainTextEdit);
    formArea->setWidget(form);
    column->addWidget(formArea);
    auto* textArea = new QScrollArea;
    textArea->setWidget(new QLabel(QStringLiteral("The tide turns at the third bell.")));
    column->addWidget(textArea);
    window.show();
    QApplication::setActiveWindow(&window);
    test::drainEvents();
    EXPECT_FALSE(formArea->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(textArea->focusPolicy() & Qt::TabFocus);
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), name);
}

// Reading the ring's ink draws the window, which first hands a page not shown yet the size it was
// given: a row it builds then is drawn once the page shows.
TEST(FocusRing, ReadingItsInkLeavesWhatItBuildsDrawn) {
    StoredAppearance stored{QStringLiteral("light")};
    Appearance appearance{std::make_unique<FixedAppearance>()};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Save Draft"));
    column->addWidget(button, 0, Qt::AlignTop);
    auto* lazy = new LazyRow;
    lazy->setParent(&window);
    lazy->hide();
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    test::drainEvents();
    lazy->setGeometry(0, 100, 400, 60);
    ASSERT_EQ(lazy->row, nullptr);
    button->clearFocus();
    button->setFocus(Qt::TabFocusReason);
    test::drainEvents();
    ASSERT_NE(lazy->row, nullptr);
    lazy->show();
    EXPECT_TRUE(lazy->row->updatesEnabled());
    EXPECT_TRUE(lazy->row->findChild<QPushButton*>()->updatesEnabled());
}

// Tab reaches a row of exclusive choices at the chosen one and leaves the row from there; the arrows
// move along it, choosing in a segmented control, while a row of chips is chosen from with Space.
TEST(FocusRing, TabReachesASegmentedChoiceAtTheChosenSegment) {
    StoredAppearance stored{QStringLiteral("light")};
    Appearance appearance{std::make_unique<FixedAppearance>()};
    struct Picker {
        const char* kind;
        std::function<QWidget*()> make;  // three or more choices, the third chosen
        std::function<QAbstractButton*(QWidget*, int)> choice;
        bool arrowsChoose;
    };
    const Picker pickers[] = {
        {"segmented control",
         [] {
             auto* control = new Decor::SegmentedControl;
             for (const char* name : {"Scene", "Beat", "Note"})
                 control->addSegment(QString::fromLatin1(name), QString::fromLatin1(name));
             control->setCurrent(2);
             return control;
         },
         [](QWidget* picker, int i) { return static_cast<Decor::SegmentedControl*>(picker)->segment(i); },
         true},
        {"tension chips", [] { return new TensionPicker(TensionLevel::high); },
         [](QWidget* picker, int i) {
             return static_cast<TensionPicker*>(picker)->chip(allCases<TensionLevel>().at(i));
         },
         false},
    };
    for (const Picker& each : pickers) {
        SCOPED_TRACE(each.kind);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("Before"));
        QWidget* picker = each.make();
        auto* after = new QPushButton(QStringLiteral("After"));
        row->addWidget(before);
        row->addWidget(picker);
        row->addWidget(after);
        window.show();
        QApplication::setActiveWindow(&window);
        before->setFocus(Qt::TabFocusReason);
        test::drainEvents();
        QTest::keyClick(before, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), each.choice(picker, 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);
        QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), each.choice(picker, 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(QApplication::focusWidget(), each.choice(picker, 1));
        EXPECT_EQ(each.choice(picker, 1)->isChecked(), each.arrowsChoose);
        if (!each.arrowsChoose) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(each.choice(picker, 1)->isChecked());
        // The new choice is where Tab comes back to.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), before);
        QTest::keyClick(before, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), each.choice(picker, 1));
    }
}

// A segmented control chooses in the application's gold unless a screen tints it otherwise.
TEST(FocusRing, ASegmentIsChosenInTheApplicationsTint) {
    for (const char* scheme : {"dark", "light"}) {
        SCOPED_TRACE(scheme);
        StoredAppearance stored{QString::fromLatin1(scheme)};
        Appearance appearance{std::make_unique<FixedAppearance>()};
        const auto drawn = [](bool tinted) {
            Decor::SegmentedControl control;
            control.addSegment(QStringLiteral("Grid"), QStringLiteral("grid"));
            control.addSegment(QStringLiteral("Map"), QStringLiteral("map"));
            if (tinted) control.setTint(Theme::Colors::gold);
            control.setCurrent(0);
            control.resize(200, control.sizeHint().height());
            return control.grab().toImage();
        };
        EXPECT_EQ(drawn(false), drawn(true));
    }
}

// A search field drawn frameless in a box with its symbol shows the keyboard as a field does: one gold
// edge, the box's, and nothing drawn inside the box around the field.
TEST(FocusRing, ASearchFieldInItsBoxShowsOneEdge) {
    for (const char* scheme : {"dark", "light"}) {
        SCOPED_TRACE(scheme);
        StoredAppearance stored{QString::fromLatin1(scheme)};
        Appearance appearance{std::make_unique<FixedAppearance>()};
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("searchBox"));
        box->setStyleSheet(
            QStringLiteral("#searchBox { background: %1; border: 1px solid %2; border-radius: 6px; }")
                .arg(Theme::Colors::parchment.color().name(), Theme::Colors::edge.color().name()));
        FocusRing::edgeFieldIn(box, 6);
        auto* inside = new QHBoxLayout(box);
        inside->setContentsMargins(12, 7, 12, 7);
        inside->addWidget(new QLabel(QStringLiteral("Find")));
        auto* field = new QLineEdit;
        field->setFrame(false);
        field->setStyleSheet(QStringLiteral("background: transparent;"));
        inside->addWidget(field, 1);
        row->addWidget(new QPushButton(QStringLiteral("Before")));
        row->addWidget(box, 1);
        window.resize(420, 60);
        window.show();
        QApplication::setActiveWindow(&window);
        test::drainEvents();
        const QImage without = window.grab(box->geometry()).toImage();
        field->setFocus(Qt::TabFocusReason);
        test::drainEvents();
        const QImage with = window.grab(box->geometry()).toImage();
        EXPECT_GE(test::indicationBetween(without, with, box->size()).ratio, Theme::kGlyphContrast);
        // Between the box's edge and the field, nothing changed.
        const QRect fieldAt(field->mapTo(box, QPoint(0, 0)), field->size());
        int changed = 0;
        for (int y = 4; y < box->height() - 4; ++y)
            for (int x = 4; x < box->width() - 4; ++x)
                changed += !fieldAt.contains(x, y) && with.pixel(x, y) != without.pixel(x, y);
        EXPECT_EQ(changed, 0);
    }
}

// The ring is a control's only mark: given the keyboard by Tab but with the ring switched off, a
// button, a choice or a tab bar is drawn as it is without the keyboard.
TEST(FocusRing, IsTheOnlyMarkOfTheKeyboard) {
    const std::pair<const char*, std::function<QWidget*()>> kinds[] = {
        {"push button", [] { return new QPushButton(QStringLiteral("Close")); }},
        {"prominent button", [] { return new Decor::ProminentButton(QStringLiteral("Set goal")); }},
        {"symbol button", [] { return new SymbolButton(QStringLiteral("xmark"), 14, Theme::Colors::sepia); }},
        {"tool button",
         [] {
             auto* zoom = new QToolButton;
             zoom->setText(QStringLiteral("Zoom In"));
             zoom->setFocusPolicy(Qt::StrongFocus);
             return zoom;
         }},
        {"check box", [] { return new QCheckBox(QStringLiteral("Landmark")); }},
        {"radio button", [] { return new QRadioButton(QStringLiteral("Light")); }},
        {"slider", [] { return new QSlider(Qt::Horizontal); }},
        {"tab bar",
         [] {
             auto* bar = new QTabBar;
             for (const char* name : {"General", "AI", "Editor"}) bar->addTab(QString::fromLatin1(name));
             return bar;
         }},
    };
    for (const char* scheme : {"light", "dark"}) {
        StoredAppearance stored{QString::fromLatin1(scheme)};
        Appearance appearance{std::make_unique<FixedAppearance>()};
        for (const auto& [kind, make] : kinds) {
            SCOPED_TRACE(std::string(scheme) + " " + kind);
            // In a dialog with a default button, where a push button given the keyboard becomes the
            // default one.
            QDialog window;
            auto* row = new QHBoxLayout(&window);
            auto* before = new QLineEdit;
            QWidget* control = make();
            auto* done = new QPushButton(QStringLiteral("Done"));
            done->setDefault(true);
            row->addWidget(before);
            row->addWidget(control);
            row->addWidget(done);
            window.show();
            QApplication::setActiveWindow(&window);
            before->setFocus(Qt::OtherFocusReason);
            test::drainEvents();
            const QImage without = control->grab().toImage();
            QTest::keyClick(before, Qt::Key_Tab);
            test::drainEvents();
            ASSERT_EQ(FocusRing::ringed(), control);
            FocusRing::setShown(false);
            test::drainEvents();
            EXPECT_TRUE(control->grab().toImage() == without);
        }
    }
}

// A choice stretched across its row is ringed round its indicator and label, and a tab bar round its
// current tab, which the ring follows as the arrows move it.
TEST(FocusRing, RingsTheVisiblePartOfAChoiceAndTheCurrentTab) {
    StoredAppearance stored{QStringLiteral("light")};
    Appearance appearance{std::make_unique<FixedAppearance>()};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* light = new QRadioButton(QStringLiteral("Light"));
    auto* tabs = new QTabBar;
    for (const char* name : {"General", "AI", "Editor"}) tabs->addTab(QString::fromLatin1(name));
    column->addWidget(light);
    column->addWidget(tabs);
    window.resize(700, 120);
    window.show();
    QApplication::setActiveWindow(&window);
    test::drainEvents();
    const auto ring = [&] {
        test::drainEvents();
        auto* pane = window.findChild<QWidget*>(QStringLiteral("focusRing"));
        return pane && pane->isVisible() ? pane->geometry() : QRect();
    };
    light->clearFocus();
    light->setFocus(Qt::TabFocusReason);
    const QRect choice = ring();
    EXPECT_LT(choice.width(), light->width() / 3);
    EXPECT_TRUE(
        choice.contains(light->mapTo(&window, QPoint(light->fontMetrics().height(), light->height() / 2))));
    tabs->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ring(), tabs->tabRect(0).translated(tabs->pos()));
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(ring(), tabs->tabRect(1).translated(tabs->pos()));
}
