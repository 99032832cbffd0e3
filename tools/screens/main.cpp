// Renders every main screen and sheet offscreen into PNG files, on a throwaway library holding the
// sample library and a small fixture, and again on the realistic library (RealisticLibrary.h) into
// <folder>/realistic. Usage: quillory_screens [--library ordinary|realistic] [folder] (default: both
// libraries, side by side in two processes, into build/screens).
#include <sqlite3.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextStream>
#include <QToolButton>
#include <QTreeView>
#include <functional>

#include "AIPanelScreens.h"
#include "AIPanelStates.h"
#include "App/QuilloryApp.h"
#include "BibleEdgeScreens.h"
#include "CastStates.h"
#include "ColumnScreens.h"
#include "Database/DatabaseManager.h"
#include "DeskScreens.h"
#include "FailureStates.h"
#include "LocationScreens.h"
#include "LongWordScreens.h"
#include "LoreScreens.h"
#include "MapStateScreens.h"
#include "OutlineAIScreens.h"
#include "Pictures.h"
#include "Platform/ImageStore.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "Platform/UserDefaults.h"
#include "RealisticLibrary.h"
#include "RelationshipScreens.h"
#include "RevisionScreens.h"
#include "RewriteScreens.h"
#include "SciFiScreens.h"
#include "SheetSwitching.h"
#include "SnowflakeAIScreens.h"
#include "SnowflakeScreens.h"
#include "SubplotScreens.h"
#include "Support/ContentViewModelTestAccess.h"
#include "SwitchedPictures.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/ErrorText.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Cast/CharacterDossierView.h"
#include "Views/Cast/CharacterEditView.h"
#include "Views/Cast/CharacterGridView.h"
#include "Views/Cast/CharacterNodeView.h"
#include "Views/Cast/LocationDossierView.h"
#include "Views/Cast/LocationEditView.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Chapters/ChapterTreeModel.h"
#include "Views/Chapters/ChaptersListView.h"
#include "Views/Components/AIGenerateSheet.h"
#include "Views/Components/FullscreenImageOverlay.h"
#include "Views/Components/ImageCarouselView.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/Motion.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Components/ThemeSwatchView.h"
#include "Views/Editor/CharacterHoverPopover.h"
#include "Views/Editor/CharacterNameLinks.h"
#include "Views/Editor/ContinuousReadView.h"
#include "Views/Editor/EditorPreferencesPanel.h"
#include "Views/Editor/EditorTimerViewModel.h"
#include "Views/Editor/FocusModeView.h"
#include "Views/Editor/FormattingBar.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Editor/SceneInspectorView.h"
#include "Views/Editor/WritingTimerView.h"
#include "Views/Plot/AISheet.h"
#include "Views/Plot/Corkboard.h"
#include "Views/Plot/ForeshadowingEditSheet.h"
#include "Views/Plot/ForeshadowingManagerView.h"
#include "Views/Plot/KnowledgeEntrySheet.h"
#include "Views/Plot/KnowledgeMapView.h"
#include "Views/Plot/LearningGuideView.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Plot/OutlineItemSheets.h"
#include "Views/Plot/OutlineListView.h"
#include "Views/Plot/POVManagerView.h"
#include "Views/Plot/TemplatePicker.h"
#include "Views/Plot/TimelineSceneCard.h"
#include "Views/Plot/TimelineView.h"
#include "Views/Shell/AppSettingsView.h"
#include "Views/Shell/EditorView.h"
#include "Views/Shell/ExportOptionsView.h"
#include "Views/Shell/ImportView.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/MiddleBrowserView.h"
#include "Views/Shell/SidebarManuscriptRow.h"
#include "WindowSizeScreens.h"
#include "WorldScreens.h"
#include "WriterStates.h"
#include "WritersNamesScreens.h"

using namespace quillory;

