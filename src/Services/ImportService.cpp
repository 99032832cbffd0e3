#include "Services/ImportService.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QTemporaryDir>

#include "Database/Database.h"
#include "Database/DatabaseManager.h"
#include "Platform/BackgroundWork.h"
#include "Platform/ImageStore.h"
#include "Services/LibraryMerge.h"

namespace quillory {

namespace {

const QString unknownVersion = QStringLiteral("unknown");

constexpr auto allEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Copies `source` to `target` when it is a regular file, without following a symbolic link unless
// asked to. Opened without blocking and checked on the open descriptor, so a pipe or device (or
// one swapped in after a check) is never read from and cannot stall the import.
bool copyRegularFile(const QString& source, const QString& target, bool followLink) {
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    const int fd = ::open(QFile::encodeName(source).constData(), flags);
    if (fd < 0) return false;
    struct stat info {};
    QFile in;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n == 0) return out.flush();
        if (n < 0 || out.write(buffer, n) != n) {
            out.remove();
            return false;
        }
    }
}

// A private copy of the other library: the database with its write-ahead log (whose committed
// frames may not be in the database file yet) or its rollback journal (which opening rolls back),
// so that reading it never changes the user's export, its -wal or its -shm.
class SourceCopy {
  public:
    explicit SourceCopy(const QString& database) {
        path_ = folder_.filePath(QStringLiteral("quillory.db"));
        // What SQLite says of a file it cannot open; a pipe or device is not opened at all.
        if (!folder_.isValid() || !copyRegularFile(database, path_, true))
            throw SQLiteError(QStringLiteral("unable to open database file"), SQLITE_CANTOPEN,
                              SQLITE_CANTOPEN);
        for (const char* companion : {"-wal", "-journal"}) {
            const QString from = database + QLatin1String(companion);
            if (QFileInfo(from).exists()) copyRegularFile(from, path_ + QLatin1String(companion), true);
        }
    }
    const QString& path() const { return path_; }

  private:
    QTemporaryDir folder_;
    QString path_;
};

// The copy of the other library. Reading its schema at once makes a file that is not a database
// fail here rather than look like an empty library.
std::unique_ptr<SQLite::Database> openOther(const QString& path) {
    return translatingSQLiteErrors([&] {
        auto db = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement(*db, "SELECT count(*) FROM sqlite_master").executeStep();
        return db;
    });
}

// A figure of the preview: a failed read leaves the default in place.
template <class F>
void readFigure(F&& read) {
    try {
        read();
    } catch (const std::exception&) {
    }
}

qint64 scalarInteger(SQLite::Database& db, const char* sql) {
    SQLite::Statement statement(db, sql);
    return statement.executeStep() ? statement.getColumn(0).getInt64() : 0;
}

QFileInfoList visibleEntries(const QString& folder) {
    QFileInfoList out;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(allEntries, QDir::Name))
        if (!entry.fileName().startsWith(u'.')) out.append(entry);
    return out;
}

void detach(Database& db) {
    try {
        db.execute(u"DETACH DATABASE " + Database::quoted(LibraryMerge::sourceSchema));
    } catch (const std::exception&) {
        // Nothing is attached.
    }
}

void attach(Database& db, const QString& path) {
    // An alias left behind by an earlier failure would make every later import fail.
    if (!std::holds_alternative<std::monostate>(
            db.scalar(QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?"),
                      {LibraryMerge::sourceSchema})))
        detach(db);
    db.execute(u"ATTACH DATABASE ? AS " + Database::quoted(LibraryMerge::sourceSchema), {path});
}

