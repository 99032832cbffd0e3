/*
 * Shows Markdown in a read-only text browser. The text and the extra style sheet are stored, and
 * setting either one runs render, which converts the Markdown to HTML with cmark-gfm and loads it
 * into the document. The browser follows no link itself: clicks arrive as a signal, and web
 * addresses go to the desktop. With fitContent the widget has no scroll bars and fixes its own
 * height to the document's at the current width, again after each change of text, style or width.
 */
#include "Views/Components/MarkdownView.h"

#include <QDesktopServices>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

namespace quillory {

namespace {

// Qt 6.4 draws <del> without a line unless a style sheet asks for one.
const QString kOwnCss = QStringLiteral("del { text-decoration: line-through; }\n");

}  // namespace

MarkdownView::MarkdownView(bool fitContent, QWidget* parent) : QTextBrowser(parent), fitContent_(fitContent) {
    setReadOnly(true);
    // With this off, a click still emits anchorClicked but the browser does not navigate.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    document()->setDefaultStyleSheet(kOwnCss);
    if (fitContent_) {
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    }
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        // Other schemes, and relative links, whose scheme is empty, do nothing when clicked.
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    });
}

QString MarkdownView::renderHtml(const QString& markdown) {
    // Must come before the lookups below, which find only registered extensions; a name not found
    // is skipped.
    cmark_gfm_core_extensions_ensure_registered();
    const int options = CMARK_OPT_DEFAULT;  // never CMARK_OPT_UNSAFE: raw HTML stays out
    cmark_parser* parser = cmark_parser_new(options);
    for (const char* name : {"table", "strikethrough", "autolink", "tasklist"})
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser, extension);
    const QByteArray utf8 = markdown.toUtf8();
    cmark_parser_feed(parser, utf8.constData(), size_t(utf8.size()));
    cmark_node* document = cmark_parser_finish(parser);
    // The extension list belongs to the parser, so the parser is freed only after rendering.
    char* html = cmark_render_html(document, options, cmark_parser_get_syntax_extensions(parser));
    const QString result = QString::fromUtf8(html);
    // The string came from cmark's default allocator, which cmark_parser_new uses, and has to go
    // back to it.
    cmark_get_default_mem_allocator()->free(html);
    cmark_node_free(document);
    cmark_parser_free(parser);
    return result;
}

void MarkdownView::setMarkdownText(const QString& markdown) {
    markdown_ = markdown;
    render();
}

void MarkdownView::setBaseStyleSheet(const QString& css) {
    baseCss_ = css;
    render();
}

void MarkdownView::render() {
    // A default style sheet affects only HTML set after it, so it comes before setHtml, and a new
    // style sheet needs a full render.
    document()->setDefaultStyleSheet(kOwnCss + baseCss_);
    setHtml(renderHtml(markdown_));
    fitHeight();
}

// Called for resources the document names, such as images. Each request is counted and answered
// with an invalid QVariant, so nothing is read from disk or network here.
QVariant MarkdownView::loadResource(int, const QUrl&) {
    ++refusedResources_;
    return {};
}

int MarkdownView::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    QTextDocument* doc = document();
    const qreal old = doc->textWidth();
    // The live document is laid out at the asked width to measure it, then given its old width
    // back. A document 100.2 px high with margins of 1 px above and below gives 101 + 2 = 103.
    doc->setTextWidth(width - margins.left() - margins.right());
    const int height = int(std::ceil(doc->size().height())) + margins.top() + margins.bottom();
    doc->setTextWidth(old);
    return height;
}

void MarkdownView::fitHeight() {
    if (!fitContent_) return;
    setFixedHeight(heightForWidth(width()));
    // The viewport's resizes reach resizeEvent too, while the scroll area lays its children out; a
    // height set then never reaches the viewport, which keeps the old one: it is laid out again.
    if (viewport()->geometry() != contentsRect().marginsRemoved(viewportMargins()))
        setViewportMargins(viewportMargins());
}

void MarkdownView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    // fitHeight changes the height, which brings another resize event; reacting only to width
    // keeps that from repeating.
    if (event->oldSize().width() != event->size().width()) fitHeight();
}

}  // namespace quillory

#include "moc_MarkdownView.cpp"
