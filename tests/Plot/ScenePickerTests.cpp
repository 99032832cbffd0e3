#include <gtest/gtest.h>

#include <QApplication>

#include "Views/Components/ScenePicker.h"

using namespace quillory;

namespace {

SceneWithChapter entry(qint64 id, const QString& chapter, const QString& scene) {
    SceneWithChapter item;
    item.chapter.title = chapter;
    item.scene.id = id;
    item.scene.title = scene;
    return item;
}

// The closed field shows the chosen scene's own title whatever its chapter's title holds, on one line;
// what it cuts short it shows whole on hover.
TEST(ScenePicker, TheChosenScenesTitleStaysInSightOnOneLine) {
    const QString longChapter = QStringLiteral(
        "The Winter the Relief Ship Never Came Round Sallow Point, or What "
        "the Keeper Wrote in the Margins of the Tide Tables");
    const struct {
        const char* name;
        QString chapter;
        QString scene;
        QString sceneShown;  // what of the scene's title the field must show
    } cases[] = {
        {"a pasted line break", "Part One\nThe Storm", "Salt", " — Salt"},
        {"a title of only line breaks", "\n\r\n\u2029", "Salt", " — Salt"},
        {"a long chapter", longChapter, "Mara refuses", " — Mara refuses"},
        {"a one-letter scene", longChapter, "M", " — M"},
        {"mixed directions", longChapter, "Leila ليلى at the door", " — Leila ليلى at the door"},
        {"a long scene title", "One", QString(200, u'M'), " — MMM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        auto* picker = new ScenePicker({entry(1, c.chapter, c.scene)}, std::nullopt, &page);
        picker->setGeometry(0, 0, 260, 30);
        page.resize(300, 40);
        page.show();
        picker->setSceneId(1);
        const QString whole = picker->currentText();
        EXPECT_FALSE(whole.contains(u'\n') || whole.contains(u'\r') ||
                     whole.contains(QChar::ParagraphSeparator))
            << whole.toStdString();
        const int room = picker->fontMetrics().horizontalAdvance(QString(20, u'M'));
        const QString shown = picker->shownChoice(room);
        EXPECT_LE(picker->fontMetrics().horizontalAdvance(shown), room) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.sceneShown)) << shown.toStdString();
        // The closed field at its own width cuts the long chapter, and shows the whole on hover.
        if (c.chapter == longChapter) {
            EXPECT_EQ(picker->toolTip(), whole);
        }
    }
}

}  // namespace
