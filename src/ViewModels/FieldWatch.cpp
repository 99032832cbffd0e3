/*
 * Merges bursts of field changes into one queued refresh, and can narrow that refresh to changes
 * of a record's id. A watched change reaches schedule(), which queues refresh_ on the event loop
 * unless one is already waiting. For id watches, refresh_ is the closure from onNewId, so the ids
 * are compared once per turn, after the burst.
 */
#include "ViewModels/FieldWatch.h"

#include <QMetaObject>
#include <memory>

#include "ViewModels/AIArea.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/ThreadsArea.h"
#include "ViewModels/WorldArea.h"

namespace quillory {

void FieldWatch::schedule() {
    if (pending_) return;
    pending_ = true;
    // With `this` as context, Qt drops the queued call if the watch is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before refreshing, so that a change announced during the refresh queues
            // another.
            pending_ = false;
            refresh_();
        },
        Qt::QueuedConnection);
}

std::function<void()> FieldWatch::onNewId(std::function<std::optional<qint64>()> currentId,
                                          std::function<void()> onChange) {
    // Read at creation, so the starting id triggers nothing. Shared because copies of a
    // std::function must see the same last id.
    auto last = std::make_shared<std::optional<qint64>>(currentId());
    return [last, currentId = std::move(currentId), onChange = std::move(onChange)] {
        auto id = currentId();
        // With 4 remembered, an autosave giving 4 stops here, while 7 or no id goes on.
        if (id == *last) return;
        *last = id;
        onChange();
    };
}

namespace {

template <class Source>
QSet<typename Source::Field> everyField() {
    const QList<typename Source::Field> all = Source::allFields();
    return {all.begin(), all.end()};
}

}  // namespace

FieldWatch* FieldWatch::onAnyChange(ContentViewModel& viewModel, std::function<void()> refresh,
                                    QObject* owner) {
    return (new FieldWatch(viewModel, everyField<ContentViewModel>(), std::move(refresh), owner))
        ->watch(viewModel.world(), everyField<WorldArea>())
        ->watch(viewModel.assistant(), everyField<AIArea>())
        ->watch(viewModel.threads(), everyField<ThreadsArea>())
        ->watch(viewModel.outline(), everyField<OutlineArea>())
        ->watch(viewModel.cast(), everyField<CastArea>())
        ->watch(viewModel.editor(), everyField<EditorArea>());
}

FieldWatch* FieldWatch::onBookChange(ContentViewModel& viewModel, std::function<void()> onChange,
                                     QObject* owner) {
    // No selection and a manuscript without an id both count as no id.
    return onIdChange(
        viewModel, ContentViewModel::Field::selectedManuscript,
        [vm = &viewModel] { return vm->selectedManuscript() ? vm->selectedManuscript()->id : std::nullopt; },
        std::move(onChange), owner);
}

}  // namespace quillory
