#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTextEdit>

class QLabel;
class QSlider;
class QStackedWidget;

namespace quillory {

class EditorArea;
namespace Decor {
class SegmentedControl;
}

// The read-only text of the reading sheet, in a column at most 700 wide centred in the view. Chapter
// titles and separators are decoration: a copy holds only the scenes' text.
class ReadingTextView : public QTextEdit {
    Q_OBJECT

  public:
    // The block state of a title or separator.
    static constexpr int kDecoration = 1;
    explicit ReadingTextView(QWidget* parent = nullptr);
    // The selection as it is copied.
    QString copiedText() const;
    // Insets the text to a centred column of at most 700 (after every new text and resize).
    void centreColumn();
    // Shows a freshly filled document in place of the one shown, at its start.
    void showDocument(QTextDocument* document);

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void centreColumn(QTextDocument* document) const;
};

// Continuous reading of the selected chapter or the whole manuscript: the readable scenes one after
// another, "#" between them, chapter titles for the whole book, the word count and reading time.
// Closing it lowers `showContinuousRead`.
class ContinuousReadView : public QDialog {
    Q_OBJECT

  public:
    enum class Scope { chapter, manuscript };
    // One chapter's readable scene texts (never empty).
    struct ReadSection {
        qint64 id = 0;
        QString chapterTitle;
        bool showChapterTitle = false;
        QStringList scenes;
        bool operator==(const ReadSection&) const = default;
    };

    explicit ContinuousReadView(EditorArea& viewModel, QWidget* parent = nullptr);

    static QString scopeTitle(Scope scope);
    // The sections of the scope from the stored scenes: cut and blank scenes left out,
    // chapters without readable text left out with their titles.
    static QList<ReadSection> sections(EditorArea& viewModel, Scope scope);
    static qint64 totalWords(const QList<ReadSection>& sections);
    // Whole minutes at 250 words a minute, at least 1.
    static qint64 readingMinutes(qint64 words);
    // The stored reading size (12–22, 15 unless chosen).
    static int storedFontSize();

    Scope scope() const { return scope_; }
    void setScope(Scope scope);
    const QList<ReadSection>& shownSections() const { return sections_; }
    ReadingTextView* textView() const { return text_; }

  private:
    void rebuild(bool force = false);
    void setFontSize(int size);

    EditorArea& viewModel_;
    Scope scope_ = Scope::chapter;
    QList<ReadSection> sections_;

    Decor::SegmentedControl* scopePicker_;
    QStackedWidget* pages_;
    ReadingTextView* text_;
    QLabel* words_;
    QLabel* minutes_;
    QSlider* fontSize_;
};

}  // namespace quillory
