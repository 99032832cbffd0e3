#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QDropEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStringListModel>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <memory>

#include "ViewModels/CastArea.h"
#include "ViewModels/EditorArea.h"
#include "Views/Cast/CharacterEditView.h"
#include "Views/Cast/LocationEditView.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Components/InputRules.h"
#include "Views/Editor/SceneInspectorView.h"
#include "Views/Plot/ForeshadowingEditSheet.h"
#include "Views/Plot/KnowledgeEntrySheet.h"
#include "Views/Plot/OutlineItemSheets.h"
#include "Views/Shell/ManuscriptEditSheet.h"
#include "Views/World/CreatureDetailView.h"
#include "Views/World/DeityDetailView.h"
#include "Views/World/FactionDetailView.h"
#include "Views/World/MagicSystemDetailView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// One notch of a mouse wheel over the middle of `control`, as the window system delivers it: to the
// deepest widget under the pointer, handing the keyboard to a wheel-focus control on the way.
void wheelOver(QWidget* control, int notches) {
    QWidget* window = control->window();
    const QPoint inWindow = control->mapTo(window, control->rect().center());
    QWidget* under = window->childAt(inWindow);
    if (!under) under = window;
    QWheelEvent wheel(under->mapFrom(window, QPointF(inWindow)), window->mapToGlobal(QPointF(inWindow)),
                      QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(under, &wheel);
    drainEvents();
}

QString valueOf(const QWidget* control) {
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    if (auto* slider = qobject_cast<const QAbstractSlider*>(control)) return QString::number(slider->value());
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return spin->text();
    if (auto* tabs = qobject_cast<const QTabBar*>(control)) return QString::number(tabs->currentIndex());
    return {};
}

QList<QWidget*> wheelControls(QWidget* form) {
    QList<QWidget*> out;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (takesWheelOnlyWithFocus(w) && w->isVisible()) out.append(w);
    return out;
}

// Every stored row but its stamps, as text.
QStringList storedRows(DatabaseManager& db) {
    return db.queue().read([](Database& d) {
        QStringList rows;
        auto tables =
            d.prepare(QStringLiteral("SELECT \"name\" FROM \"sqlite_master\" WHERE \"type\" = 'table' AND "
                                     "\"name\" NOT LIKE 'sqlite_%' "
                                     "ORDER BY \"name\""));
        QStringList names;
        while (tables->executeStep()) names.append(QString::fromUtf8(tables->getColumn(0).getText()));
        for (const QString& table : names) {
            auto rowsOf = d.prepare(QStringLiteral("SELECT * FROM ") + Database::quoted(table));
            while (rowsOf->executeStep()) {
                QStringList cells{table};
                for (int i = 0; i < rowsOf->getColumnCount(); ++i) {
                    const QByteArray name = rowsOf->getColumnName(i);
                    if (name == "updated_at" || name == "created_at") continue;
                    cells.append(QString::fromUtf8(name) + u'=' +
                                 QString::fromUtf8(rowsOf->getColumn(i).getString()));
                }
                rows.append(cells.join(u'|'));
            }
        }
        return rows;
    });
}

void clickSave(QWidget* form) {
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        const QString text = button->text().remove(u'&');
        if (button->isVisible() && button->isEnabled() &&
            (text == u"Save" || text == u"Update" || text == u"Save Changes" ||
             button->objectName().startsWith(QStringLiteral("save")))) {
            QTest::mouseClick(button, Qt::LeftButton);
            drainEvents();
            return;
        }
    }
    ADD_FAILURE() << "no Save on " << form->metaObject()->className();
}

class WheelForms : public Workspace {
  public:
    WheelForms() {
        book = manuscript(QStringLiteral("Book"));
        Internals::setSelectedManuscript(vm, book);
        first = scene(chapter(book, 1), 1);
        scene(chapter(book, 2), 1);
        Character c;
        c.name = QStringLiteral("Ada");
        c.characterRole = CharacterRole::minorCharacter;
        ada = db.saveCharacter(c);
        c = Character();
        c.name = QStringLiteral("Bo");
        c.characterRole = CharacterRole::supportingCharacter;
        bo = db.saveCharacter(c);
        Location l;
        l.name = QStringLiteral("Vale");
        l.locationType = LocationType::region;
        vale = db.saveLocation(l);
        Relationship r;
        r.characterAId = *ada.id;
        r.characterBId = *bo.id;
        r.relationshipType = toRaw(RelationshipType::mentor);
        r.status = toRaw(RelationshipStatus::complicated);
        r.intensity = 5;
        bond = db.saveRelationship(r);
        Internals::setCharacters(vm, db.fetchCharacters());
        Internals::setLocations(vm, db.fetchLocations());
        Internals::setRelationships(vm, db.fetchRelationships());
    }

    Manuscript book;
    Scene first;
    Character ada, bo;
    Location vale;
    Relationship bond;
};

// A form to wheel over: built on the fixture's records, its Save storing what it hands on.
struct Form {
    const char* name;
    std::function<QWidget*(WheelForms&, ContentViewModel&, DatabaseManager&)> build;
};

template <class R>
R stored(R record, R (DatabaseManager::*save)(R), DatabaseManager& db) {
    record.manuscriptId = *db.fetchManuscripts().first().id;
    return (db.*save)(record);
}

}  // namespace

