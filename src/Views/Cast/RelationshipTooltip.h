#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

#include "Models/Relationship.h"

namespace quillory {

// The card over a hovered line: every drawn relationship of the pair with its type, strength,
// status and description. Never takes the pointer.
class RelationshipTooltip : public QWidget {
    Q_OBJECT

  public:
    explicit RelationshipTooltip(QList<Relationship> relationships, QWidget* parent = nullptr);

    const QList<Relationship>& relationships() const { return relationships_; }

    // What one entry shows: a known type's symbol and name, ten bars of which `litBars` are lit in
    // `barColor` (gray for an unknown type), a known status's symbol, the description on one line.
    struct Entry {
        std::optional<RelationshipType> type;
        std::optional<RelationshipStatus> status;
        int litBars = 0;
        QColor barColor;
        QString description;
    };
    static Entry entryOf(const Relationship& relationship);
    // Dividers drawn between entries.
    int dividerCount() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int entryHeight(const Entry& entry) const;

    QList<Relationship> relationships_;
    QList<Entry> entries_;
};

}  // namespace quillory
