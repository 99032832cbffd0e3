/*
 * Brings another library's books into this one in two steps: an inspection that resolves a picked
 * path to a database and its images and previews them, then a background merge that reloads the
 * lists when it succeeds.
 */
#include "Services/ImportService.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SettleOnce.h"

namespace quillory {

ContentViewModel::LibraryInspection ContentViewModel::inspectLibrary(const QString& picked) {
    const std::optional<QString> database = ImportService::resolveDatabase(picked);
    // Failures here are thrown to the caller; only the merge reports through setError.
    if (!database) throw ImportService::ImportError::noDatabase(picked);
    LibraryInspection inspection{*database, ImportService::resolveImages(*database, picked), {}};
    inspection.preview = ImportService::inspect(inspection.database, inspection.images);
    return inspection;
}

QFuture<ImportService::Summary> ContentViewModel::importLibrary(const QString& database,
                                                                const std::optional<QString>& images) {
    return relayOn(
        this, ImportService::mergeInBackground(*db_, database, images),
        [this](const ImportService::Summary&) { loadInitialData(); },
        [this] { setError(std::current_exception()); });
}

}  // namespace quillory
