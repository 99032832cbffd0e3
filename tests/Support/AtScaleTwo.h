#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace quillory::test {

// Where a test to be walked at twice the scale goes on.
enum class AtScaleTwo {
    here,  // this process draws at twice the scale: the test goes on
    ran,   // a fresh start of the program at twice the scale ran it; its outcome is reported
};

// Runs the current test in a fresh start of this program drawn at twice the scale, unless this process
// draws so already. The scale is set before the application starts, as a writer's desktop sets it; the
// screen is big enough for the largest window the tests use, and windows have no frame, so the
// offscreen pointer's position (in device pixels) and a window's (in logical ones) meet at its corner.
inline AtScaleTwo runAtScaleTwo() {
    if (qGuiApp->devicePixelRatio() == 2) return AtScaleTwo::here;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    QTemporaryDir folder;
    QFile screen(folder.filePath(QStringLiteral("screen.json")));
    EXPECT_TRUE(screen.open(QIODevice::WriteOnly));
    screen.write(R"({"windowFrameMargins": false, "screens": [{"name": "Scaled", "x": 0, "y": 0,
                     "width": 4096, "height": 2560, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    screen.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + screen.fileName());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    const bool ended = child.waitForFinished(300000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << name.toStdString() << " at twice the scale:\n"
        << output.right(20000).toStdString();
    return AtScaleTwo::ran;
}

}  // namespace quillory::test

// The first statement of a test walked at twice the scale.
#define QUILLORY_AT_SCALE_TWO() \
    if (::quillory::test::runAtScaleTwo() == ::quillory::test::AtScaleTwo::ran) return