// Every edit form with a picker, slider, spin box or date field: the writer scrolls the form with the
// wheel over each control that has no keyboard focus, then saves. Nothing shown or stored changes.
TEST_F(WheelForms, TheWheelOverAnUnfocusedControlScrollsTheFormAndChangesNothing) {
    const Form forms[] = {
        {"character edit form",
         [](WheelForms& f, ContentViewModel&, DatabaseManager& db) -> QWidget* {
             return new CharacterEditView(
                 f.ada, [&db](const Character& c) { db.saveCharacter(c); }, [] {});
         }},
        {"location editor",
         [](WheelForms& f, ContentViewModel&, DatabaseManager& db) -> QWidget* {
             return new LocationEditView(
                 f.vale, [&db](const Location& l) { db.saveLocation(l); }, [] {});
         }},
        {"relationship sheet",
         [](WheelForms& f, ContentViewModel& vm, DatabaseManager&) -> QWidget* {
             return new RelationshipEditPanel(vm.cast(), f.bond, std::nullopt);
         }},
        {"faction editor",
         [](WheelForms&, ContentViewModel&, DatabaseManager& db) -> QWidget* {
             Faction faction;
             faction.name = QStringLiteral("Guild of Ash");
             faction.factionType = QStringLiteral("Guild");
             faction.militaryStrength = faction.wealthLevel = 5;
             faction = stored(faction, &DatabaseManager::saveFaction, db);
             return new FactionEditView(
                 faction, [&db](const Faction& x) { db.saveFaction(x); }, [] {}, [] {});
         }},
        {"creature editor",
         [](WheelForms&, ContentViewModel&, DatabaseManager& db) -> QWidget* {
             Creature creature;
             creature.name = QStringLiteral("Wyrm");
             creature.intelligenceLevel = QStringLiteral("Sentient");
             creature.sizeCategory = QStringLiteral("Large");
             creature.threatLevel = 5;
             creature = stored(creature, &DatabaseManager::saveCreature, db);
             return new CreatureEditView(
                 creature, [&db](const Creature& x) { db.saveCreature(x); }, [] {}, [] {});
         }},
        {"deity editor",
         [](WheelForms&, ContentViewModel&, DatabaseManager& db) -> QWidget* {
             Deity deity;
             deity.name = QStringLiteral("Aren");
             deity = stored(deity, &DatabaseManager::saveDeity, db);
             return new DeityEditView(
                 deity, [&db](const Deity& x) { db.saveDeity(x); }, [] {}, [] {});
         }},
        {"magic system editor",
         [](WheelForms&, ContentViewModel&, DatabaseManager& db) -> QWidget* {
             MagicSystem magic;
             magic.name = QStringLiteral("Runes");
             magic.source = MagicSystemEditView::sourceOptions().value(2).value;
             magic = stored(magic, &DatabaseManager::saveMagicSystem, db);
             return new MagicSystemEditView(
                 magic, [&db](const MagicSystem& x) { db.saveMagicSystem(x); }, [] {}, [] {});
         }},
        {"manuscript sheet",
         [](WheelForms& f, ContentViewModel& vm, DatabaseManager&) -> QWidget* {
             return new ManuscriptEditSheet(vm, f.book);
         }},
        {"knowledge entry sheet",
         [](WheelForms& f, ContentViewModel& vm, DatabaseManager& db) -> QWidget* {
             POVKnowledgeEntry entry;
             entry.manuscriptId = *f.book.id;
             entry.title = QStringLiteral("The heir lives");
             entry.category = KnowledgeCategory::clue;
             entry.sceneId = f.first.id;
             entry = db.savePOVKnowledgeEntry(entry);
             return new KnowledgeEntrySheet(
                 vm.threads(), entry,
                 [&db, entry](const QString& title, const QString& notes, KnowledgeCategory category,
                              std::optional<qint64> sceneId) {
                     POVKnowledgeEntry copy = entry;
                     copy.title = title;
                     copy.notes = notes;
                     copy.category = category;
                     copy.sceneId = sceneId;
                     db.savePOVKnowledgeEntry(copy);
                     return true;
                 });
         }},
        {"foreshadowing sheet",
         [](WheelForms& f, ContentViewModel& vm, DatabaseManager& db) -> QWidget* {
             Foreshadowing hint;
             hint.manuscriptId = *f.book.id;
             hint.hintText = QStringLiteral("A locked door");
             hint.category = QStringLiteral("Object");
             hint.setupSceneId = *f.first.id;
             hint = db.saveForeshadowing(hint);
             Internals::setForeshadowing(vm, {hint});
             return new ForeshadowingEditSheet(vm.threads(), hint);
         }},
        {"outline card sheet",
         [](WheelForms& f, ContentViewModel& vm, DatabaseManager& db) -> QWidget* {
             OutlineItem card;
             card.manuscriptId = *f.book.id;
             card.title = QStringLiteral("Opening");
             card.povCharacterId = f.bo.id;
             card = db.saveOutlineItem(card);
             Internals::setOutlineItems(vm, {card});
             return new EditItemView(card, vm.outline());
         }},
        {"scene inspector",
         [](WheelForms& f, ContentViewModel& vm, DatabaseManager&) -> QWidget* {
             return new SceneInspectorView(vm.editor(), f.first);
         }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        QWidget* built = form.build(*this, vm, db);
        // A form the window shows in a scroll view; a sheet on its own.
        std::unique_ptr<QWidget> window;
        QScrollArea* area = nullptr;
        if (qobject_cast<QDialog*>(built)) {
            window.reset(built);
        } else {
            area = new QScrollArea;
            area->setWidgetResizable(true);
            area->setWidget(built);
            window.reset(area);
        }
        window->resize(520, 320);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
        drainEvents();
        if (QApplication::focusWidget()) QApplication::focusWidget()->clearFocus();
        const QStringList before = storedRows(db);

        const QList<QWidget*> controls = wheelControls(built);
        EXPECT_FALSE(controls.isEmpty());
        for (QWidget* control : controls) {
            if (area) area->ensureWidgetVisible(control);
            drainEvents();
            const QString shown = valueOf(control);
            const int scrolled = area ? area->verticalScrollBar()->value() : 0;
            for (const int notches : {-1, 1}) {
                wheelOver(control, notches);
                EXPECT_EQ(valueOf(control), shown)
                    << control->objectName().toStdString() << " by " << notches;
                EXPECT_FALSE(control->hasFocus()) << control->objectName().toStdString();
            }
            if (area && area->verticalScrollBar()->maximum() > 0) {
                EXPECT_NE(area->verticalScrollBar()->value(), scrolled) << "the form did not scroll";
            }
        }
        if (!qobject_cast<SceneInspectorView*>(built)) clickSave(built);
        EXPECT_EQ(storedRows(db), before);
    }
}

// Return on a button holding the keyboard presses it, as Space does, once; a toggle keeps its state.
TEST(ButtonKeys, ReturnPressesTheFocusedButtonOnce) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QPushButton(QStringLiteral("Add Chapter"));
    auto* tool = new QToolButton;
    auto* toggle = new QPushButton(QStringLiteral("Bold"));
    toggle->setCheckable(true);
    // A button drawn by hand, as the sidebar's "New Manuscript" is.
    struct Drawn : QAbstractButton {
        void paintEvent(QPaintEvent*) override {}
    };
    auto* drawn = new Drawn;
    drawn->setText(QStringLiteral("New Manuscript"));
    drawn->setFocusPolicy(Qt::TabFocus);
    for (QWidget* each : std::initializer_list<QWidget*>{plain, tool, toggle, drawn}) layout->addWidget(each);
    QDialog dialog(&window);
    auto* inDialog = new QPushButton(QStringLiteral("Create"), &dialog);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{plain, tool, toggle, drawn, inDialog}) {
        SCOPED_TRACE(button->text().toStdString());
        if (button == inDialog) {
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        }
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        QTest::qWait(250);
        EXPECT_EQ(clicked.size(), button == toggle ? 0 : 1);
        EXPECT_FALSE(toggle->isChecked());
    }
}

