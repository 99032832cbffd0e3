/*
 * Turns stored scene text into plain characters, through the shared cache when it is encoded, and
 * builds a display title from it when the trimmed title is empty.
 */
#include "ViewModels/SceneTexts.h"

#include <QStringList>

#include "Platform/SceneText.h"
#include "Platform/SceneTextCache.h"

namespace quillory {

QString decodePlainText(const QString& stored) {
    if (!SceneText::isEncoded(stored)) return stored;
    // Hashing the text costs far less than decoding it again.
    return SceneTextCache::shared().plainText(SceneTextCache::textKey(stored), [&] { return stored; });
}

QString sceneDisplayTitle(const Scene& scene) {
    const QString title = scene.title.trimmed();
    if (!title.isEmpty()) return title;
    const QString plain = decodePlainText(scene.content);
    QStringList words;
    qsizetype start = -1;
    // The index runs one past the last character, and that end counts as a space, so a final word
    // is closed too: "ab" ends at i = 2.
    for (qsizetype i = 0; i <= plain.size() && words.size() < 6; ++i) {
        const bool space = i == plain.size() || plain.at(i).isSpace();
        if (space && start >= 0) {
            words.append(plain.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    if (!words.isEmpty()) return words.join(u' ') + u'…';
    return QStringLiteral("Untitled Scene");
}

}  // namespace quillory
