#pragma once

#include <QString>
#include <exception>

#include "Platform/QuilloryError.h"
#include "Services/AI/AIService.h"

// What a failure of an AI operation leaves behind, for the operations that report it themselves.

namespace quillory {

// Keeps prefix + the user text of `error` in the service's lastError and throws AIError::apiError
// carrying that same text.
[[noreturn]] inline void failAsApiError(AIService& service, const std::exception& error,
                                        const QString& prefix = {}) {
    const QString message = prefix + errorText(error);
    service.setLastError(message);
    throw AIError::apiError(message);
}

}  // namespace quillory
