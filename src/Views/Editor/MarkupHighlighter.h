#pragma once

#include <QFont>
#include <QSyntaxHighlighter>

namespace quillory {

// The light markup of the editor's plain mode, drawn as layout formats in fixed colours: dialogue
// between straight double quotes (across line breaks), **bold**, _italic_ and ++notes++ (bold), each
// rule over the one before where they overlap. The text is in `baseFont`.
class MarkupHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

  public:
    explicit MarkupHighlighter(QObject* parent = nullptr);
    void setBaseFont(const QFont& font);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    QFont baseFont_;
};

}  // namespace quillory
