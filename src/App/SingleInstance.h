#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace quillory {

// One application per library: two windows saving the same scenes would overwrite each other's text.
// The first start on a library folder locks a file beside the library, which holds whatever the
// environment of a later start, and listens on a local socket; a later start asks that one to bring
// its window forward and ends without opening the library.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    // This start's hold on the library, or null when another start holds it (and was asked to come
    // forward). `unanswered` runs when the start that holds it could not be asked (it listens where
    // this environment cannot reach): this start must say why it opens nothing.
    static std::unique_ptr<SingleInstance> claim(const QString& libraryFolder,
                                                 const std::function<void()>& unanswered = {});

  Q_SIGNALS:
    // A later start on the same library asked for this window.
    void broughtForward();

  private:
    SingleInstance() = default;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

}  // namespace quillory
