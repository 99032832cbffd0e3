#pragma once

#include <QString>
#include <QUuid>

#include "Models/SceneComment.h"

namespace quillory {

// One hit of a find across the manuscript; every search gives its hits new ids.
struct SearchMatch {
    QUuid id = QUuid::createUuid();
    qint64 sceneId = 0;
    qint64 chapterId = 0;
    QString chapterTitle;
    QString sceneTitle;
    TextRange plainTextRange;
    QString contextSnippet;
    QString matchText;
    // Where the hit stands inside contextSnippet.
    TextRange snippetRange;
    // The direction of the hit's paragraph: a snippet that starts in a word of the other script is
    // still laid out as its paragraph is.
    Qt::LayoutDirection snippetDirection = Qt::LeftToRight;
};

}  // namespace quillory
