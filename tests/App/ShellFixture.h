#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include "App/QuilloryApp.h"
#include "App/QuilloryCommands.h"
#include "Database/Database.h"
#include "Database/DatabaseManager.h"
#include "Database/DatabaseQueue.h"
#include "Support/ContentViewModelTestAccess.h"
#include "Support/TestSupport.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/WorldArea.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/SidebarManuscriptRow.h"
#include "Views/Shell/SidebarNavButton.h"
#include "Views/World/WorldLoreView.h"

namespace quillory::test {

// The tests of a program share one process and so the process-wide library: this puts the library
// back as it was found, dropping every row added since (and the id counters with them), so the next
// test starts on the books it expects.
class LibraryRestore {
  public:
    explicit LibraryRestore(DatabaseManager& db) : db_(db) {
        db_.queue().read([this](Database& d) {
            auto tables = d.prepare(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
            while (tables->executeStep()) {
                const QString table = QString::fromStdString(tables->getColumn(0).getString());
                const SqlValue last =
                    d.scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(Database::quoted(table)));
                lastRows_.insert(table, std::holds_alternative<qint64>(last) ? std::get<qint64>(last) : 0);
            }
            if (!d.tableExists(QStringLiteral("sqlite_sequence"))) return;
            auto counters = d.prepare(QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
            while (counters->executeStep())
                counters_.insert(QString::fromStdString(counters->getColumn(0).getString()),
                                 counters->getColumn(1).getInt64());
        });
    }
    ~LibraryRestore() {
        db_.queue().write([this](Database& d) {
            d.execute(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
            for (auto it = lastRows_.cbegin(); it != lastRows_.cend(); ++it)
                d.execute(QStringLiteral("DELETE FROM %1 WHERE rowid > ?").arg(Database::quoted(it.key())),
                          {it.value()});
            if (!d.tableExists(QStringLiteral("sqlite_sequence"))) return;
            d.execute(QStringLiteral("DELETE FROM sqlite_sequence"));
            for (auto it = counters_.cbegin(); it != counters_.cend(); ++it)
                d.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                          {it.key(), it.value()});
        });
    }

  private:
    DatabaseManager& db_;
    QHash<QString, qint64> lastRows_;
    QHash<QString, qint64> counters_;
};

// The application on a fresh library, its main window shown and loaded.
class ShellTest : public ::testing::Test {
  protected:
    using Command = QuilloryCommands::Command;
    using Field = ContentViewModel::Field;
    using Section = ContentViewModel::MiddleSection;

    ShellTest() : db(DatabaseManager::shared()) {}

    // A book of one chapter holding `scenes` scenes, stored in order.
    QList<Scene> addBook(const QString& title, int scenes = 1) {
        Manuscript book;
        book.title = title;
        book = db.saveManuscript(book);
        Chapter chapter;
        chapter.manuscriptId = *book.id;
        chapter.title = QStringLiteral("One");
        chapter.chapterOrder = 1;
        chapter = db.saveChapter(chapter);
        QList<Scene> stored;
        for (int order = 1; order <= scenes; ++order) {
            Scene scene;
            scene.chapterId = *chapter.id;
            scene.title = title + QStringLiteral(" scene %1").arg(order);
            scene.content = QStringLiteral("Stored words.");
            scene.sceneOrder = order;
            stored.append(db.saveScene(scene));
        }
        return stored;
    }
    // Two books of one chapter and scene each.
    void addBooks() {
        for (const QString& title : {QStringLiteral("Older Book"), QStringLiteral("Newer Book")})
            addBook(title);
    }

    // Shows the main window and waits for the library load of its first showing.
    void showLoaded() {
        LogCapture log;
        app.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("✅ Loaded")); }, 5000));
        drainEvents();
    }

    MainWindow& window() { return app.mainWindow(); }
    ContentViewModel& vm() { return app.viewModel(); }
    QAction* action(Command command) { return app.commands().action(command); }
    void run(Command command) {
        action(command)->trigger();
        drainEvents();
    }
    // Types the key into `target` as the writer would: its window active first.
    void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        target->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(target->window(), 2000));
        QTest::keyClick(target, key, modifiers);
        drainEvents();
    }
    // The open sheet with that object name, or null.
    QDialog* openSheet(const QString& name) {
        for (QDialog* dialog : window().findChildren<QDialog*>(name))
            if (dialog->isVisible()) return dialog;
        return nullptr;
    }
    // A click on the sidebar's section button of that title.
    void clickNav(const QString& title) {
        for (SidebarNavButton* button : window().findChild<LiterarySidebarView*>()->navButtons())
            if (button->title() == title) QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    }
    // A click on the sidebar's row of the book of that title.
    void clickBook(const QString& title) {
        for (SidebarManuscriptRow* row : window().findChild<LiterarySidebarView*>()->manuscriptRows())
            if (row->manuscript().title == title) {
                QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(12, row->height() / 2));
                drainEvents();
                return;
            }
        ADD_FAILURE() << "no book " << title.toStdString();
    }
    // A click on the row or card of `view` that reads `name`, scrolled into view first.
    void clickItem(QAbstractItemView* view, const QString& name) {
        for (int row = 0; view && row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            if (index.data(Qt::DisplayRole).toString() != name) continue;
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            drainEvents();
            return;
        }
        ADD_FAILURE() << "no item " << name.toStdString();
    }
    // A close answered "stay": whether the window asked once and stayed.
    bool closeAsks() {
        int asked = 0;
        window().setUnsavedQuestion([&asked](const QString&) {
            ++asked;
            return false;
        });
        const bool closed = window().close();
        window().setUnsavedQuestion([](const QString&) { return false; });
        return !closed && asked == 1;
    }
    // Ctrl+Shift+F from `from`, then `term` typed into the search sheet until its hits show; the sheet,
    // or null when it did not open or found nothing.
    QDialog* searchFor(QWidget* from, const QString& term) {
        press(from, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QDialog* sheet = openSheet(QStringLiteral("manuscriptSearchView"));
        if (!sheet) return nullptr;
        QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("findField")), term);
        auto* hits = sheet->findChild<QTreeView*>(QStringLiteral("searchResults"));
        if (!QTest::qWaitFor([&] { return hits->model()->rowCount() > 0; }, 3000)) return nullptr;
        drainEvents();
        return sheet;
    }
    // The World Bible's page, open at its first entry; null when it is not shown.
    WorldLoreView* openFirstWorldEntry() {
        vm().setMiddleSection(Section::worldLore);
        drainEvents();
        WorldLoreView* lore = nullptr;
        for (WorldLoreView* each : window().findChildren<WorldLoreView*>())
            if (each->isVisible()) lore = each;
        if (!lore || vm().world().worldItems().isEmpty()) return nullptr;
        lore->openEntry(vm().world().worldItems().constFirst());
        drainEvents();
        return lore;
    }

    DatabaseManager& db;
    // Declared before the application, so it restores the library after the application has gone.
    LibraryRestore restore{db};
    QuilloryApp app;
};

}  // namespace quillory::test
