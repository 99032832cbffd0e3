#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;

namespace quillory {

// Keeps a list's current row and a view-model selection in step, both ways: the selection's row is
// lit after every change of the list or the selection, and a row the user picks becomes the
// selection. The view's model must be set first.
class SelectionSync : public QObject {
  public:
    // The row of the selection's id in the list (-1: none, or not listed).
    using RowOfSelection = std::function<int()>;
    // The user picked `row`.
    using Choose = std::function<void(int row)>;

    SelectionSync(QAbstractItemView* view, RowOfSelection rowOfSelection, Choose choose);

    // Lights the selection's row; call when the selection changed.
    void refresh();

  private:
    QAbstractItemView* view_;
    RowOfSelection rowOfSelection_;
    Choose choose_;
    bool applying_ = false;
};

}  // namespace quillory
