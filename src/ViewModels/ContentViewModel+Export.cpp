/*
 * Exports the selected manuscript, either in a given format on a background task or as a PDF
 * through the file prompts. Both ways first call gatherExportDocument(), which stores pending
 * editor text and then reads chapters and scenes in order into one document. The background export
 * reports failure through its future and setError(), the PDF export through the warn prompt.
 * setExportPrompts() must have supplied a file chooser before exportManuscriptAsPDF() does
 * anything.
 */
#include <QPromise>
#include <algorithm>

#include "Database/DatabaseManager.h"
#include "Platform/BackgroundWork.h"
#include "Platform/UserDefaults.h"
#include "Services/ExportService.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SettleOnce.h"

namespace quillory {

void ContentViewModel::setExportPrompts(ExportPrompts prompts) {
    exportPrompts_ = std::move(prompts);
}

// Reads are synchronous and quick; a read that fails only makes the document smaller.
std::optional<ExportDocument> ContentViewModel::gatherExportDocument(const QString& authorName) {
    if (!selectedManuscript_ || !selectedManuscript_->id) return std::nullopt;
    // Every export reads the store: the text on screen joins it first.
    flushPendingEditorSave();
    QList<Chapter> chapters;
    try {
        chapters = db_->fetchChapters(*selectedManuscript_->id);
    } catch (...) {
    }
    std::stable_sort(chapters.begin(), chapters.end(),
                     [](const Chapter& a, const Chapter& b) { return a.chapterOrder < b.chapterOrder; });
    ExportDocument document{*selectedManuscript_, {}, authorName};
    for (const Chapter& chapter : chapters) {
        // Scenes are looked up by chapter id, so a chapter without one is left out. A chapter
        // whose scenes cannot be read still appears, without scenes.
        if (!chapter.id) continue;
        QList<Scene> scenes;
        try {
            scenes = db_->fetchScenes(*chapter.id);
        } catch (...) {
        }
        std::stable_sort(scenes.begin(), scenes.end(),
                         [](const Scene& a, const Scene& b) { return a.sceneOrder < b.sceneOrder; });
        document.chapters.append({chapter, std::move(scenes)});
    }
    return document;
}

QFuture<QString> ContentViewModel::exportSelectedManuscript(ExportFormat format, const QString& path,
                                                            const QString& authorName) {
    // The document is gathered here, before the task starts, so the task works on its own copy and
    // does not touch the view model or the database.
    std::optional<ExportDocument> document = gatherExportDocument(authorName);
    // Without a selected manuscript the caller still gets a future, one that fails with the
    // no-content error, so both cases are handled alike.
    QFuture<QString> work =
        document
            ? BackgroundWork::run(
                  [document = std::move(*document), format, path](QPromise<QString>& promise) {
                      // Through the promise, so the caller receives the error itself.
                      try {
                          ExportService::writeFile(path, ExportService::shared().exportAs(document, format));
                          promise.addResult(path);
                      } catch (...) {
                          promise.setException(std::current_exception());
                      }
                  })
            : QtFuture::makeExceptionalFuture<QString>(std::make_exception_ptr(ExportError::noContent()));
    return relayOn(
        this, std::move(work), [](const QString&) {}, [this] { setError(std::current_exception()); });
}

QString ContentViewModel::suggestedPDFFileName(const QString& title) {
    QString stem;
    // Going by code points instead of UTF-16 units keeps letters that take a surrogate pair, which
    // would be dropped as two halves.
    for (const char32_t c : title.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        // The two ranges rely on the order of Qt's category values, where marks and numbers are
        // adjacent and the letters form a second run.
        const bool alphanumeric = (category >= QChar::Mark_NonSpacing && category <= QChar::Number_Other) ||
                                  (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other);
        if (alphanumeric || c == U' ' || c == U'-' || c == U'_') stem += QString::fromUcs4(&c, 1);
    }
    // Of the white space only the space is left to trim.
    qsizetype begin = 0;
    qsizetype end = stem.size();
    while (begin < end && stem[begin] == u' ') ++begin;
    while (end > begin && stem[end - 1] == u' ') --end;
    stem = stem.mid(begin, end - begin);
    return (stem.isEmpty() ? QStringLiteral("Novel") : stem) + u".pdf";
}

void ContentViewModel::exportManuscriptAsPDF() {
    if (!selectedManuscript_ || !exportPrompts_.chooseFile) return;
    const std::optional<QString> path =
        exportPrompts_.chooseFile(suggestedPDFFileName(selectedManuscript_->title));
    // No path or an empty one counts as cancelled, and nothing is reported.
    if (!path || path->isEmpty()) return;
    const QString authorName = UserDefaults::standard().string(QStringLiteral("exportAuthorName"));
    // The rest after the panel has closed, like any other event; the selection is read again then.
    post([this, file = *path, authorName] {
        try {
            const std::optional<ExportDocument> document = gatherExportDocument(authorName);
            // The manuscript may have been deselected since the prompt, so this is checked again;
            // the throw leads to the same warning as a failed write.
            if (!document) throw ExportError::noContent();
            ExportService::writeFile(file, ExportService::shared().exportAs(*document, ExportFormat::pdf));
        } catch (const std::exception& e) {
            if (exportPrompts_.warn) exportPrompts_.warn(QStringLiteral("Export Failed"), errorText(e));
            // Returns here so that a file that was not written is not revealed.
            return;
        }
        if (exportPrompts_.reveal) exportPrompts_.reveal(file);
    });
}

}  // namespace quillory