// Return on a sheet's choice chooses it, as Space does, instead of the sheet's default taking the choice
// made before; on the chosen one it is the default's again.
TEST(ButtonKeys, ReturnChoosesAChipAndLeavesTheChosenOneToTheDefault) {
    QDialog sheet;
    auto* layout = new QVBoxLayout(&sheet);
    QList<QAbstractButton*> chips;
    for (const char* status : {"Active", "Estranged"}) {
        auto* chip = new QToolButton;
        chip->setText(QString::fromLatin1(status));
        chip->setCheckable(true);
        chip->setFocusPolicy(Qt::StrongFocus);
        markChip(chip, QStringLiteral("status"));
        layout->addWidget(chip);
        chips.append(chip);
    }
    chips.first()->setChecked(true);
    auto* add = new QPushButton(QStringLiteral("Add Relationship"));
    add->setDefault(true);
    layout->addWidget(add);
    QSignalSpy accepted(add, &QAbstractButton::clicked);
    QObject::connect(chips.last(), &QAbstractButton::clicked, chips.first(),
                     [&] { chips.first()->setChecked(false); });
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QApplication::setActiveWindow(&sheet);
    chips.last()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(chips.last()->hasFocus());
    QTest::keyClick(chips.last(), Qt::Key_Return);
    QTest::qWait(250);
    EXPECT_TRUE(chips.last()->isChecked());
    EXPECT_FALSE(chips.first()->isChecked());
    EXPECT_EQ(accepted.size(), 0);
    QTest::keyClick(chips.last(), Qt::Key_Return);
    QTest::qWait(250);
    EXPECT_TRUE(chips.last()->isChecked());
    EXPECT_EQ(accepted.size(), 1);
}

// A picker with nothing chosen opens showing its first entry current, where the arrows start: the first
// Down goes to the second, Return takes the first; only then is anything chosen.
TEST(ButtonKeys, APickerWithNothingChosenOpensOnItsFirstEntry) {
    QComboBox picker;
    picker.addItems({QStringLiteral("Chapter 1 — Arrival"), QStringLiteral("Chapter 2 — The rain came")});
    picker.setPlaceholderText(QStringLiteral("Choose a scene"));
    picker.setCurrentIndex(-1);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QApplication::setActiveWindow(&picker);
    picker.setFocus(Qt::TabFocusReason);
    for (const int downs : {0, 1}) {
        SCOPED_TRACE(downs);
        picker.setCurrentIndex(-1);
        picker.showPopup();
        QTest::qWait(50);
        QAbstractItemView* list = picker.view();
        ASSERT_TRUE(list->isVisible());
        // Drawn as current: a picker's list shows its selected entry.
        EXPECT_EQ(list->currentIndex().row(), 0);
        EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex()));
        EXPECT_EQ(picker.currentIndex(), -1);
        for (int i = 0; i < downs; ++i) QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTest::qWait(50);
        EXPECT_EQ(picker.currentIndex(), downs);
    }
}

// One Escape from a menu opened by its Alt key gives the keyboard back to the text, so the next words
// go into it rather than choosing the menu bar's entries by their letters.
TEST(ButtonKeys, OneEscapeFromAMenuGivesTheKeyboardBackToTheText) {
    QMainWindow window;
    auto* text = new QLineEdit;
    window.setCentralWidget(text);
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New Manuscript"));
    QMenu* edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Undo"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    text->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(text, Qt::Key_F, Qt::AltModifier);
    QTest::qWait(50);
    ASSERT_TRUE(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_FALSE(file->isVisible());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("three"));
    QTest::qWait(50);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("three"));
    EXPECT_EQ(QApplication::focusWidget(), text);
}

// A window's tabs (Settings) keep their page under a wheel that passes over them without the keyboard.
TEST(WheelTabs, TheWheelOverUnfocusedTabsKeepsThePage) {
    QTabWidget tabs;
    for (const char* name : {"General", "AI", "Style"}) tabs.addTab(new QWidget, QString::fromLatin1(name));
    tabs.setCurrentIndex(1);
    tabs.resize(400, 200);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    if (QApplication::focusWidget()) QApplication::focusWidget()->clearFocus();
    auto* bar = tabs.findChild<QTabBar*>();
    ASSERT_TRUE(bar && takesWheelOnlyWithFocus(bar));
    for (const int notches : {-1, 1}) {
        wheelOver(bar, notches);
        EXPECT_EQ(tabs.currentIndex(), 1) << notches;
    }
}

// The control the writer is working in still takes the wheel.
TEST_F(WheelForms, TheWheelOverTheFocusedControlStillChangesIt) {
    auto* form = new CharacterEditView(
        ada, [](const Character&) {}, [] {});
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setWidget(form);
    area.resize(520, 320);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area, 2000));
    auto* role = form->findChild<QComboBox*>();
    ASSERT_TRUE(role);
    area.ensureWidgetVisible(role);
    role->setFocus();
    drainEvents();
    const QString shown = role->currentText();
    wheelOver(role, -1);
    EXPECT_NE(role->currentText(), shown);
}

namespace {

// What the clipboard holds when the writer presses Ctrl+V.
struct Clipboard {
    const char* name;
    std::function<QMimeData*()> make;
    bool takesText;  // a plain box shows "pasted" afterwards
};

QMimeData* withText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

}  // namespace

