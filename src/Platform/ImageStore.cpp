#include "Platform/ImageStore.h"

#include <QDir>

#include "Platform/AppPaths.h"

namespace quillory::ImageStore {

std::optional<QString> safeFileName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..") return std::nullopt;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0))) return std::nullopt;
    return name;
}

std::optional<QString> pathFor(const QString& name) {
    const auto safe = safeFileName(name);
    if (!safe) return std::nullopt;
    return QDir(AppPaths::imagesFolder()).filePath(*safe);
}

}  // namespace quillory::ImageStore
