#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace quillory::test {

// Where a test that must run alone in its process goes on.
enum class OwnProcess {
    here,     // this process runs nothing else: the test goes on
    ran,      // a fresh start of the program ran it; its outcome is reported
    skipped,  // the fresh start skipped it
};

// Runs the current test in a fresh start of this program, alone, unless this process runs it alone
// already. For what happens once a process (opening the shared library, the application's first
// start), which the program's other tests have done by the time this one runs.
inline OwnProcess runInOwnProcess() {
    static constexpr char kOwnTest[] = "QUILLORY_OWN_PROCESS_TEST";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    if (qEnvironmentVariable(kOwnTest) == name || QString::fromStdString(GTEST_FLAG_GET(filter)) == name)
        return OwnProcess::here;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOwnTest), name);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    const bool ended = child.waitForFinished(300000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    const bool succeeded = ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (succeeded && output.contains(QStringLiteral("[  SKIPPED ] 1 test"))) return OwnProcess::skipped;
    EXPECT_TRUE(succeeded && output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << name.toStdString() << " in a process of its own:\n"
        << output.right(20000).toStdString();
    return OwnProcess::ran;
}

}  // namespace quillory::test

// The first statement of a test that must run alone in its process.
#define QUILLORY_IN_OWN_PROCESS()                         \
    switch (::quillory::test::runInOwnProcess()) {        \
        case ::quillory::test::OwnProcess::here:          \
            break;                                        \
        case ::quillory::test::OwnProcess::skipped:       \
            GTEST_SKIP() << "skipped in its own process"; \
        case ::quillory::test::OwnProcess::ran:           \
            return;                                       \
    }
