#include "Views/Components/RowRelayout.h"

#include <QEvent>
#include <QListView>
#include <QResizeEvent>

namespace quillory {

namespace {

class WidthWatch : public QObject {
  public:
    explicit WidthWatch(QListView* list) : QObject(list), list_(list) {
        list->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == list_->viewport() && event->type() == QEvent::Resize) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            if (resize->size().width() != resize->oldSize().width() && list_->model()) list_->doItemsLayout();
        }
        return false;
    }

  private:
    QListView* list_;
};

}  // namespace

void relayoutRowsOnWidth(QListView* list) {
    new WidthWatch(list);
}

}  // namespace quillory
