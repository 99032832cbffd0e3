#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;

namespace quillory {

// Keeps a list's current row and a view-model selection in step, both ways: the selection's row is
// lit after every change of the list or the selection, and a row the user picks becomes the
// selection. The view's model must be set first.
//
// A list whose screen shows an overview while nothing is chosen is given `clear`: the writer's ways back
// to the overview then clear the choice — Escape in the list, a click on its empty space, and Ctrl and a
// click on the lit row.
class SelectionSync : public QObject {
    Q_OBJECT

  public:
    // The row of the selection's id in the list (-1: none, or not listed).
    using RowOfSelection = std::function<int()>;
    // The user picked `row`.
    using Choose = std::function<void(int row)>;
    // The user cleared the choice.
    using Clear = std::function<void()>;

    SelectionSync(QAbstractItemView* view, RowOfSelection rowOfSelection, Choose choose, Clear clear = {});

    // Lights the selection's row; call when the selection changed.
    void refresh();

    // Escape in `view`: clears its choice where the list has a way back and something is chosen;
    // false where Escape means something else there.
    static bool clearOnEscape(QAbstractItemView* view);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool clearChoice();

    QAbstractItemView* view_;
    RowOfSelection rowOfSelection_;
    Choose choose_;
    Clear clear_;
    bool applying_ = false;
    bool pressing_ = false;  // a press on a row is being handled by the view
};

}  // namespace quillory
