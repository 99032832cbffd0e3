/*
 * Runs the location dossier, its edit form and the gallery around them against a real database and
 * view model, and checks what the user sees as well as what is stored. Most tests save a location,
 * open its dossier, start editing, type into fields found by object name, save, and then read the
 * columns back with SQL. Writes to a table can be refused on purpose, to show that a failed store
 * leaves the form and its typing in place. Leaving a form by any route except Cancel is expected
 * to store it, so several tests leave by choosing another record, changing section or destroying
 * the window. Imports and picture loading run in the background and have to be waited for.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "App/MainWindow.h"
#include "Cast/StoredPicture.h"
#include "Platform/BackgroundWork.h"
#include "Support/FakeHttpServer.h"
#include "Views/Cast/CharacterGridView.h"
#include "Views/Cast/LocationDossierView.h"
#include "Views/Cast/LocationEditView.h"
#include "Views/Cast/LocationGridView.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/FullscreenImageOverlay.h"
#include "Views/Components/ImageCarouselView.h"
#include "Views/Components/MarkdownView.h"
#include "Views/Components/PictureView.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Shell/EditorView.h"
#include "Views/Style/Appearance.h"
#include "Views/Style/AppearanceFollow.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The user's locale for one test.
struct LocaleScope {
    // Replaces the process-wide default locale. The destructor sets the C locale and not the one
    // found on entry, so scopes like this must not be nested.
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

// The helpers work on the database and view model that the base fixture provides, so a location
// can be on screen, in the view model's list and in the table at once.
class LocationScreens : public Workspace {
  protected:
    // A stored location the view model lists.
    Location listed(Location l) {
        // The returned record carries the id given by the database, which the test needs for its
        // column() checks; callers must go on with the result and not with what they passed in.
        l = db.saveLocation(l);
        QList<Location> all = vm.cast().locations();
        all.append(l);
        // The list is put into the view model directly, keeping what it already held, so several
        // locations can be added one after another.
        Internals::setLocations(vm, all);
        return l;
    }

    // The dossier is opened as a window of its own and owned by the caller. It has to be active
    // before keys or focus work. The helper uses EXPECT because ASSERT cannot return from a
    // function that has a result.
    std::unique_ptr<LocationDossierView> open(const Location& location) {
        auto view = std::make_unique<LocationDossierView>(vm.cast(), location);
        view->resize(900, 800);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
        drainEvents();
        return view;
    }

    // The form belongs to the dossier. The pointer is good until editing ends, after which it must
    // be fetched again.
    static LocationEditView* startEditing(LocationDossierView& view) {
        QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("editLocation")), Qt::LeftButton);
        EXPECT_TRUE(view.isEditing());
        return view.editView();
    }
    // Clears the field with a key press and then types, so the form sees edits as a user makes
    // them. An empty text therefore still counts as an edit: it leaves the field cleared.
    static void type(QWidget& form, const char* field, const QString& text) {
        auto* edit = form.findChild<QLineEdit*>(QString::fromUtf8(field));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static QPushButton* saveButton(QWidget& form) {
        return form.findChild<QPushButton*>(QStringLiteral("saveEdit"));
    }
    // Events are drained because the form may be put away only after the click has returned.
    static void clickSave(QWidget& form) {
        QTest::mouseClick(saveButton(form), Qt::LeftButton);
        drainEvents();
    }
    // Looks inside the dossier's body alone, so sections elsewhere in the view do not count.
    static QStringList shownSections(const LocationDossierView& view) {
        QStringList names;
        for (auto* section :
             view.findChild<QWidget*>(QStringLiteral("dossierBody"))->findChildren<DossierSection*>())
            names.append(section->objectName());
        return names;
    }
    // A row that is not there gives an empty text, which is how the tables say "no row expected".
    static QString rowText(const QWidget& view, const char* row) {
        const auto* w = view.findChild<QWidget*>(QString::fromUtf8(row));
        return w ? w->findChild<QLabel*>(QStringLiteral("rowText"))->text() : QString();
    }

    // Reads from the database itself, past the view model's copy. The expression is pasted into
    // the statement, so it may join several columns; the id is bound as a parameter.
    QString column(qint64 id, const char* expression) {
        return db.queue().read([&](Database& d) {
            const SqlValue value = d.scalar(
                QStringLiteral(R"(SELECT %1 FROM "locations" WHERE "id" = ?)").arg(QLatin1String(expression)),
                {id});
            // NULL becomes a word so that it can be told from an empty string.
            if (std::holds_alternative<std::monostate>(value)) return QStringLiteral("NULL");
            if (const auto* number = std::get_if<qint64>(&value)) return QString::number(*number);
            if (const auto* real = std::get_if<double>(&value)) return QString::number(*real);
            return std::get<QString>(value);
        });
    }
};

Location place(const QString& name) {
    Location l;
    l.name = name;
    return l;
}

}  // namespace

TEST_F(LocationScreens, DossierShowsTheFactsAndSectionsOfWhatIsFilledIn) {
    // A German locale would write 33,3%. The expected row has a point, so the position text must
    // not follow the locale.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* what;
        // Each case starts from a bare location and fills in only what it is about. A map row
        // needs both coordinates: mapX alone shows neither row nor section. Text made of blanks is
        // still text, and its section appears.
        std::function<void(Location&)> change;
        QString mapRow;
        QStringList sections;
    } cases[] = {
        {"nothing", [](Location&) {}, {}, {}},
        {"a pin", [](Location& l) { l.mapX = 0.333, l.mapY = 1; }, "Map: (33.3%, 100.0%)", {"mapSection"}},
        {"only mapX", [](Location& l) { l.mapX = 0.5; }, {}, {}},
        {"blank description and notes",
         [](Location& l) { l.description = QStringLiteral("\n"), l.notes = QStringLiteral(" "); },
         {},
         {"descriptionSection", "notesSection"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Location l = place(QStringLiteral("Harrow's Reach"));
        c.change(l);
        // The location is not saved first; the dossier shows the record it is given.
        auto view = open(l);
        EXPECT_EQ(rowText(*view, "dossierMapPosition"), c.mapRow);
        EXPECT_EQ(shownSections(*view), c.sections);
        EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("dossierType")));
    }
    EXPECT_EQ(mapPositionText(0.5, 0.25), "Map: (50.0%, 25.0%)");

    // Markup in a name is text; the type shows its symbol's text.
    Location marked = place(QStringLiteral("<b>Keep</b> & Tower"));
    marked.locationType = LocationType::landmark;
    auto view = open(marked);
    auto* name = view->findChild<QLabel*>(QStringLiteral("dossierName"));
    // With automatic format detection a label would render the tags and drop them from view, so
    // the format must be fixed to plain text.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), marked.name);
    EXPECT_EQ(rowText(*view, "dossierType"), "Landmark");
}

TEST_F(LocationScreens, DescriptionKeepsLinesAndLoadsNothing) {
    // Counts what the description tries to fetch: any request reaching this server means that
    // showing text caused network traffic.
    FakeHttpServer server;
    const QString remote = server.url().toString() + QStringLiteral("/x");
    // A single line feed stays within the paragraph as a line break, a blank line starts a new
    // one, and a list item is a block of its own.
    const struct {
        QString description;
        int paragraphs;
    } cases[] = {{"a\nb", 1}, {"a\n\nb", 2}, {"**a**\n- b", 2}};
    for (const auto& c : cases) {
        Location l = place(QStringLiteral("Mere"));
        l.description = c.description;
        auto view = open(l);
        auto* text = view->findChild<MarkdownView*>(QStringLiteral("descriptionText"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->document()->blockCount(), c.paragraphs) << c.description.toStdString();
        EXPECT_EQ(text->markdownText(), markdownWithLineBreaks(c.description));
    }
    // Each line but the last gets two trailing spaces, Markdown's sign for a hard break. The empty
    // line gets them as well.
    EXPECT_EQ(markdownWithLineBreaks(QStringLiteral("a\nb\n\nc")), "a  \nb  \n  \nc");

    Location l = place(QStringLiteral("Mere"));
    // Tries both ways of naming a remote picture, an HTML tag and Markdown's own syntax, plus a
    // script element. The one argument fills both places marked %1.
    l.description = QStringLiteral("<img src=\"%1\">\n\n![pic](%1)\n\n<script>x</script>").arg(remote);
    auto view = open(l);
    auto* text = view->findChild<MarkdownView*>(QStringLiteral("descriptionText"));
    // Painting is the point at which a document would need its pictures, so the view is rendered
    // before the requests are counted.
    text->grab();
    drainEvents();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(text->toHtml().contains(QStringLiteral("script")));
}

// A description fitted to a new width shows all of it: its viewport takes the new height too.
TEST(LocationDescription, ItsViewportFollowsTheHeightFittedToEachWidth) {
    MarkdownView text(true);
    text.setMarkdownText(QStringLiteral("The bells of the sea-gate ring at every tide. ").repeated(12));
    text.resize(600, 10);
    text.show();
    // Goes narrower and wider again, so the fitted height has to shrink as well as grow. The
    // height passed in is just the current one; the view works out its own.
    for (int width : {600, 250, 600, 400}) {
        text.resize(width, text.height());
        EXPECT_EQ(text.viewport()->size(), text.size()) << width;
    }
}

TEST_F(LocationScreens, PicturesOpenFullScreenOnTheCarouselsSelection) {
    const QStringList three{storedPicture(QStringLiteral("one.png"), Qt::red),
                            storedPicture(QStringLiteral("two.png"), Qt::green),
                            storedPicture(QStringLiteral("three.png"), Qt::blue)};
    Location l = place(QStringLiteral("Stonebridge"));
    l.images = three;
    l.image = three.first();
    auto view = open(l);
    ImageCarouselView* carousel = view->carousel();
    ASSERT_TRUE(carousel);
    EXPECT_EQ(carousel->thumbnails().size(), 3);
    QTest::mouseClick(carousel->thumbnails().at(2), Qt::LeftButton);
    // The picture must have been painted and loaded before the click, since one that has not
    // loaded opens nothing.
    view->grab();
    ASSERT_TRUE(PortraitCache::shared().waitForIdle());
    drainEvents();
    QTest::mouseClick(carousel->picture(), Qt::LeftButton);
    FullscreenImageOverlay* overlay = view->overlay();
    ASSERT_TRUE(overlay);
    // The viewer is a child of the whole window and not of the page, so that it can cover
    // everything.
    EXPECT_EQ(overlay->parentWidget(), view->window());
    EXPECT_EQ(overlay->counterText(), "3 / 3");
    QTest::keyClick(view.get(), Qt::Key_Right);
    // From the third of three the step wraps to the first, and the carousel behind follows: after
    // closing it stands at 0, not at the 2 it was opened from.
    EXPECT_EQ(overlay->counterText(), "1 / 3");
    QTest::keyClick(view.get(), Qt::Key_Escape);
    drainEvents();
    // The viewer is removed once it closes, but only when events have run, hence the drain before
    // this check.
    EXPECT_FALSE(view->overlay());
    EXPECT_EQ(carousel->selection(), 0);
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("enlargeBadge")));

    // One stored picture and no list: it fills the square and opens alone.
    l.images.clear();
    l.image = three.at(1);
    // The new dossier is built before the assignment destroys the old one, so pointers into the
    // old view, such as the carousel, are dead from here on.
    view = open(l);
    auto* picture = view->findChild<PictureView*>(QStringLiteral("dossierPicture"));
    picture->grab();
    ASSERT_TRUE(PortraitCache::shared().waitForIdle());
    drainEvents();
    QTest::mouseClick(picture, Qt::LeftButton);
    ASSERT_TRUE(view->overlay());
    EXPECT_EQ(view->overlay()->picture()->name(), "two.png");
    EXPECT_FALSE(view->overlay()
                     ->findChild<QWidget*>(QStringLiteral("fullscreenCounter"))
                     ->isVisibleTo(view->overlay()));
    // The page going away takes the viewer with it.
    QPointer<FullscreenImageOverlay> left = view->overlay();
    // The dossier is its own window here, so the viewer is its child and goes with it. The
    // QPointer turns null when that happens, where a plain pointer would dangle.
    view.reset();
    EXPECT_FALSE(left);

    // A missing file: placeholder, the badge still there, and a click opens nothing.
    l.image = QStringLiteral("gone.png");
    view = open(l);
    picture = view->findChild<PictureView*>(QStringLiteral("dossierPicture"));
    picture->grab();
    ASSERT_TRUE(PortraitCache::shared().waitForIdle());
    EXPECT_TRUE(picture->isMissing());
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("enlargeBadge")));
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_FALSE(view->overlay());

    // No pictures at all: no badge, nothing opens.
    l.image.reset();
    view = open(l);
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("enlargeBadge")));
    // Calling enlarge directly shows that it refuses by itself and does not rely on the missing
    // badge.
    EXPECT_FALSE(view->enlarge());
}

TEST_F(LocationScreens, ViewOnMapAndBackAsk) {
    Location l = place(QStringLiteral("Pinned"));
    // Both coordinates are set because the dossier has no map section without them.
    l.mapX = 0.1;
    l.mapY = 0.2;
    l = listed(l);
    auto view = open(l);
    QSignalSpy map(view.get(), &LocationDossierView::viewOnMapRequested);
    QSignalSpy back(view.get(), &LocationDossierView::closeRequested);
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("viewOnMap")), Qt::LeftButton);
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("closeDossier")), Qt::LeftButton);
    ASSERT_EQ(map.size(), 1);
    // The request carries the location's id, so the receiver knows which pin to show without
    // asking the dossier.
    EXPECT_EQ(map.at(0).at(0).toLongLong(), *l.id);
    EXPECT_EQ(back.size(), 1);
}

TEST_F(LocationScreens, EditorStoresWhatTheFormSaysAndStaysOnFailure) {
    // Coordinates are typed with a decimal comma under this locale, while the database must hold
    // plain numbers: "0,25" is stored as 0.25.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const QString a = storedPicture(QStringLiteral("a.png"));
    const QString b = storedPicture(QStringLiteral("b.png"));
    // A position is stored whole or not at all. Unticking clears both columns, ticking without a
    // position starts at the middle (0.5 and 0.5), and a lone mapX is dropped on saving. The name
    // keeps its surrounding blanks.
    const struct {
        const char* what;
        std::function<void(Location&)> before;
        std::function<void(LocationEditView&)> edit;
        // In SQL, joining with || gives NULL as soon as one side is NULL. Columns that may be
        // empty therefore go through quote(), which writes NULL as a word and puts strings in
        // single quotes.
        const char* columns;
        QString expected;
    } cases[] = {
        {"unticked", [](Location& l) { l.mapX = 0.3, l.mapY = 0.4; },
         [](LocationEditView& f) { f.findChild<QCheckBox*>(QStringLiteral("placeOnMap"))->click(); },
         R"(quote("map_x") || '|' || quote("map_y"))", "NULL|NULL"},
        {"ticked without coordinates", [](Location&) {},
         [](LocationEditView& f) { f.findChild<QCheckBox*>(QStringLiteral("placeOnMap"))->click(); },
         R"("map_x" || '|' || "map_y")", "0.5|0.5"},
        {"only mapX stays unticked", [](Location& l) { l.mapX = 0.7; }, [](LocationEditView&) {},
         R"(quote("map_x") || '|' || quote("map_y"))", "NULL|NULL"},
        {"a German decimal", [](Location& l) { l.mapX = 0.3, l.mapY = 0.4; },
         [](LocationEditView& f) { type(f, "mapXField", QStringLiteral("0,25")); },
         R"("map_x" || '|' || "map_y")", "0.25|0.4"},
        {"first of two pictures removed",
         [&](Location& l) {
             // The single picture is the first of the list. Removing a.png leaves b.png alone in
             // the list, and the single picture has to follow it instead of naming one that is
             // gone.
             l.images = {a, b}, l.image = a;
         },
         [](LocationEditView& f) {
             QTest::mouseClick(f.findChild<QWidget*>(QStringLiteral("deletePicture")), Qt::LeftButton);
         },
         R"("images" || '|' || quote("image"))", R"(["b.png"]|'b.png')"},
        {"every picture removed", [&](Location& l) { l.images = {a}, l.image = a; },
         [](LocationEditView& f) {
             // Removing the last picture leaves an empty list and no single picture, so "[]" and
             // NULL go together.
             QTest::mouseClick(f.findChild<QWidget*>(QStringLiteral("deletePicture")), Qt::LeftButton);
         },
         R"("images" || '|' || quote("image"))", "[]|NULL"},
        {"name stored as typed, type chosen", [](Location&) {},
         [](LocationEditView& f) {
             type(f, "nameField", QStringLiteral("  Old Mill "));
             auto* types = f.findChild<QComboBox*>(QStringLiteral("typeField"));
             // Chosen by its visible text, so the test does not depend on the order of the
             // entries.
             types->setCurrentIndex(types->findText(QStringLiteral("Village")));
         },
         R"("name" || '|' || "location_type")", "  Old Mill |Village"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Location l = place(QStringLiteral("Mill"));
        c.before(l);
        // Taken after the case has changed it, so the database and the view model both start from
        // the state under test.
        l = listed(l);
        auto view = open(l);
        LocationEditView* form = startEditing(*view);
        c.edit(*form);
        drainEvents();
        clickSave(*form);
        // The form closing is the sign that the store succeeded; the failing save below keeps it
        // open.
        EXPECT_FALSE(view->isEditing());
        EXPECT_EQ(column(*l.id, c.columns), c.expected);
    }

    // A refused save keeps the form open with the failure and every edit.
    Location l = listed(place(QStringLiteral("Quay")));
    auto view = open(l);
    LocationEditView* form = startEditing(*view);
    type(*form, "nameField", QStringLiteral("Quayside"));
    form->descriptionEditor()->setFocus();
    QTest::keyClicks(form->descriptionEditor(), QStringLiteral("Salt and tar"));
    // From here on writes to this table fail, until allowWrites is called.
    refuseWrites("locations");
    // Ctrl+Return has to save from inside the multi-line editor too, without adding a line there:
    // the description is compared exactly below.
    QTest::keyClick(form->descriptionEditor(), Qt::Key_Return, Qt::ControlModifier);
    drainEvents();
    ASSERT_TRUE(view->isEditing());
    // The same form object must survive. One rebuilt from the stored record would have lost the
    // typing.
    EXPECT_EQ(view->editView(), form);
    EXPECT_FALSE(form->errorText().isEmpty());
    EXPECT_EQ(form->edited().name, "Quayside");
    EXPECT_EQ(form->edited().description, "Salt and tar");
    EXPECT_EQ(column(*l.id, R"("name")"), "Quay");
    allowWrites("locations");
    // Nothing is typed again before this second attempt, so what gets stored is what the form
    // kept.
    clickSave(*form);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(view->location().description, "Salt and tar");
    EXPECT_EQ(column(*l.id, R"("name" || '|' || "description")"), "Quayside|Salt and tar");

    // Escape is no way out of the form: the typing stays and nothing is asked or stored.
    form = startEditing(*view);
    type(*form, "nameField", QStringLiteral("Elsewhere"));
    form->window()->activateWindow();
    // Escape is delivered to the focused field, so the window has to be active or the check would
    // pass without testing anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("nameField"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Escape);
    drainEvents();
    EXPECT_TRUE(view->isEditing());
    EXPECT_EQ(form->edited().name, "Elsewhere");
    // Looks for the question as a child of the form: Escape must not even offer to throw the edits
    // away.
    EXPECT_FALSE(form->findChild<QMessageBox*>(QStringLiteral("discardQuestion")));
    EXPECT_EQ(column(*l.id, R"("name")"), "Quayside");
}

TEST_F(LocationScreens, ChoosingAnotherLocationWhileTheLibraryRefusesKeepsTheFormAndItsTyping) {
    const Location quay = listed(place(QStringLiteral("Quay"))), mill = listed(place(QStringLiteral("Mill")));
    // The gallery shows a dossier for the selected record, so the selection is made before the
    // gallery is built.
    vm.cast().setSelectedLocationId(quay.id);
    LocationGridView gallery(vm.cast());
    gallery.resize(1000, 800);
    gallery.show();
    drainEvents();
    auto* dossier = gallery.findChild<LocationDossierView*>();
    ASSERT_TRUE(dossier);
    LocationEditView* form = startEditing(*dossier);
    type(*form, "nameField", QStringLiteral("Quayside"));

    refuseWrites("locations");
    // Choosing another record first tries to store the open form. As that fails, the view model's
    // selection has to go back to the first record, or the gallery and the form would disagree
    // about which one is open.
    vm.cast().setSelectedLocationId(mill.id);
    drainEvents();
    // The same dossier must still be there, not a fresh one for the same record, since the typing
    // lives in its form.
    ASSERT_EQ(gallery.findChild<LocationDossierView*>(), dossier);
    EXPECT_EQ(vm.cast().selectedLocationId(), quay.id);
    EXPECT_EQ(dossier->editView(), form);
    EXPECT_EQ(form->edited().name, "Quayside");
    EXPECT_FALSE(form->errorText().isEmpty());

    allowWrites("locations");
    // The same choice made again now stores the form and moves on. The form is not saved by hand
    // in between.
    vm.cast().setSelectedLocationId(mill.id);
    drainEvents();
    EXPECT_EQ(column(*quay.id, R"("name")"), "Quayside");
    // Looked up again because the dossier for the other record may be a new object.
    EXPECT_EQ(gallery.findChild<LocationDossierView*>()->location().id, mill.id);
}

// The window taken down without closing, an edited form open: its edits are stored, as quitting
// stores them, and nothing of the window is touched on the way.
TEST_F(LocationScreens, TheWindowGoingWithAnEditedFormStoresItsEdits) {
    // The id is needed after the window is gone, so the record is kept outside it. The database
    // and the view model outlive the window too.
    const Location quay = listed(place(QStringLiteral("Quay")));
    vm.cast().setSelectedLocationId(quay.id);
    vm.setMiddleSection(ContentViewModel::MiddleSection::locations);
    auto window = std::make_unique<MainWindow>(vm);
    window->resize(1280, 820);
    window->show();
    drainEvents();
    auto* dossier = window->findChild<LocationDossierView*>();
    ASSERT_TRUE(dossier);
    type(*startEditing(*dossier), "nameField", QStringLiteral("Quayside"));
    // Destroys the window without a close event, so the edits have to be stored while its widgets
    // are being torn down.
    window.reset();
    EXPECT_EQ(column(*quay.id, R"("name")"), "Quayside");
}

TEST_F(LocationScreens, AnotherSectionKeepsAFormThatCouldNotBeStoredWithItsTypingUntilTheWayBack) {
    const Location quay = listed(place(QStringLiteral("Quay")));
    vm.cast().setSelectedLocationId(quay.id);
    vm.setMiddleSection(ContentViewModel::MiddleSection::locations);
    EditorView detail(vm);
    detail.resize(1000, 800);
    detail.show();
    drainEvents();
    // Searches the current page on each call. Changing section may replace the page, so a dossier
    // pointer held across that could be stale.
    const auto openDossier = [&] { return detail.currentPage()->findChild<LocationDossierView*>(); };
    // Both moves drain events, so each page has been left or entered completely before the next
    // step.
    const auto away = [&] {
        vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
        drainEvents();
        vm.setMiddleSection(ContentViewModel::MiddleSection::locations);
        drainEvents();
    };
    // The two cases fail at different places: in one the database refuses a valid record, in the
    // other the form's own content cannot be stored. Either way the form must still be there on
    // the way back.
    const struct {
        const char* why;
        QString typed;
        bool refused;
    } cases[] = {
        {"the library refuses the write", QStringLiteral("Quayside"), true},
        {"a blank name", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The second round starts from the record that the first one stored, in a page that has
        // been left and entered several times.
        LocationEditView* form = startEditing(*openDossier());
        // The notes are valid in both cases, which shows that the whole form is kept and not just
        // the field that caused the failure.
        form->findChild<QPlainTextEdit*>(QStringLiteral("notesField"))->setPlainText(QStringLiteral("Gulls"));
        type(*form, "nameField", c.typed);
        if (c.refused) refuseWrites("locations");
        away();
        ASSERT_TRUE(openDossier());
        form = openDossier()->editView();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->edited().name, c.typed);
        EXPECT_EQ(form->edited().notes, "Gulls");
        EXPECT_FALSE(form->errorText().isEmpty());
        // The form repeats the failure that the view model recorded, so the user reads the same
        // reason in both places.
        EXPECT_EQ(form->errorText(), storeFailureText(vm.error()));

        // Once the form can be stored, leaving stores it and the page goes.
        if (c.refused) allowWrites("locations");
        // Needed for the blank name, where allowing writes would not help. In the refused case it
        // types the same name again.
        type(*form, "nameField", QStringLiteral("Quayside"));
        away();
        // Coming back opens a plain dossier: a form that was stored must not reappear.
        EXPECT_FALSE(openDossier()->isEditing());
    }
    EXPECT_EQ(column(*quay.id, R"("name" || '|' || "notes")"), "Quayside|Gulls");
}

TEST_F(LocationScreens, TheFormStoresOnlyWhatItChangedOntoTheRecordAsStoredNow) {
    Location l = place(QStringLiteral("Harbour"));
    l.mapX = 0.2;
    l.mapY = 0.3;
    l = listed(l);
    auto view = open(l);
    // Starts from the record as the view model lists it now and changes only the pin. Starting
    // from the copy taken at the top would write the old name back over an earlier save, and the
    // test would then blame the form.
    const auto movePin = [&](double x, double y) {
        Location moved = l;
        for (const Location& stored : vm.cast().locations())
            if (stored.id == l.id) moved = stored;
        moved.mapX = x;
        moved.mapY = y;
        ASSERT_TRUE(vm.cast().updateLocation(moved));
        drainEvents();
    };

    // The pin is moved on the map while the form is open: Save keeps it.
    LocationEditView* form = startEditing(*view);
    type(*form, "nameField", QStringLiteral("Harbour Town"));
    // The form was opened with the pin at 0.2 and 0.3. Writing its whole copy on Save would put
    // the pin back there, so it may store just the fields it changed.
    movePin(0.6, 0.7);
    clickSave(*form);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(column(*l.id, R"("name" || '|' || "map_x" || '|' || "map_y")"), "Harbour Town|0.6|0.7");

    // So does leaving the form by quitting.
    form = startEditing(*view);
    form->findChild<QPlainTextEdit*>(QStringLiteral("notesField"))->setPlainText(QStringLiteral("Tar"));
    movePin(0.1, 0.9);
    // Stores the form without its Save button being clicked. The same rule has to hold: the notes
    // are new, and the pin is the one moved last.
    vm.flushPendingEditorSave();
    EXPECT_EQ(column(*l.id, R"("notes" || '|' || "map_x" || '|' || "map_y")"), "Tar|0.1|0.9");
}

// A type written by a later build or another program ("Swamp") shows as "Other", as an unknown role
// shows as the default role; it is written over only when the writer picks a type.
TEST_F(LocationScreens, AStoredTypeThisBuildDoesNotKnowSurvivesAnEditOfAnotherField) {
    Location l = db.saveLocation(place(QStringLiteral("Mire")));
    // Written with plain SQL because the model has no value for this type.
    db.queue().write([&](Database& d) {
        d.execute(QStringLiteral(R"(UPDATE "locations" SET "location_type" = 'Swamp' WHERE "id" = ?)"),
                  {*l.id});
    });
    // Read back so that the record is what loading makes of such a row: locationType is empty
    // although the column is not.
    for (const Location& stored : db.fetchLocations())
        if (stored.id == l.id) l = stored;
    ASSERT_FALSE(l.locationType);
    Internals::setLocations(vm, {l});
    auto view = open(l);

    LocationEditView* form = startEditing(*view);
    // The combo box shows a type that is not the stored one. Writing its current entry on every
    // save would therefore replace "Swamp" with "Other" when only the name was edited.
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("typeField"))->currentText(), "Other");
    type(*form, "nameField", QStringLiteral("Black Mire"));
    clickSave(*form);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(column(*l.id, R"("name" || '|' || "location_type")"), "Black Mire|Swamp");

    // Saved twice from one form: the second store keeps it too.
    form = startEditing(*view);
    // Starts from the record the first save left in the dossier, so that copy must not have lost
    // the unknown type either.
    type(*form, "nameField", QStringLiteral("Blackwater"));
    clickSave(*form);
    EXPECT_EQ(column(*l.id, R"("name" || '|' || "location_type")"), "Blackwater|Swamp");

    // Picking another type writes it.
    form = startEditing(*view);
    auto* types = form->findChild<QComboBox*>(QStringLiteral("typeField"));
    // A real choice in the combo box is what permits the column to change.
    types->setCurrentIndex(types->findText(QStringLiteral("Wilderness")));
    clickSave(*form);
    EXPECT_EQ(column(*l.id, R"("location_type")"), "Wilderness");
}

TEST_F(LocationScreens, SaveWaitsForANameAndCoordinatesBetweenZeroAndOne) {
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    Location l = place(QStringLiteral("Fen"));
    l.mapX = 0.5;
    l.mapY = 0.5;
    int saves = 0;
    // The form is used without a dossier here. The first callback stands for saving and just
    // counts, so a refused save shows up as a count that stays at 0.
    LocationEditView form(
        l, [&](const Location&) { ++saves; }, [] {});
    form.show();
    auto* mapError = form.findChild<QLabel*>(QStringLiteral("mapError"));
    // The rows run on one form and build on each other: the name rows come last, after mapXField
    // has been left at a valid "0", so the button then depends on the name alone. Both ends of the
    // range are allowed, a single blank-padded letter is name enough, and blanks alone are not.
    const struct {
        const char* field;
        QString text;
        bool valid;
    } cases[] = {{"mapXField", "1,5", false}, {"mapXField", "-2", false}, {"mapXField", "abc", false},
                 {"mapXField", "", false},    {"mapXField", "1", true},   {"mapXField", "0", true},
                 {"nameField", "   ", false}, {"nameField", " x ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(QString::fromUtf8(c.field) + u' ' + c.text).toStdString());
        type(form, c.field, c.text);
        EXPECT_EQ(saveButton(form)->isEnabled(), c.valid);
        // The message under the map belongs to the coordinates; a blank name must not be judged by
        // it.
        if (QLatin1String(c.field) == QLatin1String("mapXField")) {
            EXPECT_EQ(mapError->isVisible(), !c.valid);
        }
    }
    // With a bad coordinate the keyboard shortcut has to be stopped too, not just the button.
    type(form, "mapXField", QStringLiteral("7"));
    QTest::keyClick(&form, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(saves, 0);
    // The wrong value stays in the red of the appearance shown, after a change too.
    auto* x = form.findChild<QLineEdit*>(QStringLiteral("mapXField"));
    // Going to dark and back to light means the colour must be worked out again at least once; a
    // style sheet written when the error first appeared would keep the wrong red.
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        // Scheme and palette are both in place before the widgets are told, because they read the
        // new colours when followNewAppearance runs.
        Theme::setCurrentScheme(scheme);
        QApplication::setPalette(Appearance::palette(scheme));
        followNewAppearance();
        drainEvents();
        EXPECT_TRUE(
            x->styleSheet().contains(Theme::Colors::text(Theme::SystemColors::red).resolved(scheme).name()))
            << x->styleSheet().toStdString();
    }
    // Off the map, the coordinates do not matter.
    form.findChild<QCheckBox*>(QStringLiteral("placeOnMap"))->click();
    // The field still holds the bad "7". Unticking makes it irrelevant and the edited record has
    // no position, so saving is possible again.
    EXPECT_TRUE(saveButton(form)->isEnabled());
    EXPECT_FALSE(form.edited().mapX);
    // Reading and writing use the same decimal comma, so a value shown in a field can be read back
    // unchanged.
    EXPECT_EQ(parseMapCoordinate(QStringLiteral("0,25")), 0.25);
    EXPECT_EQ(formatMapCoordinate(0.25), "0,25");
}

TEST_F(LocationScreens, ToolbarEditsTheDescriptionWhereTheCaretIs) {
    Location l = place(QStringLiteral("Fen"));
    l.description = QStringLiteral("hello world");
    LocationEditView form(
        l, [](const Location&) {}, [] {});
    form.show();
    MarkdownTextEditor* editor = form.descriptionEditor();
    editor->setFocus();
    // The author selects "world".
    QTextCursor cursor = editor->textCursor();
    // Offsets 6 to 11 cover the five letters. The first call drops the anchor, and the second
    // moves the caret while keeping it there.
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    // The selection has to survive the click on a button outside the editor, or there would be
    // nothing to wrap.
    QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("boldButton")), Qt::LeftButton);
    EXPECT_EQ(editor->toRawText(), "hello **world**");
    EXPECT_EQ(editor->textCursor().selectedText(), "world");
    QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("bulletButton")), Qt::LeftButton);
    EXPECT_EQ(form.edited().description, "- hello **world**");
    // The word moves from 6 to 8 through the asterisks and to 10 through "- ", still five
    // characters long.
    EXPECT_EQ(editor->selectedRange(), (TextRange{10, 5}));
}

TEST_F(LocationScreens, PickedFilesImportOffTheGuiThread) {
    Location l = listed(place(QStringLiteral("Harbour")));
    QTemporaryDir picked;
    const QString photo = picked.filePath(QStringLiteral("photo.png"));
    QImage(40, 30, QImage::Format_RGB32).save(photo);
    // The name says picture and the content does not, so a check of the file extension alone would
    // let it through.
    const QString fake = picked.filePath(QStringLiteral("notes.png"));
    {
        QFile file(fake);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    // A large photo: a real picture followed by 40 MB more.
    const QString large = picked.filePath(QStringLiteral("large.png"));
    {
        // The copy stays readable because the added zeros come after the end of the picture data.
        // Its size keeps the import going long enough for the checks made right after the click.
        QFile::copy(photo, large);
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QByteArray(40 * 1024 * 1024, '\0'));
    }

    auto view = open(l);
    LocationEditView* form = startEditing(*view);
    QString next;
    // Replaces the file dialog, which would wait for a user. It reads "next" when called, so each
    // pick can answer with another path.
    form->setPicturePicker([&](QWidget*) { return next; });
    const auto pick = [&](const QString& path) {
        next = path;
        QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("addPicture")), Qt::LeftButton);
    };

    // While the large one copies, the form answers and marks the work; Save waits for it.
    pick(large);
    // Checked straight after the click, with no events run in between: the import must have been
    // started but not carried out on this thread.
    EXPECT_TRUE(form->isImporting());
    EXPECT_TRUE(form->images().isEmpty());
    EXPECT_TRUE(form->findChild<BusyIndicator*>(QStringLiteral("pictureImportBusy"))->isVisible());
    // Saving now would store the record without the picture the user has just picked.
    EXPECT_FALSE(saveButton(*form)->isEnabled());
    // Waits with the event loop running, since the result can reach the form only through it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isImporting(); }, 20000));
    ASSERT_EQ(form->images().size(), 1);
    EXPECT_FALSE(form->findChild<BusyIndicator*>(QStringLiteral("pictureImportBusy"))->isVisible());

    // Not a picture: refused in words under the carousel, nothing added.
    pick(fake);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isImporting(); }, 10000));
    EXPECT_EQ(form->images().size(), 1);
    // The refusal is told in the form and leaves the pictures already there alone. The next good
    // import clears the message.
    EXPECT_FALSE(form->pictureErrorText().isEmpty());

    pick(photo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isImporting(); }, 10000));
    ASSERT_EQ(form->images().size(), 2);
    EXPECT_TRUE(form->pictureErrorText().isEmpty());
    const QString added = form->images().last();
    // The stored name ends in .jpg although a .png was picked: the picture is converted on import,
    // not just copied.
    EXPECT_TRUE(added.endsWith(QStringLiteral(".jpg")));
    clickSave(*form);
    EXPECT_FALSE(view->isEditing());
    // The column holds the names as a JSON list, so the newest one comes last, quoted and followed
    // by the bracket.
    EXPECT_TRUE(column(*l.id, R"("images")").endsWith(QStringLiteral("\"") + added + QStringLiteral("\"]")));
    EXPECT_TRUE(QFile::exists(*ImageStore::pathFor(added)));

    // A form closed while a picture imports is left alone by the late result.
    form = startEditing(*view);
    // Editing again makes a new form, so the picker has to be set once more.
    form->setPicturePicker([&](QWidget*) { return photo; });
    QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("addPicture")), Qt::LeftButton);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cancelEdit")), Qt::LeftButton);
    // First lets the worker finish, then delivers what it posted. Without both steps the late
    // result might arrive after the test has ended and prove nothing.
    BackgroundWork::waitForDone();
    drainEvents();
    EXPECT_FALSE(view->isEditing());
}

// Ctrl+S saves the form as its Save button does, also from the description's editor.
TEST_F(LocationScreens, CtrlSSavesTheEditForm) {
    Location l = listed(place(QStringLiteral("Quay")));
    auto view = open(l);
    LocationEditView* form = startEditing(*view);
    type(*form, "nameField", QStringLiteral("Quayside"));
    form->descriptionEditor()->setFocus();
    // Sent to the multi-line editor, which has the focus and must not keep the key for itself.
    QTest::keyClick(form->descriptionEditor(), Qt::Key_S, Qt::ControlModifier);
    drainEvents();
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(column(*l.id, R"("name")"), "Quayside");
}

// Return in the name saves the form as its Save button does, and not while the name is blank.
TEST_F(LocationScreens, ReturnInTheNameSavesTheEditForm) {
    Location l = listed(place(QStringLiteral("Quay")));
    auto view = open(l);
    LocationEditView* form = startEditing(*view);
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("nameField"));
    name->setFocus();
    // Two blanks are typed, not an empty text, to show that blanks do not count as a name.
    type(*form, "nameField", QStringLiteral("  "));
    QTest::keyClick(name, Qt::Key_Return);
    drainEvents();
    // The form stays open, and the field keeps the focus for the second attempt, which differs
    // only in the name.
    EXPECT_TRUE(view->isEditing());
    type(*form, "nameField", QStringLiteral("Quayside"));
    QTest::keyClick(name, Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(column(*l.id, R"("name")"), "Quayside");
}

// One rule for every search of names: a name stored with a combining accent is found by the same name
// typed with a composed one, in the location gallery as in the character gallery.
TEST_F(LocationScreens, EverySearchFindsANameStoredWithACombiningAccentTypedComposed) {
    // The window needs a manuscript to select before its sections can be used; the wait further
    // down is for that selection.
    db.saveManuscript(manuscript(QStringLiteral("Book")));
    // The second name matches nothing in the query, so a search that failed to filter would show
    // two cards instead of one.
    for (const QString& name : {QStringLiteral("Rene\u0301e Lafarge"), QStringLiteral("Bo")}) {
        Character c;
        c.name = name;
        db.saveCharacter(c);
    }
    for (const QString& name : {QStringLiteral("Rene\u0301e's Keep"), QStringLiteral("Harbour")})
        db.saveLocation(place(name));
    MainWindow window(vm);
    window.resize(1280, 820);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.selectedManuscript().has_value(); }, 5000));
    drainEvents();
    const struct {
        const char* item;
        // Finds the gallery when called and not when the table is built, because the section may
        // not exist before its entry is clicked. A missing gallery gives a null grid, which the
        // ASSERT below catches before anything uses it.
        std::function<std::pair<QWidget*, CardGrid*>()> screen;
    } searches[] = {
        {"navCharacters",
         [&] {
             auto* gallery = window.findChild<CharacterGridView*>();
             return std::pair<QWidget*, CardGrid*>(gallery, gallery ? gallery->grid() : nullptr);
         }},
        {"navLocations",
         [&] {
             auto* gallery = window.findChild<LocationGridView*>();
             return std::pair<QWidget*, CardGrid*>(gallery, gallery ? gallery->grid() : nullptr);
         }},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.item);
        QTest::mouseClick(window.findChild<QWidget*>(QString::fromLatin1(s.item)), Qt::LeftButton);
        drainEvents();
        const auto [gallery, grid] = s.screen();
        ASSERT_TRUE(grid);
        auto* search = gallery->findChild<QLineEdit*>(QStringLiteral("searchText"));
        ASSERT_TRUE(search);
        QTest::mouseClick(search, Qt::LeftButton);
        // The composed letter comes as a key of its own, as a keyboard with an é key types it.
        QTest::keyClicks(search, QStringLiteral("Ren"));
        // The query is five characters with a composed letter, while the stored names spell it as
        // "e" plus a combining accent, six in all. Comparing unit by unit would find nothing.
        QTest::sendKeyEvent(QTest::Click, search, Qt::Key_Eacute, QStringLiteral("\u00E9"), Qt::NoModifier);
        QTest::keyClicks(search, QStringLiteral("e"));
        drainEvents();
        QStringList found;
        const QAbstractItemModel* cards = grid->view()->model();
        // The model mixes header rows with cards, so headers are skipped and only real results are
        // counted.
        for (int row = 0; row < cards->rowCount(); ++row)
            if (cards->index(row, 0).data(CardGrid::KindRole).toInt() != CardGrid::headerKind)
                found.append(cards->index(row, 0).data(CardGrid::KeyRole).toString());
        EXPECT_EQ(found.size(), 1) << found.join(u',').toStdString();
    }
}
