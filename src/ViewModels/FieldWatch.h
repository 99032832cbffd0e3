#pragma once

#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

#include "ViewModels/ContentViewModel.h"

namespace quillory {

// A view's subscription to some of the view model's fields. Every assignment announces its field, and an
// autosave assigns several at once; the refresh runs once per event-loop turn however many of them came.
// Owned by (and gone with) `owner`.
class FieldWatch : public QObject {
  public:
    using Field = ContentViewModel::Field;

    FieldWatch(ContentViewModel& viewModel, QSet<Field> fields, std::function<void()> refresh,
               QObject* owner);

    // Calls `onChange` only when `currentId()` differs from the id it gave last time: every autosave
    // re-assigns the selected record, and a view that rebuilds on selection must not rebuild then.
    static FieldWatch* onIdChange(ContentViewModel& viewModel, Field field,
                                  std::function<std::optional<qint64>()> currentId,
                                  std::function<void()> onChange, QObject* owner);
    // onIdChange for the selected manuscript's id.
    static FieldWatch* onBookChange(ContentViewModel& viewModel, std::function<void()> onChange,
                                    QObject* owner);

    // True while a refresh is queued for this turn.
    bool isPending() const { return pending_; }

  private:
    void schedule(Field field);

    QSet<Field> fields_;
    std::function<void()> refresh_;
    bool pending_ = false;
};

}  // namespace quillory
