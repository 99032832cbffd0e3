#include "Models/Foreshadowing.h"

#include "Models/CaseTexts.h"

namespace quillory {

QString displayName(ForeshadowingStatus status) {
    return caseText(status, {"Planted", "Paid Off", "Abandoned"});
}

QString color(ForeshadowingStatus status) {
    return caseText(status, {"orange", "green", "gray"});
}

}  // namespace quillory
