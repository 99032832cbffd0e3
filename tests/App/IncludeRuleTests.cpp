// Which folder of src/ may include which: the layers stay layers, and the screen areas never reach
// into each other (a part two areas need lives in Views/Components).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "TestDataDir.h"

namespace {

// The folder a file of src/ belongs to: the top folder, or Views/<sub> for screens.
QString folderOf(const QString& path) {
    const QStringList parts = path.split(u'/');
    // Needs three parts, so Views/Cast/CharacterEditView.h gives Views/Cast, while a file directly
    // in Views gives plain Views, which has no row in the table.
    if (parts.size() > 2 && parts[0] == u"Views") return parts[0] + u'/' + parts[1];
    return parts.size() > 1 ? parts[0] : QString();
}

// Each key is an including folder and its set holds the folders it may reach. A folder's own name
// is left out of its row because the test accepts includes within one folder separately.
QMap<QString, QSet<QString>> allowedFolders() {
    const QSet<QString> core{"Platform", "Models", "Database", "Services", "ViewModels"};
    const QStringList areas{"Views/AI",        "Views/Cast",      "Views/Chapters", "Views/Editor",
                            "Views/Plot",      "Views/Revisions", "Views/SciFi",    "Views/Settings",
                            "Views/Snowflake", "Views/World"};
    QMap<QString, QSet<QString>> allowed{
        {"Platform", {}},
        {"Models", {"Platform"}},
        {"Database", {"Models", "Platform"}},
        {"Services", {"Database", "Models", "Platform"}},
        {"ViewModels", {"Database", "Models", "Platform", "Services"}},
        {"Views/Style", {"Models", "Platform"}},
        {"Views/Components", core + QSet<QString>{"Views/Style"}},
    };
    // No area's row names another area or Views/Shell, so an include between two areas is a fault.
    // A new area has to be added to the list above to get its row here and its place in the
    // shell's.
    for (const QString& area : areas) allowed[area] = core + QSet<QString>{"Views/Style", "Views/Components"};
    QSet<QString> shell = core + QSet<QString>{"Views/Style", "Views/Components"};
    for (const QString& area : areas) shell.insert(area);
    allowed["Views/Shell"] = shell;
    allowed["App"] = shell + QSet<QString>{"Views/Shell"};
    return allowed;
}

TEST(IncludeRule, EveryFolderIncludesOnlyTheFoldersItMay) {
    const QDir src(QStringLiteral(QUILLORY_TEST_DATA_DIR "/../../src"));
    ASSERT_TRUE(src.exists());
    const auto allowed = allowedFolders();
    // MultilineOption lets ^ match at every line start, not just at the start of the text.
    // Includes in angle brackets don't match.
    const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                     QRegularExpression::MultilineOption);
    QStringList faults;
    int files = 0;
    QDirIterator it(src.path(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = src.relativeFilePath(it.next());
        const QString from = folderOf(path);
        // A file directly in src/ has an empty folder name, so it ends up here too.
        if (!allowed.contains(from)) {
            faults << QStringLiteral("%1: folder %2 has no row in the table").arg(path, from);
            continue;
        }
        QFile file(it.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (!target.contains(u'/')) continue;  // a generated file or one beside it
            const QString to = folderOf(target);
            // The target is read as a path from src/, so one whose first folder is unknown to the
            // table, or is "..", counts as a fault.
            if (to != from && !allowed[from].contains(to))
                faults << QStringLiteral("%1 includes %2").arg(path, target);
        }
    }
    // Without this, a scan that found few or no files would pass with an empty fault list.
    EXPECT_GT(files, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

}  // namespace
