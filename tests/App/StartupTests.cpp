#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "App/QuilloryApp.h"
#include "Platform/AppPaths.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;

TEST(Startup, OpensLibraryBeforeLaunchLineAndShowsMainWindow) {
    LogCapture log;
    QuilloryApp app;
    ASSERT_GE(log.lines.size(), 3);
    EXPECT_TRUE(log.lines[0].startsWith("📁 Database path: " + AppPaths::libraryFolder()));
    EXPECT_EQ(log.lines[log.lines.size() - 2], "✅ Database initialized and migrated successfully");
    EXPECT_EQ(log.lines.last(), "🚀 Quillory launching...");
    EXPECT_TRUE(QFile::exists(AppPaths::libraryFolder() + "/quillory.db"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Quillory Studio");  // shown after every title
    EXPECT_EQ(app.mainWindow().windowTitle(), "Chapters");
    EXPECT_EQ(app.mainWindow().minimumSize(), QSize(1000, 700));
}

TEST(Startup, UnreadableLibraryStopsWithMessageAndKeepsTheFile) {
    QDir().mkpath(AppPaths::libraryFolder());
    const QString path = AppPaths::libraryFolder() + "/quillory.db";
    const QByteArray garbage(4096, 'x');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    EXPECT_EXIT({ QuilloryApp app; }, ::testing::ExitedWithCode(1), "Failed to initialize database: ");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
}

TEST(Startup, ShowingTheMainWindowTheFirstTimeLoadsTheLibrary) {
    QuilloryApp app;
    LogCapture log;
    app.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("✅ Loaded 0 manuscripts, 0 characters"); }, 5000));
    app.mainWindow().hide();
    app.show();
    QTest::qWait(300);
    EXPECT_EQ(log.lines.count("✅ Loaded 0 manuscripts, 0 characters"), 1);
}
