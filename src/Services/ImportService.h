#pragma once

#include <QFuture>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "Platform/QuilloryError.h"

namespace quillory {

class DatabaseManager;

// Adds another library (a folder an export wrote, or a bare database file) to the current one.
// Nothing of the current library is deleted or overwritten: every merged row gets a new id, and
// characters, locations and world entries whose names exist already are reused.
class ImportService {
  public:
    struct Preview {
        QStringList manuscriptTitles = {};
        int characters = 0;
        int locations = 0;
        int scenes = 0;
        qint64 words = 0;
        int images = 0;
        QString schemaVersion = QStringLiteral("unknown");
        bool isNewerSchema = false;

        bool operator==(const Preview&) const = default;
    };

    struct Summary {
        int manuscripts = 0;
        int chapters = 0;
        int scenes = 0;
        int charactersAdded = 0;
        int charactersMatched = 0;
        int locations = 0;
        int relationships = 0;
        int worldItems = 0;
        int images = 0;
        QStringList skipped = {};
        // Rows left out per table because they could not be read as records (a status or date
        // this version does not know, a broken list), or because a row they belong to was.
        QMap<QString, int> skippedRows = {};
        // Entries of the image folder that were not copied because they are neither plain files
        // nor folders (symbolic links, pipes, devices).
        int imagesSkipped = 0;
        // Set when the records were committed but the images could not be copied. The import
        // then happened (partly): trying it again would add every record a second time.
        QString imageFailure = {};

        bool operator==(const Summary&) const = default;
    };

    class ImportError : public QuilloryError {
      public:
        enum class Kind { noDatabase, newerSchema };

        // `picked` is what the user chose; the text names its last path component.
        static ImportError noDatabase(const QString& picked);
        static ImportError newerSchema(const QString& schemaVersion);
        Kind kind() const { return kind_; }

      private:
        ImportError(Kind kind, const QString& text) : QuilloryError(text), kind_(kind) {}
        Kind kind_;
    };

    ImportService() = delete;

  private:
    static Preview inspectCopy(const QString& database, const std::optional<QString>& images);

  public:
    // The database file inside a picked folder ("_raw/quillory.db", "quillory.db",
    // "database.sqlite", the first that exists), or the picked file itself when its extension is
    // db, sqlite or sqlite3.
    static std::optional<QString> resolveDatabase(const QString& picked);
    // The first folder of "Images" beside the database, "_raw/Images" and "Images" in the picked
    // location.
    static std::optional<QString> resolveImages(const QString& database, const QString& pickedRoot);

    // Reads what the other library holds without changing anything. Throws when the file cannot
    // be opened as a database; a single figure that cannot be read keeps its default.
    static Preview inspect(const QString& database, const std::optional<QString>& images);

    // Merges the other library into `library` in one write transaction, then copies the images
    // the current library lacks. Throws ImportError::newerSchema before writing anything when the
    // other library comes from a newer version, or the database's error (nothing merged).
    static Summary merge(DatabaseManager& library, const QString& database,
                         const std::optional<QString>& images);
    static Summary merge(const QString& database, const std::optional<QString>& images);

    // merge() on a worker thread; continuations attached with a context object run on its thread.
    // `library` must outlive the returned future.
    static QFuture<Summary> mergeInBackground(DatabaseManager& library, const QString& database,
                                              const std::optional<QString>& images);
};

}  // namespace quillory