// Qt 6.4 crashes on a paste from a clipboard that holds no format at all: every paste into a text box,
// by the keys or by the Edit menu, lives and takes what a box takes; a paste of nothing keeps the
// selected text.
TEST(PasteGuard, APasteIntoATextBoxNeverCrashesAndTakesWhatTheBoxTakes) {
    const QList<Clipboard> clipboards = {
        {"empty", [] { return new QMimeData; }, false},
        {"only an image",
         [] {
             auto* data = new QMimeData;
             QImage image(4, 4, QImage::Format_ARGB32);
             image.fill(Qt::red);
             data->setImageData(image);
             return data;
         },
         false},
        {"an unknown format",
         [] {
             auto* data = new QMimeData;
             data->setData(QStringLiteral("application/x-something"), "x");
             return data;
         },
         false},
        {"text", [] { return withText(QStringLiteral("pasted")); }, true},
        {"HTML with a script and an image",
         [] {
             auto* data = new QMimeData;
             data->setHtml(
                 QStringLiteral("<p>pasted<script>alert(1)</script><img src=\"http://x/y.png\"></p>"));
             data->setText(QStringLiteral("pasted"));
             return data;
         },
         true},
        {"NUL and control characters", [] { return withText(QStringLiteral("pasted\u0000\u0007\u001b")); },
         true},
        // In lines of words, as copied text comes: one 5 MB line would cost minutes of line breaking.
        {"5 MB of text",
         [] {
             return withText(QStringLiteral("pasted ") +
                             QStringLiteral("a line of words that a writer copied from somewhere else\n")
                                 .repeated(5'000'000 / 58));
         },
         true},
    };
    for (const Clipboard& clipboard : clipboards) {
        for (const bool byMenu : {false, true}) {
            // The menu takes the same road as the keys: a large clipboard once is enough.
            if (byMenu && QString::fromLatin1(clipboard.name).startsWith(u'5')) continue;
            SCOPED_TRACE(std::string(clipboard.name) + (byMenu ? " by the Edit menu" : " by the keys"));
            QPlainTextEdit plain;
            QTextEdit rich;
            QLineEdit field;
            for (QWidget* box : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&rich),
                                 static_cast<QWidget*>(&field)}) {
                // Laying out 5 MB of rich text takes Qt a minute under the sanitizers.
                if (box == &rich && QString::fromLatin1(clipboard.name).startsWith(u'5')) continue;
                // The writer's selected text: a paste of nothing must not take it away.
                if (box == &field) {
                    field.setText(QStringLiteral("kept"));
                    field.selectAll();
                } else {
                    auto* document = box == &plain ? plain.document() : rich.document();
                    document->setPlainText(QStringLiteral("kept"));
                    QTextCursor all(document);
                    all.select(QTextCursor::Document);
                    box == &plain ? plain.setTextCursor(all) : rich.setTextCursor(all);
                }
                box->show();
                box->activateWindow();
                box->setFocus();
                QGuiApplication::clipboard()->setMimeData(clipboard.make());
                if (byMenu)
                    pasteInto(box);
                else
                    QTest::keySequence(box, QKeySequence::Paste);
                drainEvents();
                const QString shown = box == &plain  ? plain.toPlainText()
                                      : box == &rich ? rich.toPlainText()
                                                     : field.text();
                if (clipboard.takesText)
                    EXPECT_TRUE(shown.startsWith(QStringLiteral("pasted"))) << box->metaObject()->className();
                else
                    EXPECT_EQ(shown, QStringLiteral("kept")) << box->metaObject()->className();
                box->hide();
            }
        }
    }
    QGuiApplication::clipboard()->clear();
}

// A long paste into a line field arrives whole: Qt's default cap cut it at 32,767 letters, unseen.
TEST(PasteGuard, ALongPasteIntoALineFieldArrivesWhole) {
    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    const QString copied = QString(40000, u'a') + QStringLiteral("TAILMARK");
    QGuiApplication::clipboard()->setText(copied);
    QTest::keySequence(&field, QKeySequence::Paste);
    drainEvents();
    EXPECT_EQ(field.text(), copied);
    QGuiApplication::clipboard()->clear();
}

// A paste on a list's current cell that typing would open opens it and takes the paste as typing
// would: over the cell's text, lines as one line. With nothing copied nothing opens.
TEST(PasteGuard, APasteOnACurrentCellOpensItWithThePaste) {
    const struct {
        const char* copied;
        QKeyCombination keys;
        const char* stored;
    } cases[] = {
        {"Salt\nRoad", QKeyCombination(Qt::ControlModifier, Qt::Key_V), "Salt Road"},
        {"Salt Road", QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), "Salt Road"},
        {"", QKeyCombination(Qt::ControlModifier, Qt::Key_V), "kept"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.copied);
        QStringListModel rows({QStringLiteral("kept")});
        QListView list;
        list.setModel(&rows);
        list.setEditTriggers(QAbstractItemView::AnyKeyPressed);
        list.show();
        list.activateWindow();
        list.setFocus();
        list.setCurrentIndex(rows.index(0));
        if (*each.copied)
            QGuiApplication::clipboard()->setText(QString::fromUtf8(each.copied));
        else
            QGuiApplication::clipboard()->clear();
        QTest::keyClick(&list, each.keys.key(), each.keys.keyboardModifiers());
        drainEvents();
        EXPECT_EQ(list.indexWidget(rows.index(0)) != nullptr, *each.copied != 0);
        if (QWidget* editor = QApplication::focusWidget(); editor != &list)
            QTest::keyClick(editor, Qt::Key_Return);
        drainEvents();
        EXPECT_EQ(rows.index(0).data().toString(), QString::fromUtf8(each.stored));
    }
    QGuiApplication::clipboard()->clear();
}