namespace {

// The loop and the record of the run live in Pictures.h; these short names keep the calls short.
void settle(int minimumMs = 0) {
    screens::settle(minimumMs);
}

void save(QWidget* widget, const QString& name) {
    screens::savePicture(widget, name);
}

// `widget` `ms` into the change `start` begins, its clock held there; then the change runs to its end.
void saveMidway(QWidget* widget, const QString& name, int ms, const std::function<void()>& start) {
    // The run keeps motion reduced, which takes a change straight to its end. It has to be
    // switched off, and the clock made manual, before `start` runs; otherwise the change would be
    // over or moving by itself before the picture.
    Motion::setReduced(false);
    Motion::Clock::setManual(true);
    start();
    // Events that `start` posted, such as layout requests, are delivered now. They do their work
    // before the clock moves, so the frame shows only the given time passing.
    QCoreApplication::sendPostedEvents();
    Motion::Clock::of(widget)->advance(ms);
    screens::savePictureNow(widget, name);
    // The change is finished while the clock is still manual, and only then do the two switches go
    // back. Returning earlier would leave a half-done change for the next picture to catch.
    Motion::Clock::of(widget)->finishAll();
    Motion::Clock::setManual(false);
    Motion::setReduced(true);
}

// A made-up portrait, imported as the user would.
QString portrait(const QColor& color) {
    // The figure is two ellipses in a lighter shade. The head spans 150 to 450 across and 120 to
    // 480 down. The shoulders are centred on the lower edge at 800 with a height radius of 300, so
    // they begin at 500 and their lower half falls outside the image.
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setBrush(color.lighter(160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(300, 300), 150, 180);
    painter.drawEllipse(QPoint(300, 800), 280, 300);
    painter.end();
    // `main` has pointed the home folder at this run's temporary one, so the file lands there. The
    // name is the same on each call, which works because the file is removed straight after the
    // import.
    const QString file = QDir::home().filePath(QStringLiteral("quillory-screens-portrait.png"));
    image.save(file);
    auto stored = ImageStore::importPicture(file);
    QFile::remove(file);
    // If the import gives no name, the caller receives an empty string rather than an error.
    return stored.name.value_or(QString());
}

// Rows stored within one millisecond tie on their stamps, and which of them counts as the newest
// changed from run to run: every row gets its own, in the order stored (the last stored is the
// newest), and `latestScene` was the last written, so every run opens it.
void distinctStamps(DatabaseManager& db, qint64 latestScene) {
    // The base lies twenty seconds in the past, which leaves room to add to it without reaching
    // the present: rows get their id in milliseconds, and the latest scene gets fifteen seconds.
    const QDateTime base = Timestamp::now().addSecs(-20);
    // All tables are stamped in one write. The names are read into a list first, so the query on
    // `sqlite_master` has run to its end before the updates begin.
    db.queue().write([&](Database& d) {
        QStringList tables;
        const auto names = d.prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        while (names->executeStep()) tables.append(QString::fromStdString(names->getColumn(0).getString()));
        for (const QString& table : tables)
            for (const char* column : {"created_at", "updated_at"}) {
                // Tables differ in which of the two columns they have, so each is looked up first.
                // An update naming a missing column would fail and end the write.
                if (!d.columnsOf(table).contains(QLatin1String(column))) continue;
                // SQLite adds the row's id as thousandths of a second: id 7 becomes the modifier
                // `+0.007 seconds`. Dividing by 1000.0 matters, since a whole-number division
                // would give 0 for every id below 1000. `arg` fills only `%1` and `%2`; the
                // letters after the other percent signs are left for `strftime`. Table and column
                // names cannot be bound as values, so they are quoted into the text.
                d.execute(
                    QStringLiteral("UPDATE %1 SET %2 = strftime('%Y-%m-%d %H:%M:%f', ?, '+' || (\"id\" / "
                                   "1000.0) || ' seconds')")
                        .arg(Database::quoted(table), Database::quoted(QLatin1String(column))),
                    {Timestamp::format(base)});
            }
        // This comes after the loop, which has just stamped the same scene with its id. Fifteen
        // seconds puts it ahead of every scene whose id is below 15000.
        d.execute(QStringLiteral(R"(UPDATE "scenes" SET "updated_at" = ? WHERE "id" = ?)"),
                  {Timestamp::format(base.addSecs(15)), latestScene});
    });
}

// A book with a scene in every status and a comment, a hidden book, a science-fiction book and a
// week of writing sessions; the first book is the newest, so the load selects it.
void addFixture(DatabaseManager& db) {
    // The three books are saved in the order hidden, science fiction, fantasy. `distinctStamps`
    // dates rows by id, so the order of these saves decides which book is the newest: moving the
    // last block up would open the run on another book.
    Manuscript hidden;
    hidden.title = QStringLiteral("The Abandoned Draft");
    hidden.genre = QStringLiteral("Literary");
    hidden = db.saveManuscript(hidden);
    // The hidden book is an ordinary stored one. What hides it is its id in this list in the
    // settings, so the id has to exist before the list is written.
    UserDefaults::standard().set(ContentViewModel::hiddenKey, QVariantList{*hidden.id});

    Manuscript scifi;
    scifi.title = QStringLiteral("Starfall Drift");
    scifi.genre = QStringLiteral("Science Fiction");
    scifi.status = ManuscriptStatus::drafting;
    scifi = db.saveManuscript(scifi);

    Manuscript book;
    book.title = QStringLiteral("The Lantern Keeper");
    book.genre = QStringLiteral("Fantasy");
    book.description = QStringLiteral("A keeper of the last lighthouse learns what the light keeps out.");
    book.targetWordCount = 80000;
    book.status = ManuscriptStatus::revision;
    book = db.saveManuscript(book);
    Chapter chapter;
    chapter.manuscriptId = *book.id;
    chapter.title = QStringLiteral("The Lamp Room");
    chapter.chapterOrder = 1;
    chapter = db.saveChapter(chapter);
    // One text per case of `ContentStatus`, in the order the loop below takes the cases. A further
    // case would need a further text here, because `texts[order - 1]` would otherwise reach past
    // the end.
    const QStringList texts = {
        QStringLiteral(
            "The lamp had not gone out in ninety years, and Maren did not intend to be the one who let it."),
        QStringLiteral(
            "Salt crusted the glass. She climbed the stair with the oil can knocking at her knee."),
        QStringLiteral("“You keep talking to it,” said Tobiah. “It’s a lamp.” She did not answer."),
        QStringLiteral("A dream of ships that never came, written and then set aside."),
    };
    qint64 order = 1;
    qint64 firstScene = 0;
    qint64 thirdScene = 0;
    for (ContentStatus status : allCases<ContentStatus>()) {
        Scene scene;
        scene.chapterId = *chapter.id;
        scene.title = QStringLiteral("Scene %1").arg(order);
        scene.content = texts[order - 1];
        scene.sceneOrder = order;
        scene.status = status;
        scene = db.saveScene(scene);
        // Two ids are kept for later: the comment below hangs on the first scene, and the third is
        // handed to `distinctStamps` as the scene the run opens with.
        if (order == 1) firstScene = *scene.id;
        if (order == 3) thirdScene = *scene.id;
        ++order;
    }
    SceneComment comment;
    comment.sceneId = firstScene;
    // Four characters from offset 4 of "The lamp had not gone out" are "lamp", the same as the
    // quoted text. If the first text changes, the range and the quote have to change with it.
    comment.rangeLocation = 4;
    comment.rangeLength = 4;
    comment.quotedText = QStringLiteral("lamp");
    comment.body = QStringLiteral("Name the lighthouse here?");
    db.saveSceneComment(comment);
    // Day 0 is today. The figures grow going back, so no two days are alike: 300, 0 and 1800 for
    // today, and 1020, 240 and 3600 for six days ago.
    for (int day = 0; day < 7; ++day)
        db.addWritingActivity(book.id, WritingSession::dayString(QDateTime::currentDateTime().addDays(-day)),
                              300 + day * 120, day * 40, 1800 + day * 300);
    // The four people cover different cases of a card: two with portraits, one whose name holds an
    // ampersand and a line break, and one without a role. The empty braces in the last two give an
    // invalid colour, which the loop below reads as "no portrait".
    const struct {
        const char* name;
        std::optional<CharacterRole> role;
        const char* description;
        QColor portrait;
    } cast[] = {
        {"Maren Holt", CharacterRole::protagonist, "Keeper of the last lighthouse on the Sable coast.",
         QColor(70, 110, 140)},
        {"Tobiah Venn", CharacterRole::antagonist, "A salvager who wants the light to fail.",
         QColor(140, 70, 60)},
        {"Old Salt & Pepper\nthe Second of His Name, Harbourmaster",
         CharacterRole::supportingCharacter,
         "Has seen every storm since the lamp was lit and talks about each of them at great length.",
         {}},
        {"Wren", std::nullopt, "A child who found the keeper's boat.", {}},
    };
    for (const auto& person : cast) {
        Character c;
        c.name = QString::fromUtf8(person.name);
        c.characterRole = person.role;
        c.description = QString::fromUtf8(person.description);
        if (person.portrait.isValid()) c.image = portrait(person.portrait);
        db.saveCharacter(c);
    }
    // Stamping comes last, because it dates only the rows that exist when it runs.
    distinctStamps(db, thirdScene);
}

// The middle column close up: the chapters with a header hovered (light and dark), the placeholder
// without a book, the characters and the relationships panel.
void saveMiddleColumn(QuilloryApp& app, MainWindow& window) {
    // Takes the column out of the main window and drives it through the shared model. The selected
    // book is kept and chosen again after the placeholder picture, and the section goes back to
    // the chapters at the end.
    ContentViewModel& vm = app.viewModel();
    auto* middle = window.findChild<MiddleBrowserView*>();
    const std::optional<Manuscript> book = vm.selectedManuscript();
    if (!middle || !book) {
        screens::skip(QStringLiteral("middle-*"), QStringLiteral("no middle column or no selected book"));
        return;
    }
    const QList<Chapter> chapters = vm.chapters(*book);
    if (!chapters.isEmpty()) vm.selectChapter(chapters.first());
    // The call is a toggle, so chapters that are already open are left out; toggling them would
    // close them.
    for (const Chapter& chapter : chapters)
        if (!vm.isChapterExpanded(*chapter.id)) vm.toggleChapterExpansion(*chapter.id);
    settle();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        settle();
        // The page is asked for again in each appearance, and the hover is left out if the column
        // shows something other than the chapter list.
        if (auto* list = qobject_cast<ChaptersListView*>(middle->page())) {
            QWidget* viewport = list->tree()->viewport();
            const QModelIndex header = list->model()->index(0, 0);
            const QPoint at = list->tree()->visualRect(header).center();
            // The event goes to the viewport, since that is the widget an item view takes pointer
            // events on. Its position is the middle of the first row, a chapter header, and the
            // old position of (-1, -1) makes it look as if the pointer has just come in.
            QHoverEvent hover(QEvent::HoverMove, at, viewport->mapToGlobal(at), QPointF(-1, -1));
            QCoreApplication::sendEvent(viewport, &hover);
        }
        save(middle, QStringLiteral("middle-chapters-") +
                         (scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark")));
    }
    app.appearance().setPreference(AppearancePreference::light);

    vm.selectManuscript(std::nullopt);
    save(middle, QStringLiteral("middle-placeholder"));
    vm.selectManuscript(book);

    vm.setMiddleSection(ContentViewModel::MiddleSection::characters);
    // The second character is selected when there is one, so the list shows a selected row below
    // an unselected one.
    if (vm.cast().characters().size() > 1) vm.cast().setSelectedCharacterId(vm.cast().characters().at(1).id);
    save(middle, QStringLiteral("middle-characters"));
    vm.setMiddleSection(ContentViewModel::MiddleSection::relationships);
    vm.cast().setRelationshipShowGroups(true);
    save(middle, QStringLiteral("middle-relationships"));
    vm.cast().setRelationshipShowGroups(false);
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
}

// The last row of every table when made: `drop` deletes every row stored since.
class LibraryMark {
  public:
    // Reads the highest rowid of each table now. The list covers the tables that exist at this
    // moment, so one created later is not touched by `drop`. Rows that are only changed after the
    // mark are not put back either.
    explicit LibraryMark(DatabaseManager& db) : db_(db) {
        db_.queue().read([this](Database& d) {
            const auto names = d.prepare(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
            while (names->executeStep()) {
                const QString table = QString::fromStdString(names->getColumn(0).getString());
                // `max(rowid)` of an empty table is null, not a number. It is recorded as 0, so
                // `drop` then removes every row the table has gained.
                const SqlValue last =
                    d.scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(Database::quoted(table)));
                last_.insert(table, std::holds_alternative<qint64>(last) ? std::get<qint64>(last) : 0);
            }
        });
    }
    void drop() const {
        db_.queue().write([this](Database& d) {
            d.execute(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
            for (auto it = last_.cbegin(); it != last_.cend(); ++it)
                d.execute(QStringLiteral("DELETE FROM %1 WHERE rowid > ?").arg(Database::quoted(it.key())),
                          {it.value()});
        });
    }

  private:
    // Only a reference is held, so the library has to outlive the mark.
    DatabaseManager& db_;
    // Table name to the highest rowid at the time of the mark, 0 for an empty table.
    QHash<QString, qint64> last_;
};

// An export folder as a library export writes it: `_raw/quillory.db` with two books and a cast, and
// `_raw/Images`; `newer` marks it as written by a later version.
QString writeExport(const QString& root, bool newer) {
    // Builds a real library inside the export folder instead of copying one, so the import sheet
    // finds a database with the current tables. `library` is released on return, before the sheet
    // opens the folder.
    const QString raw = root + QStringLiteral("/_raw");
    QDir().mkpath(raw + QStringLiteral("/Images"));
    const std::unique_ptr<DatabaseManager> library = DatabaseManager::openAt(raw);
    // Each book gets one chapter with one scene. The saves go from the outside in, because each
    // row needs the id that the save before it returned.
    for (const char* title : {"Harbour of Glass", "The Winter Orchard"}) {
        Manuscript book;
        book.title = QString::fromUtf8(title);
        book = library->saveManuscript(book);
        Chapter chapter;
        chapter.manuscriptId = *book.id;
        chapter.title = QStringLiteral("Arrivals");
        chapter.chapterOrder = 1;
        chapter = library->saveChapter(chapter);
        Scene scene;
        scene.chapterId = *chapter.id;
        scene.content =
            QStringLiteral("The ferry came in under a sky the colour of pewter, and nobody waited.");
        scene.sceneOrder = 1;
        library->saveScene(scene);
    }
    for (const char* name : {"Maren", "Ilse Varga", "Tobiah"}) {
        Character character;
        character.name = QString::fromUtf8(name);
        library->saveCharacter(character);
    }
    // The export is made to look newer by recording a migration this application does not have.
    // The tables themselves stay the same, so only the recorded name sets the two exports apart.
    if (newer)
        library->queue().write([](Database& db) {
            db.execute(QStringLiteral(
                R"(INSERT INTO "grdb_migrations" ("identifier") VALUES ('v31_futureTables'))"));
        });
    screens::makeRealistic(*library);
    return root;
}

// The steps of the import sheet and the formats and failure of the export sheet.
void exchangeSheets(ContentViewModel& vm, MainWindow& window, const QString& suffix, const QString& exports) {
    // Walks the import sheet through its steps in the order a user meets them, then the export
    // sheet. `exports` has to hold the three folders that the picker below names, and `suffix`
    // keeps the two appearances' files apart.
    vm.setShowImport(true);
    settle();
    if (auto* sheet = window.findChild<ImportView*>()) {
        save(sheet, QStringLiteral("sheet-import-choose-") + suffix);
        QString picked = exports + QStringLiteral("/Newer Export");
        // The picker holds `picked` by reference, so assigning another path is enough to send the
        // next `chooseFolder` elsewhere. `picked` therefore has to live as long as the sheet may
        // call the picker, and no file dialog opens.
        sheet->setPicker([&picked](QWidget*) { return std::optional<QString>(picked); });
        sheet->chooseFolder();
        save(sheet, QStringLiteral("sheet-import-newer-") + suffix);
        // The sheet is taken back to its first step, so the refusal of the newer export is gone
        // before the next folder is chosen.
        sheet->reset();
        picked = exports + QStringLiteral("/Not An Export");
        sheet->chooseFolder();
        save(sheet, QStringLiteral("sheet-import-not-found-") + suffix);
        picked = exports + QStringLiteral("/Harbour Export");
        sheet->chooseFolder();
        save(sheet, QStringLiteral("sheet-import-preview-") + suffix);
        sheet->runImport();
        // The picture is taken straight after the import starts, without waiting, to catch the
        // progress state. The result is then waited for. The lambda uses `resultView` without a
        // check, so that widget has to exist, hidden, from the start.
        screens::savePictureNow(sheet, QStringLiteral("sheet-import-importing-") + suffix);
        screens::settleUntil(
            [&] { return sheet->findChild<QWidget*>(QStringLiteral("resultView"))->isVisible(); });
        save(sheet, QStringLiteral("sheet-import-result-") + suffix);
    }
    vm.setShowImport(false);
    settle(300);  // the reload after the import

    vm.setShowExport(true);
    settle();
    if (auto* sheet = window.findChild<ExportOptionsView*>()) {
        // One picture per format, named after the file extension, so a PDF in the light pass gives
        // `sheet-export-pdf-light`. A new format gets its picture without a change here.
        for (ExportFormat format : allCases<ExportFormat>()) {
            sheet->setSelectedFormat(format);
            save(sheet, QStringLiteral("sheet-export-") + fileExtension(format) + u'-' + suffix);
        }
        // A folder nobody may write into.
        sheet->setPrompts({[](QWidget*, const QString& name, ExportFormat) {
                               return std::optional<QString>(QStringLiteral("/sys/") + name);
                           },
                           [](const QString&) {}});
        // A PDF takes its worker long enough to be drawn while it runs; its answer is an event.
        sheet->setSelectedFormat(ExportFormat::pdf);
        sheet->runExport();
        screens::savePictureNow(sheet, QStringLiteral("sheet-export-exporting-") + suffix);
        // The pointer is filled from inside the waiting condition, so it is set exactly when the
        // alert has been found. The wait can also end without one, and the branch below then
        // records a skip.
        QMessageBox* alert = nullptr;
        screens::settleUntil(
            [&] { return (alert = sheet->findChild<QMessageBox*>(QStringLiteral("exportFailedAlert"))); });
        // The sheet itself is back as it was before the press; the alert carries the failure.
        if (alert) {
            save(alert, QStringLiteral("sheet-export-failed-alert-") + suffix);
            alert->close();
        } else {
            screens::skip(QStringLiteral("sheet-export-failed-alert-") + suffix, QStringLiteral("no alert"));
        }
    }
    vm.setShowExport(false);
    settle();
}

// The plot board of a book without an outline (the template picker), then after "3-Act Structure"
// with two scene cards under the first beat, one selected; light and dark; and its two sheets. Each
// appearance gets a new board: without a running event loop, shown widgets miss a palette change.
void saveOutlineBoard(QuilloryApp& app) {
    // Clears the outline of the science-fiction book at the start of each pass and once more at
    // the end, so the pictures do not depend on an outline left there before. The book that was
    // selected is chosen again last.
    ContentViewModel& vm = app.viewModel();
    const std::optional<Manuscript> before = vm.selectedManuscript();
    for (const Manuscript& book : vm.manuscripts())
        if (screens::holds(book.title, QStringLiteral("Starfall Drift"))) vm.selectManuscript(book);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const bool light = scheme == ColorScheme::light;
        app.appearance().setPreference(light ? AppearancePreference::light : AppearancePreference::dark);
        const QString suffix = light ? QStringLiteral("-light") : QStringLiteral("-dark");
        // Without an outline the board shows the template picker. The second pass needs this too,
        // since the first leaves a whole structure behind.
        vm.outline().clearAllOutlineItems();
        OutlineBoardView board(vm.outline());
        board.resize(1100, 760);
        board.show();
        save(&board, QStringLiteral("outline-picker") + suffix);
        // `value(1)` is the second template, or null if there are fewer, and then the hover
        // pictures are simply left out.
        if (TemplateCard* card = board.templatePicker()->cards().value(1)) {
            saveMidway(&board, QStringLiteral("outline-picker-hover-midway") + suffix, 75,
                       [card] { card->setHovered(true); });
            save(&board, QStringLiteral("outline-picker-hover") + suffix);
            card->setHovered(false);
        }

        vm.outline().applyStructureTemplate(StructureTemplate::threeAct);
        // `first` is a copy of the opening beat. The scenes are added under it, and its id is used
        // again further down to find its children for the edit sheet.
        const OutlineItem first = vm.outline().topLevelItems().first();
        // `addScene` hands back a copy of the stored scene. Changes to that copy count only once
        // `updateOutlineItem` has stored them, and the selection is made after that.
        if (auto scene = vm.outline().addScene(first)) {
            scene->synopsis = screens::writtenProse(
                QStringLiteral("Maren finds the logbook her grandfather hid under the lamp-room floor."));
            vm.outline().updateOutlineItem(*scene);
            board.toggleSelection(*scene);
        }
        if (auto scene = vm.outline().addScene(first)) {
            scene->title = screens::writtenTitle(QStringLiteral("A Ship Without Lights"));
            // The second scene gets a teller, unless the library has no characters. The two cards
            // then show the difference between a scene with and without a point of view.
            if (!vm.cast().characters().isEmpty()) scene->povCharacterId = vm.cast().characters().first().id;
            vm.outline().updateOutlineItem(*scene);
        }
        save(&board, QStringLiteral("outline-corkboard") + suffix);
        // A second card chosen brings "Fill the Gap"; the one chosen before stays alone after.
        saveMidway(&board, QStringLiteral("outline-fill-gap-midway") + suffix, 175,
                   [&] { board.toggleSelection(first); });
        save(&board, QStringLiteral("outline-corkboard-two-chosen") + suffix);
        // A second toggle takes the beat out again, leaving the scene card as the only one chosen.
        // "Fill the Gap" further down counts on exactly that.
        board.toggleSelection(first);
        board.setViewMode(OutlineViewMode::timeline);
        save(&board, QStringLiteral("outline-timeline") + suffix);
        board.setViewMode(OutlineViewMode::corkboard);
        {
            // More scenes than the row holds, some titled longer than a card.
            QList<OutlineItem> added;
            for (const char* title :
                 {"The Keeper's Second Logbook and What It Leaves Out", "Fog Bell", "Salt in the Lamp Oil",
                  "The Harbour Master Lies to Everyone at the Inquest", "Night Crossing", "Wren Alone"})
                if (auto scene = vm.outline().addScene(first)) {
                    scene->title = screens::writtenTitle(QString::fromUtf8(title));
                    vm.outline().updateOutlineItem(*scene);
                    // The extra scenes are remembered so that just these six are deleted again.
                    // With the two from before, the first beat holds eight while the pictures are
                    // taken.
                    added.append(*scene);
                }
            // The narrower board makes the row overflow sooner. Its width goes back to 1100 before
            // the extra scenes are removed.
            board.resize(1000, 760);
            save(&board, QStringLiteral("outline-corkboard-many") + suffix);
            board.setViewMode(OutlineViewMode::timeline);
            save(&board, QStringLiteral("outline-timeline-many") + suffix);
            board.setViewMode(OutlineViewMode::corkboard);
            board.resize(1100, 760);
            for (const OutlineItem& scene : added) vm.outline().deleteOutlineItem(scene);
        }
        {
            OutlineListView list(vm.outline());
            list.resize(320, 760);
            list.show();
            // The first row is the beat with the scenes. It is opened so the list shows the nested
            // level too.
            list.tree()->expand(list.model()->index(0, 0));
            save(&list, QStringLiteral("outline-list") + suffix);
            LearningGuideView guide(vm.outline(), StructureTemplate::herosJourney);
            guide.resize(900, 1400);
            guide.show();
            save(&guide, QStringLiteral("learning-guide") + suffix);
        }
        board.openPacing();
        // The sheet pointer is asked for each time and may be null, so a board that opens no sheet
        // costs this picture but not the ones after it. `done(Rejected)` closes the sheet without
        // accepting anything.
        if (board.aiSheet()) save(board.aiSheet(), QStringLiteral("sheet-outline-pacing") + suffix);
        if (board.aiSheet()) board.aiSheet()->done(QDialog::Rejected);
        settle();
        // The scene chosen near the start of the pass is still selected, so choosing the second
        // beat makes two, which is what "Fill the Gap" needs.
        board.toggleSelection(vm.outline().topLevelItems().at(1));
        board.openFillGap();
        if (board.aiSheet()) save(board.aiSheet(), QStringLiteral("sheet-outline-fill-gap") + suffix);
        if (board.aiSheet()) board.aiSheet()->done(QDialog::Rejected);
        settle();
        // The add and edit sheets are drawn in the light pass only.
        if (!light) continue;

        board.openAddSheet();
        if (board.addSheet()) save(board.addSheet(), QStringLiteral("sheet-outline-add"));
        if (board.addSheet()) board.addSheet()->reject();
        settle();
        // The first child of the first beat is the scene with the synopsis. `first()` needs at
        // least one child, so this rests on the scenes added above.
        board.openEditor(vm.outline().childItems(*first.id).first());
        if (board.editSheet()) save(board.editSheet(), QStringLiteral("sheet-outline-edit"));
        if (board.editSheet()) board.editSheet()->reject();
        settle();
    }
    app.appearance().setPreference(AppearancePreference::light);
    vm.outline().clearAllOutlineItems();
    vm.selectManuscript(before);
}

// A six-chapter book with story dates (a flashback among them), shown in story time on its second
// page and its first, light and dark, and a card's "Story Time" popover.
void saveTimeline(QuilloryApp& app) {
    // Uses a library of its own in a temporary folder, so the app's books keep their dates. The
    // declaration order matters: objects are destroyed in reverse, so views and model go before
    // the database, and the database before its folder.
    QTemporaryDir folder;
    const std::unique_ptr<DatabaseManager> library = DatabaseManager::openAt(folder.path());
    Manuscript book;
    book.title = QStringLiteral("The Salt Road");
    book = library->saveManuscript(book);
    Character maren;
    maren.name = QStringLiteral("Maren Holt");
    maren = library->saveCharacter(maren);
    const char* chapterTitles[] = {"The Lamp Room",
                                   "Low Tide",
                                   "What the Salvager Knew",
                                   "A Winter Twenty Years Gone",
                                   "Signals",
                                   "The Long Night of the Sable Coast"};
    // One row per scene, in reading order. A null label together with an empty key leaves "Ledger"
    // without a story date. The key of -200 puts the flashback before everything else in story
    // time, though it stands in the fourth chapter.
    const struct {
        const char* title;
        const char* summary;
        const char* label;
        std::optional<qint64> key;
        ContentStatus status;
        int words;
    } scenes[] = {
        {"Oil and glass", "Maren trims the wick before the storm.", "Day 1, dusk", 10,
         ContentStatus::complete, 1800},
        {"The knock", "", "Day 1, night", 12, ContentStatus::revision, 950},
        {"Wreckage", "Tobiah drags a crate above the tide line and will not say what is inside.", "Day 2", 20,
         ContentStatus::draft, 2400},
        {"Ledger", "", nullptr, std::nullopt, ContentStatus::draft, 0},
        {"Her father's hands", "The first winter at the light, seen through a child's eyes.",
         "Twenty years earlier", -200, ContentStatus::revision, 3100},
        {"A dead signal", "", "Day 3", 30, ContentStatus::cut, 400},
        {"Morse", "Wren spells a word she should not know.", "Day 3, later", 31, ContentStatus::draft, 1250},
        {"The lamp goes dark", "", "Day 4", 40, ContentStatus::draft, 2020},
    };
    // The chapter index for each row of `scenes`, by position: rows 0 and 1 go to the first
    // chapter, rows 5 and 6 to the fifth. Both arrays have to stay the same length.
    const int chapterOf[] = {0, 0, 1, 2, 3, 4, 4, 5};
    QList<Chapter> chapters;
    for (int i = 0; i < 6; ++i) {
        Chapter chapter;
        chapter.manuscriptId = *book.id;
        chapter.chapterOrder = i + 1;
        chapter.title = QString::fromUtf8(chapterTitles[i]);
        chapters.append(library->saveChapter(chapter));
    }
    // The order counts through the whole book from 1 to 8 and does not start again in each
    // chapter.
    qint64 order = 0;
    for (int i = 0; i < int(std::size(scenes)); ++i) {
        Scene scene;
        scene.chapterId = *chapters[chapterOf[i]].id;
        scene.sceneOrder = ++order;
        scene.title = QString::fromUtf8(scenes[i].title);
        scene.summary = QString::fromUtf8(scenes[i].summary);
        scene.status = scenes[i].status;
        // The phrase has three words, so it is repeated a third as often as the wanted count: 1800
        // gives 600 repeats and 1800 words. Counts that three does not divide come out slightly
        // lower, so 950 gives 316 repeats and 948 words. Zero gives an empty scene.
        scene.content = QStringLiteral("salt and light ").repeated(scenes[i].words / 3).trimmed();
        // Scenes 0, 3 and 6 get a teller, so the pictures hold cards with and without a point of
        // view.
        if (i % 3 == 0) scene.povCharacterId = maren.id;
        scene = library->saveScene(scene);
        // The story date is stored by a call of its own, which needs the scene's id and so has to
        // follow the save. A label and a key can each be absent.
        library->updateSceneStoryDate(
            *scene.id, scenes[i].label ? std::optional(QString::fromUtf8(scenes[i].label)) : std::nullopt,
            scenes[i].key);
    }
    screens::makeRealistic(*library);
    // The book is read again because the stored row may have changed since it was saved. If it
    // cannot be read, the copy at hand serves.
    book = library->fetchManuscript(*book.id).value_or(book);
    // A second model on the temporary library. The app itself is used here only for its
    // appearance, so its selection is not disturbed.
    ContentViewModel model(*library);
    model.loadInitialDataNow();
    model.selectManuscript(book);
    // This has to be a named object: it lives until the function returns, while a temporary would
    // be gone at the end of this line.
    const screens::KeyboardModel keyboard(model);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const bool light = scheme == ColorScheme::light;
        app.appearance().setPreference(light ? AppearancePreference::light : AppearancePreference::dark);
        TimelineView view(model.outline());
        view.resize(1180, 760);
        view.show();
        settle();
        // Story time is set before paging, since the pages meant here are those of that mode. The
        // second page is drawn first and the view then goes back, so the backward step is used as
        // well.
        view.setTimelineMode(TimelineMode::storyTime);
        view.showNextPage();
        save(&view, QStringLiteral("timeline-story-time-page-2-") +
                        (light ? QStringLiteral("light") : QStringLiteral("dark")));
        view.showPreviousPage();
        save(&view, QStringLiteral("timeline-story-time-") +
                        (light ? QStringLiteral("light") : QStringLiteral("dark")));
        if (light) {
            // The second card is taken, or null if there are fewer. `continue` then goes on to the
            // dark pass and gives up only the popover.
            auto* card = view.findChildren<TimelineSceneCard*>().value(1);
            if (!card) continue;
            card->openStoryDatePopover();
            save(card->storyDatePopover(), QStringLiteral("timeline-story-date-popover"));
            card->storyDatePopover()->hide();
        }
    }
    app.appearance().setPreference(AppearancePreference::light);
    // With no book selected, a new view on the same model shows the empty state.
    model.selectManuscript(std::nullopt);
    TimelineView empty(model.outline());
    empty.resize(900, 560);
    empty.show();
    save(&empty, QStringLiteral("timeline-empty"));
}

// Three viewpoints over twelve scenes (a run of three, a scene without a teller, one voice gone long),
// the screen-time and scene-order tabs light and dark, and the empty book.
void savePOVManager(QuilloryApp& app) {
    // Like `saveTimeline`, this fills a library of its own in a temporary folder and puts a second
    // model on it. The tables below refer to each other by index, so inserting a row in one means
    // checking the others.
    QTemporaryDir folder;
    const std::unique_ptr<DatabaseManager> library = DatabaseManager::openAt(folder.path());
    Manuscript book;
    book.title = QStringLiteral("The Salt Road");
    book = library->saveManuscript(book);
    // Ids in the order the names are saved. The tables below name people by their place here: 0 is
    // Maren Holt, 1 Tobiah Crane, 2 Wren.
    QList<qint64> cast;
    for (const char* name : {"Maren Holt", "Tobiah Crane", "Wren"}) {
        Character character;
        character.name = QString::fromUtf8(name);
        cast.append(*library->saveCharacter(character).id);
    }
    const char* chapterTitles[] = {"The Lamp Room", "Low Tide", "What the Salvager Knew", "Signals"};
    const struct {
        const char* title;
        int teller;  // index into the cast; -1: none
        // Free text as a writer might type it: single words in upper and lower case, longer
        // phrases, and nothing at all. The scene-order pictures thereby show more than one
        // spelling of the same level.
        const char* conflict;
        int words;
    } scenes[] = {
        {"A light in the window", 2, "", 900},
        {"Oil and glass", 0, "Moderate", 1800},
        {"The knock", 0, "High — the door gives", 950},
        {"Wreckage above the tide line", 0, "calm", 2400},
        {"What Tobiah carried", 1, "Intense", 1400},
        {"Ledger", -1, "", 600},
        {"Her father's hands", 0, "medium", 3100},
        {"A dead signal", 1, "", 400},
        {"Morse", 0, "Simmering", 1250},
        {"The salvager's price", 1, "high stakes", 1700},
        {"The lamp goes dark", 0, "", 2020},
        {"Low water", 1, "moderate", 1100},
    };
    // Story dates: Maren twice at one dawn is the clash.
    const struct {
        const char* label;
        // Rows match `scenes` by position. Three scenes share the key 20: rows 2 and 3 are both
        // told by Maren and row 4 by Tobiah, which makes her the one in two places. A null label
        // leaves the scene undated, and its key is then not read.
        qint64 key;
    } dates[] = {
        {"Day 1 — Evening", 10},
        {"Day 1 — Evening", 10},
        {"Day 2 — Dawn", 20},
        {"Day 2 — Dawn", 20},
        {"Day 2 — Dawn", 20},
        {"Day 2 — Noon", 25},
        {"Day 3", 30},
        {"Day 3", 30},
        {nullptr, 0},
        {"Day 4 — Low tide", 40},
        {"Day 4 — Low tide", 40},
        {nullptr, 0},
    };
    QList<qint64> sceneIds;
    QList<Chapter> chapters;
    for (int i = 0; i < 4; ++i) {
        Chapter chapter;
        chapter.manuscriptId = *book.id;
        chapter.chapterOrder = i + 1;
        chapter.title = QString::fromUtf8(chapterTitles[i]);
        chapters.append(library->saveChapter(chapter));
    }
    for (int i = 0; i < int(std::size(scenes)); ++i) {
        Scene scene;
        // Twelve scenes fall into four chapters of three: `i / 3` picks the chapter and `i % 3 +
        // 1` the place in it. Scene 7 becomes the second scene of the third chapter. Here the
        // order starts again in each chapter.
        scene.chapterId = *chapters[i / 3].id;
        scene.sceneOrder = i % 3 + 1;
        scene.title = QString::fromUtf8(scenes[i].title);
        scene.conflict = QString::fromUtf8(scenes[i].conflict);
        // Three words per repeat, as in the timeline's book, so the text has the wanted number of
        // words rounded down to a multiple of three.
        scene.content = QStringLiteral("salt and light ").repeated(scenes[i].words / 3).trimmed();
        if (scenes[i].teller >= 0) scene.povCharacterId = cast[scenes[i].teller];
        if (dates[i].label) {
            scene.storyDateLabel = QString::fromUtf8(dates[i].label);
            scene.storySortKey = dates[i].key;
        }
        // The ids are collected in table order, so the knowledge entries below can name a scene by
        // its index.
        sceneIds.append(*library->saveScene(scene).id);
    }
    // Four pieces of knowledge and who holds them.
    const struct {
        const char* title;
        KnowledgeCategory category;
        const char* notes;
        int scene;                  // index into the scenes; -1: none
        // Together the entries cover the variations: a secret with both sides filled, a clue
        // without notes, an entry tied to no scene, and one that nobody knows yet.
        QList<int> known, unaware;  // indexes into the cast
    } knowledge[] = {
        {"Maren's father was the salvager",
         KnowledgeCategory::secret,
         "Tobiah found the ledger in the wreck and has said nothing.\nMaren learns it from the hands.",
         6,
         {1},
         {0, 2}},
        {"The lamp was put out on purpose", KnowledgeCategory::clue, "", 10, {2}, {0}},
        {"The debt on the lighthouse", KnowledgeCategory::backstory, "", -1, {0, 1}, {}},
        {"A storm in three days", KnowledgeCategory::prophecy, "Wren's dream.", 0, {}, {1, 2, 0}},
    };
    for (const auto& k : knowledge) {
        POVKnowledgeEntry entry;
        entry.manuscriptId = *book.id;
        entry.title = QString::fromUtf8(k.title);
        entry.category = k.category;
        entry.notes = QString::fromUtf8(k.notes);
        // An index of -1 leaves the scene unset instead of looking it up.
        if (k.scene >= 0) entry.sceneId = sceneIds[k.scene];
        for (int i : k.known) entry.knownByCharacterIds.append(cast[i]);
        for (int i : k.unaware) entry.unknownToCharacterIds.append(cast[i]);
        library->savePOVKnowledgeEntry(entry);
    }
    screens::makeRealistic(*library);
    book = library->fetchManuscript(*book.id).value_or(book);
    ContentViewModel model(*library);
    model.loadInitialDataNow();
    model.selectManuscript(book);
    const screens::KeyboardModel keyboard(model);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        POVManagerView view(model.threads());
        view.resize(1180, 900);
        view.show();
        save(&view, QStringLiteral("pov-screen-time-") + suffix);
        view.setSelectedTab(POVTab::sceneOrder);
        save(&view, QStringLiteral("pov-scene-order-") + suffix);
        view.setSelectedTab(POVTab::timelineSync);
        save(&view, QStringLiteral("pov-timeline-sync-") + suffix);
        // The chosen entry lives in the model, not in the view, so it outlasts the view of the
        // pass before. Without this the dark map would open with the detail already showing.
        model.threads().setSelectedPOVKnowledgeEntry(std::nullopt);
        view.setSelectedTab(POVTab::knowledge);
        save(&view, QStringLiteral("pov-knowledge-map-") + suffix);
        model.threads().setSelectedPOVKnowledgeEntry(model.threads().povKnowledgeEntries().constFirst());
        save(&view, QStringLiteral("pov-knowledge-detail-") + suffix);
        if (auto* map = view.findChild<KnowledgeMapView*>()) {
            // The sheet is opened on a stored entry and then rejected, so the entry stays as it
            // was.
            map->openEditSheet(model.threads().povKnowledgeEntries().constFirst());
            if (KnowledgeEntrySheet* sheet = map->sheet()) {
                save(sheet, QStringLiteral("sheet-knowledge-entry-") + suffix);
                sheet->reject();
            }
        }
    }
    app.appearance().setPreference(AppearancePreference::light);
    // The lambda builds a new view on each call. It opens with the detail because the first entry
    // is still selected in the model, as the loop above left it.
    screens::compareSwitchedPart(app, screens::madePart(
                                          QStringLiteral("pov-knowledge-detail"),
                                          [&model] {
                                              auto* view = new POVManagerView(model.threads());
                                              view->setSelectedTab(POVTab::knowledge);
                                              return view;
                                          },
                                          QSize(1180, 900)));
    // From here on the model has no book, and one view is taken through its four tabs to show each
    // empty state.
    model.selectManuscript(std::nullopt);
    POVManagerView empty(model.threads());
    empty.resize(1000, 640);
    empty.show();
    save(&empty, QStringLiteral("pov-screen-time-empty"));
    empty.setSelectedTab(POVTab::sceneOrder);
    save(&empty, QStringLiteral("pov-scene-order-empty"));
    empty.setSelectedTab(POVTab::timelineSync);
    save(&empty, QStringLiteral("pov-timeline-sync-empty"));
    empty.setSelectedTab(POVTab::knowledge);
    save(&empty, QStringLiteral("pov-knowledge-map-empty"));
}

// Five hints of the selected book: overview, detail, both sheets and the sidebar list, light and dark.
void saveForeshadowing(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    // The timeline is loaded first, because its items are where the scene ids for the hints come
    // from.
    vm.outline().loadTimeline();
    const QList<OutlineArea::TimelineItem> items = vm.outline().timelineItems();
    // The hints below use scene indexes 0 to 3, so with fewer than four scenes some setups and
    // payoffs would fall on the same scene.
    if (items.size() < 4 || !vm.selectedManuscript()) {
        screens::skip(QStringLiteral("foreshadowing-*"),
                      QStringLiteral("fewer than four scenes in the selected book"));
        return;
    }
    // The modulo keeps any index inside the list. `items` was copied before the title change
    // below, which does no harm, since only the ids are read from it.
    const auto sceneAt = [&](int i) { return *items.at(i % items.size()).scene.id; };
    // The scene two hints are set up in, the edited one among them, titled in a tall script the scene
    // pickers show.
    if (screens::realisticLibrary())
        if (std::optional<Scene> scene = DatabaseManager::shared().fetchScene(sceneAt(0))) {
            scene->title = screens::devanagariSceneTitle();
            DatabaseManager::shared().saveScene(*scene);
            vm.outline().loadTimeline();
        }
    // The rows cover planted, paid-off and abandoned hints, with and without a payoff scene, and
    // "Kitchen gossip" stands for a category the writer made up.
    const struct {
        const char* text;
        const char* category;
        ForeshadowingStatus status;
        int setup;
        int payoff;  // -1: none
        const char* notes;
    } hints[] = {
        {"The locked drawer in the study that nobody has opened since the fire", "Chekhov's Gun",
         ForeshadowingStatus::planted, 0, -1, "Open it in the last act."},
        {"Mara hums the lullaby her mother sang", "Callback", ForeshadowingStatus::planted, 1, 3, ""},
        {"The raven on the gatepost", "Symbolism", ForeshadowingStatus::paidOff, 0, 2,
         "The raven returns when the gate finally opens."},
        {"A stranger asks about the old mill", "Red Herring", ForeshadowingStatus::abandoned, 2, -1, ""},
        {"The cook knows more than she says", "Kitchen gossip", ForeshadowingStatus::planted, 1, -1, ""},
    };
    for (const auto& h : hints) {
        Foreshadowing hint;
        hint.manuscriptId = *vm.selectedManuscript()->id;
        hint.hintText = screens::writtenTitle(QString::fromUtf8(h.text));
        hint.category = QString::fromUtf8(h.category);
        hint.status = h.status;
        hint.setupSceneId = sceneAt(h.setup);
        if (h.payoff >= 0) hint.payoffSceneId = sceneAt(h.payoff);
        hint.notes = screens::writtenProse(QString::fromUtf8(h.notes));
        vm.threads().saveForeshadowing(hint);
    }
    vm.setMiddleSection(ContentViewModel::MiddleSection::foreshadowing);
    settle();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        // The overview appears only while no hint is selected. The light pass ends with one
        // selected, so the dark pass has to clear it again.
        vm.threads().selectForeshadowing(std::nullopt);
        save(&window, QStringLiteral("foreshadowing-overview-") + suffix);
        // The keyboard on the header's gold button, as Tab leaves it.
        if (auto* plant = window.findChild<QPushButton*>(QStringLiteral("plantHint"))) {
            // `TabFocusReason` tells the button that the focus came from the keyboard, which
            // styles may use when they decide whether to draw a focus mark. The focus is taken off
            // again before the next picture.
            plant->setFocus(Qt::TabFocusReason);
            save(&window, QStringLiteral("foreshadowing-overview-keyboard-") + suffix);
            plant->clearFocus();
        }
        // Among the hints added here only the raven is paid off, and it has both a setup and a
        // payoff scene and notes, so its detail is filled in. If several match, the last one stays
        // selected.
        for (const Foreshadowing& hint : vm.threads().foreshadowing())
            if (hint.status == ForeshadowingStatus::paidOff) vm.threads().selectForeshadowing(hint);
        save(&window, QStringLiteral("foreshadowing-detail-") + suffix);
        const QSize size = window.size();
        // The same detail at the smallest window. The earlier size comes back before the sidebar
        // is drawn.
        window.resize(1000, 700);
        save(&window, QStringLiteral("foreshadowing-detail-1000x700-") + suffix);
        window.resize(size);
        if (auto* middle = window.findChild<MiddleBrowserView*>())
            save(middle, QStringLiteral("foreshadowing-sidebar-") + suffix);
    }
    app.appearance().setPreference(AppearancePreference::light);
    // The manager is the parent of the sheets below, and it is in the window only while this
    // section is open. That is why the section changes back at the very end.
    auto* manager = window.findChild<ForeshadowingManagerView*>();
    if (!manager) {
        screens::skip(QStringLiteral("sheet-foreshadowing-*"),
                      QStringLiteral("no foreshadowing manager shown"));
        return;
    }
    for (const bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        const QString suffix = dark ? QStringLiteral("-dark") : QString();
        // The sheets are local objects with a parent. They are destroyed at the end of each pass,
        // before the manager, and each takes itself out of the parent's list, so none is deleted
        // twice. An empty second argument means a new hint, a given one means editing it.
        ForeshadowingEditSheet plant(vm.threads(), std::nullopt, manager);
        plant.show();
        save(&plant, QStringLiteral("sheet-foreshadowing-plant") + suffix);
        ForeshadowingEditSheet edit(vm.threads(), vm.threads().foreshadowing().constLast(), manager);
        edit.show();
        save(&edit, QStringLiteral("sheet-foreshadowing-edit") + suffix);
        ForeshadowingPayoffSheet payoff(vm.threads(), vm.threads().foreshadowing().constFirst(), manager);
        payoff.show();
        save(&payoff, QStringLiteral("sheet-foreshadowing-payoff") + suffix);
    }
    app.appearance().setPreference(AppearancePreference::light);
    vm.threads().selectForeshadowing(std::nullopt);
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
}

