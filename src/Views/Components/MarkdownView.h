#pragma once

#include <QTextBrowser>

namespace quillory {

// Untrusted Markdown (AI replies, notes) shown read-only: rendered by cmark-gfm without raw HTML, with
// no resource ever loaded (remote or local) and no link followed inside the view; a click on an http
// or https link goes to the desktop's browser. With `fitContent` the view is as tall as its text and
// never scrolls, for use inside a scrolling page.
class MarkdownView : public QTextBrowser {
    Q_OBJECT

  public:
    explicit MarkdownView(bool fitContent = false, QWidget* parent = nullptr);

    // The HTML cmark-gfm makes of `markdown` (tables, strike-through, autolinks, task lists); raw HTML
    // comes out as a comment.
    static QString renderHtml(const QString& markdown);

    void setMarkdownText(const QString& markdown);
    const QString& markdownText() const { return markdown_; }
    // Rules added after the view's own (which give <del> its line-through).
    void setBaseStyleSheet(const QString& css);
    // How many resources the document asked for (all refused).
    int refusedResourceCount() const { return refusedResources_; }

    QVariant loadResource(int type, const QUrl& name) override;
    int heightForWidth(int width) const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void render();
    void fitHeight();

    bool fitContent_;
    QString markdown_;
    QString baseCss_;
    int refusedResources_ = 0;
};

}  // namespace quillory
