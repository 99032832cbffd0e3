#include "Views/Components/DeleteQuestion.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "Views/Components/DossierWidgets.h"

namespace quillory {

namespace {

// The question names what the writer called a book, a scene or a record: a word in it wider than the box
// breaks where the line ends, in a breaking label standing where the box's own label stood.
void showsLongWordsWhole(QMessageBox* box) {
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    auto* own = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const int at = grid && own ? grid->indexOf(own) : -1;
    if (at < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    QLabel* text = wrappingLabel(box->text(), box);
    text->setObjectName(QStringLiteral("questionText"));
    text->setFont(own->font());
    // As wide as the text on one line up to the width a question's text wraps at, as the box's own is.
    text->setMinimumWidth(std::min(own->fontMetrics().horizontalAdvance(box->text()) + 2, 400));
    own->hide();
    grid->addWidget(text, row, column, rows, columns);
}

}  // namespace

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
    showsLongWordsWhole(box);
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
