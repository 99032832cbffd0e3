#pragma once

#include <QString>

#include "Models/Enumerations.h"

namespace quillory {

// State of work of a chapter or a scene.
enum class ContentStatus { draft, revision, complete, cut };

QUILLORY_RAW_ENUM(ContentStatus, {ContentStatus::draft, QStringLiteral("draft")},
                  {ContentStatus::revision, QStringLiteral("revision")},
                  {ContentStatus::complete, QStringLiteral("complete")},
                  {ContentStatus::cut, QStringLiteral("cut")});

QString displayName(ContentStatus status);

}  // namespace quillory
