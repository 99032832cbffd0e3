/*
 * Tests the character dossier page, its edit form and the labels for long text, using real
 * widgets, simulated mouse and keys, and direct reads of the stored row. The fixture stores a
 * character, lists it in the view model and opens a page on it; its helpers start editing, type
 * into named fields and save, and an SQL expression then tells what was written. Some tests make
 * writes to the characters table fail for a while, to check that a form that cannot be stored
 * stays open with its text. Pictures are loaded and imported in the background, so tests wait
 * before reading the result. The parsing, form widget and paragraph label tests need no library.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "App/MainWindow.h"
#include "Cast/StoredPicture.h"
#include "Platform/AppPaths.h"
#include "Platform/ImageStore.h"
#include "Support/FitCheck.h"
#include "Views/Cast/CharacterDossierView.h"
#include "Views/Cast/CharacterEditView.h"
#include "Views/Cast/CharacterGridView.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/EditForm.h"
#include "Views/Components/FullscreenImageOverlay.h"
#include "Views/Components/ImageCarouselView.h"
#include "Views/Components/PictureView.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Shell/EditorView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class Dossier : public Workspace {
  protected:
    // Waits until the window is active, because keyboard focus inside it counts only then, and
    // some tests type into whatever holds the focus. The close callback refers to the fixture, so
    // the page must not outlive it.
    std::unique_ptr<CharacterDossierView> open(const Character& character) {
        auto view = std::make_unique<CharacterDossierView>(vm.cast(), character, [this] { ++closed; });
        view->resize(900, 900);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
        drainEvents();
        return view;
    }

    // A stored character the view model lists, its stamp old.
    Character listed(Character c) {
        // Saving gives the record its id, which the next steps need. The stamp is then changed in
        // the table itself, so the record is fetched again to bring the copy in memory into line
        // with the row.
        c = db.saveCharacter(c);
        stamp("characters", *c.id, kOldStamp);
        for (const Character& each : db.fetchCharacters())
            if (each.id == c.id) c = each;
        // Appends to the present list, so characters are listed in the order of the calls. A test
        // that takes the first one relies on this.
        QList<Character> all = vm.cast().characters();
        all.append(c);
        Internals::setCharacters(vm, all);
        return c;
    }

    // Ada and Bo listed, Ada chosen.
    std::pair<Character, Character> adaChosenBesideBo() {
        // Both are listed before the choice is made, so the chosen id already belongs to a
        // character the view model knows.
        Character a;
        a.name = QStringLiteral("Ada");
        a = listed(a);
        Character b;
        b.name = QStringLiteral("Bo");
        b = listed(b);
        vm.cast().setSelectedCharacterId(a.id);
        return {a, b};
    }

    // Evaluates an SQL expression on one character's row and returns it as text: NULL as the word,
    // an integer in decimal, text unchanged. A result of another type, such as a real number,
    // makes std::get throw. In SQLite joining with || gives NULL as soon as one part is NULL, so
    // columns that may be empty are wrapped in quote(), which turns NULL into a word. The id is
    // bound, but the expression becomes part of the statement itself.
    QString column(qint64 id, const char* expression) {
        return db.queue().read([&](Database& d) {
            const SqlValue value = d.scalar(QStringLiteral(R"(SELECT %1 FROM "characters" WHERE "id" = ?)")
                                                .arg(QLatin1String(expression)),
                                            {id});
            if (std::holds_alternative<std::monostate>(value)) return QStringLiteral("NULL");
            if (const auto* number = std::get_if<qint64>(&value)) return QString::number(*number);
            return std::get<QString>(value);
        });
    }

    // Clicks the page's own Edit button, so the page must not be editing yet. The form belongs to
    // the page; fetch it again after a save or cancel, since each edit is started anew.
    static CharacterEditView* startEditing(CharacterDossierView& view) {
        QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("editCharacter")), Qt::LeftButton);
        EXPECT_TRUE(view.isEditing());
        return view.editView();
    }
    // Selects the old text first, so that typing replaces it. An empty text sends no key at all,
    // which is why Delete is pressed to remove the selection. The field must be a QLineEdit.
    static void type(CharacterEditView& form, const char* field, const QString& text) {
        auto* edit = form.findChild<QLineEdit*>(QString::fromUtf8(field));
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    }
    // The events are drained because the page goes back from form to dossier after the click, and
    // widgets replaced on the way may be deleted later.
    static void clickSave(CharacterEditView& form) {
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("saveEdit")), Qt::LeftButton);
        drainEvents();
    }

    // Collects the sections that exist, not those that are visible, so a section without content
    // must not be built at all. The names come in the order of the widget tree, which lets a test
    // compare the order on the page too.
    static QStringList shownSections(const CharacterDossierView& view) {
        QStringList names;
        for (QWidget* w : view.findChild<QWidget*>(QStringLiteral("dossierBody"))->findChildren<QWidget*>())
            if (w->objectName().endsWith(QStringLiteral("Section"))) names.append(w->objectName());
        return names;
    }
    // Gives each badge as icon and text in one string, for example "person.fill:0 years old".
    static QStringList badges(const CharacterDossierView& view) {
        QStringList texts;
        for (InfoBadge* badge : view.findChildren<InfoBadge*>())
            texts.append(badge->icon() + ":" + badge->text());
        return texts;
    }

    int closed = 0;
};

}  // namespace

TEST_F(Dossier, ShowsOnlyWhatIsFilledIn) {
    Character tessa;
    tessa.name = QStringLiteral("Tessa Grove Lind");
    // An empty text counts as not filled in, so the first case expects no section. A single space,
    // as in the second case, does count.
    tessa.occupation = tessa.goals = tessa.secrets = tessa.background = QString();

    struct Case {
        const char* what;
        std::function<void(Character&)> change;
        QStringList sections;
        QStringList badges;
    };
    // Sections are listed in the order the page shows them. Age 0 is a real age and gets its
    // badge; fears alone are enough for the goals section.
    const Case cases[] = {
        {"nothing filled", [](Character&) {}, {}, {}},
        {"a blank description",
         [](Character& c) { c.description = QStringLiteral(" "); },
         {"descriptionSection"},
         {}},
        {"only fears", [](Character& c) { c.fears = QStringLiteral("Deep water"); }, {"goalsSection"}, {}},
        {"age 0", [](Character& c) { c.age = 0; }, {}, {"person.fill:0 years old"}},
        {"an occupation",
         [](Character& c) { c.occupation = QStringLiteral("Smith"); },
         {},
         {"briefcase.fill:Smith"}},
        {"everything",
         [](Character& c) {
             c.description = c.notes = QStringLiteral("d");
             // The same trait twice is allowed and must not upset the page.
             c.traits = {QStringLiteral("Brave"), QStringLiteral("Brave")};
             c.background = c.visualDescription = c.speechPatterns = c.goals = QStringLiteral("t");
         },
         {"descriptionSection", "traitsSection", "backgroundSection", "goalsSection",
          "visualDescriptionSection", "speechSection", "notesSection"},
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Character c = tessa;
        test.change(c);
        auto view = open(c);
        EXPECT_EQ(shownSections(*view), test.sections);
        EXPECT_EQ(badges(*view), test.badges);
        EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("dossierName"))->text(), c.name);
        auto* portrait = view->findChild<PictureView*>(QStringLiteral("dossierPortrait"));
        ASSERT_TRUE(portrait);
        // The monogram takes the first letters of the first two words: "Tessa Grove Lind" gives
        // TG, and the third word adds nothing.
        EXPECT_EQ(portrait->accessibleName(), "TG");
    }

    // Only fears: one card across the whole row; titles shown in capitals, stored as typed.
    Character fearful = tessa;
    fearful.fears = QStringLiteral("Deep water");
    auto view = open(fearful);
    const QList<InfoCard*> cards = view->findChildren<InfoCard*>();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->title(), "Fears");
    // With the other two cards left out, the remaining one takes the width they would have shared.
    EXPECT_EQ(cards[0]->width(), cards[0]->parentWidget()->width());
    EXPECT_EQ(sectionTitleFont().capitalization(), QFont::AllUppercase);

    Character blank = tessa;
    // A name of blanks has no letters to take, so the monogram falls back to a question mark.
    blank.name = QStringLiteral("   ");
    EXPECT_EQ(open(blank)->findChild<PictureView*>(QStringLiteral("dossierPortrait"))->accessibleName(), "?");
}

// Goals, fears and secrets share a row where the column is wide, and go one above another where it
// would break the ordinary words of a writer's notes.
TEST_F(Dossier, GoalsFearsAndSecretsStackRatherThanBreakAWritersWords) {
    Character maren;
    maren.name = QStringLiteral("Maren");
    maren.goals = QStringLiteral("Keep it untranslated until the last chapter.");
    maren.fears = QStringLiteral("That the chart at docs.example.com/ is lost.");
    maren.secrets = QStringLiteral("She let the lamp go dark once, unannounced.");
    maren = listed(maren);
    // The same text is laid out at two widths: at 360 the three cards must stack, at 900 they must
    // stand in one row. A fresh page is opened for each, so no layout is carried over.
    for (const auto& [width, sideBySide] : {std::pair{360, false}, std::pair{900, true}}) {
        auto view = open(maren);
        view->resize(width, 900);
        drainEvents();
        EXPECT_EQ(fitProblems(view.get()), QStringList()) << width;
        const QList<InfoCard*> cards = view->findChildren<InfoCard*>();
        ASSERT_EQ(cards.size(), 3);
        // Cards in a row have the same top edge, stacked cards do not, so comparing the first with
        // the last tells the two layouts apart.
        EXPECT_EQ(cards[0]->y() == cards[2]->y(), sideBySide) << width;
    }
}

TEST_F(Dossier, PortraitIsTheCarouselThePictureOrTheMonogram) {
    const QString first = storedPicture(QStringLiteral("first.png"));
    const QString second = storedPicture(QStringLiteral("second.png"));
    Character c;
    c.name = QStringLiteral("Tessa Grove");
    c.image = first;
    // With more than one picture the carousel takes the place of the single portrait, so the
    // portrait widget must not exist beside it.
    c.images = {first, second};

    auto both = open(c);
    ASSERT_TRUE(both->findChild<ImageCarouselView*>());
    EXPECT_FALSE(both->findChild<PictureView*>(QStringLiteral("dossierPortrait")));

    // The carousel's selected picture opens enlarged; Escape closes it, and so does a click.
    auto* carousel = both->findChild<ImageCarouselView*>();
    carousel->setSelection(1);
    // The answer is not used here. Asking before the wait gets the picture loaded by the time of
    // the click, and a picture that is not there opens nothing.
    carousel->picture()->hasPicture();
    ASSERT_TRUE(PortraitCache::shared().waitForIdle());
    drainEvents();
    QTest::mouseClick(carousel->picture(), Qt::LeftButton);
    // The overlay may be null, so it is tested before its visibility. It has to be gone again
    // after Escape.
    ASSERT_TRUE(both->overlay() && both->overlay()->isVisible());
    EXPECT_EQ(both->overlay()->picture()->name(), second);
    QTest::keyClick(both->overlay(), Qt::Key_Escape);
    EXPECT_FALSE(both->overlay());

    // Only the list is emptied; the single image stays set, so the page now shows one portrait in
    // place of the carousel.
    c.images.clear();
    auto single = open(c);
    auto* portrait = single->findChild<PictureView*>(QStringLiteral("dossierPortrait"));
    portrait->hasPicture();
    ASSERT_TRUE(PortraitCache::shared().waitForIdle());
    drainEvents();
    EXPECT_TRUE(portrait->hasPicture());
    QTest::mouseClick(portrait, Qt::LeftButton);
    ASSERT_TRUE(single->overlay() && single->overlay()->isVisible());
    EXPECT_EQ(single->overlay()->picture()->name(), first);
    // Clicks near the corner of the overlay, so closing does not depend on hitting the middle.
    QTest::mouseClick(single->overlay(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(single->overlay());

    // A missing file shows the monogram, which does not open anything.
    c.image = QStringLiteral("gone.png");
    auto missing = open(c);
    portrait = missing->findChild<PictureView*>(QStringLiteral("dossierPortrait"));
    portrait->hasPicture();
    // Waiting matters for a missing file too: without it, having no picture could just mean that
    // the loading had not finished.
    ASSERT_TRUE(PortraitCache::shared().waitForIdle());
    EXPECT_FALSE(portrait->hasPicture());
    EXPECT_EQ(portrait->accessibleName(), "TG");
    QTest::mouseClick(portrait, Qt::LeftButton);
    EXPECT_FALSE(missing->overlay());
}

TEST(CharacterForm, ReadsAgesAndTraits) {
    // Decimal digits of other scripts are read like ASCII ones: the Devanagari, Thai, full-width
    // and Arabic-Indic rows all give 34. A Roman numeral or a superscript two is a number sign but
    // no decimal digit, so it is invalid. An empty text is not an error but means no age. The last
    // row is one above the largest qint64 and must be refused, not wrapped round to a negative
    // age.
    const struct {
        const char* text;
        AgeInput::Kind kind;
        qint64 value;
    } ages[] = {{"34", AgeInput::Kind::number, 34},
                {" 34 ", AgeInput::Kind::number, 34},
                {"+7", AgeInput::Kind::number, 7},
                {"-3", AgeInput::Kind::number, -3},
                {"३४", AgeInput::Kind::number, 34},
                {"๓๔", AgeInput::Kind::number, 34},
                {"３４", AgeInput::Kind::number, 34},
                {"٣٤", AgeInput::Kind::number, 34},
                {"Ⅻ", AgeInput::Kind::invalid, 0},
                {"²", AgeInput::Kind::invalid, 0},
                {"", AgeInput::Kind::noKey, 0},
                {"3.5", AgeInput::Kind::invalid, 0},
                {"x", AgeInput::Kind::invalid, 0},
                {"+", AgeInput::Kind::invalid, 0},
                {"9223372036854775808", AgeInput::Kind::invalid, 0}};
    for (const auto& age : ages) {
        const AgeInput read = parseAge(QString::fromUtf8(age.text));
        EXPECT_EQ(read.kind, age.kind) << age.text;
        // The value is compared for numbers alone; for the other kinds the 0 in the table is just
        // a filler.
        if (age.kind == AgeInput::Kind::number) {
            EXPECT_EQ(read.value, age.value) << age.text;
        }
    }
    // Splitting at the commas gives five pieces; each is trimmed and the two that end up empty are
    // dropped, which leaves three.
    EXPECT_EQ(parseTraits(QStringLiteral(" Brave , ,Loyal,Stubborn ,")),
              (QStringList{"Brave", "Loyal", "Stubborn"}));
    // Tabs are trimmed like spaces, and a repeated trait is kept twice.
    EXPECT_EQ(parseTraits(QStringLiteral("\tSly\t,Sly")), (QStringList{"Sly", "Sly"}));
    EXPECT_EQ(parseTraits(QString()), QStringList());
    // The full-width and the ideographic comma separate traits as well.
    EXPECT_EQ(parseTraits(QStringLiteral("勇敢，固执、忠诚")), (QStringList{"勇敢", "固执", "忠诚"}));
}

// Edit opens the form with the keyboard in the name, its text selected: a word typed at once replaces
// the name rather than going nowhere.
TEST_F(Dossier, EditOpensWithTheNameSelectedForTyping) {
    Character c;
    c.name = QStringLiteral("New Character");
    c = listed(c);
    auto view = open(c);
    CharacterEditView* form = startEditing(*view);
    ASSERT_TRUE(form);
    drainEvents();
    // Sends the keys to whichever widget has the focus, not to the name field directly. Otherwise
    // the test would pass even if the form opened with the focus elsewhere.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Mara"));
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("nameField"))->text(), QStringLiteral("Mara"));
}

TEST_F(Dossier, SaveWritesOnlyTheChangedFieldsOntoTheRecordAsStoredNow) {
    Character c;
    c.name = QStringLiteral("Mara");
    c.group = QStringLiteral("The Watch");
    // These traits would not survive a trip through the form's comma-separated field: "Brave,
    // bold" would come back as two and " spaced " without its blanks. They stay whole only if an
    // untouched field is not written.
    c.traits = {QStringLiteral("Brave, bold"), QStringLiteral(" spaced ")};
    c.personalityProfile = PersonalityProfile{QStringLiteral("INTJ"), {}, {}, {}, {}};
    c.characterArc =
        QList<ArcProgressionPoint>{{std::nullopt, QStringLiteral("Falls"), QStringLiteral("fall"), 3}};
    c.questionnaireData = QMap<QString, QString>{{QStringLiteral("Fear?"), QStringLiteral("Water")}};
    c.castingNotes = QStringLiteral("Tall");
    c = listed(c);
    // These columns are not edited in this test and must come through every save below unchanged.
    // hex() compares the stored bytes, so even the same value written in another form would show
    // up.
    const char* kept =
        R"(hex("personality_profile") || hex("character_arc") || hex("questionnaire_data") || "casting_notes")";
    const QString keptBefore = column(*c.id, kept);
    // quote() keeps NULL visible as a word, so an absent text can be told from an empty one in the
    // joined result.
    const QString rowBefore = column(
        *c.id,
        R"(quote("traits") || quote("description") || quote("character_role") || quote("occupation") || quote("updated_at"))");
    auto view = open(c);

    // No change writes nothing but the role the form shows over none: no empty texts or split traits.
    clickSave(*startEditing(*view));
    EXPECT_FALSE(view->isEditing());
    // Before the save the role and the occupation are both NULL, so the text up to "NULLNULL"
    // holds the traits and the description. The expected row is that part unchanged, then the role
    // the form fills in, then an occupation that is still NULL.
    EXPECT_EQ(
        column(
            *c.id,
            R"(quote("traits") || quote("description") || quote("character_role") || quote("occupation"))"),
        rowBefore.left(rowBefore.indexOf(u"NULLNULL")) + u"'Supporting Character'NULL");

    CharacterEditView* form = startEditing(*view);
    type(*form, "nameField", QStringLiteral("Mara Vell"));
    type(*form, "groupField", QString());
    // 3.5 is not a whole number, so the form cannot be saved: the button goes off and the field is
    // marked.
    type(*form, "ageField", QStringLiteral("3.5"));
    EXPECT_FALSE(form->canSave());
    EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("saveEdit"))->isEnabled());
    EXPECT_TRUE(form->findChild<QLineEdit*>(QStringLiteral("ageField"))->property("invalid").toBool());
    form->findChild<QLineEdit*>(QStringLiteral("ageField"))->setFocus();
    // The keyboard way to save has to respect the same rule as the disabled button, so the form
    // must still be open after this.
    QTest::keyClick(form->findChild<QLineEdit*>(QStringLiteral("ageField")), Qt::Key_Return,
                    Qt::ControlModifier);
    EXPECT_TRUE(view->isEditing());
    type(*form, "ageField", QStringLiteral(" -3 "));
    type(*form, "traitsField", QStringLiteral(" Brave , ,Loyal,Stubborn ,"));

    // A voice analysis is stored while the form is open.
    Character voiced = vm.cast().characters().constFirst();
    // The form was opened on the record as it was before this write. Storing that old copy whole
    // would wipe out "Clipped", so a save has to put the changed fields onto the present record.
    voiced.speechPatterns = QStringLiteral("Clipped");
    ASSERT_TRUE(vm.cast().updateCharacter(voiced));
    drainEvents();

    QTest::keyClick(form->findChild<QLineEdit*>(QStringLiteral("nameField")), Qt::Key_Return,
                    Qt::ControlModifier);
    drainEvents();
    EXPECT_FALSE(view->isEditing());
    // The emptied group is stored as an empty text, seen between the two bars. Had it been NULL,
    // the whole joined result would be NULL. The age was typed as " -3 " and is stored without its
    // blanks.
    EXPECT_EQ(
        column(*c.id,
               R"("name" || '|' || "group" || '|' || "age" || '|' || "traits" || '|' || "speech_patterns")"),
        R"(Mara Vell||-3|["Brave","Loyal","Stubborn"]|Clipped)");
    EXPECT_EQ(column(*c.id, R"(quote("character_role") || quote("occupation"))"),
              "'Supporting Character'NULL");
    EXPECT_EQ(column(*c.id, kept), keptBefore);
    // The page built last (the one before may still await its deletion).
    EXPECT_EQ(view->findChildren<QLabel*>(QStringLiteral("dossierName")).constLast()->text(), "Mara Vell");

    // Emptying the age stores none.
    form = startEditing(*view);
    type(*form, "ageField", QString());
    clickSave(*form);
    EXPECT_EQ(column(*c.id, R"(quote("age"))"), "NULL");
}

TEST_F(Dossier, AFailedSaveKeepsTheFormWithItsErrorAndEdits) {
    Character c;
    c.name = QStringLiteral("Mara");
    c = listed(c);
    auto view = open(c);
    CharacterEditView* form = startEditing(*view);
    type(*form, "nameField", QStringLiteral("Mara Vell"));

    // From here until writes are allowed again, storing a character fails, so the click below runs
    // into a real failure of the library.
    refuseWrites("characters");
    clickSave(*form);
    ASSERT_TRUE(view->isEditing());
    // It must be the same form object. One rebuilt from the record would show the old name and
    // lose what was typed.
    EXPECT_EQ(view->editView(), form);
    EXPECT_FALSE(form->errorText().isEmpty());
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("formError"))->isVisible());
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("nameField"))->text(), "Mara Vell");
    EXPECT_EQ(column(*c.id, R"("name")"), "Mara");

    allowWrites("characters");
    // Saves again without typing anything: the form still holds the edit, so the second try has to
    // be enough.
    clickSave(*form);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(column(*c.id, R"("name")"), "Mara Vell");
}

TEST_F(Dossier, LeavingTheFormOtherThanByCancelStoresItsEdits) {
    // Ada is chosen before the gallery is built, so the gallery opens with her dossier.
    const auto [a, b] = adaChosenBesideBo();
    CharacterGridView gallery(vm.cast());
    gallery.resize(1000, 800);
    gallery.show();
    drainEvents();
    auto* dossier = gallery.findChild<CharacterDossierView*>();
    ASSERT_TRUE(dossier);

    // Cancel: nothing.
    CharacterEditView* form = startEditing(*dossier);
    type(*form, "nameField", QStringLiteral("Never"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cancelEdit")), Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(dossier->isEditing());
    // The old stamp is compared along with the name: if it is unchanged there was no write at all,
    // not just one with the same values.
    EXPECT_EQ(column(*a.id, R"("name" || "updated_at")"), "Ada" + kOldStamp);

    // A flush request (quitting) stores; the form stays open.
    form = startEditing(*dossier);
    type(*form, "nameField", QStringLiteral("Ada Quill"));
    // No events are drained before the row is read, so the edits have to be stored by the time
    // this call returns. At quitting there may be no later turn of the event loop.
    vm.flushPendingEditorSave();
    EXPECT_EQ(column(*a.id, R"("name")"), "Ada Quill");
    EXPECT_TRUE(dossier->isEditing());

    // Another character chosen: stored.
    type(*form, "descriptionField", QStringLiteral("Inventor"));
    // Ada's edits have to be stored before her page gives way to Bo's.
    vm.cast().setSelectedCharacterId(b.id);
    drainEvents();
    EXPECT_EQ(column(*a.id, R"("name" || '|' || "description")"), "Ada Quill|Inventor");
    EXPECT_EQ(gallery.findChild<CharacterDossierView*>()->character().id, b.id);

    // An age that cannot be read, at quitting: the rest is stored, the age stays, and the writer hears so.
    dossier = gallery.findChild<CharacterDossierView*>();
    form = startEditing(*dossier);
    type(*form, "ageField", QStringLiteral("abc"));
    type(*form, "descriptionField", QStringLiteral("Sailor"));
    // Clears any earlier error, so the one read below must come from this flush.
    Internals::setError(vm, {});
    vm.flushPendingEditorSave();
    // One unreadable field does not hold back the others: the description is written, and the age
    // keeps its stored value, here none.
    EXPECT_EQ(column(*b.id, R"("description" || '|' || quote("age"))"), "Sailor|NULL");
    ASSERT_TRUE(vm.error());
    EXPECT_EQ(errorText(vm.error()), "The age of \"Bo\" was not stored: type it as a whole number.");
}

// The window taken down without closing, an edited form open: its edits are stored, as quitting
// stores them, and nothing of the window is touched on the way.
TEST_F(Dossier, TheWindowGoingWithAnEditedFormStoresItsEdits) {
    const auto [a, b] = adaChosenBesideBo();
    // Chosen before the window is built, so that it opens with the character section and Ada's
    // dossier in it.
    vm.setMiddleSection(ContentViewModel::MiddleSection::characters);
    auto window = std::make_unique<MainWindow>(vm);
    window->resize(1280, 820);
    window->show();
    drainEvents();
    auto* dossier = window->findChild<CharacterDossierView*>();
    ASSERT_TRUE(dossier);
    type(*startEditing(*dossier), "nameField", QStringLiteral("Ada Quill"));
    // Destroys the window without a close event, so the storing has to happen while its widgets
    // are taken down. The view model belongs to the fixture and is still alive then. The row is
    // read at once, with no events run in between.
    window.reset();
    EXPECT_EQ(column(*a.id, R"("name")"), "Ada Quill");
}

TEST_F(Dossier, ChoosingAnotherCharacterWhileTheLibraryRefusesKeepsTheFormAndItsTyping) {
    const auto [a, b] = adaChosenBesideBo();
    CharacterGridView gallery(vm.cast());
    gallery.resize(1000, 800);
    gallery.show();
    drainEvents();
    auto* dossier = gallery.findChild<CharacterDossierView*>();
    ASSERT_TRUE(dossier);
    CharacterEditView* form = startEditing(*dossier);
    type(*form, "nameField", QStringLiteral("Ada Quill"));

    // Writes are refused after the typing and before the other character is chosen, so it is the
    // leaving that fails to store.
    refuseWrites("characters");
    vm.cast().setSelectedCharacterId(b.id);
    drainEvents();
    // Asserted, because the checks below use the form pointer, which is valid only as long as this
    // page is.
    ASSERT_EQ(gallery.findChild<CharacterDossierView*>(), dossier);
    // The choice goes back to Ada, so that the list and the page that stayed open agree.
    EXPECT_EQ(vm.cast().selectedCharacterId(), a.id);
    EXPECT_EQ(dossier->editView(), form);
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("nameField"))->text(), "Ada Quill");
    EXPECT_FALSE(form->errorText().isEmpty());

    allowWrites("characters");
    // Choosing Bo again repeats the store. It now succeeds, and only then does the page change.
    vm.cast().setSelectedCharacterId(b.id);
    drainEvents();
    EXPECT_EQ(column(*a.id, R"("name")"), "Ada Quill");
    EXPECT_EQ(gallery.findChild<CharacterDossierView*>()->character().id, b.id);
}

TEST_F(Dossier, AnotherSectionKeepsAFormThatCouldNotBeStoredWithItsTypingUntilTheWayBack) {
    Character ada;
    ada.name = QStringLiteral("Ada");
    ada = listed(ada);
    vm.cast().setSelectedCharacterId(ada.id);
    vm.setMiddleSection(ContentViewModel::MiddleSection::characters);
    EditorView detail(vm);
    detail.resize(1000, 800);
    detail.show();
    drainEvents();
    // Looks the dossier up on each call, because a change of section may replace the page and
    // leave a kept pointer dangling.
    const auto openDossier = [&] { return detail.currentPage()->findChild<CharacterDossierView*>(); };
    // Goes to the chapters and back. Events are drained after each step, so the first change takes
    // full effect before the second; otherwise the two could cancel out.
    const auto away = [&] {
        vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
        drainEvents();
        vm.setMiddleSection(ContentViewModel::MiddleSection::characters);
        drainEvents();
    };
    // Two different reasons why leaving cannot store: the library fails, or the form itself holds
    // text that cannot be read. Both must keep the typing.
    const struct {
        const char* why;
        const char* field;
        QString typed;
        bool refused;
    } cases[] = {
        {"the library refuses the write", "nameField", QStringLiteral("Ada Quill"), true},
        {"an age that cannot be read", "ageField", QStringLiteral("about forty"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CharacterEditView* form = startEditing(*openDossier());
        type(*form, c.field, c.typed);
        if (c.refused) refuseWrites("characters");
        away();
        ASSERT_TRUE(openDossier());
        // Fetched again after the round trip, since the old pointer need not be valid any longer.
        form = openDossier()->editView();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->findChild<QLineEdit*>(QString::fromUtf8(c.field))->text(), c.typed);
        EXPECT_FALSE(form->errorText().isEmpty());
        // The form and the view model must give the same reason, so the writer does not read two
        // different messages.
        EXPECT_EQ(form->errorText(), storeFailureText(vm.error()));

        // Once the form can be stored, leaving stores it and the page goes.
        if (c.refused) allowWrites("characters");
        // In the second case this replaces the unreadable age; in the first it is just one more
        // edit. Leaving can then store the form, and the next case starts from a page that is not
        // editing.
        type(*form, "ageField", QStringLiteral("41"));
        away();
        EXPECT_FALSE(openDossier()->isEditing());
    }
    // Holds the results of both cases: the name from the first and the age 41.
    EXPECT_EQ(column(*ada.id, R"("name" || '|' || "age")"), "Ada Quill|41");
}

TEST_F(Dossier, PicturesAreImportedIntoTheStoreAndDeletedFromTheRecordOnly) {
    const QString kept = storedPicture(QStringLiteral("kept.png"));
    Character c;
    c.name = QStringLiteral("Mara");
    c.images = {kept};
    // The portrait and the list name the same picture, so deleting it below has to clear both.
    c.image = kept;
    c = listed(c);
    QTemporaryDir picked;
    const QString photo = picked.filePath(QStringLiteral("photo.png"));
    QImage(40, 30, QImage::Format_RGB32).save(photo);
    const QString text = picked.filePath(QStringLiteral("notes.txt"));
    {
        // The inner block closes the file, and so writes it out, before the form reads it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    auto view = open(c);

    // Add, then Cancel: the file stays in the store, the record is unchanged.
    // The import runs off the GUI thread; the form shows the work and Save waits for it.
    CharacterEditView* form = startEditing(*view);
    // Replaces the file dialog, which would otherwise wait for a person.
    form->setPicturePicker([&](QWidget*) { return photo; });
    QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("addPicture")), Qt::LeftButton);
    // Read straight after the click with no events run, so the import cannot have been delivered
    // yet. The list is still the old one and Save is off, so a record cannot be stored without the
    // picture on its way.
    EXPECT_EQ(form->images().size(), 1);
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("pictureImportBusy"))->isVisible());
    EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("saveEdit"))->isEnabled());
    // Waits with the event loop running, which is how the finished import reaches the form. Gives
    // up after ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->images().size() == 2; }, 10000));
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("pictureImportBusy"))->isVisible());
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("saveEdit"))->isEnabled());
    const QString added = form->images().at(1);
    EXPECT_TRUE(QFile::exists(*ImageStore::pathFor(added)));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cancelEdit")), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(QFile::exists(*ImageStore::pathFor(added)));
    EXPECT_EQ(column(*c.id, R"("images" || '|' || "image")"), R"(["kept.png"]|kept.png)");

    // A text file is refused in words.
    form = startEditing(*view);
    form->setPicturePicker([&](QWidget*) { return text; });
    QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("addPicture")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->errorText().isEmpty(); }, 10000));
    EXPECT_EQ(form->images(), QStringList{kept});

    // Delete drops the name only; with no pictures left the record has none.
    QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("deletePicture")), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(form->images().isEmpty());
    clickSave(*form);
    // The emptied list is stored as "[]" and the portrait as NULL, so no name of a deleted picture
    // is left behind.
    EXPECT_EQ(column(*c.id, R"("images" || '|' || quote("image"))"), "[]|NULL");
    EXPECT_TRUE(QFile::exists(*ImageStore::pathFor(kept)));
}

TEST(EditFormWidgets, CaptionsInCapitalsAndNarrowChildrenCentred) {
    EditFormSection section(QStringLiteral("Basic Info"));
    auto* narrow = new QPushButton(QStringLiteral("x"));
    narrow->setFixedWidth(40);
    section.add(narrow);
    auto* row = qobject_cast<EditRow*>(section.addRow(QStringLiteral("Name"), new QLineEdit));
    section.addDivider();
    section.resize(400, 200);
    section.show();
    drainEvents();
    EXPECT_EQ(section.title(), "Basic Info");
    EXPECT_EQ(editCaptionFont().capitalization(), QFont::AllUppercase);
    EXPECT_EQ(row->label(), "Name");
    // One pixel of play is needed because QRect's centre rounds down: in a parent 400 wide, a 40
    // wide button at 180 has its centre at 199, not 200.
    EXPECT_NEAR(narrow->geometry().center().x(), narrow->parentWidget()->width() / 2, 1);
    // A labelled row, unlike the narrow button, is stretched over the whole width.
    EXPECT_EQ(row->width(), row->parentWidget()->width());
}

// A long paragraph's height is kept per width across labels; it must still follow its text, font and width.
TEST(ParagraphLabel, ALongTextMeasuresAsAPlainWrappingLabelDoes) {
    // Makes the text long enough to count as a long paragraph, whose height is kept instead of
    // measured again each time.
    QString text;
    while (text.size() < 6000)
        text += QStringLiteral("The river cities kept their treaty for a hundred winters. ");
    // Measures with a fresh label each time, so the reference cannot hold a height from an earlier
    // text, font or width. Its settings match the tested label, selectable text included, because
    // QLabel lays selectable text out in a different way.
    const auto reference = [](const QString& shown, const QFont& font, int width) {
        QLabel label(shown);
        label.setTextFormat(Qt::PlainText);
        label.setFont(font);
        label.setWordWrap(true);
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label.setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label.heightForWidth(width);
    };
    const QFont body = Theme::Typography::body();
    QFont large = body;
    // A QFont holds its size in pixels or in points and reports -1 for the other, so whichever one
    // is set gets doubled.
    if (body.pixelSize() > 0)
        large.setPixelSize(body.pixelSize() * 2);
    else
        large.setPointSizeF(body.pointSizeF() * 2);
    std::unique_ptr<QLabel> label(paragraphLabel(text, body, Theme::Colors::ink, 1, nullptr));
    std::unique_ptr<QLabel> other(paragraphLabel(text, body, Theme::Colors::ink, 1, nullptr));
    // The order matters, as each row follows heights already kept: a new width, a second label
    // with the same text, then a changed text, a changed font, and last the first row again. A
    // kept height that ignored one of these would be given out for the wrong row.
    const struct {
        QLabel* label;
        QString text;
        QFont font;
        int width;
    } cases[] = {
        {label.get(), text, body, 400},  {label.get(), text, body, 700},
        {other.get(), text, body, 400},  {label.get(), text + text, body, 400},
        {label.get(), text, large, 400}, {label.get(), text, body, 400},
    };
    for (const auto& k : cases) {
        k.label->setText(k.text);
        k.label->setFont(k.font);
        EXPECT_EQ(k.label->heightForWidth(k.width), reference(k.text, k.font, k.width))
            << k.text.size() << " " << k.font.pixelSize() << " " << k.width;
    }
}

namespace {
// Builds paragraphs 0 to 55, passing 4000 characters, then a Hebrew line and a last line without a
// line break. The selection test relies on the text starting with "Paragraph 0:".
QString longParagraphs() {
    QString text;
    for (int i = 0; text.size() < 4000; ++i)
        text += QStringLiteral("Paragraph %1: the river cities kept their treaty for a hundred winters.\n")
                    .arg(i);
    // A right-to-left paragraph among them reads from the right, as a label shows it.
    return text + QStringLiteral("שלום עולם, זו שורה.\nLast words");
}
}  // namespace

// Every text is drawn from a document of its own; where no word is wider than a line it must look as
// a selectable wrapping label's does, aligned as the label is.
TEST(ParagraphLabel, ATextDrawsAsAPlainWrappingLabelDoes) {
    const struct {
        QString text;
        Qt::Alignment alignment;
    } cases[] = {
        {longParagraphs(), Qt::AlignLeft | Qt::AlignTop},
        {QStringLiteral("Outer Rim picket line, sector nine"), Qt::AlignRight | Qt::AlignTop},
        {QStringLiteral("Lighthouse keeper"), Qt::AlignLeft | Qt::AlignTop},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QLabel> label(
            paragraphLabel(c.text, Theme::Typography::body(), Theme::Colors::ink, 1, nullptr));
        label->setAlignment(c.alignment);
        QLabel reference(c.text);
        reference.setTextFormat(Qt::PlainText);
        // Font and palette come from the tested label, so a difference in the pictures can only
        // come from layout or drawing.
        reference.setFont(label->font());
        reference.setPalette(label->palette());
        reference.setWordWrap(true);
        reference.setAlignment(c.alignment);
        reference.setTextInteractionFlags(Qt::TextSelectableByMouse);
        for (QLabel* shown : {label.get(), &reference}) {
            // Four different margins, so that a swapped or forgotten side shows. They are set
            // before the height is asked for, because heightForWidth includes them.
            shown->setContentsMargins(3, 5, 7, 2);
            shown->resize(420, shown->heightForWidth(420));
        }
        // Asserted first, since pictures of different sizes can never be equal and the comparison
        // below would say nothing about the drawing.
        ASSERT_EQ(label->size(), reference.size()) << c.text.left(20).toStdString();
        EXPECT_EQ(label->grab().toImage(), reference.grab().toImage()) << c.text.left(20).toStdString();
    }
}

TEST(ParagraphLabel, ALongTextIsSelectedAndCopiedWithTheMouseAndKeys) {
    const QString text = longParagraphs();
    std::unique_ptr<QLabel> label(
        paragraphLabel(text, Theme::Typography::body(), Theme::Colors::ink, 1, nullptr));
    label->resize(500, label->heightForWidth(500));
    const QFontMetrics metrics(label->font());
    // Half a line down, so the mouse stays in the middle of the first line.
    const int firstLine = metrics.height() / 2;
    // Clears the clipboard before copying. An empty result then means that nothing was selected,
    // not that an earlier copy was still there.
    const auto copied = [&] {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(label.get(), Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    };

    // A drag along the first line from its start takes the first word and more, never past the line.
    QTest::mousePress(label.get(), Qt::LeftButton, {}, QPoint(1, firstLine));
    // Built by hand so that it carries the left button as held down, which makes the move a drag.
    // It ends where "Paragraph 0" ends, just before the colon.
    QMouseEvent move(QEvent::MouseMove,
                     QPointF(metrics.horizontalAdvance(QStringLiteral("Paragraph 0")), firstLine),
                     label->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label.get(), &move);
    QTest::mouseRelease(label.get(), Qt::LeftButton, {}, move.position().toPoint());
    EXPECT_EQ(copied(), QStringLiteral("Paragraph 0"));

    // Lands inside the first word, so the double click must take "Paragraph" without the number
    // after it.
    QTest::mouseDClick(label.get(), Qt::LeftButton, {},
                       QPoint(metrics.horizontalAdvance(QStringLiteral("Parag")), firstLine));
    EXPECT_EQ(copied(), QStringLiteral("Paragraph"));

    // All of it keeps its line breaks; a new text drops the old selection.
    QTest::keyClick(label.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(copied(), text);
    label->setText(text + QStringLiteral(" more"));
    EXPECT_EQ(copied(), QString());
}

// Ctrl+S saves the form as its Save button does, from a one-line and from a multi-line field.
TEST_F(Dossier, CtrlSSavesTheEditForm) {
    Character c;
    c.name = QStringLiteral("Mara");
    c = listed(c);
    auto view = open(c);
    for (const char* field : {"nameField", "notesField"}) {
        SCOPED_TRACE(field);
        CharacterEditView* form = startEditing(*view);
        // Uses the field's own name as the occupation, so each round stores a different value and
        // the second cannot pass on what the first one wrote.
        type(*form, "occupationField", QString::fromUtf8(field));
        // Looked up as a plain QWidget, because the multi-line notes field is not a QLineEdit.
        QWidget* in = form->findChild<QWidget*>(QString::fromUtf8(field));
        ASSERT_TRUE(in);
        in->setFocus();
        QTest::keyClick(in, Qt::Key_S, Qt::ControlModifier);
        drainEvents();
        EXPECT_FALSE(view->isEditing());
        EXPECT_EQ(column(*c.id, R"("occupation")"), QString::fromUtf8(field));
    }
}

// Return in the name saves the form as its Save button does, and not while Save is off.
TEST_F(Dossier, ReturnInTheNameSavesTheEditForm) {
    Character c;
    c.name = QStringLiteral("Mara");
    c = listed(c);
    auto view = open(c);
    CharacterEditView* form = startEditing(*view);
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("nameField"));
    type(*form, "nameField", QStringLiteral("Mara Vell"));
    // An unreadable age turns Save off, so the first Return below must leave the form open.
    type(*form, "ageField", QStringLiteral("3.5"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    drainEvents();
    EXPECT_TRUE(view->isEditing());
    type(*form, "ageField", QStringLiteral("34"));
    // The same key now saves, because the age can be read. The name typed before the refused try
    // must still be there.
    QTest::keyClick(name, Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(column(*c.id, R"("name" || '|' || "age")"), QStringLiteral("Mara Vell|34"));
}
