#include "Views/Cast/CharacterDossierView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "App/Theme.h"
#include "Views/Components/Icons.h"

namespace quillory {

CharacterDossierView::CharacterDossierView(ContentViewModel&, Character character,
                                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), character_(std::move(character)) {
    setObjectName(QStringLiteral("characterDossier"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 20, 32, 32);
    layout->setSpacing(12);

    auto* back = new QPushButton(Icons::icon(QStringLiteral("chevron.left")), QStringLiteral("Back"), this);
    back->setObjectName(QStringLiteral("closeDossier"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
    layout->addWidget(back, 0, Qt::AlignLeft);

    auto* name = new QLabel(character_.name, this);
    name->setTextFormat(Qt::PlainText);
    name->setFont(Theme::Typography::displayTitle());
    name->setWordWrap(true);
    layout->addWidget(name);

    auto* description = new QLabel(character_.description, this);
    description->setTextFormat(Qt::PlainText);
    description->setFont(Theme::Typography::body());
    description->setWordWrap(true);
    layout->addWidget(description);
    layout->addStretch();
}

}  // namespace quillory
