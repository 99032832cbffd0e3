#include "Views/Editor/CharacterNames.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace quillory {

namespace {

bool isHorizontalSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isBlank(const QString& name) {
    return std::all_of(name.cbegin(), name.cend(), isHorizontalSpace);
}

// Compiling a whole cast's expression (into machine code) costs a hundred scans of a long scene: the
// last one is kept for the passes that follow until a name changes.
const QRegularExpression& namesExpression(const QString& pattern) {
    thread_local QString cachedPattern;
    thread_local QRegularExpression cached;
    if (pattern != cachedPattern || !cached.isValid()) {
        // Unicode word characters, so that the boundaries hold around names such as "Zoë".
        cached = QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
        cached.optimize();
        cachedPattern = pattern;
    }
    return cached;
}

}  // namespace

QList<NameMark> findCharacterNames(const QString& text, const QList<Character>& characters) {
    QStringList alternatives;
    QHash<QString, std::optional<qint64>> idByName;
    for (const Character& character : characters) {
        if (isBlank(character.name)) continue;
        alternatives.append(QRegularExpression::escape(character.name));
        // The first character of a shared name keeps it.
        if (!idByName.contains(character.name)) idByName.insert(character.name, character.id);
    }
    if (alternatives.isEmpty()) return {};

    const QRegularExpression& names =
        namesExpression(QStringLiteral("\\b(") + alternatives.join(u'|') + QStringLiteral(")\\b"));
    if (!names.isValid()) return {};
    QList<NameMark> marks;
    for (auto it = names.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto found = idByName.constFind(match.captured(1));
        if (found == idByName.cend()) continue;
        marks.append({int(match.capturedStart(0)), int(match.capturedLength(0)), *found});
    }
    return marks;
}

}  // namespace quillory
