#pragma once

#include <QHash>
#include <QString>

class QTextDocument;

namespace quillory {

// The word count of a document, as wordCount(SceneText::documentText(document)) gives it, summed
// paragraph by paragraph with each paragraph's count kept by its text: a keystroke changes one
// paragraph, and walking every character of a long scene again costs most of the keystroke.
class ParagraphWordCounts {
  public:
    qint64 count(const QTextDocument& document);

  private:
    QHash<QString, qint64> counts_;
};

}  // namespace quillory