namespace {

// How copied text reaches a box: by the keys, by the Edit menu, by the box's own menu, or dragged and
// dropped onto it.
enum class Road { keys, menu, boxMenu, drop };
constexpr Road kRoads[] = {Road::keys, Road::menu, Road::boxMenu, Road::drop};

const char* nameOf(Road road) {
    switch (road) {
        case Road::keys:
            return " by the keys";
        case Road::menu:
            return " by the Edit menu";
        case Road::boxMenu:
            return " by the box's menu";
        default:
            return " dropped";
    }
}

// Brings `data` to `box` along `road`; whether a drop was taken.
bool bring(QWidget* box, QMimeData* data, Road road) {
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    QWidget* target = area ? area->viewport() : box;
    const QPoint at(5, 5);
    if (road == Road::boxMenu) {
        QGuiApplication::clipboard()->setMimeData(data);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &click);
        auto* menu = box->findChild<QMenu*>();
        if (!menu) return false;
        const QList<QAction*> actions = menu->actions();
        const auto paste = std::find_if(actions.cbegin(), actions.cend(), [](const QAction* action) {
            return action->text().startsWith(QStringLiteral("&Paste"));
        });
        const bool offered = paste != actions.cend() && (*paste)->isEnabled();
        if (offered) (*paste)->trigger();
        menu->close();
        drainEvents();
        return offered;
    }
    if (road != Road::drop) {
        QGuiApplication::clipboard()->setMimeData(data);
        if (road == Road::menu)
            pasteInto(box);
        else
            QTest::keySequence(box, QKeySequence::Paste);
        drainEvents();
        return true;
    }
    std::unique_ptr<QMimeData> held(data);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    drainEvents();
    return drop.isAccepted();
}

}  // namespace

// Copied lines pasted or dropped into a one-line field (a title, a name) arrive as one line: the breaks
// unseen in the field would be stored and break every place that shows the title on one line. Only
// breaks and spaces paste nothing and keep the selected text, or are refused as a drop.
TEST(PasteGuard, LinesPastedIntoAOneLineFieldArriveAsOneLine) {
    const struct {
        const char* copied;
        const char* shown;
    } cases[] = {
        {"Salt\nRoad", "Salt Road"},
        {"  The Salt\r\n\tRoad \n\n", "The Salt Road"},
        {"Salt\u2028Road\u2029", "Salt Road"},
        {"\n\n\t \n", "kept"},
        {"Salt Road", "Salt Road"},
    };
    for (const auto& each : cases) {
        for (const Road road : kRoads) {
            SCOPED_TRACE(std::string(each.copied) + nameOf(road));
            QLineEdit field;
            field.setText(QStringLiteral("kept"));
            field.selectAll();
            field.show();
            field.activateWindow();
            field.setFocus();
            // A drop lands beside the text rather than over its selection.
            if (road == Road::drop) field.clear();
            const bool taken = bring(&field, withText(QString::fromUtf8(each.copied)), road);
            const QString shown = QString::fromUtf8(each.shown);
            if (road == Road::drop && shown == QStringLiteral("kept")) {
                EXPECT_FALSE(taken);
                EXPECT_EQ(field.text(), QString());
            } else {
                EXPECT_EQ(field.text(), shown);
            }
        }
    }
    QGuiApplication::clipboard()->clear();
}

// HTML copied without its text (as some browsers and word processors copy) arrives in a box that takes
// plain text as the HTML's words, however it comes: Qt read only the text and took nothing. A list
// keeps its markers, a picture is left out, and a one-line field takes it as one line.
TEST(PasteGuard, HtmlAloneArrivesInAPlainTextBoxAsItsWords) {
    const QString html = QStringLiteral(
        "<p>Salt&nbsp;<b>Road</b><img src='data:image/png;base64,iVBORw0KGgo='></p><ul><li>tar</li></ul>"
        "<ol><li>pitch</li></ol>");
    for (const Road road : kRoads) {
        QPlainTextEdit plain;
        QTextEdit rich;
        rich.setAcceptRichText(false);
        QLineEdit field;
        for (QWidget* box :
             {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&rich), static_cast<QWidget*>(&field)}) {
            SCOPED_TRACE(std::string(box->metaObject()->className()) + nameOf(road));
            box->show();
            box->activateWindow();
            box->setFocus();
            auto* data = new QMimeData;
            data->setHtml(html);
            EXPECT_TRUE(bring(box, data, road));
            const QString shown = box == &plain  ? plain.toPlainText()
                                  : box == &rich ? rich.toPlainText()
                                                 : field.text();
            EXPECT_EQ(shown, box == &field ? QStringLiteral("Salt Road \u2022 tar 1. pitch")
                                           : QStringLiteral("Salt Road\n\u2022 tar\n1. pitch"));
            box->hide();
        }
    }
    QGuiApplication::clipboard()->clear();
}

// Text dragged out of one box into another is copied, whatever the drag proposed: the box it came from
// would otherwise lose the passage (a paragraph dragged from a scene into its summary left the scene).
// Files dropped on a text box are refused rather than taken as their paths.
TEST(DropRules, TextDroppedIntoAnotherBoxIsCopiedAndFilesAreRefused) {
    QLineEdit field;
    QTextEdit rich;
    for (QWidget* box : {static_cast<QWidget*>(&field), static_cast<QWidget*>(&rich)}) {
        SCOPED_TRACE(box->metaObject()->className());
        box->show();
        QWidget* target = box == &rich ? rich.viewport() : box;
        const QPointF at(5, 5);
        const auto shown = [&] { return box == &rich ? rich.toPlainText() : field.text(); };

        QMimeData words;
        words.setText(QStringLiteral("a passage"));
        // Shift proposes a move, as the scene editor's own drags do.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &words, Qt::LeftButton,
                              Qt::ShiftModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &words, Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_EQ(drop.proposedAction(), Qt::MoveAction);
        QCoreApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        EXPECT_TRUE(shown().contains(QStringLiteral("a passage")));

        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/chapter.txt"))});
        file.setText(QStringLiteral("file:///tmp/chapter.txt"));
        QDragEnterEvent fileEnter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &file, Qt::LeftButton,
                                  Qt::NoModifier);
        QCoreApplication::sendEvent(target, &fileEnter);
        EXPECT_FALSE(fileEnter.isAccepted());
        QDropEvent fileDrop(at, Qt::CopyAction | Qt::MoveAction, &file, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &fileDrop);
        EXPECT_FALSE(fileDrop.isAccepted());
        EXPECT_FALSE(shown().contains(QStringLiteral("chapter.txt")));
        box->hide();
    }
}

namespace {

// Counts the objects made with `parent` as their parent: a drag leaving a text box is one of its viewport.
class ChildCounter : public QObject {
  public:
    ChildCounter(QObject* parent, int& count) : watched_(parent), count_(count) {
        parent->installEventFilter(this);
    }
    ~ChildCounter() override {
        if (watched_) watched_->removeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) ++count_;
        return false;
    }

  private:
    QPointer<QObject> watched_;
    int& count_;
};

}  // namespace