// The character dossier full (three photos, every section) and bare, a photo enlarged, and the edit
// form, light and dark.
void saveCharacterDossier(QuilloryApp& app) {
    // Two characters are added to the app's own library and stay there, so later areas find them
    // in the cast.
    ContentViewModel& vm = app.viewModel();
    Character full;
    full.name = screens::writtenName(QStringLiteral("Maren Ashdown"));
    full.characterRole = CharacterRole::protagonist;
    full.age = 34;
    full.occupation = QStringLiteral("Lighthouse keeper");
    full.description = screens::writtenProse(
        QStringLiteral("The last keeper of the Sallow Point light, stubborn as the rock it stands on."));
    full.traits = {QStringLiteral("Stubborn"), QStringLiteral("Watchful"), QStringLiteral("Dry-humoured"),
                   QStringLiteral("Loyal"), QStringLiteral("Afraid of the dark she keeps out")};
    full.background = screens::writtenProse(QStringLiteral(
        "Raised on the point by her grandmother, who kept the lamp for forty years. Maren left once, for the "
        "city, and came back when the letters stopped."));
    full.goals = screens::writtenProse(QStringLiteral("Keep the light burning until the relief ship comes."));
    full.fears =
        screens::writtenProse(QStringLiteral("That the light keeps something out, and that it is failing."));
    full.secrets = screens::writtenProse(
        QStringLiteral("She let the lamp go dark once, the night the Meridian was lost."));
    full.visualDescription =
        QStringLiteral("Wind-burnt, grey streak in dark hair, an oilskin older than she is.");
    full.speechPatterns = QStringLiteral("Short sentences. Calls the lamp \"her\". Never says goodbye.");
    full.notes = screens::writtenProse(QStringLiteral("Check the tide tables for chapter 9."));
    // Three separate imports, of which the first doubles as the main picture. The carousel and the
    // portrait therefore point at the same stored file.
    full.images = {portrait(QColor(70, 90, 120)), portrait(QColor(120, 80, 60)),
                   portrait(QColor(60, 110, 80))};
    full.image = full.images.first();
    // A character needs a row before it can be updated, so it is first created with a name and
    // description to obtain an id. The update then stores the remaining fields under that id.
    full.id = vm.cast().createNewCharacter(full.name, full.description)->id;
    full = *vm.cast().updateCharacter(full);
    Character bare =
        *vm.cast().createNewCharacter(screens::writtenName(QStringLiteral("Tessa Grove Lind")), QString());
    // The role is cleared explicitly, so the bare dossier has none whatever a new character starts
    // with.
    bare.characterRole.reset();
    bare = *vm.cast().updateCharacter(bare);

    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        CharacterDossierView dossier(vm.cast(), full, [] {});
        dossier.resize(1000, 1000);
        dossier.show();
        // Painting is what makes the view ask for its portraits, so it is painted once into
        // nothing. Waiting for the cache then lets the real picture show the photos instead of
        // placeholders. The same pair of calls follows each change of what is shown.
        dossier.grab();  // asks for the pictures
        PortraitCache::shared().waitForIdle();
        save(&dossier, QStringLiteral("dossier-full-") + suffix);
        CharacterDossierView empty(vm.cast(), bare, [] {});
        empty.resize(1000, 560);
        empty.show();
        save(&empty, QStringLiteral("dossier-bare-") + suffix);
        dossier.enlarge();
        dossier.grab();
        PortraitCache::shared().waitForIdle();
        save(&dossier, QStringLiteral("dossier-enlarged-") + suffix);
        // The enlarged photo is closed before editing starts, so it does not lie over the form.
        dossier.overlay()->requestClose();
        dossier.edit();
        dossier.grab();
        PortraitCache::shared().waitForIdle();
        save(&dossier, QStringLiteral("dossier-edit-") + suffix);
    }
    app.appearance().setPreference(AppearancePreference::light);
}

