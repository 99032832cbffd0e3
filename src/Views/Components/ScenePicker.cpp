#include "Views/Components/ScenePicker.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "ViewModels/SceneTexts.h"
#include "Views/Components/ElidedText.h"

namespace quillory {

ScenePicker::ScenePicker(const QList<SceneWithChapter>& items, std::optional<QString> noSceneText,
                         QWidget* parent)
    : QComboBox(parent) {
    setObjectName(QStringLiteral("scenePicker"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProperty("elidesChoice", true);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { showWholeOnHover(); });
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

QRect ScenePicker::fieldRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

void ScenePicker::showWholeOnHover() {
    const QString chosen = currentText();
    setToolTip(fontMetrics().horizontalAdvance(chosen) > fieldRect().width() ? chosen : QString());
}

void ScenePicker::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    showWholeOnHover();
}

// As the combo box paints itself, with the chosen title cut short at its end to the field.
void ScenePicker::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    option.currentText = elidedText(fontMetrics(), option.currentText, Qt::ElideRight, fieldRect().width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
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
