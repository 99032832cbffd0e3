#include "Views/Components/RowRelayout.h"

#include <QEvent>
#include <QListView>
#include <QResizeEvent>

namespace quillory {

namespace {

class WidthWatch : public QObject {
  public:
    explicit WidthWatch(QListView* list) : QObject(list) { list->viewport()->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Resize) return false;
        const auto* resize = static_cast<QResizeEvent*>(event);
        // A list going away resizes nothing: past its own destructor it is no list to lay out.
        auto* list = qobject_cast<QListView*>(parent());
        if (list && watched == list->viewport() && resize->size().width() != resize->oldSize().width() &&
            list->model())
            list->doItemsLayout();
        return false;
    }
};

}  // namespace

void relayoutRowsOnWidth(QListView* list) {
    new WidthWatch(list);
}

}  // namespace quillory
