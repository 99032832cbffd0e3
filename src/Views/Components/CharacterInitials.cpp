#include "Views/Components/CharacterInitials.h"

#include <QStringList>

#include "Platform/Graphemes.h"

namespace quillory {

QString characterInitials(const QString& name) {
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) return QStringLiteral("?");
    if (words.size() == 1) return Graphemes::prefix(words.first(), 2).toUpper();
    return (Graphemes::prefix(words.at(0), 1) + Graphemes::prefix(words.at(1), 1)).toUpper();
}

}  // namespace quillory
