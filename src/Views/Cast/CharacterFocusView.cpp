#include "Views/Cast/CharacterFocusView.h"

#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "Views/Components/Placeholder.h"

namespace quillory {

CharacterFocusView::CharacterFocusView(ContentViewModel& viewModel, Character focusCharacter,
                                       std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      viewModel_(&viewModel),
      focusCharacter_(std::move(focusCharacter)),
      onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("characterFocusView"));
    Placeholder::fill(this, QStringLiteral("Focus: ") + focusCharacter_.name);
    auto* clear = new QPushButton(QStringLiteral("Clear Focus"), this);
    clear->setObjectName(QStringLiteral("clearFocus"));
    clear->move(16, 16);
    // Queued: the close action deletes this view.
    const auto close = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (onClose_) onClose_();
            },
            Qt::QueuedConnection);
    };
    connect(clear, &QPushButton::clicked, this, close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, close);
}

}  // namespace quillory