// A made-up landscape photo (sky, hills, a tower), imported as the user would.
QString landscape(const QColor& sky, const QColor& land) {
    // Painted from back to front. The sky fades over the upper 500 rows, the far hill tops out at
    // 480 and the near one at 520. The tower reaches down to 530, a few pixels below the near
    // hill's edge under it, so it does not float.
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient air(0, 0, 0, 500);
    air.setColorAt(0, sky.darker(130));
    air.setColorAt(1, sky.lighter(140));
    painter.fillRect(image.rect(), air);
    painter.setPen(Qt::NoPen);
    painter.setBrush(land.lighter(120));
    painter.drawEllipse(QPoint(300, 900), 700, 420);
    painter.setBrush(land);
    painter.drawEllipse(QPoint(950, 950), 650, 430);
    painter.setBrush(QColor(60, 50, 45));
    painter.drawRect(820, 330, 50, 200);
    painter.drawPolygon(QPolygon({QPoint(810, 335), QPoint(845, 280), QPoint(880, 335)}));
    painter.end();
    const QString file = QDir::home().filePath(QStringLiteral("quillory-screens-landscape.png"));
    image.save(file);
    auto stored = ImageStore::importPicture(file);
    QFile::remove(file);
    return stored.name.value_or(QString());
}

// The location dossier full (three photos, a pin, Markdown description) and bare, the full-screen
// viewer, and the edit form, light and dark.
void saveLocationDossier(QuilloryApp& app) {
    // Works like `saveCharacterDossier`: the location is created for its id, then filled and
    // updated, and both locations stay in the library for the areas after this one.
    ContentViewModel& vm = app.viewModel();
    Location full =
        *vm.cast().createNewLocation(screens::writtenName(QStringLiteral("Harrow's Reach")), QString());
    full.locationType = LocationType::city;
    // Bold, italic, a list and struck-through text in one description, so the dossier picture
    // shows how each kind of Markdown is drawn.
    full.description = screens::writtenProse(
        QStringLiteral("A **harbour city** of grey stone, built where the river *Sallow* meets the sea.\n"
                       "The bells of the sea-gate ring at every tide.\n\n"
                       "- The Tallow Docks\n- The Bell Tower\n- ~~The old mint~~ (burnt in the war)\n\n"
                       "Nobody goes to the north quay after dark."));
    full.notes = screens::writtenProse(
        QStringLiteral("Maren grew up on the north quay. Check the tide tables for chapter 9."));
    // Map positions in this run lie between 0 and 1. The edit form further down is given 1.5 to
    // show a refused one.
    full.mapX = 0.42;
    full.mapY = 0.615;
    full.images = {landscape(QColor(110, 150, 200), QColor(70, 110, 70)),
                   landscape(QColor(220, 150, 110), QColor(110, 90, 60)),
                   landscape(QColor(70, 80, 120), QColor(50, 70, 60))};
    full.image = full.images.first();
    full = *vm.cast().updateLocation(full);
    Location bare =
        *vm.cast().createNewLocation(screens::writtenName(QStringLiteral("The Nameless Moor")), QString());

    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        LocationDossierView dossier(vm.cast(), full);
        dossier.resize(1000, 900);
        dossier.show();
        dossier.grab();  // asks for the pictures
        PortraitCache::shared().waitForIdle();
        // Moving to the second photo asks for another picture, so painting and waiting have to be
        // done a second time before the save.
        dossier.carousel()->setSelection(1);
        dossier.grab();
        PortraitCache::shared().waitForIdle();
        save(&dossier, QStringLiteral("location-dossier-full-") + suffix);
        LocationDossierView empty(vm.cast(), bare);
        empty.resize(1000, 480);
        empty.show();
        save(&empty, QStringLiteral("location-dossier-bare-") + suffix);
        dossier.enlarge();
        dossier.grab();
        PortraitCache::shared().waitForIdle();
        save(&dossier, QStringLiteral("location-viewer-") + suffix);
        dossier.overlay()->requestClose();
        dossier.edit();
        dossier.editView()->descriptionEditor()->setSelectedRange({2, 14});
        dossier.grab();
        PortraitCache::shared().waitForIdle();
        save(&dossier, QStringLiteral("location-edit-") + suffix);
        // A separate form with wrong entries: no name, and a map position of 1.5. Both callbacks
        // do nothing, so the bare location stays unchanged whatever the form does.
        LocationEditView invalid(
            bare, [](const Location&) {}, [] {});
        invalid.resize(1000, 900);
        invalid.show();
        invalid.findChild<QCheckBox*>(QStringLiteral("placeOnMap"))->setChecked(true);
        invalid.findChild<QLineEdit*>(QStringLiteral("mapXField"))->setText(QStringLiteral("1.5"));
        invalid.findChild<QLineEdit*>(QStringLiteral("nameField"))->clear();
        save(&invalid, QStringLiteral("location-edit-invalid-") + suffix);
    }
    app.appearance().setPreference(AppearancePreference::light);
}

}  // namespace

