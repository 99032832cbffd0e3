#include "ViewModels/ThreadsArea.h"

#include <QDateTime>

#include "ViewModels/ContentViewModel.h"

namespace quillory {

ThreadsArea& ContentViewModel::threads() const {
    if (!threads_) threads_ = new ThreadsArea(const_cast<ContentViewModel&>(*this));
    return *threads_;
}

ThreadsArea::ThreadsArea(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
    connect(&viewModel, &ContentViewModel::changed, this, [this](ContentViewModel::Field field) {
#define QUILLORY_THREADS_RELAY(type, name, ...) \
    case ContentViewModel::Field::name:         \
        Q_EMIT changed(Field::name);            \
        break;
        switch (field) {
            QUILLORY_THREADS_FIELDS(QUILLORY_THREADS_RELAY, QUILLORY_THREADS_RELAY)
            default:
                break;
        }
#undef QUILLORY_THREADS_RELAY
    });
}

QString ThreadsArea::fieldName(Field field) {
#define QUILLORY_THREADS_CASE(type, name, ...) \
    case Field::name:                          \
        return QStringLiteral(#name);
    switch (field) { QUILLORY_THREADS_FIELDS(QUILLORY_THREADS_CASE, QUILLORY_THREADS_CASE) }
#undef QUILLORY_THREADS_CASE
    return {};
}

QList<ThreadsArea::Field> ThreadsArea::allFields() {
#define QUILLORY_THREADS_ITEM(type, name, ...) Field::name,
    return {QUILLORY_THREADS_FIELDS(QUILLORY_THREADS_ITEM, QUILLORY_THREADS_ITEM)};
#undef QUILLORY_THREADS_ITEM
}

#define QUILLORY_THREADS_GETTER(type, name, ...) \
    const type& ThreadsArea::name() const {      \
        return viewModel_.name();                \
    }
#define QUILLORY_THREADS_ACCESSORS(type, name, setter) \
    QUILLORY_THREADS_GETTER(type, name)                \
    void ThreadsArea::setter(type value) {             \
        viewModel_.setter(std::move(value));           \
    }
QUILLORY_THREADS_FIELDS(QUILLORY_THREADS_ACCESSORS, QUILLORY_THREADS_GETTER)
#undef QUILLORY_THREADS_ACCESSORS
#undef QUILLORY_THREADS_GETTER

ContentViewModel& ThreadsArea::viewModel() const {
    return viewModel_;
}

OutlineArea& ThreadsArea::outline() const {
    return viewModel_.outline();
}

QDateTime ThreadsArea::now() const {
    return viewModel_.now();
}

std::exception_ptr ThreadsArea::error() const {
    return viewModel_.error();
}

std::optional<qint64> ThreadsArea::bookId() const {
    const std::optional<Manuscript>& book = viewModel_.selectedManuscript();
    return book ? book->id : std::nullopt;
}

QString ThreadsArea::sceneDisplayTitle(const Scene& scene) {
    return ContentViewModel::sceneDisplayTitle(scene);
}

void ThreadsArea::loadTimeline() {
    viewModel_.loadTimeline();
}

void ThreadsArea::loadForeshadowing() {
    viewModel_.loadForeshadowing();
}

std::optional<Foreshadowing> ThreadsArea::saveForeshadowing(const Foreshadowing& hint) {
    return viewModel_.saveForeshadowing(hint);
}

bool ThreadsArea::deleteForeshadowing(const Foreshadowing& hint) {
    return viewModel_.deleteForeshadowing(hint);
}

std::optional<Foreshadowing> ThreadsArea::markForeshadowingAbandoned(const Foreshadowing& hint) {
    return viewModel_.markForeshadowingAbandoned(hint);
}

std::optional<Foreshadowing> ThreadsArea::markForeshadowingPaidOff(const Foreshadowing& hint,
                                                                   qint64 payoffSceneId) {
    return viewModel_.markForeshadowingPaidOff(hint, payoffSceneId);
}

void ThreadsArea::selectForeshadowing(const std::optional<Foreshadowing>& hint) {
    viewModel_.selectForeshadowing(hint);
}

std::optional<Subplot> ThreadsArea::createSubplot(const QString& name, const QString& description,
                                                  const QString& color, const QList<qint64>& characterIds) {
    return viewModel_.createSubplot(name, description, color, characterIds);
}

std::optional<Subplot> ThreadsArea::updateSubplot(const Subplot& subplot) {
    return viewModel_.updateSubplot(subplot);
}

bool ThreadsArea::deleteSubplot(const Subplot& subplot) {
    return viewModel_.deleteSubplot(subplot);
}

void ThreadsArea::refreshSubplotAnalytics() {
    viewModel_.refreshSubplotAnalytics();
}

void ThreadsArea::refreshPOVStats() {
    viewModel_.refreshPOVStats();
}

std::optional<POVKnowledgeEntry> ThreadsArea::createPOVKnowledgeEntry(const QString& title,
                                                                      KnowledgeCategory category,
                                                                      const QString& notes,
                                                                      std::optional<qint64> sceneId) {
    return viewModel_.createPOVKnowledgeEntry(title, category, notes, sceneId);
}

std::optional<POVKnowledgeEntry> ThreadsArea::updatePOVKnowledgeEntry(const POVKnowledgeEntry& entry) {
    return viewModel_.updatePOVKnowledgeEntry(entry);
}

bool ThreadsArea::deletePOVKnowledgeEntry(const POVKnowledgeEntry& entry) {
    return viewModel_.deletePOVKnowledgeEntry(entry);
}

}  // namespace quillory

#include "moc_ThreadsArea.cpp"
