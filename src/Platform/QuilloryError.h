#pragma once

#include <QString>
#include <exception>
#include <string>

namespace quillory {

// Base of every error the application raises; carries the text shown to the user.
class QuilloryError : public std::exception {
  public:
    explicit QuilloryError(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    QString message_;
    std::string utf8_;
};

// The user text of any exception, for log lines and alerts.
inline QString errorText(const std::exception& e) {
    if (auto q = dynamic_cast<const QuilloryError*>(&e)) return q->message();
    return QString::fromUtf8(e.what());
}

}  // namespace quillory