// The inspector of the first scene with tags, an open, a resolved and a missing comment, and the
// reading sheet in both scopes; light and dark.
void inspectorAndReadingPictures(QuilloryApp& app, MainWindow& window) {
    // Prepares the open scene through the model and then draws an inspector of its own next to the
    // window. The second half moves to another book for the reading sheet and comes back through a
    // scope guard.
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    if (!vm.selectedManuscript() && !vm.manuscripts().isEmpty())
        vm.selectManuscript(vm.manuscripts().first());
    const QList<Chapter> chapters =
        vm.selectedManuscript() ? vm.chapters(*vm.selectedManuscript()) : QList<Chapter>();
    if (!chapters.isEmpty()) vm.selectChapter(chapters.first());
    settle();
    if (vm.selectedScene() && vm.selectedScene()->id) {
        const qint64 sceneId = *vm.selectedScene()->id;
        // Only the summary and the tags are named; the other fields of the details keep their
        // defaults. The realistic run adds further tags.
        vm.editor().storeSceneDetails(
            sceneId, {.summary = screens::writtenProse(QStringLiteral("The ferry docks; no one meets Ann.")),
                      .tags = QStringList{QStringLiteral("opening"), QStringLiteral("the river"),
                                          QStringLiteral("Ann's doubt"), QStringLiteral("weather")} +
                              (screens::realisticLibrary() ? screens::tallScriptTags() : QStringList())});
        const QString plain = decodePlainText(vm.selectedScene()->content);
        const QStringList words = plain.split(u' ', Qt::SkipEmptyParts);
        // More than four words are needed, because the fifth one is read below.
        if (words.size() > 4) {
            // Two neighbouring words make the open comment. With "The lamp had not gone" the
            // passage is "lamp had", at 4 with a length of 8, and the resolved one is "gone", at
            // 17 with a length of 4. `indexOf` finds the first occurrence, so a repeated word is
            // marked where it appears first.
            const QString open = words.at(1) + u' ' + words.at(2);
            vm.editor().addSceneComment(sceneId, {plain.indexOf(open), open.size()}, open,
                                        screens::writtenProse(QStringLiteral("Sharper image?")));
            const QString resolved = words.at(4);
            vm.editor().addSceneComment(sceneId, {plain.indexOf(resolved), resolved.size()}, resolved,
                                        screens::writtenProse(QStringLiteral("Foreshadow the fire.")));
            // The new comment is found again by its quoted text, because adding it returns nothing
            // that is kept here. This is a toggle, so it must hit the comment once.
            for (const SceneComment& c : vm.editor().sceneComments())
                if (c.quotedText == resolved) vm.editor().toggleSceneCommentResolved(c);
        }
        // The sixteen quoted characters are not taken from the scene. This comment stands for one
        // whose passage has been cut, and the inspector shows it as missing.
        vm.editor().addSceneComment(sceneId, {0, 16}, QStringLiteral("a line cut later"),
                                    screens::writtenProse(QStringLiteral("Keep the rhythm.")));
    }
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        if (!vm.selectedScene()) break;
        SceneInspectorView inspector(vm.editor(), *vm.selectedScene());
        inspector.resize(300, 820);
        inspector.show();
        settle();
        // Resolved comments sit behind a disclosure button. It is opened so they appear in the
        // picture.
        if (auto* disclosure = inspector.findChild<QToolButton*>(QStringLiteral("resolvedDisclosure")))
            disclosure->setChecked(true);
        // As tall as the window's detail column at each window size.
        for (const QSize& size : screens::windowSizes()) {
            inspector.resize(300, size.height());
            save(&inspector, (scheme == ColorScheme::light ? QStringLiteral("scene-inspector-light")
                                                           : QStringLiteral("scene-inspector-dark")) +
                                 screens::sizeSuffix(inspector.size()));
        }
    }
    // Reading the sample book, whose chapter has a title: the app-wide sheets read the fixture's book.
    const std::optional<Manuscript> writing = vm.selectedManuscript();
    const std::optional<Scene> open = vm.selectedScene();
    screens::chooseBook(app, QStringLiteral("The Dragon's Quest"));
    // The guard runs on every way out, including the `break` below. It reads book and scene from
    // the database by id, since the copies taken above may be out of date, and it opens nothing if
    // nothing was open before. The book goes first, because opening it may change the scene.
    const auto back = qScopeGuard([&] {
        if (const auto book =
                writing ? DatabaseManager::shared().fetchManuscript(*writing->id) : std::nullopt)
            vm.openManuscript(*book);
        if (const auto scene = open ? DatabaseManager::shared().fetchScene(*open->id) : std::nullopt)
            vm.selectScene(*scene);
        settle();
    });
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        // The sheet is opened and closed through the model's flag in each pass, so the dark
        // picture comes from a sheet newly opened in that appearance.
        vm.setShowContinuousRead(true);
        settle();
        auto* sheet = window.findChild<ContinuousReadView*>();
        if (!sheet) {
            screens::skip(QStringLiteral("sheet-reading-") + suffix,
                          QStringLiteral("no reading sheet opened"));
            break;
        }
        save(sheet, QStringLiteral("sheet-reading-chapter-") + suffix);
        sheet->setScope(ContinuousReadView::Scope::manuscript);
        save(sheet, QStringLiteral("sheet-reading-manuscript-") + suffix);
        vm.setShowContinuousRead(false);
        settle();
    }
    app.appearance().setPreference(AppearancePreference::light);
}

namespace {

// The editor's top (header and formatting bar) light and dark: the bar with today's progress under
// the goal, the timer running, the goal reached; the "More formatting" menu and the preferences.
void formattingBarPictures(QuilloryApp& app, SceneEditorView& editor) {
    // Changes today's count, the goal and the column widths while drawing. The count is kept in
    // `written` and put back, and the goal returns to 500.
    ContentViewModel& vm = app.viewModel();
    FormattingBar& bar = editor.formattingBar();
    const qint64 written = vm.editor().todayWordsWritten();
    const auto top = [&](const QString& name) {
        for (AppearancePreference appearance : {AppearancePreference::light, AppearancePreference::dark}) {
            app.appearance().setPreference(appearance);
            settle();
            // The tool's earlier pictures leave this window's layouts waiting: lay the bar out now.
            bar.layout()->invalidate();
            bar.layout()->activate();
            // Only the top strip of the editor is cut out: its full width, down to 24 pixels below
            // the bar. The height is read after the layout, because a wrapped bar is taller.
            const QRect area(0, 0, editor.width(), bar.geometry().bottom() + 24);
            const QString path = name + (appearance == AppearancePreference::light ? QStringLiteral("-light")
                                                                                   : QStringLiteral("-dark"));
            screens::savePixmap(editor.grab(area), path);
        }
        app.appearance().setPreference(AppearancePreference::light);
    };
    // 320 words lie under the goal of 500 and the 640 used further down lie above it, so the two
    // pictures show both sides. The counts are set directly, without any typing.
    test::Internals::setTodayWordsWritten(vm, 320);
    top(QStringLiteral("formatting-bar"));

    EditorTimerViewModel& timer = bar.timer()->model();
    timer.start();
    // The timer is moved on by hand, so the picture shows a running timer after 95 ticks without
    // waiting for them. `reset` then stops it from appearing in the next pictures.
    for (int i = 0; i < 95; ++i) timer.tick();
    top(QStringLiteral("formatting-bar-timer-running"));
    timer.reset();

    test::Internals::setTodayWordsWritten(vm, 640);
    top(QStringLiteral("formatting-bar-goal-reached"));
    // A goal of 0 stands for no goal.
    vm.setDailyWordGoal(0);
    top(QStringLiteral("formatting-bar-no-goal"));
    vm.setDailyWordGoal(500);

    // The writing column at its narrowest: today's count wraps under the controls.
    if (auto* columns = editor.window()->findChild<QSplitter*>(QStringLiteral("columns"))) {
        const QList<int> sizes = columns->sizes();
        const int narrow = MainWindow::editorMinimumWidth;
        // The editor column shrinks to its minimum and the middle one takes up the difference, so
        // the total stays as it was. With widths 280, 320 and 680 and a minimum of 500, the middle
        // becomes 500.
        columns->setSizes({sizes.value(0), sizes.value(1) + sizes.value(2) - narrow, narrow});
        test::Internals::setTodayWordsWritten(vm, 320);
        top(QStringLiteral("formatting-bar-wrapped"));
        screens::checkFit(&editor, QStringLiteral("formatting-bar-wrapped"));
        columns->setSizes(sizes);
    }
    test::Internals::setTodayWordsWritten(vm, written);

    for (AppearancePreference appearance : {AppearancePreference::light, AppearancePreference::dark}) {
        app.appearance().setPreference(appearance);
        const QString suffix =
            appearance == AppearancePreference::light ? QStringLiteral("-light") : QStringLiteral("-dark");
        // The first call opens the panel and the second, after the picture, closes it again, so
        // both passes start with it shut.
        bar.togglePreferences();
        save(bar.preferencesPanel(), QStringLiteral("editor-preferences") + suffix);
        bar.togglePreferences();
        QMenu* menu = bar.moreFormattingMenu();
        // `popup` shows the menu and returns at once. `exec` would wait for a choice that nobody
        // makes here.
        menu->popup(bar.mapToGlobal(QPoint(60, bar.height())));
        save(menu, QStringLiteral("more-formatting-menu") + suffix);
        menu->hide();
        WritingTimerView* timerView = bar.timer();
        timerView->findChild<QAbstractButton*>(QStringLiteral("timerSettingsButton"))->click();
        save(timerView->settingsPopup(), QStringLiteral("timer-settings") + suffix);
        timerView->settingsPopup()->hide();
    }
    app.appearance().setPreference(AppearancePreference::light);
}

}  // namespace

