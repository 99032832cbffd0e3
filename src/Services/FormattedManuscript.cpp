#include "Services/FormattedManuscript.h"

#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <memory>

#include "Platform/SceneText.h"
#include "Services/ExportDocument.h"

namespace quillory {

namespace {

bool isBlank(QStringView text) {
    for (QChar c : text)
        if (!c.isSpace()) return false;
    return true;
}

// A scene as it will be printed: its stored text, decoded once. Unreadable encoded text counts as
// empty, like text of white space alone.
struct DecodedScene {
    const QString* plain = nullptr;  // unencoded content
    std::unique_ptr<QTextDocument> document;
    bool empty = true;
};

DecodedScene decode(const Scene& scene) {
    DecodedScene decoded;
    if (!SceneText::isEncoded(scene.content)) {
        decoded.plain = &scene.content;
        decoded.empty = isBlank(scene.content);
        return decoded;
    }
    decoded.document = SceneText::toDocument(scene.content);
    if (decoded.document) {
        for (QTextBlock block = decoded.document->begin(); block.isValid() && decoded.empty;
             block = block.next())
            decoded.empty = isBlank(block.text());
    }
    return decoded;
}

ManuscriptTextStyle boldFace(double pointSize) {
    ManuscriptTextStyle style;
    style.pointSize = pointSize;
    style.bold = true;
    return style;
}

const ManuscriptTextStyle kBody;
const ManuscriptTextStyle kAuthor = boldFace(12);
const ManuscriptTextStyle kTitle = boldFace(24);
const ManuscriptTextStyle kChapter = boldFace(14);

// Scene runs keep their faces, underline, strike-through and background; every size becomes 12
// and every colour (the AI highlight among them) black, which drops the AI mark with it.
ManuscriptTextStyle sceneStyle(const QTextCharFormat& format) {
    ManuscriptTextStyle style;
    const QFont font = format.font();
    style.bold = font.weight() >= QFont::DemiBold;
    style.italic = font.italic();
    const auto underline = format.underlineStyle();
    if (underline != QTextCharFormat::SpellCheckUnderline) style.underline = underline;
    style.strikeOut = font.strikeOut();
    const QBrush background = format.background();
    if (background.style() != Qt::NoBrush) style.background = background.color();
    return style;
}

}  // namespace

class ManuscriptBuilder {
  public:
    FormattedManuscript take() {
        if (out_.runs_.size() > openRunStart_) closeParagraph(openStyle_, out_.runs_.back().style);
        return std::move(out_);
    }

    int styleId(const ManuscriptTextStyle& style) {
        for (std::size_t i = 0; i < out_.styles_.size(); ++i)
            if (out_.styles_[i] == style) return int(i);
        out_.styles_.push_back(style);
        return int(out_.styles_.size() - 1);
    }