bool isLink(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool isRealFolder(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

struct ImageCopy {
    int copied = 0;
    int skipped = 0;  // neither a plain file nor a folder
};

// A plain file, or a folder with its contents. Symbolic links, pipes, devices and names that are
// not bare file names are left out, so nothing outside the two image folders is read or written
// and nothing can block the copy.
bool copyEntry(const QString& source, const QString& target, ImageCopy& tally) {
    if (!isRealFolder(source)) {
        if (copyRegularFile(source, target, false)) return true;
        if (isLink(source) || !QFileInfo(source).isFile()) ++tally.skipped;
        return false;
    }
    if (!QDir().mkdir(target)) return false;
    for (const QFileInfo& child : QDir(source).entryInfoList(allEntries)) {
        const auto name = ImageStore::safeFileName(child.fileName());
        if (name) copyEntry(child.filePath(), QDir(target).filePath(*name), tally);
    }
    return true;
}

bool existsOrLinks(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Copies the images the current library lacks; an existing name is never overwritten.
ImageCopy copyImages(const QString& source, const QString& destination) {
    ImageCopy tally;
    if (!isRealFolder(source)) {
        tally.skipped = isLink(source) ? 1 : 0;
        return tally;
    }
    for (const QFileInfo& entry : visibleEntries(source)) {
        const auto name = ImageStore::safeFileName(entry.fileName());
        if (!name) continue;
        const QString target = QDir(destination).filePath(*name);
        if (existsOrLinks(target)) continue;
        if (copyEntry(entry.filePath(), target, tally)) ++tally.copied;
    }
    if (tally.copied > 0) ImageStore::noteChanged();
    return tally;
}

}  // namespace

ImportService::ImportError ImportService::ImportError::noDatabase(const QString& picked) {
    return ImportError(Kind::noDatabase, u"No Quillory Studio database found in " +
                                             QFileInfo(QDir::cleanPath(picked)).fileName() +
                                             u". Choose an export folder containing _raw/quillory.db.");
}

ImportService::ImportError ImportService::ImportError::newerSchema(const QString& schemaVersion) {
    return ImportError(Kind::newerSchema,
                       u"That library was created by a newer version of Quillory Studio (" + schemaVersion +
                           u"). Update Quillory Studio and try again.");
}

std::optional<QString> ImportService::resolveDatabase(const QString& picked) {
    const QFileInfo info(picked);
    if (!info.exists()) return std::nullopt;
    if (info.isDir()) {
        for (const char* candidate : {"_raw/quillory.db", "quillory.db", "database.sqlite"}) {
            const QString path = QDir(picked).filePath(QString::fromLatin1(candidate));
            if (QFileInfo::exists(path)) return path;
        }
        return std::nullopt;
    }
    const QString extension = info.suffix().toLower();
    if (extension == u"db" || extension == u"sqlite" || extension == u"sqlite3") return picked;
    return std::nullopt;
}

std::optional<QString> ImportService::resolveImages(const QString& database, const QString& pickedRoot) {
    for (const QString& candidate : {QFileInfo(database).dir().filePath(QStringLiteral("Images")),
                                     QDir(pickedRoot).filePath(QStringLiteral("_raw/Images")),
                                     QDir(pickedRoot).filePath(QStringLiteral("Images"))}) {
        // A linked folder is not followed: it could lead anywhere.
        if (isRealFolder(candidate)) return candidate;
    }
    return std::nullopt;
}

ImportService::Preview ImportService::inspect(const QString& database, const std::optional<QString>& images) {
    const SourceCopy copy(database);
    return inspectCopy(copy.path(), images);
}

ImportService::Preview ImportService::inspectCopy(const QString& database,
                                                  const std::optional<QString>& images) {
    Preview preview;
    {
        const std::unique_ptr<SQLite::Database> other = openOther(database);
        readFigure([&] {
            QStringList titles;
            SQLite::Statement statement(*other, R"(SELECT "title" FROM "manuscripts" ORDER BY "title")");
            while (statement.executeStep())
                titles.append(QString::fromUtf8(statement.getColumn(0).getText()));
            preview.manuscriptTitles = titles;
        });
        readFigure(
            [&] { preview.characters = int(scalarInteger(*other, R"(SELECT COUNT(*) FROM "characters")")); });
        readFigure(
            [&] { preview.locations = int(scalarInteger(*other, R"(SELECT COUNT(*) FROM "locations")")); });
        readFigure([&] { preview.scenes = int(scalarInteger(*other, R"(SELECT COUNT(*) FROM "scenes")")); });
        readFigure([&] {
            preview.words = scalarInteger(*other, R"(SELECT COALESCE(SUM("word_count"), 0) FROM "scenes")");
        });
        readFigure([&] {
            SQLite::Statement statement(
                *other, R"(SELECT "identifier" FROM "grdb_migrations" ORDER BY rowid DESC LIMIT 1)");
            if (statement.executeStep() && !statement.getColumn(0).isNull())
                preview.schemaVersion = QString::fromUtf8(statement.getColumn(0).getText());
        });
    }
    if (images && isRealFolder(*images)) preview.images = int(visibleEntries(*images).size());
    preview.isNewerSchema = preview.schemaVersion != unknownVersion &&
                            !DatabaseManager::migrator().identifiers().contains(preview.schemaVersion);
    return preview;
}

ImportService::Summary ImportService::merge(DatabaseManager& library, const QString& database,
                                            const std::optional<QString>& images) {
    // Read from a private copy: attaching the export itself would roll its journal back or
    // checkpoint its log into it.
    const SourceCopy copy(database);
    const Preview preview = inspectCopy(copy.path(), images);
    if (preview.isNewerSchema) throw ImportError::newerSchema(preview.schemaVersion);

    Summary summary;
    // ATTACH and DETACH cannot run inside a transaction, and a rollback does not undo ATTACH:
    // both stay outside the write, and holding the queue keeps the alias private to this merge.
    library.queue().withoutTransaction([&](Database& db) {
        attach(db, copy.path());
        try {
            library.writeTransaction(
                [&](Database& inTransaction) { LibraryMerge::mergeTables(inTransaction, summary); });
        } catch (...) {
            detach(db);
            throw;
        }
        detach(db);
    });

    if (!images) return summary;
    const QString destination =
        QDir(library.applicationSupportDirectory()).filePath(QStringLiteral("Images"));
    if (!QDir().mkpath(destination) || !QFileInfo(destination).isDir()) {
        summary.imageFailure = u"The records were imported, but the image folder " + destination +
                               u" could not be created, so no images were copied.";
        return summary;
    }
    const ImageCopy tally = copyImages(*images, destination);
    summary.images = tally.copied;
    summary.imagesSkipped = tally.skipped;
    return summary;
}

ImportService::Summary ImportService::merge(const QString& database, const std::optional<QString>& images) {
    return merge(DatabaseManager::shared(), database, images);
}

QFuture<ImportService::Summary> ImportService::mergeInBackground(DatabaseManager& library,
                                                                 const QString& database,
                                                                 const std::optional<QString>& images) {
    // Through a promise, so the caller's failure handler receives the error itself.
    return BackgroundWork::run([&library, database, images](QPromise<Summary>& promise) {
        try {
            promise.addResult(merge(library, database, images));
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

}  // namespace quillory
