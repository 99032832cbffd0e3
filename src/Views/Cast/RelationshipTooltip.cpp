#include "Views/Cast/RelationshipTooltip.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Views/Components/Decor.h"

namespace quillory {

RelationshipTooltip::RelationshipTooltip(QList<Relationship> relationships, QWidget* parent)
    : QWidget(parent), relationships_(std::move(relationships)) {
    setObjectName(QStringLiteral("relationshipTooltip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* card = new Decor::RoundedPanel(Decor::RoundedPanel::controlBackground(0.95), 10);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 8, 12, 8);
    for (const Relationship& r : relationships_) {
        auto* line = new QLabel(r.relationshipType, card);
        line->setTextFormat(Qt::PlainText);
        column->addWidget(line);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    setFixedWidth(180);
    adjustSize();
}

}  // namespace quillory
