/*
 * Shows a chapter or the whole manuscript as continuous text for reading. sections gathers the
 * scenes worth showing, and rebuild turns them into counts and a new document, which
 * ReadingTextView takes over through showDocument. Scope, text size, appearance and view model
 * changes all lead to rebuild, which stops early when the sections are unchanged unless it is
 * forced. While building, it marks titles and separators in the blocks' user state, and copiedText
 * relies on that to leave them out.
 */
#include "Views/Editor/ContinuousReadView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPointer>
#include <QSlider>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Models/WordCount.h"
#include "Platform/UserDefaults.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/SheetKit.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Field = EditorArea::Field;
namespace Colors = Theme::Colors;

const QString kFontSizeKey = QStringLiteral("readViewFontSize");
// These limits bound both the slider and the value read back from the defaults.
constexpr int kMinFontSize = 12, kMaxFontSize = 22, kDefaultFontSize = 15;
constexpr int kColumnWidth = 700, kSectionInset = 24;

}  // namespace

ReadingTextView::ReadingTextView(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("readingText"));
    setAccessibleName(QStringLiteral("Reading text"));
    setReadOnly(true);
    // Text can be selected with mouse or keyboard, which copying needs, while editing stays off.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    // Undo is a setting of the document, so showDocument turns it off again for each one it takes.
    setUndoRedoEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Joins the selected part of each prose block with line breaks. Skipped blocks add nothing, so two
// scenes with a separator between them come out one line break apart. A selection ending exactly
// at the start of a prose block still adds an empty part, and with it a final line break.
QString ReadingTextView::copiedText() const {
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection()) return {};
    const int from = selection.selectionStart(), to = selection.selectionEnd();
    QStringList parts;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.userState() == kDecoration) continue;
        const int start = std::max(from, block.position()) - block.position();
        // length() counts the block's closing separator, hence the - 1. A selection from 95 to 110
        // over a block at 100 with 20 characters gives start 0 and end 10.
        const int end = std::min(to, block.position() + block.length() - 1) - block.position();
        parts.append(block.text().mid(start, std::max(0, end - start)));
    }
    return parts.join(u'\n');
}

// Offers plain text only; the QTextEdit version would add formatted text, titles and separators
// included.
QMimeData* ReadingTextView::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(copiedText());
    return data;
}

void ReadingTextView::resizeEvent(QResizeEvent* event) {
    // The base class goes first, so that the viewport already has its new width when the column is
    // centred.
    QTextEdit::resizeEvent(event);
    centreColumn();
}

// Sections are inset 24 within a column of at most 700, centred.
void ReadingTextView::centreColumn() {
    centreColumn(document());
}

void ReadingTextView::centreColumn(QTextDocument* document) const {
    // A viewport 820 wide gives (820 - 700) / 2 + 24 = 84 on each side, leaving 652 for the text.
    // At 700 or less only the inset of 24 remains.
    const int side = std::max(0, (viewport()->width() - kColumnWidth) / 2) + kSectionInset;
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    // Writing the frame format makes the document lay out again, so unchanged margins are left
    // alone.
    if (format.leftMargin() == side && format.topMargin() == kSectionInset) return;
    format.setLeftMargin(side);
    format.setRightMargin(side);
    format.setTopMargin(kSectionInset);
    format.setBottomMargin(kSectionInset);
    document->rootFrame()->setFrameFormat(format);
}

// Takes ownership of the document. It must be a new one, not the one already shown, because the
// previous document is deleted here.
void ReadingTextView::showDocument(QTextDocument* document) {
    // Filled and framed before it is shown, the text is laid out lazily as it is read: a whole
    // book refilled in place is laid out at once.
    centreColumn(document);
    document->setUndoRedoEnabled(false);
    // The editor deletes the document it made itself; one handed in before is ours to delete.
    const QPointer<QTextDocument> previous = this->document();
    document->setParent(this);
    setDocument(document);
    if (previous && previous->parent() == this) delete previous;
    // Every rebuild brings the reader back to the beginning.
    moveCursor(QTextCursor::Start);
}

