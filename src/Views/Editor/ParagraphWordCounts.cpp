#include "Views/Editor/ParagraphWordCounts.h"

#include <QTextBlock>
#include <QTextDocument>

#include "Models/WordCount.h"

namespace quillory {

qint64 ParagraphWordCounts::count(const QTextDocument& document) {
    // Words never run across a paragraph's end, which counts as white space; only the paragraphs
    // there now are kept.
    QHash<QString, qint64> kept;
    kept.reserve(counts_.size());
    qint64 total = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        // The frame marks, which the document's text turns into line ends.
        for (QChar& c : text)
            if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) c = u'\n';
        auto known = kept.constFind(text);
        if (known == kept.cend()) {
            const auto earlier = counts_.constFind(text);
            known = kept.insert(text, earlier != counts_.cend() ? *earlier : wordCount(text));
        }
        total += *known;
    }
    counts_ = std::move(kept);
    return total;
}

}  // namespace quillory
