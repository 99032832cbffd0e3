#pragma once

#include <QList>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "Views/Components/RecordPage.h"
#include "Views/Components/RecordSheets.h"

namespace quillory {

// The page of one world-building record, edited in `Sheet`: its heading and boxes on a `RecordPage`.
// "Edit" opens the edit sheet (`openRecordEditor`), which closes only when its save or delete was
// stored; then the stored record (or nothing) becomes the selection. The page shown stays when another
// record of its kind is selected: it is handed the new record, and rebuilt when that differs.
template <class R, class Sheet>
class RecordDetailView : public QWidget {
  public:
    const R& record() const { return record_; }
    void setRecord(R record) {
        if (record == record_) return;
        record_ = std::move(record);
        rebuild();
    }
    RecordPage* page() const { return page_; }
    Sheet* openEditor() { return openRecordEditor(this, editor_, *viewModel_, road_, &record_); }
    Sheet* editor() const { return editor_; }

  protected:
    RecordDetailView(WorldArea& viewModel, R record, RecordEditRoad<R> road, const QString& objectName,
                     QWidget* parent)
        : QWidget(parent), viewModel_(&viewModel), road_(road), record_(std::move(record)) {
        setObjectName(objectName);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        page_ = new RecordPage(this);
        layout->addWidget(page_);
        connect(page_, &RecordPage::editRequested, this, [this] { openEditor(); });
    }

    virtual RecordHeading heading() const = 0;
    // The parts under the heading, in order; a null one is left out.
    virtual QList<QWidget*> boxes() const = 0;
    // Each page's constructor builds its parts once it can.
    void rebuild() {
        QList<QWidget*> parts{recordHeading(heading())};
        for (QWidget* box : boxes())
            if (box) parts.append(box);
        page_->setParts(parts);
    }

  private:
    WorldArea* viewModel_;
    RecordEditRoad<R> road_;
    R record_;
    RecordPage* page_;
    QPointer<Sheet> editor_;
};

}  // namespace quillory
