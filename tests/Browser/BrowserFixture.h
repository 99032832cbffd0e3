#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "Workspace/WorkspaceFixture.h"

namespace quillory::test {

// A view model over a fresh library, with the helpers the middle column's tests share.
class Browser : public Workspace {
  protected:
    Scene sceneWith(const Chapter& c, qint64 order, const QString& title, const QString& text = {}) {
        Scene s = scene(c, order);
        s.title = title;
        s.content = text;
        s = db.saveScene(s);
        stamp("scenes", *s.id, kOldStamp);
        return *db.fetchScene(*s.id);
    }

    template <class W>
    static W* child(QWidget& parent, const char* name) {
        auto* found = parent.findChild<W*>(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // Answers the next modal question with the button labelled `button`, keeping its text.
    void answerNextQuestion(const QString& button) {
        QTimer::singleShot(0, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            question = box->text() + u'\n' + box->informativeText();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button) b->click();
        });
    }

    // Runs posted work and deletes what was deleted later.
    static void settle() {
        drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        drainEvents();
    }

    QString question;
};

}  // namespace quillory::test
