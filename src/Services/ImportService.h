#pragma once

#include <QFuture>
#include <QString>
#include <optional>

#include "Platform/QuilloryError.h"
#include "Services/ImportSummary.h"

namespace quillory {

class DatabaseManager;

// Adds another library (a folder an export wrote, or a bare database file) to the current one.
// Nothing of the current library is deleted or overwritten: every merged row gets a new id, and
// characters, locations and world entries whose names exist already are reused.
class ImportService {
  public:
    using Preview = ImportPreview;
    using Summary = ImportSummary;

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
