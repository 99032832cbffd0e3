#include "ViewModels/FieldWatch.h"

#include <QMetaObject>
#include <memory>

namespace quillory {

FieldWatch::FieldWatch(ContentViewModel& viewModel, QSet<Field> fields, std::function<void()> refresh,
                       QObject* owner)
    : QObject(owner), fields_(std::move(fields)), refresh_(std::move(refresh)) {
    connect(&viewModel, &ContentViewModel::changed, this, &FieldWatch::schedule);
}

void FieldWatch::schedule(Field field) {
    if (pending_ || !fields_.contains(field)) return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            refresh_();
        },
        Qt::QueuedConnection);
}

FieldWatch* FieldWatch::onIdChange(ContentViewModel& viewModel, Field field,
                                   std::function<std::optional<qint64>()> currentId,
                                   std::function<void()> onChange, QObject* owner) {
    auto last = std::make_shared<std::optional<qint64>>(currentId());
    return new FieldWatch(
        viewModel, {field},
        [last, currentId = std::move(currentId), onChange = std::move(onChange)] {
            auto id = currentId();
            if (id == *last) return;
            *last = id;
            onChange();
        },
        owner);
}

FieldWatch* FieldWatch::onBookChange(ContentViewModel& viewModel, std::function<void()> onChange,
                                     QObject* owner) {
    return onIdChange(
        viewModel, Field::selectedManuscript,
        [vm = &viewModel] { return vm->selectedManuscript() ? vm->selectedManuscript()->id : std::nullopt; },
        std::move(onChange), owner);
}

}  // namespace quillory
