#pragma once

#include <QWidget>

class QPushButton;
class QSplitter;
class QStackedWidget;

namespace quillory {

class EmptyState;

// The shape of the plot managers: a leather header with a title and a gold button, then an empty
// state or a split of a list (250–400 px) beside a right pane.
class ManagerScreenFrame : public QWidget {
    Q_OBJECT

  public:
    ManagerScreenFrame(const QString& title, const QString& buttonTitle, const QString& buttonName,
                       QWidget* parent = nullptr);

    QPushButton* headerButton() const { return headerButton_; }
    EmptyState* emptyState() const { return emptyState_; }
    QSplitter* splitter() const { return splitter_; }
    void setPanes(QWidget* list, QWidget* rightPane);
    void setEmpty(bool empty);
    bool isEmpty() const;

  private:
    QPushButton* headerButton_;
    EmptyState* emptyState_;
    QSplitter* splitter_;
    QStackedWidget* body_;
};

}  // namespace quillory
