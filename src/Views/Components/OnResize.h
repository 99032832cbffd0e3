#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <utility>

namespace quillory {

// Calls `act` after each resize of `watched`, for as long as both live: for layouts that change their
// arrangement with the width they are given, which a layout alone cannot.
class OnResize : public QObject {
  public:
    OnResize(QWidget* watched, std::function<void()> act) : QObject(watched), act_(std::move(act)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) act_();
        return false;
    }

  private:
    std::function<void()> act_;
};

}  // namespace quillory
