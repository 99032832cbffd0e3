#pragma once

#include <QString>
#include <exception>

namespace quillory {

// The text of a stored failure, for log lines; "" when there is none.
QString errorText(const std::exception_ptr& error);

}  // namespace quillory