// Names of the cast marked in the text, and the card of the one under the pointer, light and dark.
// The card is a window of its own: it is drawn onto the picture where it shows.
void characterNamePictures(QuilloryApp& app, MainWindow& window, SceneEditorView& editor) {
    // Needs three people of the fixture, found by the start of their names. It appends a sentence
    // naming them, lets the name marks run, and moves a made-up pointer over one.
    ContentViewModel& vm = app.viewModel();
    const auto named = [&](const QString& prefix) -> std::optional<qint64> {
        for (const Character& c : vm.cast().characters())
            if (c.name.startsWith(prefix)) return c.id;
        return std::nullopt;
    };
    const std::optional<qint64> maren = named(QStringLiteral("Maren"));
    const std::optional<qint64> tobiah = named(QStringLiteral("Tobiah"));
    const std::optional<qint64> wren = named(QStringLiteral("Wren"));
    if (!maren || !tobiah || !wren) {
        screens::skip(QStringLiteral("scene-editor-names-*"),
                      QStringLiteral("the fixture's cast is missing"));
        return;
    }
    // The card lists relationships, so Maren gets two: one where she comes first and one where she
    // comes second.
    vm.cast().createRelationship(*maren, *tobiah, RelationshipType::enemy, RelationshipStatus::active,
                                 QString(), 8);
    vm.cast().createRelationship(*wren, *maren, RelationshipType::mentor, RelationshipStatus::active,
                                 QString(), 5);

    RichTextEditor& rich = *editor.editor();
    HoverableTextView* text = rich.textView();
    // The cursor is set to the end before typing, so the sentence is appended and does not replace
    // a selection left by an earlier step.
    QTextCursor end(text->document());
    end.movePosition(QTextCursor::End);
    text->setTextCursor(end);
    text->insertPlainText(QStringLiteral(
        " Maren Holt watched Tobiah Venn row out past the point, and Wren waved from the rocks."));
    editor.flushSave();
    for (AppearancePreference appearance : {AppearancePreference::light, AppearancePreference::dark}) {
        app.appearance().setPreference(appearance);
        settle();
        // The pass that marks the names is run directly, so the picture does not depend on when it
        // would have started by itself.
        rich.nameLinks().runPass();
        // The last occurrence is the one in the sentence just added; the name may also stand
        // earlier in the scene. Three characters further on is inside "Maren", not on the edge of
        // the link.
        const int at =
            int(SceneText::documentText(*text->document()).lastIndexOf(QStringLiteral("Maren Holt")));
        QTextCursor name(text->document());
        name.setPosition(at + 3);
        const QRect caret = text->cursorRect(name);
        // The pointer goes two pixels right of the caret and halfway down the line, which is on a
        // letter and not between two.
        const QPoint point(caret.left() + 2, caret.center().y());
        QMouseEvent move(QEvent::MouseMove, point, text->viewport()->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // The move is sent to the viewport, where a text view receives its pointer events, in the
        // viewport's own coordinates.
        QApplication::sendEvent(text->viewport(), &move);
        if (CharacterHoverPopover* card = rich.nameLinks().card()) {
            card->grab();  // asks for the portrait
            PortraitCache::shared().waitForIdle();
        }
        settle();
        QPixmap shot = window.grab();
        if (CharacterHoverPopover* card = rich.nameLinks().card()) {
            QPainter painter(&shot);
            // `window.grab()` covers only the window's own widgets, so the card is missing from
            // it. The card's screen position is turned into window coordinates and the card
            // painted there.
            painter.drawPixmap(window.mapFromGlobal(card->pos()), card->grab());
        }
        screens::savePixmap(shot, QStringLiteral("scene-editor-names-") +
                                      (appearance == AppearancePreference::light ? QStringLiteral("light")
                                                                                 : QStringLiteral("dark")));
        // Passing nothing takes the hover away, so the second pass starts without a card.
        rich.nameLinks().handleHover(std::nullopt, std::nullopt);
    }
    app.appearance().setPreference(AppearancePreference::light);
}

// The scene editor with a point of view, a comment and a save, light and dark; spelling marks and
// open and resolved comments; a failed save; the rewrite layout. Last, since it changes the sample scene.
void sceneEditorPictures(QuilloryApp& app, MainWindow& window) {
    // Runs through one long editing session on the open scene, so each step builds on the text and
    // comments the steps before have left. Reordering them changes what later pictures show and
    // moves the offsets counted from the end.
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    // The first scene of the sample book, when the pictures before left none open.
    if (!vm.selectedScene() && !vm.manuscripts().isEmpty()) {
        vm.selectManuscript(vm.manuscripts().first());
        screens::openFirstScene(vm, vm.manuscripts().first());
    }
    settle();
    auto* editor = window.findChild<SceneEditorView*>();
    if (!editor) {
        screens::skip(QStringLiteral("scene-editor-*"), QStringLiteral("no scene editor opened"));
        return;
    }
    if (!vm.cast().characters().isEmpty()) editor->savePOV(vm.cast().characters().first().id);
    // The realistic library's viewpoint is the name a button or menu most easily shows wrong.
    for (const Character& c : vm.cast().characters())
        if (screens::realisticLibrary() && c.name == QStringLiteral("Mr & Mrs Quayle")) editor->savePOV(c.id);
    HoverableTextView* text = editor->editor()->textView();
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::NextWord);
    // The cursor first jumps to the second word, then extends over three words with the anchor
    // kept, so the comment covers the second to fourth words.
    cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor, 3);
    text->setTextCursor(cursor);
    editor->addCommentOnSelection();
    // The inspector is shut after the comment is added, so the pictures show the editor's normal
    // width.
    vm.setShowSceneInspector(false);
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    text->insertPlainText(QStringLiteral(" The lamp guttered."));
    // The save is made now, so the pictures show the text as stored and not as waiting.
    editor->flushSave();
    const auto lightAndDark = [&](const QString& name) {
        for (AppearancePreference appearance : {AppearancePreference::light, AppearancePreference::dark}) {
            app.appearance().setPreference(appearance);
            save(&window, name + (appearance == AppearancePreference::light ? QStringLiteral("-light")
                                                                            : QStringLiteral("-dark")));
        }
        app.appearance().setPreference(AppearancePreference::light);
    };
    lightAndDark(QStringLiteral("scene-editor"));
    formattingBarPictures(app, *editor);
    characterNamePictures(app, window, *editor);

    // Spelling marks under a misspelt sentence, an open comment over the passage before it and a
    // resolved one overlapping its end.
    text->insertPlainText(QStringLiteral(" Teh wind carried a whsiper of somthing older than the keep."));
    editor->flushSave();
    cursor.movePosition(QTextCursor::End);
    // The end of the text is the reference for the comment ranges below. It is taken after the
    // misspelt sentence has gone in.
    const int end = cursor.position();
    // Selects from `from` up to `to` and comments on it, the way a user would. The selection is
    // left on the passage.
    const auto commentOn = [&](int from, int to) {
        QTextCursor passage(text->document());
        passage.setPosition(from);
        passage.setPosition(to, QTextCursor::KeepAnchor);
        text->setTextCursor(passage);
        editor->addCommentOnSelection();
    };
    // The misspelt sentence is 60 characters long, its leading space included. The first comment
    // starts 15 characters before it and runs 20 into it. The second covers 50 to 20 from the end,
    // so the two share ten characters.
    commentOn(end - 75, end - 40);
    commentOn(end - 50, end - 20);
    // `constLast()` stands for the comment added last, so this line relies on the order of the
    // list.
    vm.editor().toggleSceneCommentResolved(vm.editor().sceneComments().constLast());
    vm.setShowSceneInspector(false);
    // The plain cursor goes back in, so the passage just commented on is not drawn as selected.
    text->setTextCursor(cursor);
    lightAndDark(QStringLiteral("scene-editor-spelling"));

    DatabaseQueue& queue = DatabaseManager::shared().queue();
    // Makes saving fail for real. The trigger stops each update of a scene with an error text, and
    // switching it off drops it again. While it exists no scene in the library can be updated, so
    // each `refuse(true)` needs its `refuse(false)`.
    const auto refuse = [&](bool on) {
        queue.write([on](Database& db) {
            db.execute(on ? QStringLiteral(R"(CREATE TRIGGER "refuse" BEFORE UPDATE ON "scenes" BEGIN
                                                SELECT RAISE(ABORT, 'disk I/O error'); END)")
                          : QStringLiteral(R"(DROP TRIGGER "refuse")"));
        });
    };
    refuse(true);
    // New text is needed first; without a change there would be nothing to save and so nothing to
    // fail.
    text->insertPlainText(QStringLiteral(" Then nothing."));
    editor->flushSave();
    save(&window, QStringLiteral("scene-editor-not-saved"));
    refuse(false);
    // With the trigger gone, the text that was refused is saved, and the later pictures start from
    // a stored scene.
    editor->flushSave();

    vm.setShowSceneInspector(true);
    settle();
    save(&window, QStringLiteral("scene-editor-inspector"));

    // Ctrl+Alt+C on a passage: the new comment's note takes the keyboard, scrolled into the
    // inspector's view below the scene's fields.
    const QSize size = window.size();
    window.activateWindow();
    for (const QSize& at : {QSize(1000, 700), QSize(1280, 820)}) {
        window.resize(at);
        for (AppearancePreference appearance : {AppearancePreference::light, AppearancePreference::dark}) {
            app.appearance().setPreference(appearance);
            // Each pass adds one more comment on the same passage, four in all. That is what puts
            // a new, still empty note on screen each time.
            commentOn(end - 30, end - 10);
            save(&window, QStringLiteral("scene-editor-comment-writing") + screens::sizeSuffix(at) +
                              (appearance == AppearancePreference::light ? QStringLiteral("-light")
                                                                         : QStringLiteral("-dark")));
        }
    }
    app.appearance().setPreference(AppearancePreference::light);
    window.resize(size);
    vm.setShowSceneInspector(false);
    // The rewrite is started through its toolbar action, found by object name. It is abandoned
    // after the picture, so the scene is left as it was.
    for (QAction* action : editor->toolbarActions())
        if (action->objectName() == QStringLiteral("rewriteAction")) action->trigger();
    save(&window, QStringLiteral("scene-editor-rewrite"));
    if (vm.selectedScene()) vm.editor().abandonRewrite(*vm.selectedScene());
    settle();
}

// The relationship graph: role rings with portraits (light and dark), faction clusters coloured by
// faction, the conflicts filter, and the empty library.
void saveRelationshipGraph(QuilloryApp& app) {
    // Gives the whole cast factions and relationships in the app's own library, then draws one
    // graph view while changing the filters through the model. Each filter is switched off again
    // before the next one goes on.
    ContentViewModel& vm = app.viewModel();
    const QList<Character> people = vm.cast().characters();
    if (people.size() < 6) {
        screens::skip(QStringLiteral("graph-*"), QStringLiteral("fewer than six characters"));
        return;
    }
    const QStringList factions = {QStringLiteral("Lighthouse Keepers"), QStringLiteral("Salvage Guild"),
                                  QStringLiteral("Harbour Watch"), QStringLiteral("Стража")};
    for (qsizetype i = 0; i < people.size(); ++i) {
        Character c = people[i];
        // Every fifth person stays without a faction: indexes 4, 9 and so on. The others take the
        // four factions in turn, so index 5 gets the second. One name is in Cyrillic, to show that
        // script in the graph.
        if (i % 5 != 4) c.group = factions.at(i % factions.size());
        vm.cast().updateCharacter(c);
    }
    const auto relate = [&](qsizetype a, qsizetype b, RelationshipType type, RelationshipStatus status,
                            qint64 intensity) {
        // Indexes wrap round the cast, so the list below also works with six people: the tie from
        // 6 to 8 then joins 0 and 2. No pair below lands on one person for a cast of six or more.
        vm.cast().createRelationship(*people.at(a % people.size()).id, *people.at(b % people.size()).id, type,
                                     status, QString(), intensity);
    };
    // The first two lines join the same two people, so the graph has to draw two relationships
    // between one pair.
    relate(0, 1, RelationshipType::enemy, RelationshipStatus::active, 9);
    relate(0, 1, RelationshipType::family, RelationshipStatus::estranged, 6);
    relate(0, 2, RelationshipType::mentor, RelationshipStatus::active, 7);
    relate(2, 3, RelationshipType::friend_, RelationshipStatus::complicated, 4);
    relate(3, 4, RelationshipType::romantic, RelationshipStatus::oneSided, 8);
    relate(1, 5, RelationshipType::professional, RelationshipStatus::active, 3);
    relate(4, 6, RelationshipType::student, RelationshipStatus::broken, 5);
    relate(5, 7, RelationshipType::acquaintance, RelationshipStatus::active, 1);
    relate(6, 8, RelationshipType::other, RelationshipStatus::active, 10);
    relate(people.size() - 1, 0, RelationshipType::friend_, RelationshipStatus::active, 6);
    relate(people.size() - 2, 1, RelationshipType::enemy, RelationshipStatus::broken, 8);

    RelationshipGraphView graph(vm.cast());
    graph.resize(1100, 760);
    graph.show();
    settle();
    graph.grab();  // asks for the portraits
    PortraitCache::shared().waitForIdle();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        save(&graph, scheme == ColorScheme::light ? QStringLiteral("graph-role-light")
                                                  : QStringLiteral("graph-role-dark"));
        // The pointer over the first node: it springs into its hovered look.
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("-light") : QStringLiteral("-dark");
        const auto pointAt = [&](std::optional<QPointF> at) {
            QWidget* canvas = graph.canvas();
            // Without a node the pointer goes to the lower left corner of the canvas, three pixels
            // in, which takes the hover off the node.
            const QPointF point = at.value_or(QPointF(3, canvas->height() - 3.0));
            QMouseEvent move(QEvent::MouseMove, point, canvas->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(canvas, &move);
        };
        const std::optional<QPointF> node = graph.nodeViewPoint(*people.first().id);
        // Caught 48 milliseconds into the hover, while the node is still moving; the next picture
        // shows it at rest. `pointAt` then leaves the node, so the other appearance starts without
        // a hover.
        saveMidway(&graph, QStringLiteral("graph-node-hover-midway") + suffix, 48, [&] { pointAt(node); });
        save(&graph, QStringLiteral("graph-node-hover") + suffix);
        pointAt(std::nullopt);
    }
    // Halfway between the role rings and the factions: the lines are drawn in draft while all moves.
    saveMidway(&graph, QStringLiteral("graph-layout-midway"), 175,
               [&] { vm.cast().setRelationshipLayoutMode(CastArea::RelationshipLayoutMode::group); });
    // The layout goes back to the rings and is given time to settle. The halfway picture before it
    // ran the move to the factions through to its end.
    vm.cast().setRelationshipLayoutMode(CastArea::RelationshipLayoutMode::role);
    settle(120);
    app.appearance().setPreference(AppearancePreference::light);
    vm.cast().setRelationshipLayoutMode(CastArea::RelationshipLayoutMode::group);
    vm.cast().setRelationshipShowGroups(true);
    settle(120);
    save(&graph, QStringLiteral("graph-faction"));
    vm.cast().setRelationshipLayoutMode(CastArea::RelationshipLayoutMode::role);
    vm.cast().setRelationshipShowGroups(false);
    vm.cast().setRelationshipShowConflictOnly(true);
    settle(120);
    save(&graph, QStringLiteral("graph-conflicts-only"));
    // The conflict filter goes off before the next one comes on, so each picture shows a single
    // filter.
    vm.cast().setRelationshipShowConflictOnly(false);
    vm.cast().setRelationshipShowOrphansOnly(true);
    save(&graph, QStringLiteral("graph-orphans-only"));
    vm.cast().setRelationshipShowOrphansOnly(false);
    vm.cast().setSelectedGroupFilter(factions.at(1));
    save(&graph, QStringLiteral("graph-group-filter"));
    vm.cast().setSelectedGroupFilter(std::nullopt);

    QTemporaryDir emptyFolder;
    const std::unique_ptr<DatabaseManager> emptyLibrary = DatabaseManager::openAt(emptyFolder.path());
    // A graph on a new, empty library. The folder, library, model and view are declared in that
    // order so that they are destroyed from the view inwards.
    ContentViewModel emptyModel(*emptyLibrary);
    RelationshipGraphView empty(emptyModel.cast());
    empty.resize(900, 640);
    empty.show();
    save(&empty, QStringLiteral("graph-empty"));
}

