#pragma once

#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>

#include "ViewModels/ContentViewModel.h"

namespace quillory {

// Runs `refresh` once per event-loop turn in which any of `fields` was assigned, on `context`,
// until `context` is gone.
inline void followFields(QObject* context, ContentViewModel& viewModel, QSet<ContentViewModel::Field> fields,
                         std::function<void()> refresh) {
    auto pending = std::make_shared<bool>(false);
    QObject::connect(&viewModel, &ContentViewModel::changed, context,
                     [context, fields = std::move(fields), refresh = std::move(refresh),
                      pending](ContentViewModel::Field field) {
                         if (!fields.contains(field) || *pending) return;
                         *pending = true;
                         QMetaObject::invokeMethod(
                             context,
                             [refresh, pending] {
                                 *pending = false;
                                 refresh();
                             },
                             Qt::QueuedConnection);
                     });
}

}  // namespace quillory
