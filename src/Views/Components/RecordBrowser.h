#pragma once

#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace quillory {

class CardGrid;
class WorldArea;
class RecordCreateSheet;
class RecordFilterProxy;
namespace Decor {
class SegmentedControl;
}

// The frame of a world-building browser: a search bar with the "New …" button over a card grid, and
// the empty state the grid shows while nothing is listed. Both create buttons ask through
// `createRequested`; without a stored book to hold new records they are disabled and say why.
class RecordBrowser : public QWidget {
    Q_OBJECT
  public:
    struct Texts {
        QString searchPlaceholder;  // "Search magic systems..."
        QString newTitle;           // "New Magic System"
        QString newSymbol;          // "sparkles"
        QString emptySymbol;        // "wand.and.stars"
        QString emptyTitle;         // "No Magic Systems Yet"
        QString emptyMessage;
        QString createTitle;  // "Create Magic System"
    };

    explicit RecordBrowser(const Texts& texts, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* createButton() const { return create_; }
    CardGrid* grid() const { return grid_; }

    // Puts a control (a sort menu) after the search field; it moves to the line below with the sort
    // control when the toolbar is narrow.
    void addToolbarWidget(QWidget* widget);
    // Whether records can be created now (a stored book is selected).
    void setCanCreate(bool canCreate);
    static QString noBookReason();

    // A segmented "Sort" control after the search field, one segment per order, the first chosen;
    // at most `width` wide. Announces `sortChanged`.
    Decor::SegmentedControl* addSortControl(const QStringList& orders, int width);
    Decor::SegmentedControl* sortControl() const { return sort_; }

    // Shows `page` in place of the grid, under the toolbar; none brings the grid back as it was left
    // (search, order, scroll). The browser owns the page; the one it replaces is deleted later.
    void setPage(QWidget* page);
    QWidget* page() const { return page_; }

  Q_SIGNALS:
    void searchChanged(const QString& text);
    void sortChanged(int index);
    void createRequested();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The sort control (or the added control) sits in the toolbar while the row has room for it
    // beside a search field as wide as its placeholder, else on a line of its own under it; in a
    // column narrower still, the "New" button joins it there, or goes to a last line when the two
    // do not fit side by side.
    void placeSortControl();
    QHBoxLayout* belowRow();
    // Tab visits the toolbar's controls as drawn (line by line, left to right), then the grid or page.
    void orderTabsAsDrawn();

    QHBoxLayout* toolbarRow_;
    QWidget* sortLine_ = nullptr;
    QWidget* sortRow_ = nullptr;
    QHBoxLayout* belowRow_ = nullptr;
    QHBoxLayout* lastRow_ = nullptr;
    QStackedWidget* content_;
    Decor::SegmentedControl* sort_ = nullptr;
    QWidget* extra_ = nullptr;
    QWidget* page_ = nullptr;
    QLineEdit* search_;
    QPushButton* new_;
    QPushButton* create_;
    CardGrid* grid_;
};

// The middle-column screen of one kind of world-building record: a `RecordBrowser` filling it, whose
// create buttons open the kind's create sheet. The kind binds its grid into `filter_`.
class RecordGridScreen : public QWidget {
    Q_OBJECT
  public:
    RecordBrowser* browser() const { return browser_; }
    CardGrid* grid() const;
    RecordFilterProxy* filter() const { return filter_; }
    // Opens the kind's create sheet; it closes once the record was stored.
    virtual RecordCreateSheet* openCreateSheet() = 0;

  protected:
    RecordGridScreen(WorldArea& viewModel, const RecordBrowser::Texts& texts, const QString& objectName,
                     QWidget* parent);

    WorldArea& viewModel_;
    RecordBrowser* browser_;
    RecordFilterProxy* filter_ = nullptr;
};

}  // namespace quillory
