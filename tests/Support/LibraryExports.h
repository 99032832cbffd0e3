#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "Database/DatabaseManager.h"

namespace quillory::test {

// Writes an export folder `root` as a library export lays it out: `_raw/quillory.db` holding one
// book per title (one chapter with one three-word scene each) and, when asked, `_raw/Images` with
// one picture file; `newer` adds a migration this version does not know. Returns the database path.
struct ExportFolderOptions {
    bool withImage = false;
    bool newer = false;
};
inline QString writeExportFolder(const QString& root, const QStringList& titles,
                                 ExportFolderOptions options = {}) {
    const QString raw = QDir(root).filePath(QStringLiteral("_raw"));
    QDir().mkpath(raw);
    {
        const std::unique_ptr<DatabaseManager> library = DatabaseManager::openAt(raw);
        for (const QString& title : titles) {
            Manuscript book;
            book.title = title;
            book = library->saveManuscript(book);
            Chapter chapter;
            chapter.manuscriptId = *book.id;
            chapter.title = QStringLiteral("One");
            chapter.chapterOrder = 1;
            chapter = library->saveChapter(chapter);
            Scene scene;
            scene.chapterId = *chapter.id;
            scene.content = QStringLiteral("Three stored words.");
            scene.sceneOrder = 1;
            library->saveScene(scene);
        }
        if (options.newer)
            library->queue().write([](Database& db) {
                db.execute(
                    QStringLiteral(R"(INSERT INTO "grdb_migrations" ("identifier") VALUES ('v99_future'))"));
            });
    }
    if (options.withImage) {
        QDir().mkpath(QDir(raw).filePath(QStringLiteral("Images")));
        QFile image(QDir(raw).filePath(QStringLiteral("Images/portrait.jpg")));
        if (image.open(QIODevice::WriteOnly)) image.write("not really a picture");
    }
    return QDir(raw).filePath(QStringLiteral("quillory.db"));
}

inline void putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace quillory::test
