#pragma once

#include <QString>
#include <functional>

namespace quillory {

// Console log: one line per event on standard output, flushed at once.
namespace Log {
void line(const QString& text);

// Tests capture lines through a sink; an empty function restores standard output.
using Sink = std::function<void(const QString&)>;
void setSink(Sink sink);
}  // namespace Log

}  // namespace quillory
