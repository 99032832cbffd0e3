#pragma once

#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>
#include <functional>

#include "Platform/SpellChecker.h"

class QTextBlock;
class QTextDocument;
class QTextEdit;
class QTimer;

namespace quillory {

class LayoutHighlighter;

// The spelling marks of one editor, scheduled so that they never cost a second layout of the whole
// text. A text newly shown, or spelling newly on, is checked at once only around the caret (what the
// first paint shows); the rest is checked in short slices while the editor is idle, and only a
// paragraph whose marks change is laid out again. A paragraph typed in is checked at once.
class SpellingMarks : public QObject {
    Q_OBJECT

  public:
    // The unknown words of one paragraph's text.
    using Finder = std::function<QList<SpellChecker::Span>(const QString& text)>;

    SpellingMarks(LayoutHighlighter& highlighter, QTextEdit& view, int formatterKey, QTextCharFormat mark,
                  QObject* parent = nullptr);

    void start(Finder finder);
    void stop();
    // The look of a mark from the next start on (a change of appearance).
    void setMark(const QTextCharFormat& mark) { mark_ = mark; }
    bool isOn() const { return bool(finder_); }
    // Whether paragraphs of the shown text wait for an idle slice.
    bool isPending() const { return !next_.isNull(); }
    // Checks what waits at once (tests, benchmarks).
    void finish();

    // Characters checked at once after and before the caret: more than a large window shows.
    static constexpr int kAhead = 6000;
    static constexpr int kBehind = 1500;

  private:
    void format(const QTextBlock& block, const QString& text, QList<QTextLayout::FormatRange>& formats);
    QList<SpellChecker::Span> find(const QString& text);
    bool waits(const QTextBlock& block) const;
    void restart(QTextDocument* document);
    void slice();
    void check(const QTextBlock& block);

    LayoutHighlighter& highlighter_;
    QTextEdit& view_;
    int key_;
    QTextCharFormat mark_;
    Finder finder_;
    QPointer<QTextDocument> document_;
    QTextCursor next_;  // the first paragraph the idle pass has not reached; null when none waits
    int checkedFrom_ = 0;
    int checkedTo_ = 0;
    bool forcing_ = false;
    QString lastText_;  // the paragraph checked last and what was found, so a re-format reuses it
    QList<SpellChecker::Span> lastFound_;
    QTimer* idle_;
};

}  // namespace quillory
