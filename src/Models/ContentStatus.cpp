#include "Models/ContentStatus.h"

namespace quillory {

QString displayName(ContentStatus status) {
    switch (status) {
        case ContentStatus::draft:
            return QStringLiteral("Draft");
        case ContentStatus::revision:
            return QStringLiteral("Needs Work");
        case ContentStatus::complete:
            return QStringLiteral("Polished");
        case ContentStatus::cut:
            return QStringLiteral("Cut");
    }
    return QString();
}

}  // namespace quillory