ContinuousReadView::ContinuousReadView(EditorArea& viewModel, QWidget* parent)
    : QDialog(parent), viewModel_(viewModel) {
    QHBoxLayout* header = SheetParts::frame(this, QStringLiteral("continuousReadView"),
                                            QStringLiteral("Read"), QStringLiteral("book.pages"), 15,
                                            Theme::serifFont(15, QFont::DemiBold), QMargins(16, 12, 16, 12));
    header->setSpacing(12);
    setMinimumSize(720, 560);
    resize(820, 680);
    // The cast relies on SheetParts::frame having given the dialog a vertical box layout.
    auto* column = static_cast<QVBoxLayout*>(layout());

    scopePicker_ = new Decor::SegmentedControl;
    scopePicker_->setObjectName(QStringLiteral("readScopePicker"));
    scopePicker_->setAccessibleName(QStringLiteral("Scope"));
    scopePicker_->setTint(Theme::Colors::gold);
    // The order matters: index 0 is the chapter and 1 the manuscript, both in the handler below
    // and in setScope.
    scopePicker_->addSegment(scopeTitle(Scope::chapter), QStringLiteral("chapterScope"));
    scopePicker_->addSegment(scopeTitle(Scope::manuscript), QStringLiteral("manuscriptScope"));
    scopePicker_->setCurrent(0);
    scopePicker_->setFixedWidth(260);
    connect(scopePicker_, &Decor::SegmentedControl::chosen, this,
            [this](int index) { setScope(index == 1 ? Scope::manuscript : Scope::chapter); });
    header->insertWidget(2, scopePicker_);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("closeReadButton"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close (Escape)"));
    close->setAutoRaise(true);
    close->setIconSize(QSize(18, 18));
    // The tint is part of the icon, so a change of appearance needs a newly made one.
    onAppearanceChange(close, [close] {
        close->setIcon(
            Icons::tinted(QStringLiteral("xmark.circle.fill"), Theme::SystemColors::secondary.color()));
    });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);

    // rebuild selects these pages by index: 0 is the text, 1 the empty state.
    pages_ = new QStackedWidget;
    text_ = new ReadingTextView;
    pages_->addWidget(text_);
    auto* empty = new EmptyState(12);
    empty->setObjectName(QStringLiteral("readEmptyState"));
    empty->addSymbol(QStringLiteral("book.closed"), 40, {Colors::sepia, 0.25});
    empty->addText(QStringLiteral("Nothing to read yet"), Theme::Typography::body(), {Colors::sepia, 0.6},
                   QStringLiteral("readEmptyText"));
    pages_->addWidget(empty);
    column->addWidget(pages_, 1);
    column->addWidget(Decor::divider());

    QWidget* footer = SheetParts::band(Colors::parchment);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    words_ = SheetParts::label(QString(), Theme::systemFont(11), Colors::sepia);
    words_->setObjectName(QStringLiteral("readWordCount"));
    row->addWidget(words_);
    // The separator is a small dot: drawn bold in its neighbours' colour so that it shows at all.
    QLabel* dot = SheetParts::label(QStringLiteral("·"), Theme::systemFont(11, QFont::Bold), Colors::sepia);
    row->addWidget(dot);
    minutes_ = SheetParts::label(QString(), Theme::systemFont(11), Colors::sepia);
    minutes_->setObjectName(QStringLiteral("readMinutes"));
    row->addWidget(minutes_);
    for (QLabel* label : {words_, dot, minutes_}) tintText(label, Colors::sepia);
    row->addStretch(1);
    row->addWidget(new Decor::SymbolView(QStringLiteral("textformat.size.smaller"), Colors::inkDust, 10));
    fontSize_ = new QSlider(Qt::Horizontal);
    fontSize_->setObjectName(QStringLiteral("readFontSizeSlider"));
    fontSize_->setAccessibleName(QStringLiteral("Reading size"));
    fontSize_->setRange(kMinFontSize, kMaxFontSize);
    fontSize_->setSingleStep(1);
    fontSize_->setPageStep(1);
    fontSize_->setFixedWidth(110);
    // Set before the signal is connected, so loading the stored size neither writes it back nor
    // starts a rebuild.
    fontSize_->setValue(storedFontSize());
    connect(fontSize_, &QSlider::valueChanged, this, [this](int size) { setFontSize(size); });
    row->addWidget(fontSize_);
    row->addWidget(new Decor::SymbolView(QStringLiteral("textformat.size.larger"), Colors::inkDust, 12));
    column->addWidget(footer);

    followFields(
        this, viewModel_,
        {Field::scenesByChapter, Field::selectedManuscript, Field::selectedChapter, Field::editorFontFamily},
        [this] { rebuild(); });
    // The text's colours are set as it is built.
    onAppearanceChange(text_, [this] {
        QPalette palette = text_->palette();
        palette.setColor(QPalette::Base, Colors::paper.color());
        palette.setColor(QPalette::Text, Colors::ink.color());
        text_->setPalette(palette);
        // Forced, since the sections are the same as before but the ink colours sit in the text's
        // formats.
        rebuild(true);
    });
}

