#pragma once

#include <QList>
#include <QWidget>

#include "Models/Relationship.h"

namespace quillory {

// The card over a hovered line: every drawn relationship of the pair. Never takes the pointer.
class RelationshipTooltip : public QWidget {
    Q_OBJECT

  public:
    explicit RelationshipTooltip(QList<Relationship> relationships, QWidget* parent = nullptr);

    const QList<Relationship>& relationships() const { return relationships_; }

  private:
    QList<Relationship> relationships_;
};

}  // namespace quillory
