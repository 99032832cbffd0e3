#pragma once

#include <QComboBox>
#include <optional>

#include "Models/SceneWithChapter.h"

namespace quillory {

// A menu of the manuscript's scenes in reading order, "<chapter> — <scene>", each carrying its id.
// `noSceneText`, when given, is a first entry standing for no scene. A chosen id that is none of
// these scenes shows as "Scene not in this manuscript" and is kept until another entry is picked.
// Its width follows its column, not its longest title: a chosen entry longer than the field cuts its
// chapter short first, so the scene's own title stays in sight (itself cut short only when it alone is
// too long), and shows whole on hover. Line breaks in titles show as spaces.
class ScenePicker : public QComboBox {
    Q_OBJECT

  public:
    ScenePicker(const QList<SceneWithChapter>& items, std::optional<QString> noSceneText,
                QWidget* parent = nullptr);

    // Absent: the no-scene entry (or nothing to choose from).
    std::optional<qint64> sceneId() const;
    void setSceneId(std::optional<qint64> id);
    // Whether any scene of the manuscript is offered.
    bool hasScenes() const { return sceneCount_ > 0; }
    // The chosen entry as the closed field shows it in `width`.
    QString shownChoice(int width) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRect fieldRect() const;
    void showWholeOnHover();

    int sceneCount_ = 0;
    bool foreign_ = false;
};

}  // namespace quillory
