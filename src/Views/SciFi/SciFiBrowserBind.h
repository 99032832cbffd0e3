/*
 * Ties one kind of record to the browser frame: the sort control's index becomes the filter's
 * order, and the world area's selection becomes the page over the grid.
 */
#pragma once

#include "ViewModels/RecordListModel.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/RecordGrid.h"
#include "Views/SciFi/SciFiBrowser.h"

namespace quillory {

template <class R>
void SciFiBrowser::bind(RecordGridKind<R> kind, Before<R> before, std::function<QWidget*(const R&)> pageFor) {
    filter_ = bindRecordGrid<R>(viewModel_, browser_, kind);
    // The cast is unchecked: it relies on bindRecordGrid having set a list model of this same R.
    const auto* rows = static_cast<const RecordListModel<R>*>(filter_->sourceModel());
    const auto order = [this, rows, before](int index) {
        filter_->setOrder([rows, before, index](int left, int right) {
            const R* a = rows->recordAt(left);
            const R* b = rows->recordAt(right);
            return a && b && before(index, *a, *b);
        });
    };
    connect(browser_, &RecordBrowser::sortChanged, this, order);
    // No change has been signalled yet, so the first order is set by hand.
    order(0);
    const auto refreshPage = [this, selected = kind.selected, pageFor] {
        const std::optional<R>& record = (viewModel_.*selected)();
        if (!record) {
            pageId_.reset();
            browser_->setPage(nullptr);
            return;
        }
        // A signal for the record already shown keeps its page instead of building another.
        if (browser_->page() && pageId_ == record->id) return;
        pageId_ = record->id;
        browser_->setPage(pageFor(*record));
    };
    followFields(this, viewModel_, {kind.selectedField}, refreshPage);
    // Shows a record that was selected before this browser was made.
    refreshPage();
}

}  // namespace quillory
