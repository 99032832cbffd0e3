#pragma once

// Ctrl+V into each editable text box drawn, as the writer presses it: once from a clipboard that holds
// nothing, once with a line of text. The box must live through both and take the line. Nothing reaches
// the workspace: the box and its document say nothing while pasted into, and the paste is undone.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTextStream>

#include "WheelCheck.h"

namespace quillory::screens {

struct Pasted {
    int boxes = 0;
    QStringList wrong;  // "<widget path>: what went wrong"
};

inline QString boxText(const QWidget* box) {
    if (auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(box)) return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(box)) return rich->toPlainText();
    return {};
}

inline QTextDocument* boxDocument(QWidget* box) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->document();
    if (auto* rich = qobject_cast<QTextEdit*>(box)) return rich->document();
    return nullptr;
}

// A box the writer can paste a line of text into: shown, enabled, not read-only, free to take any text.
inline bool takesPastedText(const QWidget* widget) {
    if (!widget->isVisible() || !widget->isEnabled()) return false;
    if (auto* line = qobject_cast<const QLineEdit*>(widget)) {
        // A spin box's or date field's own line, or one that takes only some characters.
        if (qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())) return false;
        return !line->isReadOnly() && !line->validator() && line->inputMask().isEmpty() &&
               line->maxLength() >= 20;
    }
    // An empty box showing its hint is left alone: pasted into unheard, it draws its hint apart from
    // where later pictures measure it.
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly() && !(plain->document()->isEmpty() && !plain->placeholderText().isEmpty());
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly() && !(rich->document()->isEmpty() && !rich->placeholderText().isEmpty());
    return false;
}

inline void pressPaste(QWidget* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    qApp->notify(box, &press);
    qApp->notify(box, &release);
}

// Puts back what the box held before the paste.
inline void undoPaste(QWidget* box, const QString& before) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->undo();
        if (line->text() != before) line->setText(before);
        return;
    }
    if (QTextDocument* document = boxDocument(box)) {
        // An empty box is put back whole, its undo history and look with it.
        if (before.isEmpty()) {
            document->clear();
            return;
        }
        if (document->isUndoRedoEnabled()) document->undo();
        if (boxText(box) != before) {
            if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->setPlainText(before);
            if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->setPlainText(before);
        }
    }
}

inline Pasted pasteIntoTextBoxes(QWidget* widget) {
    static const QString line = QStringLiteral("A pasted line");
    Pasted out;
    QClipboard* clipboard = QGuiApplication::clipboard();
    QList<QPointer<QWidget>> boxes;
    if (takesPastedText(widget)) boxes.append(widget);
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (takesPastedText(child)) boxes.append(child);
    for (const QPointer<QWidget>& box : std::as_const(boxes)) {
        if (!box || !takesPastedText(box)) continue;
        const QString path = widgetPath(box);
        // Said first: a crash ends the run right after this line.
        if (qEnvironmentVariableIsSet("QUILLORY_SCREENS_TIMES"))
            QTextStream(stderr) << "pasting into " << path << '\n';
        const QString before = boxText(box);
        QTextDocument* document = boxDocument(box);
        const QSignalBlocker quietBox(box.data());
        const QSignalBlocker quietDocument(document);
        ++out.boxes;
        clipboard->setMimeData(new QMimeData);
        pressPaste(box);
        if (!box) {
            out.wrong.append(path + QStringLiteral(": gone after a paste from an empty clipboard"));
            continue;
        }
        if (boxText(box) != before) {
            out.wrong.append(path + QStringLiteral(": an empty clipboard changed it"));
            undoPaste(box, before);
            continue;
        }
        auto* data = new QMimeData;
        data->setText(line);
        clipboard->setMimeData(data);
        pressPaste(box);
        if (!box) {
            out.wrong.append(path + QStringLiteral(": gone after a paste of a line"));
            continue;
        }
        if (!boxText(box).contains(line))
            out.wrong.append(path + QStringLiteral(": did not take a pasted line"));
        undoPaste(box, before);
        // The box heard nothing of the paste, so its hint is shown again as for a box never touched.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box.data())) {
            const QString hint = plain->placeholderText();
            plain->setPlaceholderText(QString());
            plain->setPlaceholderText(hint);
        } else if (auto* rich = qobject_cast<QTextEdit*>(box.data())) {
            const QString hint = rich->placeholderText();
            rich->setPlaceholderText(QString());
            rich->setPlaceholderText(hint);
        }
    }
    clipboard->clear();
    return out;
}

}  // namespace quillory::screens