QString ContinuousReadView::scopeTitle(Scope scope) {
    return scope == Scope::chapter ? QStringLiteral("This Chapter") : QStringLiteral("Whole Manuscript");
}

// Returns only chapters that have something to read, in the view model's order. Without a
// manuscript, or without a selected chapter in chapter scope, the list is empty and the dialog
// shows its empty state.
QList<ContinuousReadView::ReadSection> ContinuousReadView::sections(EditorArea& viewModel, Scope scope) {
    const std::optional<Manuscript>& manuscript = viewModel.selectedManuscript();
    if (!manuscript) return {};
    QList<Chapter> chapters;
    if (scope == Scope::manuscript)
        chapters = viewModel.chapters(*manuscript);
    else if (viewModel.selectedChapter())
        chapters.append(*viewModel.selectedChapter());
    QList<ReadSection> result;
    for (const Chapter& chapter : std::as_const(chapters)) {
        // A chapter without an id cannot be asked for its scenes, and the id is dereferenced
        // below.
        if (!chapter.id) continue;
        QStringList texts;
        for (const Scene& scene : viewModel.scenesWithText(*chapter.id)) {
            if (scene.status == ContentStatus::cut) continue;
            const QString plain = decodePlainText(scene.content);
            // Trimming serves only the test for blankness; the scene's text is kept with its own
            // white space.
            if (!plain.trimmed().isEmpty()) texts.append(plain);
        }
        // A chapter whose scenes are all cut or blank is dropped whole, so no title stands over
        // nothing.
        if (texts.isEmpty()) continue;
        result.append({*chapter.id, chapter.title, scope == Scope::manuscript, texts});
    }
    return result;
}

// Counts the scenes' text only; chapter titles and separators do not add to the total.
qint64 ContinuousReadView::totalWords(const QList<ReadSection>& sections) {
    qint64 words = 0;
    for (const ReadSection& section : sections)
        for (const QString& text : section.scenes) words += wordCount(text);
    return words;
}

qint64 ContinuousReadView::readingMinutes(qint64 words) {
    // Whole division at 250 words a minute: 1000 words give 4, 499 give 1. The minimum of 1 also
    // applies to an empty text.
    return std::max<qint64>(1, words / 250);
}

int ContinuousReadView::storedFontSize() {
    // A missing value gives 15 and a stored 40 gives 22. Clamping before the conversion to int
    // keeps a huge stored number from being cut to a wrong one.
    return int(std::clamp<qint64>(UserDefaults::standard().integer(kFontSizeKey, kDefaultFontSize),
                                  kMinFontSize, kMaxFontSize));
}

void ContinuousReadView::setScope(Scope scope) {
    if (scope == scope_) return;
    // Stored before the picker is updated, so if the picker reports the change back, the check
    // above ends that call.
    scope_ = scope;
    scopePicker_->setCurrent(scope == Scope::manuscript ? 1 : 0);
    rebuild();
}

