#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "Platform/SceneText.h"
#include "Platform/UserDefaults.h"

namespace quillory::test {

struct TextRun {
    QString text;
    QTextCharFormat format = {};
};

// The stored form of runs ("\n" starts a paragraph); `centred` centres the first paragraph.
inline QString stored(const QList<TextRun>& runs, bool centred = false) {
    QTextDocument document;
    QTextCursor cursor(&document);
    if (centred) {
        QTextBlockFormat centre;
        centre.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(centre);
    }
    for (const TextRun& run : runs) cursor.insertText(run.text, run.format);
    return SceneText::encode(document);
}

// Every test starts from the preferences' defaults, also when the tests share one process.
inline void clearEditorPreferences() {
    for (const char* key :
         {"editorFontFamily", "editorLineHeight", "editorFirstLineIndent", "editorParagraphSpacing",
          "editorMaxMeasure", "smartQuotesEnabled", "smartDashesEnabled"})
        UserDefaults::standard().remove(key);
}

}  // namespace quillory::test