// The main window light and dark and every section, each at the three window sizes.
void saveWindowAndSections(QuilloryApp& app, MainWindow& window) {
    // The window keeps its chapters section for the first pictures, and the section goes back to
    // it at the end. Later areas start from there.
    ContentViewModel& vm = app.viewModel();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        screens::saveAtWindowSizes(
            &window, QStringLiteral("main-") +
                         (scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark")));
    }
    app.appearance().setPreference(AppearancePreference::light);
    // The chapters section is the main window above.
    for (ContentViewModel::MiddleSection section : allCases<ContentViewModel::MiddleSection>()) {
        if (section == ContentViewModel::MiddleSection::chapters) continue;
        vm.setMiddleSection(section);
        // Portraits load after a paint asks for them, at each size: every run shows them, none a monogram.
        const QSize size = window.size();
        for (const QSize& at : screens::windowSizes()) {
            window.resize(at);
            window.grab();
            PortraitCache::shared().waitForIdle();
            screens::savePicture(&window,
                                 QStringLiteral("section-") + toRaw(section) + screens::sizeSuffix(at));
        }
        window.resize(size);
        settle();
    }
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
}

// Each section as a writer reaches it: opened from the one before it in the list at each window size,
// then with the window resized to the next size under it. The fit check reads each; no picture is kept.
void checkSectionsAsReached(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    const QSize before = window.size();
    const QList<QSize> sizes = {QSize(1000, 700), QSize(1280, 820), QSize(1920, 1080)};
    const QList<ContentViewModel::MiddleSection> sections = allCases<ContentViewModel::MiddleSection>();
    for (qsizetype s = 0; s < sizes.size(); ++s)
        for (qsizetype i = 0; i < sections.size(); ++i) {
            // The section before it in the list, with the first one following the last. Adding the
            // size before the modulo keeps the index from going below zero.
            const auto previous = sections.at((i + sections.size() - 1) % sections.size());
            window.resize(sizes.at(s));
            vm.setMiddleSection(previous);
            settle();
            // The earlier section is settled first, so the check sees what a switch leaves behind
            // and not a section built from nothing.
            vm.setMiddleSection(sections.at(i));
            settle();
            PortraitCache::shared().waitForIdle();
            const QString name = QStringLiteral("reached-") + toRaw(sections.at(i)) +
                                 QStringLiteral("-after-") + toRaw(previous) +
                                 screens::sizeSuffix(sizes.at(s));
            screens::checkFit(&window, name);
            // The next size, and after 1920 by 1080 the smallest again. The sections are thus
            // checked after two growths of the window and one hard shrink.
            const QSize next = sizes.at((s + 1) % sizes.size());
            window.resize(next);
            settle();
            screens::checkFit(&window, name + QStringLiteral("-resized") + screens::sizeSuffix(next));
        }
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    window.resize(before);
    settle();
}

// The whole sidebar at each window height: the selected fantasy book, a hovered row and the hidden
// book shown through "Show all books"; then a science-fiction book's sections.
void saveSidebar(QuilloryApp& app) {
    // Builds a sidebar of its own on the app's model. Showing all books, the section and the open
    // book are changed in that model and put back at the end.
    ContentViewModel& vm = app.viewModel();
    const std::optional<Manuscript> chosen = vm.selectedManuscript();
    vm.setShowAllBooks(true);
    LiterarySidebarView sidebar(vm);
    sidebar.resize(280, 820);
    sidebar.show();
    settle();
    const auto hover = [&] {
        for (SidebarManuscriptRow* row : sidebar.manuscriptRows()) {
            if (!screens::holds(row->manuscript().title, QStringLiteral("The Abandoned Draft"))) continue;
            // An enter event is sent to the row directly, since no real pointer exists offscreen.
            // It is sent again for each size, after the resize has settled.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(row, &enter);
        }
    };
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        for (const QSize& size : screens::windowSizes()) {
            sidebar.resize(280, size.height());
            settle();
            hover();
            save(&sidebar, (scheme == ColorScheme::light ? QStringLiteral("sidebar-light")
                                                         : QStringLiteral("sidebar-dark")) +
                               screens::sizeSuffix(sidebar.size()));
        }
    }
    // A section low in the list chosen, the window shrunk and grown again: the choice stays above
    // the footer, and the list shows as much above it as fits.
    vm.setMiddleSection(ContentViewModel::MiddleSection::stats);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        const QString look =
            scheme == ColorScheme::light ? QStringLiteral("-light") : QStringLiteral("-dark");
        // The column starts tall, so the chosen section is in view, and then shrinks to 700. The
        // step to 820 shows what the list does with the space it gets back.
        sidebar.resize(280, 1080);
        settle();
        sidebar.resize(280, 700);
        save(&sidebar, QStringLiteral("sidebar-shrunk") + look + screens::sizeSuffix(sidebar.size()));
        sidebar.resize(280, 820);
        save(&sidebar, QStringLiteral("sidebar-grown") + look + screens::sizeSuffix(sidebar.size()));
    }
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    app.appearance().setPreference(AppearancePreference::light);
    sidebar.resize(280, 820);
    for (const Manuscript& m : vm.manuscripts())
        if (m.genre == QStringLiteral("Science Fiction")) vm.openManuscript(m);
    save(&sidebar, QStringLiteral("sidebar-science-fiction") + screens::sizeSuffix(sidebar.size()));
    vm.setShowAllBooks(false);
    if (chosen) vm.openManuscript(*chosen);
}

