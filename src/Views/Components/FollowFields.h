#pragma once

#include <QObject>
#include <QSet>
#include <functional>

#include "ViewModels/FieldWatch.h"

namespace quillory {

// Runs `refresh` once per event-loop turn in which any of `fields` of the view model (or of one of its
// areas) was assigned, on `context`, until `context` is gone.
template <class Source>
void followFields(QObject* context, Source& source, QSet<typename Source::Field> fields,
                  std::function<void()> refresh) {
    new FieldWatch(source, std::move(fields), std::move(refresh), context);
}

}  // namespace quillory
