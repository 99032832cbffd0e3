#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "Database/DatabaseManager.h"

// The texts of a manuscript that the AI requests of the workspace send: scene text is always plain
// text (decodePlainText, ViewModels/SceneTexts.h), and lengths are counted in user-perceived characters.
namespace quillory::ManuscriptText {

// The manuscript's chapters by chapterOrder; equal orders keep the order of the read. Throws the
// read's error.
QList<Chapter> chaptersInOrder(DatabaseManager& db, qint64 manuscriptId);
// The chapter's scenes by sceneOrder, equal orders as read; nothing when the read fails.
std::optional<QList<Scene>> scenesInOrder(DatabaseManager& db, qint64 chapterId);

// Each scene's text followed by "\n\n", in reading order. A failed read leaves out what it would
// have given.
QString fullText(DatabaseManager& db, qint64 manuscriptId);

// Every chapter as "\n\n### <title>\n" followed by each of its scenes' text and "\n", in reading
// order. A failed read leaves out what it would have given.
QString brainstormingContext(DatabaseManager& db, qint64 manuscriptId);

// The scenes whose text holds `name` (exactly, case-sensitive) as "\n\n(Scene: <title>)\n<text>", in
// the order the reads return them, up to and including the scene after which the text has more than
// 30,000 characters; no scene after that one is read.
QString voiceContext(DatabaseManager& db, qint64 manuscriptId, const QString& name);

// "\n" followed by each scene's text, in reading order; past 50,000 characters only the last 50,000
// stay, behind "...(previous context truncated)...\n".
QString dialogueContext(DatabaseManager& db, qint64 manuscriptId);

// "\n\n" followed by each scene's text, in reading order, for every chapter whose chapterOrder is below
// `chapterOrder`. Throws the error of the chapter read; a failed scene read leaves its chapter out.
QString priorChapters(DatabaseManager& db, qint64 manuscriptId, qint64 chapterOrder);

// The planned scenes numbered from 1 with their synopsis and tension, an empty line after each; or
// "None provided via Outline." when there are none.
QString blueprintText(const QList<OutlineItem>& scenes);

}  // namespace quillory::ManuscriptText
