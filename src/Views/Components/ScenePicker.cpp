#include "Views/Components/ScenePicker.h"

#include "ViewModels/SceneTexts.h"

namespace quillory {

ScenePicker::ScenePicker(const QList<SceneWithChapter>& items, std::optional<QString> noSceneText,
                         QWidget* parent)
    : QComboBox(parent) {
    setObjectName(QStringLiteral("scenePicker"));
    if (noSceneText) addItem(*noSceneText, QVariant());
    for (const SceneWithChapter& item : items) {
        if (!item.scene.id) continue;
        addItem(QStringLiteral("%1 — %2").arg(item.chapter.title, sceneDisplayTitle(item.scene)),
                QVariant::fromValue(*item.scene.id));
        ++sceneCount_;
    }
    // Picking any real entry drops the kept foreign one.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!foreign_ || index == count() - 1) return;
        foreign_ = false;
        removeItem(count() - 1);
    });
}

std::optional<qint64> ScenePicker::sceneId() const {
    const QVariant data = currentData();
    if (!data.isValid()) return std::nullopt;
    return data.toLongLong();
}

void ScenePicker::setSceneId(std::optional<qint64> id) {
    if (foreign_) {
        foreign_ = false;
        removeItem(count() - 1);
    }
    const int index = id ? findData(QVariant::fromValue(*id)) : findData(QVariant());
    if (index >= 0) {
        setCurrentIndex(index);
        return;
    }
    if (!id) {
        setCurrentIndex(-1);
        return;
    }
    foreign_ = true;
    addItem(tr("Scene not in this manuscript"), QVariant::fromValue(*id));
    setCurrentIndex(count() - 1);
}

}  // namespace quillory

#include "moc_ScenePicker.cpp"
