#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace quillory {

// What another library holds, read before it is merged.
struct ImportPreview {
    QStringList manuscriptTitles = {};
    int characters = 0;
    int locations = 0;
    int scenes = 0;
    qint64 words = 0;
    int images = 0;
    QString schemaVersion = QStringLiteral("unknown");
    bool isNewerSchema = false;

    bool operator==(const ImportPreview&) const = default;
};

// What a merge added, matched and left out.
struct ImportSummary {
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

    bool operator==(const ImportSummary&) const = default;
};

}  // namespace quillory
