#pragma once

#include <QObject>
#include <QSet>
#include <functional>

#include "ViewModels/FieldWatch.h"

namespace quillory {

// Runs `refresh` once per event-loop turn in which any of `fields` was assigned, on `context`,
// until `context` is gone.
inline void followFields(QObject* context, ContentViewModel& viewModel, QSet<ContentViewModel::Field> fields,
                         std::function<void()> refresh) {
    new FieldWatch(viewModel, std::move(fields), std::move(refresh), context);
}

}  // namespace quillory
