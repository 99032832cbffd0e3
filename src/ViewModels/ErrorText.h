#pragma once

#include <QString>
#include <exception>

#include "Platform/QuilloryError.h"

namespace quillory {

// A form left invalid (a blank name, an unreadable age): what is wrong with it, nothing stored.
class FormNotStoredError : public QuilloryError {
  public:
    using QuilloryError::QuilloryError;
};

// The text of a stored failure, a refused write in words; "" when there is none.
QString errorText(const std::exception_ptr& error);
// True when the library file refused a write (read-only, full disk, damaged, busy).
bool isRefusedWrite(const std::exception_ptr& error);
// What a form or sheet shows when its store failed: the failure, and for a refused write that
// nothing was stored and the typing stays in the form.
QString storeFailureText(const std::exception_ptr& error);
// What the message bar shows for a failure of `lead` ("Failed to rename chapter"; may be empty).
QString barFailureText(const QString& lead, const std::exception_ptr& error);

}  // namespace quillory
