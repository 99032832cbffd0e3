/*
 * Turns a manuscript's chapters and scenes into plain-text blocks, reading the database again on
 * each call and decoding every scene it uses. Most builders take their order from the two sorting
 * readers below; voiceContext alone keeps the order of the fetch. A failed scene read costs only
 * that chapter's scenes, and a failed chapter read gives an empty text, except in priorChapters,
 * which lets the error through.
 */
#include "ViewModels/ManuscriptText.h"
#include "Database/DatabaseManager.h"

#include <algorithm>

#include "Platform/CanonicalText.h"
#include "Platform/Graphemes.h"
#include "ViewModels/SceneTexts.h"

namespace quillory::ManuscriptText {

namespace {

// A stopping mark, not a cut: it is tested after a whole scene has been added, so the result can
// run past it by most of that scene.
constexpr qsizetype kVoiceContextLimit = 30'000;
// The most characters kept from the end of the text; the truncation notice comes on top of it.
constexpr qsizetype kDialogueContextLimit = 50'000;

// Exactly and case-sensitively, but a name typed with a separate accent is the same name composed; a
// match never ends inside a letter with its marks.
bool holdsName(const QString& text, const QString& name) {
    // Every text holds the empty name, so voiceContext with no name gathers all scenes up to its
    // limit.
    if (name.isEmpty()) return true;
    constexpr auto sensitive = CanonicalText::Case::Sensitive;
    // Index and key must be built in the same mode, or equal spellings would not compare equal.
    return CanonicalText(text, sensitive).find(CanonicalText::key(name, sensitive), 0).has_value();
}

// The chapters, or none when the read fails.
QList<Chapter> chaptersOrNone(DatabaseManager& db, qint64 manuscriptId) {
    try {
        return chaptersInOrder(db, manuscriptId);
    } catch (...) {
        return {};
    }
}

}  // namespace

QList<Chapter> chaptersInOrder(DatabaseManager& db, qint64 manuscriptId) {
    QList<Chapter> chapters = db.fetchChapters(manuscriptId);
    std::stable_sort(chapters.begin(), chapters.end(),
                     [](const Chapter& a, const Chapter& b) { return a.chapterOrder < b.chapterOrder; });
    return chapters;
}

// A failed read (nothing) stays distinct from a chapter without scenes (an empty list).
std::optional<QList<Scene>> scenesInOrder(DatabaseManager& db, qint64 chapterId) {
    QList<Scene> scenes;
    try {
        scenes = db.fetchScenes(chapterId);
    } catch (...) {
        return std::nullopt;
    }
    std::stable_sort(scenes.begin(), scenes.end(),
                     [](const Scene& a, const Scene& b) { return a.sceneOrder < b.sceneOrder; });
    return scenes;
}

QString fullText(DatabaseManager& db, qint64 manuscriptId) {
    QString text;
    for (const Chapter& chapter : chaptersOrNone(db, manuscriptId)) {
        if (!chapter.id) continue;
        const std::optional<QList<Scene>> scenes = scenesInOrder(db, *chapter.id);
        if (!scenes) continue;
        for (const Scene& scene : *scenes) text += decodePlainText(scene.content) + u"\n\n";
    }
    return text;
}

QString brainstormingContext(DatabaseManager& db, qint64 manuscriptId) {
    QString context;
    for (const Chapter& chapter : chaptersOrNone(db, manuscriptId)) {
        // Written before the id check and the scene read, so a chapter whose scenes cannot be had
        // still shows by its title.
        context += QStringLiteral("\n\n### ") + chapter.title + u'\n';
        if (!chapter.id) continue;
        const std::optional<QList<Scene>> scenes = scenesInOrder(db, *chapter.id);
        if (!scenes) continue;
        for (const Scene& scene : *scenes) context += decodePlainText(scene.content) + u'\n';
    }
    return context;
}

QString voiceContext(DatabaseManager& db, qint64 manuscriptId, const QString& name) {
    QList<Chapter> chapters;
    try {
        chapters = db.fetchChapters(manuscriptId);
    } catch (...) {
    }
    QString context;
    // Counted as the context grows: recounting it after every scene would cost its square. Each piece
    // starts with a line feed, which begins a new character unless it follows a carriage return.
    qsizetype length = 0;
    // The length must be updated before the piece is added, as it looks at the old ending. Adding
    // "\n\nb" (3) to "a\r" (2) gives 4 characters, not 5, because "\r\n" counts as one.
    const auto append = [&](const QString& piece) {
        length += Graphemes::count(piece) - (context.endsWith(u'\r') ? 1 : 0);
        context += piece;
    };
    for (const Chapter& chapter : chapters) {
        // The break inside the scene loop leaves only that loop; this test then stops the next
        // chapter from being read. A length of exactly 30,000 still goes on.
        if (length > kVoiceContextLimit) break;
        if (!chapter.id) continue;
        QList<Scene> scenes;
        try {
            scenes = db.fetchScenes(*chapter.id);
        } catch (...) {
            continue;
        }
        for (const Scene& scene : scenes) {
            const QString text = decodePlainText(scene.content);
            if (holdsName(text, name))
                append(QStringLiteral("\n\n(Scene: ") + scene.title + QStringLiteral(")\n") + text);
            if (length > kVoiceContextLimit) break;
        }
    }
    return context;
}

QString dialogueContext(DatabaseManager& db, qint64 manuscriptId) {
    QString context;
    for (const Chapter& chapter : chaptersOrNone(db, manuscriptId)) {
        if (!chapter.id) continue;
        const std::optional<QList<Scene>> scenes = scenesInOrder(db, *chapter.id);
        if (!scenes) continue;
        for (const Scene& scene : *scenes) context += u'\n' + decodePlainText(scene.content);
    }
    // A text of no more code units than the limit cannot have more characters.
    if (context.size() > kDialogueContextLimit && Graphemes::count(context) > kDialogueContextLimit)
        return QStringLiteral("...(previous context truncated)...\n") +
               Graphemes::suffix(context, kDialogueContextLimit);
    return context;
}

QString priorChapters(DatabaseManager& db, qint64 manuscriptId, qint64 chapterOrder) {
    // Joined once at the end: growing one text of megabytes scene by scene copies it again and again.
    QStringList texts;
    for (const Chapter& chapter : chaptersInOrder(db, manuscriptId)) {
        // Stopping at the first such chapter is right only because the list is sorted. Chapters
        // sharing the given order are left out too: of orders 1, 2, 2, 3 the value 2 keeps just
        // the first.
        if (chapter.chapterOrder >= chapterOrder) break;
        if (!chapter.id) continue;
        const std::optional<QList<Scene>> scenes = scenesInOrder(db, *chapter.id);
        if (!scenes) continue;
        for (const Scene& scene : *scenes) texts.append(decodePlainText(scene.content));
    }
    // Scenes "A" and "B" give "\n\nA\n\nB". A scene with empty text still adds its separator; only
    // a list without scenes gives an empty string.
    return texts.isEmpty() ? QString() : QStringLiteral("\n\n") + texts.join(QStringLiteral("\n\n"));
}

QString blueprintText(const QList<OutlineItem>& scenes) {
    if (scenes.isEmpty()) return QStringLiteral("None provided via Outline.");
    QString text;
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        const OutlineItem& scene = scenes[i];
        // Numbered by place in the given list, not by orderIndex, so the caller's order decides.
        text += QStringLiteral("Scene ") + QString::number(i + 1) + QStringLiteral(": ") + scene.title +
                QStringLiteral("\nSynopsis: ") + scene.synopsis + QStringLiteral("\nTension: ") +
                toRaw(scene.tension) + QStringLiteral("\n\n");
    }
    return text;
}

}  // namespace quillory::ManuscriptText
