#include "Views/Editor/CharacterNames.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace quillory {

namespace {

bool isHorizontalSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isBlank(const QString& name) {
    return std::all_of(name.cbegin(), name.cend(), isHorizontalSpace);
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

    // Unicode word characters, so that the boundaries hold around names such as "Zoë".
    const QRegularExpression names(QStringLiteral("\\b(") + alternatives.join(u'|') + QStringLiteral(")\\b"),
                                   QRegularExpression::UseUnicodePropertiesOption);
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
