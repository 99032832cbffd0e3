#include "Models/ContentStatus.h"

#include "Models/CaseTexts.h"

namespace quillory {

QString displayName(ContentStatus status) {
    return caseText(status, {"Draft", "Needs Work", "Polished", "Cut"});
}

}  // namespace quillory
