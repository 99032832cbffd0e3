#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <random>

class QMimeData;
class QWidget;

namespace SQLite {
class Database;
}

namespace quillory {
class QuilloryApp;
}

namespace quillory::test {

// A writer who does anything at all, at random but repeatably (one seed, one run): clicks, double
// clicks, context menus with an item chosen, keys and the window's shortcuts, typing in several
// scripts, the wheel, drags (out of the window too, Escape in the middle), drops, pastes of every kind
// of clipboard, window sizes and the appearance, over the main window and every window, sheet, dialog
// and menu it opens. Each event is one turn of whichever event loop runs, so a dialog's own loop keeps
// being driven; at the end whatever is open is closed. Meanwhile another program takes the library's
// write lock and lets go at random moments (QUILLORY_RANDOM_FAILURES=0 leaves the library free).
class RandomWriter : public QObject {
    Q_OBJECT

  public:
    RandomWriter(QuilloryApp& app, quint32 seed, int events);
    ~RandomWriter() override;

    // Sends every event, then closes what they left open and lets the library go; returns once all
    // is closed.
    void run();

    // The latest events, oldest first, for replaying a failure.
    QStringList lastEvents() const;
    // What went wrong without a crash: typing that was saved but is not in the library, a window
    // that would not close.
    const QStringList& problems() const { return problems_; }
    int eventsSent() const { return sent_; }
    int urlsOpened() const { return urlsOpened_; }
    int locksTaken() const { return locksTaken_; }
    // Words typed while the library refused them that it does not hold now: call once the window
    // has closed. A word the writer took out again in the editor that showed it is not owed.
    QStringList lostWords();

  public Q_SLOTS:
    // Links the writer opens go nowhere.
    void openUrl(const QUrl& url);

  private:
    void step();
    void closeOpenWindows();
    void scheduleNext(int delayMs = 0);

    QWidget* targetWindow();
    QWidget* pickWidget(QWidget* window);
    // A point in `widget` that is drawn, and the widget that a pointer there reaches.
    QWidget* aim(QWidget* window, QPoint& local);
    QWidget* keyTarget(QWidget* window);
    QWidget* pickTextBox(QWidget* window);

    void click(QWidget* window);
    void doubleClick(QWidget* window);
    void contextMenu(QWidget* window);
    void driveMenu(QWidget* popup);
    void key(QWidget* window);
    void shortcut(QWidget* window);
    void type(QWidget* window);
    void wheel(QWidget* window);
    void startDrag(QWidget* window);
    void dragStep();
    void drop(QWidget* window);
    void paste(QWidget* window);
    void resize();
    void switchAppearance();
    void hover(QWidget* window);
    void typeAndSaveInScene();
    void takeOrReleaseLock();
    void releaseLock();
    // Follows the words typed while the library refused them through the editors that show them.
    void followOwedWords();

    QMimeData* clipboardOfKind(int kind, QString& name);
    QString someText();
    void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {});
    void note(const QString& what);
    static QString describe(const QWidget* widget);

    int pick(int count);
    bool chance(double p);

    QuilloryApp& app_;
    quint32 seed_;
    int events_;
    int sent_ = 0;
    int closingTurns_ = 0;
    bool finished_ = false;
    std::mt19937 random_;
    QStringList problems_;
    int urlsOpened_ = 0;

    // A drag under way: the widget that took the press, the path still to go and how it ends.
    struct Drag {
        QPointer<QWidget> source;
        QPoint pressedAt;    // in the source
        QList<QPoint> path;  // global points still to visit
        bool escape = false;
    };
    std::optional<Drag> drag_;

    // Another program's connection holding the library's write lock, while it holds it.
    std::unique_ptr<SQLite::Database> lockHolder_;
    bool failures_ = true;
    std::mt19937 failureRandom_;
    int locksTaken_ = 0;
    // A word typed while the library refused it: the library owes it until the writer takes it out
    // in an editor that showed it, or deletes its scene.
    struct OwedWord {
        QString word;
        qint64 sceneId = 0;
        QPointer<QWidget> shownBy;  // the editor that showed it at the last look
        int seenAt = 0;             // the event of that look
        QString seenEnding;         // what that editor's text ended with then
    };
    QList<OwedWord> owed_;
};

}  // namespace quillory::test
