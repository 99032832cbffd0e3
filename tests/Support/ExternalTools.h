#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace quillory::test {

// Runs another program to its end (at most three minutes) and gives its standard output; a failed
// start, a timeout or a non-zero exit fails the test.
inline QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(180000)) {
        process.kill();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    return process.readAllStandardOutput();
}

// Converts a document with LibreOffice (under a throwaway profile in `folder`) into `format`, e.g.
// "html", written into `folder`; the converted file's path.
inline QString convertWithLibreOffice(const QString& soffice, const QString& path, const QString& format,
                                      const QString& folder) {
    const QString profile = QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("profile"))).toString();
    runTool(soffice, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                      QStringLiteral("--norestore"), QStringLiteral("--convert-to"), format,
                      QStringLiteral("--outdir"), folder, path});
    return QDir(folder).filePath(QFileInfo(path).completeBaseName() + u'.' + format);
}

// Runs of white space as one space, none at the ends: readers differ in how they wrap and space lines.
inline QString collapsed(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

}  // namespace quillory::test
