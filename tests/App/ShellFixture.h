#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QTest>

#include "App/QuilloryApp.h"
#include "App/QuilloryCommands.h"
#include "Database/DatabaseManager.h"
#include "Support/ContentViewModelTestAccess.h"
#include "Support/TestSupport.h"
#include "ViewModels/ContentViewModel.h"

namespace quillory::test {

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

    DatabaseManager& db;
    QuilloryApp app;
};

}  // namespace quillory::test