    void append(QStringView text, int style, ManuscriptParagraphStyle paragraph) {
        // Carriage returns (alone or before a line feed) and paragraph separators end a paragraph too.
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c != u'\n' && c != u'\f' && c != u'\r' && c != 0x2029) continue;
            addRun(text.mid(start, i - start), style, paragraph);
            if (c == u'\f') {
                pageBreak(paragraph, style);
            } else {
                closeParagraph(paragraph, style);
                if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            }
            start = i + 1;
        }
        addRun(text.mid(start), style, paragraph);
    }

    void append(const QString& text, const ManuscriptTextStyle& style, ManuscriptParagraphStyle paragraph) {
        append(QStringView(text), styleId(style), paragraph);
    }

    void appendScene(const DecodedScene& scene) {
        const auto body = ManuscriptParagraphStyle::body;
        if (scene.plain) {
            append(*scene.plain, kBody, body);
            return;
        }
        // Formats repeat across fragments: map each of the document's formats once.
        QHash<int, int> styles;
        const int bodyStyle = styleId(kBody);
        bool first = true;
        for (QTextBlock block = scene.document->begin(); block.isValid(); block = block.next()) {
            if (!first) closeParagraph(body, bodyStyle);
            first = false;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int index = fragment.charFormatIndex();
                auto found = styles.constFind(index);
                if (found == styles.cend())
                    found = styles.insert(index, styleId(sceneStyle(fragment.charFormat())));
                append(fragment.text(), *found, body);
            }
        }
    }

  private:
    void addRun(QStringView text, int style, ManuscriptParagraphStyle paragraph) {
        if (text.isEmpty()) return;
        auto& runs = out_.runs_;
        if (runs.size() == openRunStart_) openStyle_ = paragraph;
        if (runs.size() > openRunStart_ && runs.back().style == style)
            runs.back().length += text.size();
        else
            runs.push_back({out_.text_.size(), text.size(), style});
        out_.text_.append(text);
    }

    // An empty paragraph takes the paragraph style of the break that ends it.
    void closeParagraph(ManuscriptParagraphStyle paragraph, int markStyle) {
        const bool empty = out_.runs_.size() == openRunStart_;
        out_.paragraphs_.push_back(
            {empty ? paragraph : openStyle_, openPageBreak_, markStyle, out_.runs_.size()});
        openRunStart_ = out_.runs_.size();
        openPageBreak_ = false;
    }

    // The text after a form feed starts the next page. A paragraph that has nothing yet simply starts
    // there; one that has text (or already starts a page) ends at the break.
    void pageBreak(ManuscriptParagraphStyle paragraph, int markStyle) {
        if (out_.runs_.size() > openRunStart_ || openPageBreak_) closeParagraph(paragraph, markStyle);
        openPageBreak_ = true;
    }

    FormattedManuscript out_;
    std::size_t openRunStart_ = 0;
    ManuscriptParagraphStyle openStyle_ = ManuscriptParagraphStyle::body;
    bool openPageBreak_ = false;
};

namespace {

// Exports run as jobs of the background pool; a job that waited on more jobs of that pool would wait
// forever once every thread of it waits (one core: at the first chapter).
Q_GLOBAL_STATIC(QThreadPool, decodingPool)

}  // namespace

FormattedManuscript FormattedManuscript::build(const ExportDocument& document) {
    using P = ManuscriptParagraphStyle;
    ManuscriptBuilder b;
    const Manuscript& m = document.manuscript;
    b.append(QStringLiteral("\n\n\n\n\n\n"), kBody, P::titlePage);
    b.append(m.title.toUpper() + u"\n\n", kTitle, P::titlePage);
    b.append(QStringLiteral("by\n\n"), kBody, P::titlePage);
    b.append(document.authorName + u"\n\n", kAuthor, P::titlePage);
    b.append(QString::number(m.currentWordCount) + u" words\n", kBody, P::titlePage);
    b.append(m.genre, kBody, P::titlePage);
    b.append(QStringLiteral("\f"), kBody, P::body);

    const QString lineFeed = QStringLiteral("\n");
    const QString separator = QStringLiteral("\n* * *\n\n");
    const QString pageBreak = QStringLiteral("\f");
    for (qsizetype i = 0; i < document.chapters.size(); ++i) {
        const ExportChapter& chapter = document.chapters[i];
        b.append(chapter.chapter.title.toUpper() + u"\n\n", kChapter, P::chapterHeading);
        // A chapter's scenes decode side by side: decoding is most of the work, and one chapter
        // at a time keeps only its documents in memory.
        std::vector<DecodedScene> scenes(std::size_t(chapter.scenes.size()));
        QThread* const here = QThread::currentThread();
        QtConcurrent::blockingMap(decodingPool(), scenes, [&](DecodedScene& scene) {
            const qsizetype j = &scene - scenes.data();
            scene = decode(chapter.scenes[j]);
            if (scene.document) scene.document->moveToThread(here);
        });
        qsizetype lastWritten = -1;
        for (qsizetype j = 0; j < qsizetype(scenes.size()); ++j)
            if (!scenes[std::size_t(j)].empty) lastWritten = j;
        int written = 0;
        for (qsizetype j = 0; j <= lastWritten; ++j) {
            DecodedScene& scene = scenes[std::size_t(j)];
            if (scene.empty) continue;
            b.appendScene(scene);
            b.append(lineFeed, kBody, P::body);
            ++written;
            // Only between two printed scenes of one chapter.
            if (j < lastWritten) b.append(separator, kBody, P::separator);
            scene.document.reset();
        }
        if (i + 1 < document.chapters.size() && written > 0) b.append(pageBreak, kBody, P::body);
    }
    return b.take();
}

}  // namespace quillory
