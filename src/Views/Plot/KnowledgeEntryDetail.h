#pragma once

#include <QWidget>
#include <functional>

#include "Views/Plot/POVAnalysis.h"

class QPushButton;

namespace quillory {

// One knowledge entry: category and title with "Edit", its notes, the scene that reveals it, and per
// point-of-view character (in the cast's order) the "Knows" / "Unaware" buttons. Changes nothing
// itself: it reports to the knowledge map, which stores and hands back the stored entry.
class KnowledgeEntryDetail : public QWidget {
    Q_OBJECT

  public:
    using Toggle = std::function<void(qint64 characterId, Awareness choice)>;

    KnowledgeEntryDetail(const POVKnowledgeEntry& entry, const QList<Character>& characters,
                         const QList<TimelineItem>& allScenes, std::function<void()> onEdit, Toggle onToggle,
                         QWidget* parent = nullptr);

    // The awareness button of a listed character (none when the character is not listed).
    QPushButton* awarenessButton(qint64 characterId, Awareness choice) const;
};

}  // namespace quillory
