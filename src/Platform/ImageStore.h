#pragma once

#include <QString>
#include <optional>

namespace quillory::ImageStore {

// Image names come from records and from merged libraries, and are joined to the Images folder:
// only a bare file name is an image. Anything that could reach another folder ("/", "\\", ".",
// "..") or is empty or holds NUL is no image.
std::optional<QString> safeFileName(const QString& name);

// The file of a picture in the Images folder; absent when the name is not a bare file name.
std::optional<QString> pathFor(const QString& name);

}  // namespace quillory::ImageStore
