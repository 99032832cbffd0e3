#pragma once

#include <QDialog>
#include <QStyledItemDelegate>
#include <QTimer>
#include <optional>

#include "ViewModels/ContentViewModel.h"
#include "Views/Style/Theme.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeView;

namespace quillory {

class EmptyState;
class MatchTreeModel;

// One hit of the find-and-replace list: the scene's title over the snippet, the hit in bold gold; a
// chapter row is its title in capitals. The hit the keyboard is on is ringed in gold.
class MatchRowView : public QStyledItemDelegate {
    Q_OBJECT

  public:
    struct Highlight {
        QString before;
        QString hit;
        QString after;
    };
    // The snippet in three runs around the hit's own range (the whole snippet before it when the range
    // does not lie inside the snippet).
    static Highlight highlightedSnippet(const SearchMatch& match);

    explicit MatchRowView(const MatchTreeModel& model, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A chapter or scene title cut short shows whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    struct RowHeights {
        QFont font;
        int chapter = 0;
        int match = 0;
    };
    const MatchTreeModel& model_;
    mutable std::optional<RowHeights> heights_;
};

// The find-and-replace sheet across the selected manuscript: the hits of the term under their
// chapters, a click opening the hit's scene behind the sheet; "Replace All" replaces every hit.
// Closing it lowers `showGlobalSearchReplace`.
class ManuscriptSearchView : public QDialog {
    Q_OBJECT

  public:
    explicit ManuscriptSearchView(ContentViewModel& viewModel, QWidget* parent = nullptr);
    ~ManuscriptSearchView() override;

    static constexpr int kSearchDelayMs = 250;

    const QList<SearchMatch>& matches() const { return matches_; }
    bool isSearching() const { return isSearching_; }
    // "<n> match(es) in <m> scene(s)".
    static QString countText(qsizetype matches, qsizetype scenes);
    // "Replaced <n> occurrence(s)".
    static QString replacedText(qint64 count);
    QTimer& searchTimer() { return searchTimer_; }

  protected:
    void showEvent(QShowEvent* event) override;
    // Up and Down pass the keyboard between the find field and the hits.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void scheduleSearch();
    void runSearch();
    void runReplaceAll();
    void refreshStatus();
    void refreshReplaceButton();
    void setReplaceMessage(const QString& text, bool failure = false);

    ContentViewModel* viewModel_;
    QList<SearchMatch> matches_;
    bool isSearching_ = false;
    // From a press of "Replace All" until the hits searched after it show.
    bool replacing_ = false;
    bool shownOnce_ = false;
    QTimer searchTimer_;
    Theme::Color statusColor_ = Theme::SystemColors::secondary;
    Theme::Color messageColor_ = Theme::SystemColors::green;

    QLineEdit* findField_;
    QToolButton* clearButton_;
    QLineEdit* replaceField_;
    QCheckBox* caseSensitive_;
    QCheckBox* wholeWord_;
    QStackedWidget* status_;
    QLabel* statusText_;
    QLabel* replaceMessage_;
    QPushButton* replaceAll_;
    QStackedWidget* content_;
    EmptyState* emptyPrompt_;
    EmptyState* noMatches_;
    QLabel* noMatchesText_;
    MatchTreeModel* model_;
    QTreeView* results_;
};

}  // namespace quillory
