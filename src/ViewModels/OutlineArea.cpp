#include "ViewModels/OutlineArea.h"

#include "ViewModels/ContentViewModel.h"

namespace quillory {

OutlineArea& ContentViewModel::outline() const {
    if (!outline_) outline_ = new OutlineArea(const_cast<ContentViewModel&>(*this));
    return *outline_;
}

OutlineArea::OutlineArea(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
    connect(&viewModel, &ContentViewModel::changed, this, [this](ContentViewModel::Field field) {
#define QUILLORY_OUTLINE_RELAY(type, name) \
    case ContentViewModel::Field::name:    \
        Q_EMIT changed(Field::name);       \
        break;
        switch (field) {
            QUILLORY_OUTLINE_FIELDS(QUILLORY_OUTLINE_RELAY)
            default:
                break;
        }
#undef QUILLORY_OUTLINE_RELAY
    });
}

QString OutlineArea::fieldName(Field field) {
#define QUILLORY_OUTLINE_CASE(type, name) \
    case Field::name:                     \
        return QStringLiteral(#name);
    switch (field) { QUILLORY_OUTLINE_FIELDS(QUILLORY_OUTLINE_CASE) }
#undef QUILLORY_OUTLINE_CASE
    return {};
}

QString OutlineArea::sceneDisplayTitle(const Scene& scene) {
    return ContentViewModel::sceneDisplayTitle(scene);
}

QList<OutlineArea::Field> OutlineArea::allFields() {
#define QUILLORY_OUTLINE_ITEM(type, name) Field::name,
    return {QUILLORY_OUTLINE_FIELDS(QUILLORY_OUTLINE_ITEM)};
#undef QUILLORY_OUTLINE_ITEM
}

#define QUILLORY_OUTLINE_GETTER(type, name) \
    const type& OutlineArea::name() const { \
        return viewModel_.name();           \
    }
QUILLORY_OUTLINE_FIELDS(QUILLORY_OUTLINE_GETTER)
#undef QUILLORY_OUTLINE_GETTER

void OutlineArea::setSelectedLearningTemplate(std::optional<StructureTemplate> value) {
    viewModel_.setSelectedLearningTemplate(std::move(value));
}

QList<OutlineItem> OutlineArea::topLevelItems() const {
    return viewModel_.topLevelItems();
}

QList<OutlineItem> OutlineArea::childItems(qint64 parentId) const {
    return viewModel_.childItems(parentId);
}

std::optional<OutlineItem> OutlineArea::createNewOutlineItem(const QString& title, const QString& synopsis,
                                                             OutlineItemType type, TensionLevel tension,
                                                             std::optional<qint64> povCharacterId,
                                                             std::optional<qint64> parentId) {
    return viewModel_.createNewOutlineItem(title, synopsis, type, tension, povCharacterId, parentId);
}

std::optional<OutlineItem> OutlineArea::addScene(const OutlineItem& beat) {
    return viewModel_.addScene(beat);
}

std::optional<OutlineItem> OutlineArea::updateOutlineItem(const OutlineItem& item) {
    return viewModel_.updateOutlineItem(item);
}

bool OutlineArea::reorderTopLevelItems(const QSet<qint64>& from, qint64 to) {
    return viewModel_.reorderTopLevelItems(from, to);
}

bool OutlineArea::deleteOutlineItem(const OutlineItem& item) {
    return viewModel_.deleteOutlineItem(item);
}

bool OutlineArea::clearAllOutlineItems() {
    return viewModel_.clearAllOutlineItems();
}

bool OutlineArea::applyStructureTemplate(StructureTemplate structureTemplate) {
    return viewModel_.applyStructureTemplate(structureTemplate);
}

std::optional<Chapter> OutlineArea::convertOutlineItemToChapter(const OutlineItem& item) {
    return viewModel_.convertOutlineItemToChapter(item);
}

QFuture<qint64> OutlineArea::generateRetroactiveOutline() {
    return viewModel_.generateRetroactiveOutline();
}

QFuture<QString> OutlineArea::fillGapBetweenItems(const OutlineItem& cardA, const OutlineItem& cardB) {
    return viewModel_.fillGapBetweenItems(cardA, cardB);
}

QFuture<QString> OutlineArea::requestPacingAnalysis() {
    return viewModel_.requestPacingAnalysis();
}

QFuture<QString> OutlineArea::brainstormBeat(const OutlineItem& item) {
    return viewModel_.brainstormBeat(item);
}

void OutlineArea::loadTimeline() {
    viewModel_.loadTimeline();
}

bool OutlineArea::updateSceneStoryDate(qint64 sceneId, const std::optional<QString>& label,
                                       std::optional<qint64> sortKey) {
    return viewModel_.updateSceneStoryDate(sceneId, label, sortKey);
}

void OutlineArea::navigateToSceneFromTimeline(const Scene& scene, const Chapter& chapter) {
    viewModel_.navigateToSceneFromTimeline(scene, chapter);
}

std::optional<Scene> OutlineArea::createNewScene(const Chapter& chapter) {
    return viewModel_.createNewScene(chapter);
}

}  // namespace quillory

#include "moc_OutlineArea.cpp"
