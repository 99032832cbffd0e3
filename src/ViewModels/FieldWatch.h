#pragma once

#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

namespace quillory {

class ContentViewModel;

// A view's subscription to some fields of the view model or of one of its areas (anything with a
// `Field` enumeration and a `changed(Field)` signal). Every assignment announces its field, and an
// autosave assigns several at once; the refresh runs once per event-loop turn however many of them came.
// Owned by (and gone with) `owner`.
class FieldWatch : public QObject {
  public:
    template <class Source>
    FieldWatch(Source& source, QSet<typename Source::Field> fields, std::function<void()> refresh,
               QObject* owner)
        : QObject(owner), refresh_(std::move(refresh)) {
        watch(source, std::move(fields));
    }

    // Also follows these fields of another source; one refresh still serves both in a turn.
    template <class Source>
    FieldWatch* watch(Source& source, QSet<typename Source::Field> fields) {
        connect(&source, &Source::changed, this,
                [this, fields = std::move(fields)](typename Source::Field field) {
                    if (fields.contains(field)) schedule();
                });
        return this;
    }

    // Calls `onChange` only when `currentId()` differs from the id it gave last time: every autosave
    // re-assigns the selected record, and a view that rebuilds on selection must not rebuild then.
    template <class Source>
    static FieldWatch* onIdChange(Source& source, typename Source::Field field,
                                  std::function<std::optional<qint64>()> currentId,
                                  std::function<void()> onChange, QObject* owner) {
        return new FieldWatch(source, {field}, onNewId(std::move(currentId), std::move(onChange)), owner);
    }
    // Every field the view model and its areas announce.
    static FieldWatch* onAnyChange(ContentViewModel& viewModel, std::function<void()> refresh,
                                   QObject* owner);
    // onIdChange for the selected manuscript's id.
    static FieldWatch* onBookChange(ContentViewModel& viewModel, std::function<void()> onChange,
                                    QObject* owner);

    // True while a refresh is queued for this turn.
    bool isPending() const { return pending_; }

  private:
    static std::function<void()> onNewId(std::function<std::optional<qint64>()> currentId,
                                         std::function<void()> onChange);
    void schedule();

    std::function<void()> refresh_;
    bool pending_ = false;
};

}  // namespace quillory
