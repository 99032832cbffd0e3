#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillory {

// The inspector's copies of a scene; only those given are written over the stored row.
struct SceneDetailsEdit {
    std::optional<QString> title = {};
    std::optional<QString> summary = {};
    std::optional<QString> purpose = {};
    std::optional<QString> conflict = {};
    std::optional<QString> notes = {};
    std::optional<QStringList> tags = {};
    std::optional<std::optional<QString>> storyDateLabel = {};
};

}  // namespace quillory
