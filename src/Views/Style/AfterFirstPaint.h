#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <functional>

namespace quillory {

// Runs `work` once, a turn after the first paint `watched` sees (a widget's own, or any window's when
// it is the application), and then goes; it belongs to `owner`, and goes with it.
class AfterFirstPaint : public QObject {
  public:
    AfterFirstPaint(QObject* watched, QObject* owner, std::function<void()> work)
        : QObject(owner), watched_(watched), work_(std::move(work)) {
        watched_->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            watched_->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    work_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QObject* watched_;
    std::function<void()> work_;
    bool queued_ = false;
};

}  // namespace quillory
