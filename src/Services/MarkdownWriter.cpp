#include "Services/MarkdownWriter.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <vector>

#include "Platform/SceneText.h"
#include "Platform/SceneTextCache.h"
#include "Services/ExportDocument.h"
#include "Services/ExportError.h"

namespace quillory::MarkdownWriter {

namespace {

// A stored scene's text decoded earlier (by a search, an AI request or an export) is taken as it is.
QString plainText(const Scene& scene) {
    if (!SceneText::isEncoded(scene.content) || !scene.id) return SceneText::plainText(scene.content);
    const auto key =
        SceneTextCache::sceneKey(*scene.id, scene.updatedAt.toMSecsSinceEpoch(), scene.wordCount);
    return SceneTextCache::shared().plainText(
        key, [&] { return scene.content; }, scene.content.size());
}

// A heading is one line in Markdown: a title written on several lines keeps every line in its heading,
// joined by spaces, rather than ending the heading at its first break.
QString headingText(const QString& title) {
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    if (!title.contains(breaks)) return title;
    QStringList lines;
    for (const QString& line : title.split(breaks))
        if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
    return lines.join(u' ');
}

}  // namespace

QByteArray write(const ExportDocument& document) {
    const Manuscript& m = document.manuscript;
    qsizetype estimate = 256;
    for (const ExportChapter& chapter : document.chapters)
        for (const Scene& scene : chapter.scenes) estimate += scene.content.size();

    QString out;
    out.reserve(estimate);
    out += u"# " + headingText(m.title) + u"\n\n";
    out += u"**Author:** " + document.authorName + u"  \n";
    out += u"**Genre:** " + m.genre + u"  \n";
    out += u"**Word count:** " + QString::number(m.currentWordCount) + u"  \n\n";
    out += u"---\n\n";

    std::vector<QString> texts;
    for (const ExportChapter& chapter : document.chapters) {
        out += u"## " + headingText(chapter.chapter.title) + u"\n\n";
        texts.clear();
        std::size_t last = 0;  // one past the last non-empty scene
        for (const Scene& scene : chapter.scenes) {
            // Markdown joins lines with a single break into one paragraph, so paragraphs get a blank
            // line between them; a line break inside a paragraph is Markdown's hard break.
            texts.push_back(plainText(scene)
                                .trimmed()
                                .replace(u'\n', QStringLiteral("\n\n"))
                                .replace(QChar::LineSeparator, QStringLiteral("  \n")));
            if (!texts.back().isEmpty()) last = texts.size();
        }
        for (std::size_t j = 0; j < last; ++j) {
            if (texts[j].isEmpty()) continue;
            out += texts[j] + u"\n\n";
            if (j + 1 < last) out += u"* * *\n\n";
        }
        if (last > 0) out += u"---\n\n";
    }

    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray bytes = encoder.encode(out);
    if (encoder.hasError()) throw ExportError::conversionFailed(QStringLiteral("UTF-8 encoding failed"));
    return bytes;
}

}  // namespace quillory::MarkdownWriter
