#pragma once

#include <QWidget>

class QAbstractItemModel;
class QListView;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;

namespace quillory {

class EmptyState;

// The shape of the plot managers: a leather header with a title and a gold button, then an empty
// state or a split of a list (250–400 px) beside a right pane. A column too narrow for the list
// beside a readable pane puts the list above the pane instead.
class ManagerScreenFrame : public QWidget {
    Q_OBJECT

  public:
    ManagerScreenFrame(const QString& title, const QString& buttonTitle, const QString& buttonName,
                       QWidget* parent = nullptr);

    QPushButton* headerButton() const { return headerButton_; }
    EmptyState* emptyState() const { return emptyState_; }
    QSplitter* splitter() const { return splitter_; }
    // Fills the split: a list of `model`'s rows on vellum (one selection, its context menu asked for
    // by signal) and a scrolling right pane. Gives the list; its delegate is the caller's.
    QListView* setPanes(QAbstractItemModel* model, const QString& listName, const QString& rightPaneName);
    QScrollArea* rightPane() const { return rightPane_; }
    // Creating needs a stored manuscript: the header button and `more` say so while there is none.
    void setCanCreate(bool canCreate, QPushButton* more);
    void setEmpty(bool empty);
    bool isEmpty() const;

    // The least the right pane keeps beside the list before the two stack.
    static constexpr int rightPaneMinimumWidth = 380;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placePanes();

    QPushButton* headerButton_;
    QWidget* listPane_ = nullptr;
    EmptyState* emptyState_;
    QSplitter* splitter_;
    QStackedWidget* body_;
    QScrollArea* rightPane_ = nullptr;
};

}  // namespace quillory
