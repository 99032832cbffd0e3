#pragma once

#include <QTextCursor>
#include <QTextDocument>

#include "Platform/SceneText.h"
#include "Workspace/WorkspaceFixture.h"

namespace quillory::test {

// Books with scene texts, plain or formatted, to search and replace in.
class FindAcrossBook : public Workspace {
  protected:
    Scene withText(Scene s, const QString& content, const QString& title) {
        s.content = content;
        s.title = title;
        return db.saveScene(s);
    }
    static QString bold(const QString& text) {
        QTextDocument doc;
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        QTextCursor(&doc).insertText(text, f);
        return SceneText::encode(doc);
    }
    // Where each hit is: scene title and location.
    static QList<std::pair<QString, qint64>> places(const QList<SearchMatch>& hits) {
        QList<std::pair<QString, qint64>> out;
        for (const SearchMatch& m : hits) out.append({m.sceneTitle, m.plainTextRange.location});
        return out;
    }
};

}  // namespace quillory::test
