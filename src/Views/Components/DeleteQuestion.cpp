#include "Views/Components/DeleteQuestion.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace quillory {

QMessageBox* askToDelete(QWidget* parent, const QString& title, const QString& text, const QString& detail,
                         const QString& objectName, std::function<void()> onDelete) {
    return askToConfirm(parent, title, text, detail, objectName, QStringLiteral("Delete"),
                        std::move(onDelete));
}

QMessageBox* askToConfirm(QWidget* parent, const QString& title, const QString& text, const QString& detail,
                          const QString& objectName, const QString& confirmText,
                          std::function<void()> onDelete, const QString& cancelText) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    box->setObjectName(objectName);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(detail);
    QPushButton* confirm = box->addButton(confirmText, QMessageBox::DestructiveRole);
    confirm->setObjectName(confirmText.toLower());
    QPushButton* cancel = box->addButton(cancelText, QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, confirm, onDelete = std::move(onDelete)] {
        if (box->clickedButton() == confirm && onDelete) onDelete();
    });
    box->open();
    return box;
}

void leaveDiscardingAsked(QWidget* form, bool changed, std::function<void()> leave) {
    if (!changed) {
        if (leave) leave();
        return;
    }
    askToConfirm(
        form, QStringLiteral("Discard Changes"), QStringLiteral("Discard your changes?"), QString(),
        QStringLiteral("discardQuestion"), QStringLiteral("Discard"),
        [guard = QPointer<QWidget>(form), leave = std::move(leave)] {
            if (guard && leave) leave();
        },
        QStringLiteral("Keep Editing"));
}

}  // namespace quillory