// A passage dragged out of a text box whose first move is already outside it: the box's scrolling while
// selecting, started after the drag had taken the release, went on ticking with the button "held" and
// started the drag again and again, so each later click anywhere dropped the passage once more. Once
// the drag is over no further drag leaves the box, and its text and selection stay as they were.
TEST(DropRules, ADragThatLeavesTheBoxAtOnceStartsNoOtherDrag) {
    QTextEdit rich;
    QPlainTextEdit plain;
    QLineEdit elsewhere;
    elsewhere.show();
    for (QAbstractScrollArea* box :
         {static_cast<QAbstractScrollArea*>(&rich), static_cast<QAbstractScrollArea*>(&plain)}) {
        SCOPED_TRACE(box->metaObject()->className());
        const auto text = [&] { return box == &rich ? rich.toPlainText() : plain.toPlainText(); };
        const auto cursor = [&] { return box == &rich ? rich.textCursor() : plain.textCursor(); };
        box == &rich ? rich.setPlainText("one two three") : plain.setPlainText("one two three");
        QTextCursor two = cursor();
        two.setPosition(4);
        two.setPosition(7, QTextCursor::KeepAnchor);
        box == &rich ? rich.setTextCursor(two) : plain.setTextCursor(two);
        box->resize(240, 120);
        box->show();
        QWidget* viewport = box->viewport();
        // Where Qt's ticks look for the pointer: out of the box, as after the drop.
        QCursor::setPos(viewport->mapToGlobal(QPoint(-200, 40)));
        int drags = 0;
        ChildCounter counter(viewport, drags);
        const QRect word = box == &rich ? rich.cursorRect(two) : plain.cursorRect(two);
        const QPoint in(word.left() - 8, word.center().y());
        QTest::mousePress(viewport, Qt::LeftButton, {}, in);
        QTest::mouseMove(viewport, QPoint(-30, in.y()));
        ASSERT_EQ(drags, 1);
        // The drag took the release, where it dropped.
        QTest::mouseRelease(&elsewhere, Qt::LeftButton);
        QTest::qWait(400);
        EXPECT_EQ(drags, 1);
        EXPECT_EQ(text(), QStringLiteral("one two three"));
        EXPECT_EQ(cursor().selectedText(), QStringLiteral("two"));
        box->hide();
    }
}

// --- The keyboard in sheets, on boards and in lists ---

// A sheet whose first input asks for text opens with the keyboard there and its default selected, so
// a word typed at once replaces it; a sheet that placed the keyboard itself keeps it; a sheet whose
// first input is a picker is left alone.
TEST(KeyboardRules, ASheetOpensWithTheKeyboardInItsFirstTextField) {
    const struct {
        const char* name;
        std::function<void(QDialog&)> build;
        const char* typedInto;  // object name, or "" for no field
        const char* after;
    } cases[] = {
        {"buttons first, then a default",
         [](QDialog& d) {
             auto* layout = new QVBoxLayout(&d);
             layout->addWidget(new QPushButton("Cancel"));
             auto* name = new QLineEdit("Untitled");
             name->setObjectName("name");
             layout->addWidget(name);
             layout->addWidget(new QLineEdit);
         },
         "name", "Lumen"},
        {"a text box first",
         [](QDialog& d) {
             auto* layout = new QVBoxLayout(&d);
             auto* notes = new QPlainTextEdit;
             notes->setObjectName("notes");
             layout->addWidget(notes);
             layout->addWidget(new QPushButton("Create"));
         },
         "notes", "Lumen"},
        {"the sheet's own choice",
         [](QDialog& d) {
             auto* layout = new QVBoxLayout(&d);
             layout->addWidget(new QLineEdit);
             auto* second = new QLineEdit;
             second->setObjectName("second");
             layout->addWidget(second);
             second->setFocus();
         },
         "second", "Lumen"},
        {"a picker first",
         [](QDialog& d) {
             auto* layout = new QVBoxLayout(&d);
             layout->addWidget(new QPushButton("Cancel"));
             layout->addWidget(new QComboBox);
             auto* name = new QLineEdit;
             name->setObjectName("name");
             layout->addWidget(name);
         },
         "name", ""},
    };
    for (const auto& c : cases) {
        QDialog sheet;
        c.build(sheet);
        sheet.show();
        drainEvents();
        QWidget* focus = sheet.focusWidget();
        QTest::keyClicks(focus ? focus : &sheet, "Lumen");
        QWidget* field = sheet.findChild<QWidget*>(c.typedInto);
        ASSERT_TRUE(field) << c.name;
        const QString text = qobject_cast<QLineEdit*>(field)
                                 ? qobject_cast<QLineEdit*>(field)->text()
                                 : qobject_cast<QPlainTextEdit*>(field)->toPlainText();
        EXPECT_EQ(text, c.after) << c.name;
    }
}