// Sets up a private home, pins the clocks, fills the library and then runs the areas one after
// another on one app and one window. Their order counts: later areas see the rows and selections
// that earlier ones leave. Without a named library, a second process does the realistic one
// meanwhile, and its result is joined to this one's at the end.
int main(int argc, char** argv) {
    // The folder is deleted with everything in it when `main` returns. The Xs are replaced, so
    // each process gets its own.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillory-screens-XXXXXX"));
    const QByteArray root = home.path().toUtf8();
    // The fixtures' files live in this run's own home too: two runs at once never share one.
    qputenv("HOME", root);
    // The data and settings folders are moved along with the home folder. A desktop may have them
    // set to places outside it, and the run would then read and write the user's own library.
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    // Without the address of a session bus, the run has no desktop services to talk to, which
    // would otherwise differ from machine to machine.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The caller's platform wins if one is set. This and the folders above have to be in the
    // environment before `QApplication` is built, since Qt picks its platform there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setOrganizationName(QStringLiteral("Quillory"));
    Motion::setReduced(true);  // pictures show where each change ends
    // Every clock a picture shows stands still or moves only as the run reads it: the same state draws
    // the same pixels on any machine at any load.
    Timestamp::pin(QDateTime(QDate::currentDate(), QTime(10, 0)).toUTC());
    Motion::setHeld(true);
    // A flash time of 0 keeps the text cursor from blinking, so it cannot be missing from one
    // run's picture and present in the next.
    QApplication::setCursorFlashTime(0);
    QString library;
    QString folder = QStringLiteral("build/screens");
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // The option takes the argument after it, and the extra step of `i` keeps that value from
        // being read as the folder.
        if (arguments.at(i) == QStringLiteral("--library") && i + 1 < arguments.size())
            library = arguments.at(++i);
        else
            folder = arguments.at(i);
    }
    // Made absolute early, because the same text is handed to the second process as its folder.
    folder = QDir(folder).absolutePath();
    // Both libraries unless one is named: the realistic one in a process of its own, beside this one.
    QProcess realisticRun;
    if (library.isEmpty()) {
        realisticRun.setProcessChannelMode(QProcess::ForwardedChannels);
        // The child is given a library by name, so it does not start a child of its own. It gets
        // the plain folder and adds `/realistic` itself.
        realisticRun.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--library"), QStringLiteral("realistic"), folder});
    }
    // The function returns a reference, so this sets the switch for the whole process. It has to
    // be set before the first fixture or text is made, since many of the helpers read it.
    screens::realisticLibrary() = library == QStringLiteral("realistic");
    screens::run().folder = screens::realisticLibrary() ? folder + QStringLiteral("/realistic") : folder;
    if (screens::realisticLibrary()) {
        // Long texts change what fits, not how the two appearances look: one appearance, no wide window.
        screens::run().library = QStringLiteral("realistic library");
        screens::run().windowSizes = {QSize(1000, 700), QSize(1280, 820)};
        screens::run().drawsDark = false;
    }
    QDir().mkpath(screens::run().folder);
    const auto saver = [](QWidget* widget, const QString& name) { save(widget, name); };
    const auto settler = [] { settle(); };

    Log::setSink([](const QString&) {});
    // The setting is written before the app is built, so the first load finds it and makes the
    // sample library.
    UserDefaults::standard().set(QStringLiteral("QuilloryCreateSampleData"), true);
    QuilloryApp app;
    ContentViewModel& vm = app.viewModel();
    screens::watchKeyboard(vm);
    vm.loadInitialDataNow();  // makes the sample library
    // The fixture goes in after the sample library. Its rows get higher ids, and its last book is
    // thereby the newest when the stamps are set.
    addFixture(DatabaseManager::shared());
    screens::makeRealistic(DatabaseManager::shared());
    screens::addRealisticCast(DatabaseManager::shared());
    // The realistic run loads once more, since its names and cast were written to the database
    // after the first load.
    if (screens::realisticLibrary()) vm.loadInitialDataNow();
    screens::run().storedNames = [] { return screens::storedNamesWithAmpersand(DatabaseManager::shared()); };
    MainWindow& window = app.mainWindow();
    if (!screens::realisticLibrary())
        screens::run().afterPicture = [&app, &window](QWidget* widget, const QString& name) {
            // Only pictures of the main window itself are compared after a switch of appearance.
            // Sheets, popups and separate views pass through here without it.
            if (widget == &window) screens::compareSwitched(app, window, name);
        };
    window.resize(1280, 820);
    app.show();
    settle(400);  // the first showing's load
    screens::saveWindowSizes(app, window, [](QWidget* widget, const QString& name) { save(widget, name); });

    // One line per area: screens::area(title, draw). A failure inside skips the rest of its area.
    screens::area(QStringLiteral("Main window and sections"), [&] { saveWindowAndSections(app, window); });
    screens::area(QStringLiteral("Sections as reached"), [&] { checkSectionsAsReached(app, window); });
    screens::area(QStringLiteral("Settings"), [&] {
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                        : AppearancePreference::dark);
            app.openSettings();
            save(app.settingsWindow(),
                 QStringLiteral("settings-general-") +
                     (scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark")));
        }
        app.appearance().setPreference(AppearancePreference::light);
    });
    screens::area(QStringLiteral("Characters"), [&] {
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const QString suffix =
                scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
            app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                        : AppearancePreference::dark);
            CharacterGridView gallery(vm.cast());
            gallery.resize(1100, 760);
            gallery.show();
            gallery.grab();  // asks for the portraits
            PortraitCache::shared().waitForIdle();
            save(&gallery, QStringLiteral("gallery-") + suffix);
            QWidget nodes;
            nodes.resize(370, 150);
            int x = 10;
            // The last three of the cast, set 120 pixels apart at 10, 130 and 250. The nodes
            // belong to the holder, which goes at the end of the pass.
            for (const Character& c : vm.cast().characters().mid(vm.cast().characters().size() - 3)) {
                auto* node = new CharacterNodeView(c, &nodes);
                node->move(x, 10);
                x += 120;
            }
            nodes.show();
            save(&nodes, QStringLiteral("graph-nodes-") + suffix);
        }
        app.appearance().setPreference(AppearancePreference::light);
    });
    screens::area(QStringLiteral("Theme"), [&] {
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                        : AppearancePreference::dark);
            ThemeSwatchView swatch;
            // The swatch may be larger than 1100 by 900 but not smaller, so a sheet that has grown
            // is not cut off.
            swatch.resize(swatch.sizeHint().expandedTo(QSize(1100, 900)));
            swatch.show();
            save(&swatch,
                 QStringLiteral("theme-swatch-") +
                     (scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark")));
        }
        app.appearance().setPreference(AppearancePreference::light);
    });
    screens::area(QStringLiteral("Middle column"), [&] { saveMiddleColumn(app, window); });
    screens::area(QStringLiteral("Foreshadowing"), [&] { saveForeshadowing(app, window); });
    screens::area(QStringLiteral("Subplots"), [&] { screens::saveSubplots(app, window, saver); });
    screens::area(QStringLiteral("World building"), [&] { screens::saveWorldBuilding(app, window, saver); });
    screens::area(QStringLiteral("Lore and bestiary"),
                  [&] { screens::saveLoreAndBestiary(app, window, saver); });
    screens::area(QStringLiteral("Science fiction"), [&] { screens::saveSciFi(app, window, saver); });

    screens::area(QStringLiteral("Chapter page"), [&] {
        // The chapter page without a scene: a book without a chosen chapter, then no book.
        for (const Manuscript& book : vm.manuscripts())
            if (book.id != vm.selectedManuscript()->id) {
                vm.selectManuscript(book);
                // The loop has to stop here: the selection it compares with has just changed, and
                // going on would pick another book again.
                break;
            }
        save(&window, QStringLiteral("chapter-no-chapter-selected"));
        vm.selectManuscript(std::nullopt);
        save(&window, QStringLiteral("chapter-no-manuscript-selected"));
        // Loading afresh gives the model a selected book again, which the areas after this one
        // depend on.
        vm.loadInitialDataNow();
        // An empty library welcomes the writer.
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                        : AppearancePreference::dark);
            QTemporaryDir emptyFolder;
            const std::unique_ptr<DatabaseManager> emptyLibrary = DatabaseManager::openAt(emptyFolder.path());
            ContentViewModel emptyModel(*emptyLibrary);
            // The window is declared after the library and the model, so it is destroyed first. It
            // owns the editor view, which still refers to the model.
            QMainWindow empty;
            auto* detail = new EditorView(emptyModel);
            detail->setAutoFillBackground(true);
            empty.setCentralWidget(detail);
            empty.resize(900, 640);
            empty.show();
            save(&empty, scheme == ColorScheme::light ? QStringLiteral("chapter-welcome-light")
                                                      : QStringLiteral("chapter-welcome-dark"));
        }
        app.appearance().setPreference(AppearancePreference::light);
    });

    screens::area(QStringLiteral("Timeline"), [&] { saveTimeline(app); });
    screens::area(QStringLiteral("Points of view"), [&] { savePOVManager(app); });

    screens::area(QStringLiteral("AI panel"), [&] {
        screens::saveAIPanelInWindow(app);
        screens::saveAIPanel(
            saver, [](int milliseconds) { settle(milliseconds); },
            [&app](bool dark) {
                app.appearance().setPreference(dark ? AppearancePreference::dark
                                                    : AppearancePreference::light);
            });
        app.appearance().setPreference(AppearancePreference::light);
    });

    screens::area(QStringLiteral("Main window and sections"), [&] {
        // A chapter rename the read-only library refuses: the bar says what the application composes.
        ContentViewModel& vm = app.viewModel();
        const std::optional<Manuscript> book = vm.selectedManuscript();
        const QList<Chapter> chapters = book ? vm.chapters(*book) : QList<Chapter>();
        if (chapters.isEmpty())
            return screens::skip(QStringLiteral("main-message-bar*"), QStringLiteral("no chapter"));
        screens::inLightAndDark(app, [&](const QString& suffix) {
            {
                // The refusal lasts only as long as the inner block. It covers the rename and
                // nothing else, and is over before the picture is taken.
                screens::RefusedWrites refused(QStringLiteral("chapters"));
                vm.renameChapter(chapters.first(), chapters.first().title + QStringLiteral(" Revised"));
            }
            settle();
            // The light picture has no suffix and the dark one ends in `-dark`. The bar is hidden
            // afterwards, so the next pass shows a new message.
            save(&window, QStringLiteral("main-message-bar") +
                              (suffix == QStringLiteral("-dark") ? suffix : QString()));
            window.messageBar().hide();
        });
    });

    screens::area(QStringLiteral("App-wide sheets"), [&] {
        const struct {
            const char* name;
            // A pointer to the setter that opens and closes the sheet. One loop can then drive all
            // the sheets, and a further sheet needs just one more row.
            void (ContentViewModel::*raise)(bool);
        } sheets[] = {
            {"sheet-manuscript-edit", &ContentViewModel::setShowManuscriptEdit},
            {"sheet-global-search-replace", &ContentViewModel::setShowGlobalSearchReplace},
            {"sheet-continuous-read", &ContentViewModel::setShowContinuousRead},
        };
        for (const auto& sheet : sheets) {
            (vm.*sheet.raise)(true);
            settle();
            // Dialogs closed earlier may still be children of the window, so only the visible one
            // is drawn.
            for (QDialog* dialog : window.findChildren<QDialog*>())
                if (dialog->isVisible()) save(dialog, QString::fromLatin1(sheet.name));
            (vm.*sheet.raise)(false);
            settle();
        }

        // This opens the same sheet on a stored book. It needs a selected one, since the optional
        // is used without a check.
        vm.editManuscript(*vm.selectedManuscript());
        settle();
        for (QDialog* dialog : window.findChildren<QDialog*>())
            if (dialog->isVisible()) save(dialog, QStringLiteral("sheet-manuscript-edit-existing"));
        vm.setShowManuscriptEdit(false);
        settle();
    });

    screens::area(QStringLiteral("Sidebar"), [&] { saveSidebar(app); });
    // Declared outside the area, so the export folders last until the program ends.
    QTemporaryDir exports;
    screens::area(QStringLiteral("Import and export"), [&] {
        // The imports (one per appearance) are taken out again, and the writer's place restored.
        const LibraryMark mark(DatabaseManager::shared());
        const std::optional<Manuscript> book = vm.selectedManuscript();
        const std::optional<Scene> scene = vm.selectedScene();
        const auto restore = qScopeGuard([&] {
            // The order matters: the imported rows go first, then the model loads what is left,
            // and only then are book and scene opened from fresh copies. The guard also runs when
            // a failure cuts the area short.
            mark.drop();
            vm.loadInitialDataNow();
            if (const auto stored =
                    book ? DatabaseManager::shared().fetchManuscript(*book->id) : std::nullopt)
                vm.openManuscript(*stored);
            if (const auto stored = scene ? DatabaseManager::shared().fetchScene(*scene->id) : std::nullopt)
                vm.selectScene(*stored);
            settle();
        });
        writeExport(exports.filePath(QStringLiteral("Harbour Export")), false);
        writeExport(exports.filePath(QStringLiteral("Newer Export")), true);
        // An empty folder without the `_raw` part stands for a choice that is no export at all.
        QDir().mkpath(exports.filePath(QStringLiteral("Not An Export")));
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                        : AppearancePreference::dark);
            exchangeSheets(vm, window,
                           scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark"),
                           exports.path());
        }
        app.appearance().setPreference(AppearancePreference::light);
    });

    screens::area(QStringLiteral("Alerts"), [&] {
        // A world entry the read-only library will not delete: the alert the application composes.
        if (vm.world().worldItems().isEmpty())
            vm.world().createNewWorldItem(screens::writtenName(QStringLiteral("The Lantern Compact")),
                                          WorldCategory::history);
        if (vm.world().worldItems().isEmpty())
            return screens::skip(QStringLiteral("alert"), QStringLiteral("no world entry"));
        {
            // Deletion is refused for this table only and only within the block, so showing and
            // closing the alert run on a normal library.
            screens::RefusedWrites refused(QStringLiteral("world_items"));
            vm.world().deleteWorldItem(vm.world().worldItems().constFirst());
        }
        settle();
        save(window.findChild<QMessageBox*>(QStringLiteral("alert")), QStringLiteral("alert"));
        vm.setShowingAlert(false);
    });

    screens::area(QStringLiteral("Focus mode"), [&] {
        // Without a chosen look focus mode is dark: "focus-mode-dark" shows it.
        for (const QString& look : {QStringLiteral("dark"), QStringLiteral("light")}) {
            // The look is stored before focus mode starts, because the page takes it when it is
            // built. That is also why each pass leaves the mode completely before the next.
            UserDefaults::standard().set(QStringLiteral("focusModeAppearance"), look);
            vm.setIsFocusMode(true);
            save(&window, QStringLiteral("focus-mode-") + look);
            // The top bar dimmed, as it is after a pause in typing; the page entered afresh if the checks
            // of the picture before left it.
            if (!window.findChild<FocusModeView*>()) {
                vm.setIsFocusMode(false);
                vm.setIsFocusMode(true);
                screens::settle(0);
            }
            if (auto* focus = window.findChild<FocusModeView*>()) {
                // The timer's signal is fired by name, so the bar dims at once instead of after a
                // real pause.
                QMetaObject::invokeMethod(&focus->fadeTimer(), "timeout");
                save(&window, QStringLiteral("focus-mode-") + look + QStringLiteral("-dimmed"));
            } else {
                screens::skip(QStringLiteral("focus-mode-") + look + QStringLiteral("-dimmed"),
                              QStringLiteral("no focus page"));
            }
            vm.setIsFocusMode(false);
            settle();  // the page goes, so the next entry builds it in its look
        }
        UserDefaults::standard().remove(QStringLiteral("focusModeAppearance"));
        // Halfway back: the whole window fades, the editor's toolbar with the main layout.
        vm.setIsFocusMode(true);
        settle();
        // Caught 100 milliseconds into leaving, while the page and the main layout are both partly
        // visible.
        saveMidway(&window, QStringLiteral("focus-mode-leaving-midway"), 100,
                   [&] { vm.setIsFocusMode(false); });
        settle();
    });

    screens::area(QStringLiteral("Statistics"), [&] {
        // The statistics panel with a run's figures, the Pomodoro intervals in the dark one.
        test::Internals::setSessionWordsWritten(vm, 1250);
        test::Internals::setSessionWordsRevised(vm, 85);
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const bool dark = scheme == ColorScheme::dark;
            app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
            vm.setTimerModeRaw(dark ? QStringLiteral("pomodoro") : QStringLiteral("freeWrite"));
            vm.setMiddleSection(ContentViewModel::MiddleSection::stats);
            save(&window, dark ? QStringLiteral("stats-dark") : QStringLiteral("stats-light"));
        }
        app.appearance().setPreference(AppearancePreference::light);
        // The timer mode goes back to free writing, since the dark pass leaves the Pomodoro mode
        // on.
        vm.setTimerModeRaw(QStringLiteral("freeWrite"));
        vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    });

    screens::area(QStringLiteral("App-wide sheets"), [&] {
        // One sheet with a key and an empty prompt, one without a key but with a text in it, so a
        // missing key is the reason left for a refusal.
        for (bool hasKey : {true, false}) {
            AIGenerateSheet sheet(
                QStringLiteral("Generate Character"),
                QStringLiteral("Describe your character (e.g., 'A grumpy baker who knows magic')"),
                hasKey ? QString() : QStringLiteral("a baker"), hasKey);
            sheet.show();
            save(&sheet,
                 hasKey ? QStringLiteral("sheet-ai-generate") : QStringLiteral("sheet-ai-generate-no-key"));
        }
    });

    screens::area(QStringLiteral("Outline"), [&] { saveOutlineBoard(app); });
    screens::area(QStringLiteral("Outline"), [&] { screens::saveOutlineAI(app); });

    screens::area(QStringLiteral("AI panel"), [&] {
        // The window as the menu opens it; its states are drawn with the AI panel's.
        app.openBrainstorm();
        screens::settle();
        if (!app.brainstormWindow()) screens::skip(QStringLiteral("brainstorm"), QStringLiteral("no window"));
    });
    screens::area(QStringLiteral("Settings"), [&] {
        for (AppSettingsTab tab : {AppSettingsTab::aiProvider, AppSettingsTab::aiStyle}) {
            app.openSettings(tab);
            save(app.settingsWindow(), tab == AppSettingsTab::aiProvider
                                           ? QStringLiteral("settings-ai-provider")
                                           : QStringLiteral("settings-ai-style"));
        }
    });
    screens::area(QStringLiteral("Relationships"), [&] {
        saveRelationshipGraph(app);
        screens::saveRelationshipEditing(app, saver, settler);
    });
    screens::area(QStringLiteral("Characters"), [&] { saveCharacterDossier(app); });
    screens::area(QStringLiteral("Locations"), [&] {
        screens::saveLocationGallery(app, saver);
        saveLocationDossier(app);
    });
    screens::area(QStringLiteral("Locations"), [&] {
        screens::saveMapStates(app);
        screens::saveLegendAfterNewType(app);
    });
    screens::area(QStringLiteral("Locations"), [&] { screens::savePictureImport(app); });
    screens::area(QStringLiteral("Snowflake"), [&] { screens::saveSnowflakePlanner(app, window, saver); });
    screens::area(QStringLiteral("Snowflake"), [&] { screens::saveSnowflakeAI(app); });
    screens::area(QStringLiteral("Scene editor"), [&] {
        // The inspector's pictures come first, since they read the scene's opening words. The
        // editor's pictures then change the text and add comments that stay.
        inspectorAndReadingPictures(app, window);
        sceneEditorPictures(app, window);
    });
    screens::area(QStringLiteral("Revisions"), [&] { screens::saveRevisions(app, window, saver, settler); });
    screens::area(QStringLiteral("Rewrite"), [&] { screens::saveRewrite(app, window, saver, settler); });
    screens::area(QStringLiteral("Rewrite"), [&] { screens::saveRewriteDiscard(app, window); });
    screens::area(QStringLiteral("Chapter list"), [&] {
        screens::chooseBook(app, QStringLiteral("The Lantern Keeper"));
        screens::saveChapterListStates(app, window);
    });
    screens::area(QStringLiteral("Questions"), [&] { screens::saveQuestions(app, window); });
    screens::area(QStringLiteral("Questions"), [&] { screens::savePlotQuestions(app, window); });
    screens::area(QStringLiteral("Empty and no-match"), [&] { screens::saveEmptyStates(app); });
    screens::area(QStringLiteral("Locations"), [&] { screens::saveLocationGenerate(app); });
    screens::area(QStringLiteral("Sheet failures"), [&] { screens::saveSheetFailures(app, window); });
    screens::area(QStringLiteral("Sheet failures"), [&] { screens::savePlotSheetFailures(app, window); });
    screens::area(QStringLiteral("Sheet failures"), [&] { screens::saveRefusedStates(app, window); });
    screens::area(QStringLiteral("Editor menus"), [&] { screens::saveEditorMenus(app, window); });
    screens::area(QStringLiteral("Scene editor"), [&] { screens::saveUnreadableScene(app, window); });
    screens::area(QStringLiteral("Scene editor"), [&] { screens::saveCommentEditing(app); });
    screens::area(QStringLiteral("Revisions"), [&] { screens::saveSearchStates(app, window); });
    screens::area(QStringLiteral("Settings"), [&] { screens::saveSettingsStates(app); });
    screens::area(QStringLiteral("Statistics"), [&] { screens::saveGoalAndPomodoro(app, window); });
    screens::area(QStringLiteral("Empty and no-match"), [&] { screens::saveNoBookSections(app, window); });
    screens::area(QStringLiteral("Locations"), [&] { screens::saveBibleEdges(app, saver); });
    screens::area(QStringLiteral("Characters, Locations and Relationships in the window"),
                  [&] { screens::saveCastInWindow(app, window); });
    screens::area(QStringLiteral("Writing desk"),
                  [&] { screens::saveDeskEdges(app, window, saver, settler); });
    screens::area(QStringLiteral("Long words"), [&] { screens::saveLongWords(app, window); });
    screens::area(QStringLiteral("Writers' names"), [&] { screens::saveWritersNames(app, window); });
    screens::area(QStringLiteral("Tools in their columns"),
                  [&] { screens::saveToolsInColumns(app, window); });
    // Left out of the realistic run, which draws one appearance and so has no second one to
    // compare with.
    if (!screens::realisticLibrary())
        screens::area(QStringLiteral("Switched sheets, windows and menus"),
                      [&] { screens::saveSwitchedParts(app); });
    const int failed = screens::finish();
    // A run for one named library, the child included, ends here with its own result. Only the run
    // that started a child goes on to wait for it.
    if (!library.isEmpty()) return failed;
    // A time limit of -1 means waiting as long as it takes; the child draws a whole set of its
    // own.
    realisticRun.waitForFinished(-1);
    // All three checks are needed. `UnknownError` is what a process reports when nothing has gone
    // wrong, so the first test catches a child that could not start, for which the exit code alone
    // would still read 0. The second catches a crash, the third a failure the child reported
    // itself.
    const bool realisticPassed = realisticRun.error() == QProcess::UnknownError &&
                                 realisticRun.exitStatus() == QProcess::NormalExit &&
                                 realisticRun.exitCode() == 0;
    if (!realisticPassed) QTextStream(stderr) << "the realistic library's run failed\n";
    // The exit code is 1 if either run failed and 0 if both passed.
    return failed || !realisticPassed;
}
