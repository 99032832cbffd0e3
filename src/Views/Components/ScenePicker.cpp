/*
 * Fills a combo box with scene entries and paints the closed field itself, so that a long entry
 * loses its chapter before its scene title. The entry's data is the scene id, and an entry without
 * data stands for no scene; sceneId() and setSceneId() translate between the two. An id missing
 * from the list gets a temporary entry, which is the last one for as long as foreign_ is set.
 * Painting and the tooltip both measure against fieldRect().
 */
#include "Views/Components/ScenePicker.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "ViewModels/SceneTexts.h"
#include "Views/Components/ElidedText.h"

namespace quillory {

namespace {

// The scene's own title, kept beside the entry's whole text.
constexpr int kSceneTitleRole = Qt::UserRole + 1;
const QString kBetween = QStringLiteral(" — ");

// A title pasted with its line breaks shows on one line.
QString oneLine(QString title) {
    // The pair goes first, or the loop would turn it into two spaces.
    title.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar breaks : {QChar(u'\n'), QChar(u'\r'), QChar(u'\v'), QChar(u'\f'),
                               QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator), QChar(0x85)})
        title.replace(breaks, u' ');
    return title;
}

}  // namespace

ScenePicker::ScenePicker(const QList<SceneWithChapter>& items, std::optional<QString> noSceneText,
                         QWidget* parent)
    : QComboBox(parent) {
    setObjectName(QStringLiteral("scenePicker"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProperty("elidesChoice", true);
    // Connected before the entries are added, so the first one to become current already sets the
    // tooltip.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { showWholeOnHover(); });
    // The invalid QVariant is what sceneId() reads as no scene and what setSceneId() searches for
    // when given no id.
    if (noSceneText) addItem(*noSceneText, QVariant());
    for (const SceneWithChapter& item : items) {
        // Without an id the entry would carry nothing to choose by.
        if (!item.scene.id) continue;
        const QString scene = oneLine(sceneDisplayTitle(item.scene));
        addItem(oneLine(item.chapter.title) + kBetween + scene, QVariant::fromValue(*item.scene.id));
        setItemData(count() - 1, scene, kSceneTitleRole);
        ++sceneCount_;
    }
    // Picking any real entry drops the kept foreign one.
    connect(this, &QComboBox::activated, this, [this](int index) {
        // The foreign entry is last, so choosing it again keeps it. The signal comes from the
        // user's picks; setSceneId() does its own removal.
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

QString ScenePicker::shownChoice(int width) const {
    const QString chosen = currentText();
    const QFontMetrics metrics = fontMetrics();
    // Empty for the no-scene and foreign entries, which have no chapter part and are cut at their
    // end.
    const QString scene = currentData(kSceneTitleRole).toString();
    if (metrics.horizontalAdvance(chosen) <= width || scene.isEmpty())
        return metrics.elidedText(chosen, Qt::ElideRight, width);
    // The chapter gives way first, down to its "…"; the scene's title is cut only past that.
    const QString chapter = chosen.left(chosen.size() - scene.size() - kBetween.size());
    // One ellipsis is held back for the chapter. With a width of 100 and an ellipsis of 8,
    // separator and scene get at most 92, and the chapter gets what they leave.
    const QString sceneShown =
        metrics.elidedText(kBetween + scene, Qt::ElideRight,
                           std::max(0, width - metrics.horizontalAdvance(QStringLiteral("…"))));
    return metrics.elidedText(chapter, Qt::ElideRight, width - metrics.horizontalAdvance(sceneShown)) +
           sceneShown;
}

void ScenePicker::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    // The field's width has changed, so whether the entry fits must be decided again.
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
    const QString whole = option.currentText;
    // A placeholder has no chapter and scene to weigh against each other, so it is cut at its end.
    option.currentText = currentIndex() < 0
                             ? elidedText(fontMetrics(), whole, Qt::ElideRight, fieldRect().width())
                             : shownChoice(fieldRect().width());
    if (option.currentText != whole) noteCut(option.currentText, whole, fieldRect().width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

std::optional<qint64> ScenePicker::sceneId() const {
    const QVariant data = currentData();
    if (!data.isValid()) return std::nullopt;
    return data.toLongLong();
}

void ScenePicker::setSceneId(std::optional<qint64> id) {
    // Dropped before the search, so that findData() cannot match a leftover entry and count() - 1
    // still points at it.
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
        // No entry stands for no scene here; with index -1 the data is invalid and sceneId() still
        // answers absent.
        setCurrentIndex(-1);
        return;
    }
    // The unknown id is stored like a listed one, so sceneId() returns it unchanged.
    foreign_ = true;
    addItem(tr("Scene not in this manuscript"), QVariant::fromValue(*id));
    setCurrentIndex(count() - 1);
}

}  // namespace quillory

#include "moc_ScenePicker.cpp"