// Cards laid out in rows on a board: the arrows go to the neighbour in their direction, Return presses
// a card that is a button, Escape leaves the board for the control after it.
TEST(KeyboardRules, TheArrowsMoveAcrossABoardAndEscapeLeavesIt) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* area = new QScrollArea;
    auto* board = new QWidget;
    auto* grid = new QGridLayout(board);
    QPushButton* cards[2][3];
    int pressed = -1;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            auto* card = new QPushButton(QStringLiteral("%1,%2").arg(row).arg(col));
            card->setFocusPolicy(Qt::StrongFocus);
            markBoardCard(card);
            QObject::connect(card, &QPushButton::clicked, [&pressed, row, col] { pressed = row * 3 + col; });
            grid->addWidget(card, row, col);
            cards[row][col] = card;
        }
    area->setWidget(board);
    area->setWidgetResizable(true);
    column->addWidget(area);
    auto* after = new QLineEdit;
    column->addWidget(after);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    cards[0][0]->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), cards[0][0])
        << QApplication::focusWidget()->metaObject()->className();
    const struct {
        Qt::Key key;
        int row, col;
    } steps[] = {{Qt::Key_Right, 0, 1}, {Qt::Key_Down, 1, 1}, {Qt::Key_Right, 1, 2}, {Qt::Key_Right, 1, 2},
                 {Qt::Key_Up, 0, 2},    {Qt::Key_Left, 0, 1}, {Qt::Key_Left, 0, 0}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(QApplication::focusWidget(), cards[step.row][step.col]) << step.row << "," << step.col;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(pressed, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

// Escape in a list of a window hands the keyboard on; in a sheet it still closes the sheet.
TEST(KeyboardRules, EscapeLeavesAListButClosesASheet) {
    QStringListModel names(QStringList{"Ash", "Birch"});
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* list = new QListView;
    list->setModel(&names);
    column->addWidget(list);
    auto* after = new QLineEdit;
    column->addWidget(after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), after);

    QDialog sheet;
    auto* inSheet = new QListView(&sheet);
    inSheet->setModel(&names);
    sheet.show();
    drainEvents();
    inSheet->setFocus(Qt::TabFocusReason);
    QTest::keyClick(inSheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}

// Escape while the pointer drags across a list's rows ends nothing but the drag: the keyboard stays in
// the list. Once the button is let go Escape leaves the list again.
TEST(KeyboardRules, EscapeDuringADragInAListKeepsTheKeyboardThere) {
    QStringListModel names(QStringList{"Ash", "Birch", "Cedar"});
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* list = new QListView;
    list->setModel(&names);
    column->addWidget(list);
    auto* after = new QLineEdit(QStringLiteral("search"));
    column->addWidget(after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    list->setFocus(Qt::TabFocusReason);
    const QPoint first = list->visualRect(names.index(0)).center();
    const QPoint last = list->visualRect(names.index(2)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseMove(list->viewport(), last);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_FALSE(after->hasSelectedText());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, last);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

// Shift+F10 opens the context menu of the control holding the keyboard at its current item, as the
// Menu key does, or its parent's where the control has none; F10 with other modifiers does not.
TEST(KeyboardRules, ShiftF10OpensTheContextMenuOfTheControlWithTheKeyboard) {
    QStringListModel names(QStringList{"Ash", "Birch", "Cedar"});
    QWidget window;
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    auto* column = new QVBoxLayout(&window);
    auto* list = new QListView;
    list->setModel(&names);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(list);
    auto* button = new QPushButton("Go");
    column->addWidget(button);
    QSignalSpy onList(list, &QWidget::customContextMenuRequested);
    QSignalSpy onWindow(&window, &QWidget::customContextMenuRequested);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(names.index(2));
    for (const Qt::KeyboardModifiers other : {Qt::KeyboardModifiers(Qt::NoModifier),
                                              Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)})
        QTest::keyClick(list, Qt::Key_F10, other);
    EXPECT_EQ(onList.size(), 0);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(onList.size(), 1);
    EXPECT_EQ(list->indexAt(onList.at(0).at(0).toPoint()), names.index(2));

    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(onWindow.size(), 1);
    EXPECT_EQ(onList.size(), 1);
}

// While a sheet's operation runs its fields and buttons are off: Tab keeps the keyboard in the sheet,
// never in the window behind it.
TEST(KeyboardRules, TabInASheetWhileItWorksStaysInTheSheet) {
    QWidget window;
    auto* behind = new QLineEdit(&window);
    window.show();
    QDialog sheet(&window);
    sheet.setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(&sheet);
    auto* name = new QLineEdit;
    auto* create = new QPushButton("Create");
    auto* cancel = new QPushButton("Cancel");
    layout->addWidget(name);
    layout->addWidget(create);
    layout->addWidget(cancel);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet, 2000));
    drainEvents();
    ASSERT_EQ(QApplication::focusWidget(), name);
    // The operation starts: only Cancel stays on.
    name->setEnabled(false);
    create->setEnabled(false);
    for (int i = 0; i < 4; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(&sheet), Qt::Key_Tab);
        focus = QApplication::focusWidget();
        EXPECT_TRUE(!focus || sheet.isAncestorOf(focus)) << i;
        EXPECT_NE(focus, behind) << i;
    }
}

// A sheet, a message box or a window of its own closing while it held the keyboard gives it back to
// the window it was opened over, to the control that had it there.
TEST(KeyboardRules, AClosingSheetGivesTheKeyboardBackToItsWindow) {
    QMainWindow window;
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->addWidget(new QLineEdit);
    auto* field = new QLineEdit;
    column->addWidget(field);
    window.setCentralWidget(central);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    const std::function<QWidget*()> opened[] = {
        [&]() -> QWidget* {
            auto* sheet = new QDialog(&window);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->setWindowModality(Qt::WindowModal);
            new QLineEdit(sheet);
            sheet->open();
            return sheet;
        },
        [&]() -> QWidget* {
            auto* box =
                new QMessageBox(QMessageBox::Warning, "Not stored", "Not stored", QMessageBox::Ok, &window);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
            return box;
        },
        [&]() -> QWidget* {
            auto* own = new QWidget;
            own->setAttribute(Qt::WA_DeleteOnClose);
            new QLineEdit(own);
            own->show();
            return own;
        },
    };
    for (const auto& open : opened) {
        field->setFocus(Qt::TabFocusReason);
        QWidget* other = open();
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other, 2000));
        QTest::keyClick(other->focusWidget() ? other->focusWidget() : other, Qt::Key_Escape);
        if (other->isVisible()) other->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 1000))
            << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className()
                                             : "none");
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
}

// A control holding the keyboard that is hidden (a form's Save once it has stored, a prompt gone once it
// is answered while a sheet or dialog was open over it) hands the keyboard back to the control that
// held it before, not round to the window's first control.
TEST(KeyboardRules, AHiddenControlHandsTheKeyboardBackToTheOneBefore) {
    QMainWindow window;
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* first = new QPushButton(QStringLiteral("New Manuscript"));
    column->addWidget(first);
    auto* edit = new QPushButton(QStringLiteral("Edit"));
    column->addWidget(edit);
    auto* field = new QLineEdit;
    column->addWidget(field);
    auto* save = new QPushButton(QStringLiteral("Save"));
    column->addWidget(save);
    column->addWidget(new QLineEdit);
    window.setCentralWidget(central);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    const struct {
        const char* what;
        bool overASheet;
    } cases[] = {{"stored", false}, {"answered while a dialog was open", true}};
    for (const auto& c : cases) {
        for (QWidget* w :
             {static_cast<QWidget*>(edit), static_cast<QWidget*>(field), static_cast<QWidget*>(save)})
            w->show();
        QTest::mouseClick(edit, Qt::LeftButton);
        field->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), save) << c.what;
        QDialog* dialog = nullptr;
        if (c.overASheet) {
            dialog = new QDialog(&window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowModality(Qt::WindowModal);
            new QLineEdit(dialog);
            dialog->open();
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, 2000));
            drainEvents();
            ASSERT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog);
        }
        save->hide();
        field->hide();
        if (dialog) {
            // The dialog keeps the keyboard while it is open.
            EXPECT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog);
            dialog->close();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 1000));
        EXPECT_EQ(QApplication::focusWidget(), edit)
            << c.what << ": "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
    }
}

