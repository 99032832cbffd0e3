#include "Views/Editor/SpellingMarks.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "Views/Editor/DisplayLayer.h"

namespace quillory {

namespace {

// One idle slice: short enough that a key pressed meanwhile waits no longer than a frame.
constexpr qint64 kSliceMilliseconds = 4;

}  // namespace

SpellingMarks::SpellingMarks(LayoutHighlighter& highlighter, QTextEdit& view, int formatterKey,
                             QTextCharFormat mark, QObject* parent)
    : QObject(parent),
      highlighter_(highlighter),
      view_(view),
      key_(formatterKey),
      mark_(std::move(mark)),
      idle_(new QTimer(this)) {
    idle_->setInterval(0);
    connect(idle_, &QTimer::timeout, this, &SpellingMarks::slice);
}

void SpellingMarks::start(Finder finder) {
    finder_ = std::move(finder);
    lastText_.clear();
    lastFound_.clear();
    document_ = nullptr;  // the formatting that follows starts the pass
    highlighter_.setFormatter(
        key_, [this](const QTextBlock& block, const QString& text, QList<QTextLayout::FormatRange>& formats) {
            format(block, text, formats);
        });
}

void SpellingMarks::stop() {
    finder_ = nullptr;
    restart(nullptr);
    highlighter_.removeFormatter(key_);
}

void SpellingMarks::finish() {
    while (isPending()) slice();
}

void SpellingMarks::format(const QTextBlock& block, const QString& text,
                           QList<QTextLayout::FormatRange>& formats) {
    if (!finder_) return;
    if (block.document() != document_) restart(const_cast<QTextDocument*>(block.document()));
    if (waits(block)) return;
    for (const SpellChecker::Span& word : find(text)) formats.append({word.start, word.length, mark_});
}

QList<SpellChecker::Span> SpellingMarks::find(const QString& text) {
    if (text != lastText_) {
        lastFound_ = finder_(text);
        lastText_ = text;
    }
    return lastFound_;
}

// Only while the whole text is formatted: typing in a paragraph is answered at once.
bool SpellingMarks::waits(const QTextBlock& block) const {
    if (forcing_ || next_.isNull() || !highlighter_.isRefreshing()) return false;
    const int from = block.position();
    if (from < next_.position()) return false;
    return from + block.length() <= checkedFrom_ || from >= checkedTo_;
}

void SpellingMarks::restart(QTextDocument* document) {
    document_ = document;
    idle_->stop();
    next_ = QTextCursor();
    if (!document) return;
    // The caret of the text shown before stands for where the new one is read: a text loaded again
    // keeps its caret, a scene newly opened shows its start.
    const int caret = view_.document() == document ? view_.textCursor().position() : 0;
    const int length = document->characterCount();
    checkedFrom_ = std::max(0, std::min(caret, length) - kBehind);
    checkedTo_ = std::min(length, caret + kAhead);
    if (checkedFrom_ == 0 && checkedTo_ >= length) return;
    next_ = QTextCursor(document);
    idle_->start();
}

void SpellingMarks::slice() {
    if (!document_ || next_.isNull() || highlighter_.formatted() != document_) {
        restart(nullptr);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QTextBlock block = next_.block();
    while (block.isValid() && clock.elapsed() < kSliceMilliseconds) {
        check(block);
        block = block.next();
    }
    if (!block.isValid()) {
        idle_->stop();
        next_ = QTextCursor();
        return;
    }
    next_.setPosition(block.position());
}

// Formats the paragraph again only when what it should show differs from what it shows.
void SpellingMarks::check(const QTextBlock& block) {
    const QList<SpellChecker::Span> found = find(block.text());
    QList<SpellChecker::Span> shown;
    if (const QTextLayout* layout = block.layout())
        for (const QTextLayout::FormatRange& range : layout->formats())
            if (range.format.underlineStyle() == mark_.underlineStyle())
                shown.append({range.start, range.length});
    if (found == shown) return;
    const QScopedValueRollback<bool> forcing(forcing_, true);
    highlighter_.refresh(block);
}

}  // namespace quillory

#include "moc_SpellingMarks.cpp"
