/*
 * Carries out commands on the text of one editor: formatting, replacing, spelling marks and
 * temporary highlights. Character commands hand changeRuns a small function that turns a run's
 * visible format into the change to merge, and each edit made through a cursor is grouped so that
 * one undo takes it back. Commands that alter the text do nothing unless isWritable holds;
 * highlights and selection need only the editor. Spell checking goes through applySpellCheck to
 * startMarks, which may first have to load the shared dictionary and is then called again by the
 * `loaded` signal.
 */
#include "Views/Editor/RichTextController.h"

#include <QAction>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include "Platform/SceneText.h"
#include "Platform/SpellChecker.h"
#include "Views/Editor/EditorPreferences.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SpellingMarks.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

constexpr int kFlashMilliseconds = 900;
// The spelling marks' place among the editor's layout formatters: drawn over the others.
constexpr int kSpellingFormatter = 100;

using Layer = ExtraSelectionLayers::Layer;

// Marks the characters from `from` up to but not including `to`. The cursor belongs to the
// document, so Qt shifts the mark along when text before it is edited. Callers pass only positions
// already checked against the document's length.
QTextEdit::ExtraSelection mark(QTextDocument* document, qint64 from, qint64 to, QColor color) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(document);
    selection.cursor.setPosition(int(from));
    selection.cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    selection.format.setBackground(color);
    return selection;
}

QColor withAlpha(const Theme::Color& named, double alpha) {
    QColor color = named.color();
    color.setAlphaF(float(alpha));
    return color;
}

}  // namespace

RichTextController::RichTextController(RichTextEditor* editor, QObject* parent)
    : QObject(parent), editor_(editor), flashEnd_(new QTimer(this)) {
    flashEnd_->setSingleShot(true);
    flashEnd_->setInterval(kFlashMilliseconds);
    connect(flashEnd_, &QTimer::timeout, this, [this] {
        if (editor_) editor_->extraSelections().set(Layer::findFlash, {});
    });
    if (editor_)
        editor_->setContextMenuAddition(
            [self = QPointer<RichTextController>(this)](QMenu& menu, int position) {
                if (self) self->addSpellingEntries(menu, position);
            });
    connect(&SharedSpellChecker::instance(), &SharedSpellChecker::loaded, this, [this] {
        // Matters only while spell checking is on and waiting for the shared dictionary; a checker
        // given through setSpellChecker takes its place and needs no load.
        if (!editor_ || !spellCheckOn_ || spellChecker_) return;
        if (SharedSpellChecker::instance().checker())
            startMarks();
        else
            spellCheckOn_ = false;  // the dictionary could not be read after all
    });
}

// A text shown read-only (one that could not be read) is never formatted either.
bool RichTextController::isWritable() const {
    return editor_ && !editor_->textView()->isReadOnly();
}

// Applies `change` to each run of the selection on its own, so every run is judged by its own
// format: with bold "ab" and plain "cd" selected, toggling bold gives plain "ab" and bold "cd".
// `change` returns only the properties to alter, and merging leaves the others as they were.
void RichTextController::changeRuns(const Change& change) {
    if (!isWritable()) return;
    HoverableTextView* view = editor_->textView();
    QTextDocument* document = view->document();
    const QFont base = document->defaultFont();
    // A run without a value of its own shows the base font's.
    auto effective = [&](QTextCharFormat format) {
        if (!format.hasProperty(QTextFormat::FontWeight)) format.setFontWeight(base.weight());
        if (!format.hasProperty(QTextFormat::FontItalic)) format.setFontItalic(base.italic());
        if (!format.hasProperty(QTextFormat::FontStrikeOut)) format.setFontStrikeOut(base.strikeOut());
        if (!format.hasProperty(QTextFormat::FontPointSize)) format.setFontPointSize(base.pointSizeF());
        // An underline may be stored as a style or as a plain flag. A style wins, the flag is read
        // when there is no style, and the base font decides when there is neither.
        if (!format.hasProperty(QTextFormat::TextUnderlineStyle))
            format.setUnderlineStyle(
                (format.hasProperty(QTextFormat::FontUnderline) ? format.fontUnderline() : base.underline())
                    ? QTextCharFormat::SingleUnderline
                    : QTextCharFormat::NoUnderline);
        return format;
    };

    const QTextCursor selection = view->textCursor();
    if (!selection.hasSelection()) {
        // Without a selection no existing text changes; the merged format applies to what is typed
        // next at the caret.
        view->mergeCurrentCharFormat(change(effective(selection.charFormat())));
        return;
    }
    // Decided on the formats as they were, then applied as one step.
    struct Run {
        int from, to;
        QTextCharFormat change;
    };
    // The runs are gathered before anything is merged, because a merge can split or join the
    // fragments being walked. Their positions stay valid during the edits, as changing formats
    // moves no text.
    QList<Run> runs;
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clips the fragment to the selection: a fragment from 10 to 18 under a selection from
            // 12 to 30 gives the run 12 to 18. Fragments outside the selection give an empty run
            // and are dropped.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to) runs.append({from, to, change(effective(fragment.charFormat()))});
        }
    }
    // A cursor of its own does the edits, so the user's selection stays as it was for the next
    // command.
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (const Run& run : runs) {
        edit.setPosition(run.from);
        edit.setPosition(run.to, QTextCursor::KeepAnchor);
        edit.mergeCharFormat(run.change);
    }
    edit.endEditBlock();
}