// A button disabled while it waits on a reply gives the keyboard to the control before it, not to the
// window's first control, and takes it back when it is enabled, unless the writer has moved on.
TEST(KeyboardRules, AButtonBusyForAMomentKeepsTheKeyboardNearAndTakesItBack) {
    QMainWindow window;
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* first = new QPushButton(QStringLiteral("New Manuscript"));
    column->addWidget(first);
    auto* field = new QPlainTextEdit;
    column->addWidget(field);
    auto* generate = new QPushButton(QStringLiteral("Suggest Loglines"));
    column->addWidget(generate);
    window.setCentralWidget(central);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    for (const bool typedMeanwhile : {false, true}) {
        field->setFocus(Qt::TabFocusReason);
        generate->setFocus(Qt::TabFocusReason);
        generate->setEnabled(false);
        EXPECT_EQ(QApplication::focusWidget(), field) << typedMeanwhile;
        if (typedMeanwhile) QTest::keyClick(field, Qt::Key_A);
        generate->setEnabled(true);
        EXPECT_EQ(QApplication::focusWidget(), typedMeanwhile ? static_cast<QWidget*>(field) : generate)
            << typedMeanwhile;
    }
}

// Escape while a slider is dragged puts it back where the drag began and ends the drag; the sheet stays
// open, and the pointer still held moves the slider no more. Escape then closes the sheet.
TEST(KeyboardRules, EscapeDuringASliderDragPutsItBackAndKeepsTheSheet) {
    QDialog sheet;
    auto* column = new QVBoxLayout(&sheet);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(1, 10);
    slider->setValue(5);
    column->addWidget(slider);
    sheet.resize(300, 80);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet, 2000));
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    const QPoint handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    // What follows the writer's moves, as a value shown beside a slider does.
    int followed = slider->value();
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [&](int action) {
        if (action != QAbstractSlider::SliderNoAction) followed = slider->sliderPosition();
    });
    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
    QTest::mouseMove(slider, QPoint(slider->width() - 2, handle.y()));
    ASSERT_TRUE(slider->isSliderDown());
    ASSERT_EQ(slider->value(), 10);
    ASSERT_EQ(followed, 10);

    QTest::keyClick(slider, Qt::Key_Escape);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(slider->isSliderDown());
    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(followed, 5);
    QTest::mouseMove(slider, QPoint(4, handle.y()));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(4, handle.y()));
    EXPECT_EQ(slider->value(), 5);

    QTest::keyClick(slider, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}

// Tab from a control before a scrolled form lands on the form's first field and shows it; Shift+Tab
// from after it shows its last.
TEST(KeyboardRules, TabIntoAScrolledFormShowsTheFieldItReaches) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"));
    column->addWidget(before);
    auto* area = new QScrollArea;
    auto* form = new QWidget;
    auto* fields = new QVBoxLayout(form);
    for (int i = 0; i < 30; ++i) fields->addWidget(new QLineEdit(QString::number(i)));
    area->setWidget(form);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    column->addWidget(area);
    auto* after = new QPushButton(QStringLiteral("After"));
    column->addWidget(after);
    window.resize(300, 240);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    const QList<QLineEdit*> all = form->findChildren<QLineEdit*>();
    const auto seen = [&](QWidget* field) {
        const QRect place(field->mapTo(area->viewport(), QPoint()), field->size());
        return area->viewport()->rect().contains(place);
    };
    const struct {
        QPushButton* from;
        Qt::Key key;
        int scrollTo;
        QLineEdit* reached;
    } cases[] = {{before, Qt::Key_Tab, area->verticalScrollBar()->maximum(), all.first()},
                 {after, Qt::Key_Backtab, 0, all.last()}};
    for (const auto& c : cases) {
        area->verticalScrollBar()->setValue(c.scrollTo);
        c.from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.from, c.key);
        drainEvents();
        ASSERT_EQ(QApplication::focusWidget(), c.reached) << c.key;
        EXPECT_TRUE(seen(c.reached)) << c.key;
    }
}

// Chips are buttons: the arrows move the keyboard among one group's chips, stop at its ends and
// choose nothing, whatever the group (one choice or several).
TEST_F(WheelForms, TheArrowsMoveAmongChipsAndChooseNothing) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* tension = new TensionPicker(TensionLevel::low);
    column->addWidget(tension);
    auto* panel = new RelationshipEditPanel(vm.cast(), bond, std::nullopt);
    panel->setWindowFlags(Qt::Widget);
    column->addWidget(panel);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    const auto chips = [&](const char* name) {
        QList<QAbstractButton*> found;
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
            if (b->objectName().startsWith(QLatin1String(name))) found.append(b);
        return found;
    };
    const auto checked = [](const QList<QAbstractButton*>& group) {
        QList<bool> states;
        for (QAbstractButton* b : group) states.append(b->isChecked());
        return states;
    };
    for (const char* group : {"tension", "typeButton", "statusButton"}) {
        SCOPED_TRACE(group);
        const QList<QAbstractButton*> all = chips(group);
        ASSERT_GE(all.size(), 4);
        const QList<bool> before = checked(all);
        const struct {
            QAbstractButton* from;
            Qt::Key key;
            QAbstractButton* to;
        } steps[] = {{all.first(), Qt::Key_Right, all[1]},
                     {all[1], Qt::Key_Left, all.first()},
                     {all.first(), Qt::Key_Left, all.first()},
                     {all.last(), Qt::Key_Right, all.last()}};
        for (const auto& step : steps) {
            step.from->setFocus(Qt::TabFocusReason);
            QTest::keyClick(step.from, step.key);
            EXPECT_EQ(QApplication::focusWidget(), step.to) << step.from->text().toStdString();
            EXPECT_EQ(checked(all), before) << step.from->text().toStdString();
        }
    }
}