void ContinuousReadView::setFontSize(int size) {
    UserDefaults::standard().set(kFontSizeKey, size);
    // Forced, because a new size leaves the sections equal and rebuild would otherwise return
    // early.
    rebuild(true);
}

void ContinuousReadView::rebuild(bool force) {
    QList<ReadSection> next = sections(viewModel_, scope_);
    // Skips the costly new document, and with it the jump back to the top, when a change did not
    // touch the text being read.
    if (!force && next == sections_) return;
    sections_ = std::move(next);
    const qint64 words = totalWords(sections_);
    words_->setText(QLocale().toString(words) + QStringLiteral(" words"));
    minutes_->setText(QStringLiteral("~%1 min read").arg(readingMinutes(words)));
    pages_->setCurrentIndex(sections_.isEmpty() ? 1 : 0);

    // Read from the slider, not from the defaults, so the slider must hold the new size before
    // rebuild runs.
    const int size = fontSize_->value();
    QFont textFont(viewModel_.editorFontFamily());
    textFont.setPointSizeF(size);
    QTextCharFormat prose;
    prose.setFont(textFont);
    prose.setForeground(Colors::ink.color());
    QTextBlockFormat proseBlock;
    // Extra space between lines, in step with the text size: 7.5 at size 15.
    proseBlock.setLineHeight(size * 0.5, QTextBlockFormat::LineDistanceHeight);
    QTextCharFormat title;
    title.setFont(Theme::serifFont(20, QFont::DemiBold));
    title.setForeground(Colors::ink.color());
    QTextCharFormat separator;
    separator.setFont(Theme::serifFont(13));
    separator.setForeground(Colors::text(Colors::inkDust).color());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(12);
    centred.setBottomMargin(12);

    auto* document = new QTextDocument;
    // A new document starts with the application's default font, so the shown document's font is
    // carried over.
    document->setDefaultFont(text_->document()->defaultFont());
    // The insets come from the frame margins set in centreColumn; the document's own margin would
    // add to them.
    document->setDocumentMargin(0);
    QTextCursor cursor(document);
    // Groups all insertions into one edit, so the document is not processed again after each of
    // them.
    cursor.beginEditBlock();
    bool first = true;
    // Adds a block (the document's first block is there already) and marks what it is.
    const auto block = [&](const QTextBlockFormat& format, const QTextCharFormat& chars, bool decoration) {
        // A new document already holds one empty block. The first call formats that block, as
        // inserting another would leave an empty line at the top.
        if (!first)
            cursor.insertBlock(format, chars);
        else {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(chars);
            cursor.setCharFormat(chars);
        }
        first = false;
        // copiedText reads this state to tell titles and separators from prose.
        cursor.block().setUserState(decoration ? ReadingTextView::kDecoration : 0);
    };
    for (const ReadSection& section : std::as_const(sections_)) {
        if (section.showChapterTitle) {
            QTextBlockFormat heading;
            // No gap above a title that opens the document, 40 above later ones. It has to be read
            // before the call to block, which clears first.
            heading.setTopMargin(first ? 0 : 20 + 20);
            heading.setBottomMargin(16);
            block(heading, title, true);
            cursor.insertText(section.chapterTitle, title);
        }
        for (qsizetype i = 0; i < section.scenes.size(); ++i) {
            // Separators stand between scenes only: three scenes get two.
            if (i > 0) {
                block(centred, separator, true);
                cursor.insertText(QStringLiteral("#"), separator);
            }
            block(proseBlock, prose, false);
            // Line breaks in the scene start new blocks that take over the prose block format.
            cursor.insertText(section.scenes.at(i), prose);
        }
        // The cursor stands at the end of the inserted text, so only the section's last paragraph
        // gets the gap below. sections never returns an empty section, so that paragraph is always
        // prose.
        QTextBlockFormat last = cursor.blockFormat();
        last.setBottomMargin(20);
        cursor.setBlockFormat(last);
    }
    // The edit is closed before the document is handed over, so the view receives it complete.
    cursor.endEditBlock();
    text_->showDocument(document);
}

}  // namespace quillory

#include "moc_ContinuousReadView.cpp"
