#pragma once

#include <QHash>
#include <QWidget>

#include "Views/Plot/POVAnalysis.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace quillory {

class OutlineArea;

// One story moment: a header (clock, label, a warning triangle on a clash) over its scene cards,
// which wrap onto as many rows as they need, each at least as wide as "Unknown POV". Painted.
class TimelineSyncGroup : public QWidget {
    Q_OBJECT

  public:
    TimelineSyncGroup(const QString& label, const QList<TimelineItem>& scenes,
                      const QList<Character>& characters, bool hasIssue, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    bool hasIssue() const { return hasIssue_; }
    // Per card, in order: the point-of-view name shown ("Unknown POV" without a loaded character).
    QStringList cardNames() const;
    // The cards' rectangles at a box width.
    QList<QRect> cardRects(int width) const;
    static int minimumCardWidth();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    struct Card {
        QString sceneTitle;
        QString chapterTitle;
        std::optional<QString> characterName;
    };
    // The fonts of a card and their lines' heights, made once for all the cards measured together.
    struct CardFonts;
    int headerHeight(int width) const;
    int labelRoom(int width) const;
    static int cardHeight(const Card& card, int width, const CardFonts& fonts);

    QString label_;
    QList<Card> cards_;
    bool hasIssue_;
    mutable int cachedWidth_ = -1;
    mutable QList<QRect> cachedRects_;
};

// The clashes of the "Timeline Issues" panel: per clash, the label over the warning on a faint
// orange. Painted, so a book clashing on hundreds of dates opens at once.
class TimelineIssueList : public QWidget {
    Q_OBJECT

  public:
    explicit TimelineIssueList(QWidget* parent = nullptr);

    void setIssues(QList<ConcurrentIssue> issues);
    const QList<ConcurrentIssue>& issues() const { return issues_; }
    // The cards' rectangles at a list width.
    QList<QRect> cardRects(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QList<ConcurrentIssue> issues_;
    // Wrapping hundreds of warnings again on every layout pass would cost more than the rest of the tab.
    mutable QHash<int, QList<QRect>> cachedRects_;  // by width
};

// The timeline sync tab: the "Timeline Issues" panel beside the scenes grouped by story date.
// Read-only; follows the scene sequence and the characters.
class TimelineSyncView : public QWidget {
    Q_OBJECT

  public:
    explicit TimelineSyncView(OutlineArea& viewModel, QWidget* parent = nullptr);

    QList<TimelineSyncGroup*> groups() const;
    // The issue texts shown in the panel, in order.
    QStringList issueTexts() const;

  private:
    void refresh();

    OutlineArea& viewModel_;
    QScrollArea* issuesScroll_;
    TimelineIssueList* issueList_;
    QWidget* noConflicts_;
    QStackedWidget* body_;
    QScrollArea* scroll_;
    QWidget* emptyState_;
};

}  // namespace quillory
