#pragma once

#include <QByteArray>
#include <ctime>

namespace quillory::test {

// Sets the process's local time zone to a POSIX TZ rule ("XST5": five hours behind UTC) while alive.
class LocalZone {
  public:
    explicit LocalZone(const char* rule) : saved_(qgetenv("TZ")), hadSaved_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", rule);
        tzset();
    }
    ~LocalZone() {
        if (hadSaved_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }

  private:
    QByteArray saved_;
    bool hadSaved_;
};

}  // namespace quillory::test