void RichTextController::toggleBold() {
    changeRuns([](const QTextCharFormat& run) {
        QTextCharFormat change;
        // DemiBold and heavier count as bold and go back to Normal; Medium counts as not bold and
        // becomes Bold.
        change.setFontWeight(run.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
        return change;
    });
}

void RichTextController::toggleItalic() {
    changeRuns([](const QTextCharFormat& run) {
        QTextCharFormat change;
        change.setFontItalic(!run.fontItalic());
        return change;
    });
}

void RichTextController::toggleUnderline() {
    changeRuns([](const QTextCharFormat& run) {
        const auto style = run.underlineStyle();
        // A spelling underline is a mark and not the writer's own underline, so toggling such a
        // run sets a single line instead of removing one.
        const bool none =
            style == QTextCharFormat::NoUnderline || style == QTextCharFormat::SpellCheckUnderline;
        QTextCharFormat change;
        change.setUnderlineStyle(none ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
        return change;
    });
}

void RichTextController::toggleStrikethrough() {
    changeRuns([](const QTextCharFormat& run) {
        QTextCharFormat change;
        change.setFontStrikeOut(!run.fontStrikeOut());
        return change;
    });
}

double RichTextController::headingSize(int level) {
    static constexpr double sizes[] = {24, 20, 18};
    // Level 2 gives 20. A level outside 1 to 3 gives 0, which heading takes as a sign to change
    // nothing.
    return level >= 1 && level <= 3 ? sizes[level - 1] : 0;
}

void RichTextController::heading(int level) {
    if (const double size = headingSize(level); size > 0) applyFontSize(size);
}

void RichTextController::applyFontSize(double points) {
    // Written as a negated test so that NaN is turned away along with zero and negative sizes.
    if (!(points > 0)) return;
    changeRuns([points](const QTextCharFormat&) {
        QTextCharFormat change;
        change.setFontPointSize(points);
        return change;
    });
}

void RichTextController::align(Qt::Alignment alignment) {
    if (!isWritable()) return;
    QTextCursor cursor = editor_->textView()->textCursor();
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.beginEditBlock();
    // Alignment belongs to paragraphs: each one the selection touches is changed whole, or the
    // caret's paragraph when nothing is selected.
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
}

void RichTextController::applyFontFamily(const QString& family) {
    if (!isWritable() || !isKnownFontFamily(family)) return;
    QTextCharFormat typing;
    typing.setFontFamilies(QStringList{family});
    HoverableTextView* view = editor_->textView();
    // The base font first: the text is answered at the end of the step, with it.
    editor_->setFontFamily(family);
    QTextCursor edit(view->document());
    edit.beginEditBlock();
    setFontFamily(*view->document(), family);
    edit.endEditBlock();
    QTextCursor caret = view->textCursor();
    // With only a caret, the typing format gets the family too, so the next typed characters match
    // the text just changed.
    if (!caret.hasSelection()) view->mergeCurrentCharFormat(typing);
}

void RichTextController::applyProseStyle() {
    if (!isWritable()) return;
    QTextDocument* document = editor_->textView()->document();
    QTextCursor edit(document);
    // Edit blocks nest within a document, so the changes made inside this outer block are undone
    // together.
    edit.beginEditBlock();
    EditorPreferences::read().applyProseStyle(*document);
    edit.endEditBlock();
}

void RichTextController::toggleBulletedList() {
    type(QStringLiteral("\u2022 "));
}

void RichTextController::toggleNumberedList() {
    type(QStringLiteral("1. "));
}

void RichTextController::type(const QString& text) {
    if (!isWritable()) return;
    // The text goes in as ordinary characters at the caret and takes the place of a selection. The
    // bullet and the number are therefore part of the text and not a list format.
    editor_->textView()->insertPlainText(text);
}

bool RichTextController::isSpellCheckAvailable() const {
    return spellingProblem().isEmpty();
}

QString RichTextController::spellingProblem() const {
    // A checker set for this controller takes precedence over the shared one, here as in
    // checker(). An empty answer means there is no problem, which is how isSpellCheckAvailable
    // reads it.
    if (!spellChecker_) return SharedSpellChecker::instance().problem();
    if (spellChecker_->isAvailable()) return {};
    return spellChecker_->isUnreadable() ? unreadableDictionaryNotice() : noDictionaryNotice();
}

QString RichTextController::noDictionaryNotice() {
    return QStringLiteral("No spelling dictionary installed");
}

QString RichTextController::unreadableDictionaryNotice() {
    return QStringLiteral("The spelling dictionary could not be read");
}

void RichTextController::setSpellChecker(SpellChecker* checker) {
    const bool wasOn = spellCheckOn_;
    // Checking is switched off before the swap for two reasons: the running marks hold the old
    // checker, and applySpellCheck ignores a request to turn on what is already on. After the swap
    // it may stay off if the new checker is not available.
    applySpellCheck(false);
    spellChecker_ = checker;
    if (wasOn) applySpellCheck(true);
}

SpellChecker* RichTextController::checker() const {
    return spellChecker_ ? spellChecker_ : SharedSpellChecker::instance().checker();
}

void RichTextController::remark() {
    // Without marks_ there is nothing to renew yet; the first startMarks takes up the current
    // names and words anyway.
    if (editor_ && spellCheckOn_ && marks_) startMarks();
}

void RichTextController::setKnownNames(const QStringList& names) {
    // The names are kept even when no dictionary is loaded, because startMarks hands them over
    // once there is one. Marks are renewed only if setNames returns true.
    knownNames_ = names;
    SpellChecker* dictionary = checker();
    if (dictionary && dictionary->setNames(names)) remark();
}

void RichTextController::addSpellingEntries(QMenu& menu, int position) {
    SpellChecker* dictionary = checker();
    if (!spellCheckOn_ || !dictionary || !isWritable()) return;
    QTextDocument* document = editor_->textView()->document();
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid()) return;
    const QString text = block.text();
    // Turns the document position into an offset within the paragraph, which is what the spans
    // from misspelledWords use.
    const int at = position - block.position();
    std::optional<SpellChecker::Span> marked;
    // Both ends count as inside the word, so a click just after its last letter still finds it: a
    // word at 4 with length 5 answers to offsets 4 through 9.
    for (const SpellChecker::Span& word : dictionary->misspelledWords(text))
        if (at >= word.start && at <= word.start + word.length) marked = word;
    if (!marked) return;
    const QString word = text.mid(marked->start, marked->length);
    const int from = block.position() + marked->start;
    // The new entries go in front of the menu's first action, in the order they are added. For an
    // empty menu this is null and they are simply appended.
    QAction* before = menu.actions().value(0);
    const auto add = [&](const QString& label, const char* name) {
        auto* action = new QAction(label, &menu);
        action->setObjectName(QString::fromLatin1(name));
        menu.insertAction(before, action);
        return action;
    };
    const QStringList guesses = dictionary->suggestions(word);
    if (guesses.isEmpty()) add(QStringLiteral("No Guesses Found"), "noGuesses")->setEnabled(false);
    for (const QString& guess : guesses) {
        // The handler runs after this method has returned, so it takes the position, word, guess
        // and length by value.
        connect(add(guess, "spellingSuggestion"), &QAction::triggered, this,
                [this, from, word, guess, length = marked->length] {
                    if (!isWritable()) return;
                    QTextCursor cursor(editor_->textView()->document());
                    cursor.setPosition(from);
                    cursor.setPosition(from + length, QTextCursor::KeepAnchor);
                    // The text may have changed while the menu was open.
                    if (cursor.selectedText() != word) return;
                    cursor.beginEditBlock();
                    cursor.insertText(guess);
                    cursor.endEditBlock();
                });
    }
    menu.insertSeparator(before);
    connect(add(QStringLiteral("Ignore Spelling"), "ignoreSpelling"), &QAction::triggered, this,
            [this, word] {
                // The checker is asked for again when the entry is chosen, since it may have been
                // replaced while the menu was open. The marks are then renewed so that the word
                // loses its underline wherever it stands.
                if (SpellChecker* dictionary = checker()) dictionary->ignoreWord(word);
                remark();
            });
    connect(add(QStringLiteral("Add to Dictionary"), "addToDictionary"), &QAction::triggered, this,
            [this, word] {
                if (SpellChecker* dictionary = checker()) dictionary->addToDictionary(word);
                remark();
            });
    menu.insertSeparator(before);
}

void RichTextController::applySpellCheck(bool enabled) {
    if (!editor_) return;
    const bool wasOn = spellCheckOn_;
    // The marks follow the text while on: it is looked through once.
    if (enabled && wasOn) return;
    // Stays off when a problem with the dictionary is already known. If the shared one is merely
    // not loaded yet, checking counts as on and the marks appear after loading.
    spellCheckOn_ = enabled && isSpellCheckAvailable();
    if (!spellCheckOn_) {
        if (wasOn && marks_) marks_->stop();
        return;
    }
    startMarks();
}

SpellingMarks* RichTextController::spellingMarks() const {
    return marks_;
}

void RichTextController::startMarks() {
    SpellChecker* checker = this->checker();
    if (!checker) {
        // Read once for the whole application; `loaded` comes back here.
        SharedSpellChecker::instance().load();
        return;
    }
    // Builds the format afresh on each call, so the appearance handler below gets the red of the
    // appearance then in force.
    const auto mark = [] {
        QTextCharFormat format;
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(Theme::SystemColors::red.color());
        return format;
    };
    if (!marks_) {
        // The editor's child: the marks go with the text view and highlighter they refer to.
        marks_ = new SpellingMarks(editor_->layoutFormats(), *editor_->textView(), kSpellingFormatter, mark(),
                                   editor_);
        // The red is the page's: marked again after a change of appearance.
        onAppearanceChange(editor_->textView(), "spellingMarks", [this, mark] {
            if (!marks_) return;
            marks_->setMark(mark());
            remark();
        });
    }
    // The names go in before the marks start, so the first pass already leaves them unmarked.
    checker->setNames(knownNames_);
    // The function holds the checker itself, so a change of checker must stop these marks and
    // start them again, as setSpellChecker does.
    marks_->start([checker](const QString& text) { return checker->misspelledWords(text); });
}

std::optional<RichTextController::Selection> RichTextController::selectedPlainRange() const {
    if (!editor_) return std::nullopt;
    const QTextCursor cursor = editor_->textView()->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // An empty selection gives no range, so callers never receive one of length zero.
    if (end <= start) return std::nullopt;
    const QString plain = SceneText::documentText(*editor_->textView()->document());
    // The cursor's positions are used directly as offsets into the plain text, so a selection
    // reaching past its end gives nothing. A selection from 5 to 9 gives location 5 and length 4.
    if (end > plain.size()) return std::nullopt;
    return Selection{{start, end - start}, plain.mid(start, end - start)};
}

bool RichTextController::replaceRange(TextRange range, const QString& text) {
    if (!isWritable()) return false;
    QTextDocument* document = editor_->textView()->document();
    // Qt counts the closing paragraph separator as a character, so the usable length is one less:
    // an empty document has a count of 1 and a length of 0.
    const qint64 length = document->characterCount() - 1;
    if (range.location < 0 || range.length < 0 || range.location + range.length > length) return false;
    QTextCursor edit(document);
    // The format of the first character replaced (that of the character before, for an empty range).
    edit.setPosition(int(range.location + (range.length > 0 ? 1 : 0)));
    // charFormat describes the character before the cursor, which is why the cursor stands one
    // further on for a range with content: for location 10 and length 3 it is at 11 and reads the
    // character at 10.
    const QTextCharFormat surrounding = edit.charFormat();
    edit.setPosition(int(range.location));
    edit.setPosition(int(range.location + range.length), QTextCursor::KeepAnchor);
    edit.beginEditBlock();
    // insertText first removes what the cursor has selected, so removal and insertion are one
    // step. The format is passed in because it was read before the old text went.
    edit.insertText(text, surrounding);
    edit.endEditBlock();
    return true;
}

void RichTextController::applyCommentHighlights(const QList<TextRange>& open,
                                                const QList<TextRange>& resolved) {
    if (!editor_) return;
    QTextDocument* document = editor_->textView()->document();
    const qint64 length = document->characterCount() - 1;
    // Ranges may come from an earlier state of the text; those that no longer fit are left out
    // whole, not shortened. Comparing against the remaining length avoids a sum that could
    // overflow.
    auto within = [&](const TextRange& range) {
        return range.location >= 0 && range.length >= 0 && range.location <= length &&
               range.length <= length - range.location;
    };
    QList<std::pair<qint64, qint64>> shownResolved;
    for (const TextRange& range : resolved)
        if (within(range)) shownResolved.append({range.location, range.location + range.length});

    // Translucent colours mix where they overlap: the resolved colour alone is shown there, so the
    // open marks leave those stretches out.
    QList<QTextEdit::ExtraSelection> marks;
    const QColor openColor = withAlpha(Theme::SystemColors::yellow, 0.22);
    for (const TextRange& range : open) {
        if (!within(range)) continue;
        // Pairs are start and end, with the end not included. Each resolved range is cut out of
        // the pieces left so far: an open range 10 to 30 with resolved 15 to 20 leaves 10 to 15
        // and 20 to 30.
        QList<std::pair<qint64, qint64>> pieces{{range.location, range.location + range.length}};
        for (const auto& [cutFrom, cutTo] : shownResolved) {
            QList<std::pair<qint64, qint64>> kept;
            for (const auto& [from, to] : pieces) {
                if (cutTo <= from || cutFrom >= to) {
                    kept.append({from, to});
                    continue;
                }
                // The part before the cut and the part after it are kept separately; a piece the
                // cut covers whole meets neither test and disappears.
                if (from < cutFrom) kept.append({from, cutFrom});
                if (cutTo < to) kept.append({cutTo, to});
            }
            pieces = std::move(kept);
        }
        for (const auto& [from, to] : pieces) marks.append(mark(document, from, to, openColor));
    }
    // A faint wash vanishes on the dark page; it needs more there to show at all.
    const QColor resolvedColor =
        withAlpha(Theme::SystemColors::gray, Theme::currentScheme() == ColorScheme::dark ? 0.3 : 0.12);
    for (const auto& [from, to] : shownResolved) marks.append(mark(document, from, to, resolvedColor));
    // Replaces the whole comments layer, so marks from the last call go and empty lists clear it.
    // The find flash has a layer of its own and is not affected.
    editor_->extraSelections().set(Layer::comments, std::move(marks));
}

void RichTextController::scrollToAndSelect(TextRange range) {
    if (!editor_) return;
    HoverableTextView* view = editor_->textView();
    const qint64 length = view->document()->characterCount() - 1;
    // Unlike replaceRange, this trims a range to the text instead of refusing it: in 100
    // characters, location 90 with length 20 selects 90 to 100, while location 120 leaves nothing
    // and returns.
    const qint64 from = std::clamp<qint64>(range.location, 0, length);
    const qint64 to = from + std::clamp<qint64>(range.length, 0, length - from);
    if (to <= from) return;
    QTextCursor cursor(view->document());
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
    editor_->extraSelections().set(
        Layer::findFlash, {mark(view->document(), from, to, withAlpha(Theme::SystemColors::yellow, 0.6))});
    // Starting a running timer begins its wait again, so a second jump within the 900 milliseconds
    // gets its full flash and is not cut short by the first.
    flashEnd_->start();
}

}  // namespace quillory

#include "moc_RichTextController.cpp"
