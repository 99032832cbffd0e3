#pragma once

class QListView;

namespace quillory {

// Lays `list`'s rows out again, at once, whenever its viewport changes width. A row whose text wraps
// is as tall as its lines at the width it is shown; Qt's list lays rows out again only when its
// length changes, and then a tenth of a second later, so a section opened after another (its column
// settling, a scroll bar coming) kept heights measured at a width it no longer has: the next row was
// painted over the last lines of a row.
void relayoutRowsOnWidth(QListView* list);

}  // namespace quillory
