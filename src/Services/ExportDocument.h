#pragma once

#include <QList>
#include <QString>

#include "Models/Chapter.h"
#include "Models/Enumerations.h"
#include "Models/Manuscript.h"
#include "Models/Scene.h"

namespace quillory {

// The raw value is also the title the user sees.
enum class ExportFormat { docx, pdf, markdown };

QUILLORY_RAW_ENUM(ExportFormat, {ExportFormat::docx, QStringLiteral("Word Document (.docx)")},
                  {ExportFormat::pdf, QStringLiteral("PDF Document")},
                  {ExportFormat::markdown, QStringLiteral("Markdown / Plain Text")});

QString fileExtension(ExportFormat format);
// The symbol name the export sheet shows beside the format.
QString systemImage(ExportFormat format);

struct ExportChapter {
    Chapter chapter;
    QList<Scene> scenes;  // in reading order

    bool operator==(const ExportChapter&) const = default;
};

// One manuscript gathered for export. Only the title, genre and word count of the manuscript, the
// chapter titles and the scene contents are printed.
struct ExportDocument {
    Manuscript manuscript;
    QList<ExportChapter> chapters;  // in reading order
    QString authorName;

    bool operator==(const ExportDocument&) const = default;
};

}  // namespace quillory
