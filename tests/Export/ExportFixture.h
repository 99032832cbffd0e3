#pragma once

#include <QColor>
#include <QString>

#include "Platform/RtfTestSupport.h"
#include "Platform/SceneText.h"
#include "Platform/TextAttributes.h"
#include "Services/ExportService.h"

namespace quillory::exporttest {

inline Scene scene(const QString& content) {
    Scene s;
    s.content = content;
    return s;
}

inline ExportChapter chapter(const QString& title, QList<Scene> scenes) {
    ExportChapter c;
    c.chapter.title = title;
    c.scenes = std::move(scenes);
    return c;
}

inline const QColor kHighlight{255, 235, 59};

// Georgia 16 with bold, italic, an AI-coloured word and a highlighted, underlined word, two paragraphs.
inline QString formattedScene() {
    using namespace rtftest;
    Char body = face(QStringLiteral("Georgia"), 16);
    Char bold = body;
    bold.bold = true;
    Char italic = body;
    italic.italic = true;
    Char ai = body;
    ai.foreground = TextAttributes::aiHighlightColor();
    Char marked = body;
    marked.background = kHighlight;
    marked.underline = QTextCharFormat::SingleUnderline;
    Char red = body;
    red.foreground = QColor(200, 0, 0);
    const auto doc = makeDocument({
        {{},
         {{QStringLiteral("Mara pushed the door open. The "), body},
          {QStringLiteral("bell"), bold},
          {QStringLiteral(" rang "), body},
          {QStringLiteral("softly"), italic},
          {QStringLiteral("."), body}}},
        {{},
         {{QStringLiteral("A "), body},
          {QStringLiteral("stranger"), ai},
          {QStringLiteral(" waited by the "), red},
          {QStringLiteral("window"), marked},
          {QStringLiteral("."), body}}},
    });
    return SceneText::encode(*doc);
}

// A page break inside a scene, as the editor stores it.
inline QString sceneWithPageBreak() {
    using namespace rtftest;
    const auto doc = makeDocument({{{}, {{QStringLiteral("Before the break.\fAfter the break."), Char{}}}}});
    return SceneText::encode(*doc);
}

// Three chapters: printed scenes around empty ones, a chapter with nothing printable (a damaged and a
// blank scene), and a last chapter whose scene holds a page break.
inline ExportDocument fixtureBook() {
    ExportDocument document;
    document.manuscript.title = QStringLiteral("The Café at Dusk");
    document.manuscript.genre = QStringLiteral("Literary Fiction");
    document.manuscript.currentWordCount = 1234;
    document.authorName = QStringLiteral("Ada Lovelace");
    document.chapters = {
        chapter(QStringLiteral("The Arrival"),
                {scene(formattedScene()), scene(QString()),
                 scene(QStringLiteral("  Plain text scene.\nSecond line.\n\n")),
                 scene(QStringLiteral(" \n\t "))}),
        chapter(QStringLiteral("Silence"),
                {scene(QStringLiteral("RTF_BASE64:!!!")), scene(QStringLiteral("\n"))}),
        chapter(QStringLiteral("Departure"), {scene(sceneWithPageBreak())}),
    };
    return document;
}

}  // namespace quillory::exporttest
