/*
 * Turns a description of one record kind into a working browser grid. Records flow from the view
 * model's list into a list model, through the search proxy, and on to the grid, where a card
 * painter asks for each card's content by index. The selection stays in the view model and is read
 * at paint time, so no model holds a copy of it. The callbacks keep a reference to the view model,
 * which must therefore outlive the browser.
 */
#pragma once

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

#include "ViewModels/RecordListModel.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/Components/RecordCard.h"
#include "Views/Components/RecordFilterProxy.h"

namespace quillory {

// One kind of world-building record as its browser shows it: the world area's list and selection,
// the fields the search looks into and what its card shows.
template <class R>
struct RecordGridKind {
    const QList<R>& (WorldArea::*list)() const;
    WorldArea::Field listField;
    const std::optional<R>& (WorldArea::*selected)() const;
    void (WorldArea::*select)(std::optional<R>);
    WorldArea::Field selectedField;
    // A row stays when one of these texts matches. The proxy keeps the prepared texts until the
    // list changes, so they should depend on the record alone.
    std::function<QStringList(const R&)> searched;
    std::function<CardContent(const R&)> content;
    Theme::Color accent;
    int minCardWidth;
    int maxCardWidth;
};

// Fills the browser's grid with the kind's records through the search, follows the list, the
// selection (drawn by id) and whether a book can hold new records; a click selects the record.
template <class R>
RecordFilterProxy* bindRecordGrid(WorldArea& viewModel, RecordBrowser* browser, RecordGridKind<R> kind) {
    // The model reports this number for its rows and the painter is registered under it below; the
    // two must agree.
    static constexpr int cardKind = 1;
    auto* rows = new RecordListModel<R>(
        [](const R& record, int role) -> QVariant {
            switch (role) {
                case CardGrid::KindRole:
                    return cardKind;
                case CardGrid::KeyRole:
                    // Records without an id all share the key "-1".
                    return QString::number(record.id.value_or(-1));
                case Qt::DisplayRole:
                case Qt::AccessibleTextRole:
                    return record.name;
                default:
                    return {};
            }
        },
        RecordListModel<R>::defaultKey(), browser);
    auto* filter = new RecordFilterProxy(
        [rows, searched = kind.searched](int row) { return searched(*rows->recordAt(row)); }, browser);
    filter->setSourceModel(rows);
    // The grid's indexes belong to the proxy, so they are mapped back first: with source rows 0
    // and 1 filtered out, the first card is source row 2.
    const auto recordAt = [rows, filter](const QModelIndex& index) {
        return rows->recordAt(filter->mapToSource(index));
    };
    auto* card = new RecordCard(
        [recordAt, content = kind.content](const QModelIndex& index) -> std::optional<CardContent> {
            const R* record = recordAt(index);
            if (!record) return std::nullopt;
            return content(*record);
        },
        [recordAt, &viewModel, selected = kind.selected](const QModelIndex& index) {
            const R* record = recordAt(index);
            const std::optional<R>& chosen = (viewModel.*selected)();
            // Comparing ids keeps the card marked even when the selected copy differs from the
            // listed record in other fields.
            return record && chosen && chosen->id == record->id;
        },
        kind.accent, browser);
    CardGrid* grid = browser->grid();
    grid->setCardWidths(kind.minCardWidth, kind.maxCardWidth);
    grid->setBatchedLayout(true);
    grid->setDelegate(cardKind, card);
    grid->setModel(filter);

    QObject::connect(browser, &RecordBrowser::searchChanged, filter, &RecordFilterProxy::setSearchText);
    QObject::connect(grid, &CardGrid::cardActivated, browser,
                     [&viewModel, recordAt, select = kind.select](const QModelIndex& index) {
                         // The setter takes its record by value, so the selection doesn't depend
                         // on this pointer into the list.
                         if (const R* record = recordAt(index)) (viewModel.*select)(*record);
                     });
    const auto refreshList = [&viewModel, rows, list = kind.list] { rows->setRecords((viewModel.*list)()); };
    const auto refreshCanCreate = [&viewModel, browser] {
        browser->setCanCreate(viewModel.bookId().has_value());
    };
    followFields(browser, viewModel, {kind.listField}, refreshList);
    // A new selection changes no row data, so the repaint is requested here and the painter asks
    // again which card is selected.
    followFields(browser, viewModel, {kind.selectedField}, [grid] { grid->view()->viewport()->update(); });
    followFields(browser, viewModel, {WorldArea::Field::book}, refreshCanCreate);
    // The first fill is done directly instead of waiting for a field to change.
    refreshList();
    refreshCanCreate();
    return filter;
}

}  // namespace quillory
