#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace quillory {

// Preferences store with the keys the application has always used; backed by QSettings
// ($XDG_CONFIG_HOME/Quillory/Quillory.conf).
class UserDefaults {
  public:
    static UserDefaults& standard();

    bool contains(const QString& key) const;
    QVariant object(const QString& key) const;
    bool boolValue(const QString& key, bool fallback = false) const;
    qint64 integer(const QString& key, qint64 fallback = 0) const;
    double doubleValue(const QString& key, double fallback = 0) const;
    QString string(const QString& key, const QString& fallback = {}) const;
    QStringList stringArray(const QString& key) const;

    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void sync();

  private:
    UserDefaults();
    std::unique_ptr<QSettings> settings_;
};

}  // namespace quillory
