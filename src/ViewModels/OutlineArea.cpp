/*
 * Creates the outline area on first request and ties it to its view model: changes of the cast and
 * of the view model are relayed, and a flush request makes it retry the refused story dates.
 */
#include "ViewModels/OutlineArea.h"

#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"

namespace quillory {

// Made once and kept; the view model is its QObject parent and so deletes it. The const_cast lets
// this const getter hand the new area a view model it can change.
OutlineArea& ContentViewModel::outline() const {
    if (!outline_) outline_ = new OutlineArea(const_cast<ContentViewModel&>(*this));
    return *outline_;
}

OutlineArea::OutlineArea(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
    QUILLORY_AREA_RELAY_FROM(viewModel.cast(), QUILLORY_OUTLINE_FROM_CAST);
    QUILLORY_AREA_RELAY(viewModel, QUILLORY_OUTLINE_FROM_VIEW_MODEL);
    // Direct: whoever asks reads the store right after the signal returns.
    connect(
        &viewModel, &ContentViewModel::pendingSaveFlushRequested, this, [this] { storeKeptStoryDates(); },
        Qt::DirectConnection);
}

QUILLORY_AREA_FIELD_NAMES(OutlineArea, QUILLORY_OUTLINE_FIELDS, QUILLORY_OUTLINE_RELAYED)

const QList<Character>& OutlineArea::characters() const {
    return viewModel_.cast().characters();
}

const std::optional<Manuscript>& OutlineArea::selectedManuscript() const {
    return viewModel_.selectedManuscript();
}

std::exception_ptr OutlineArea::error() const {
    return viewModel_.error();
}

std::optional<Scene> OutlineArea::createNewScene(const Chapter& chapter) {
    return viewModel_.createNewScene(chapter);
}

}  // namespace quillory

#include "moc_OutlineArea.cpp"
