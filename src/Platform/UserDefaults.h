#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace quillory {

// Announces every change made through UserDefaults, so each open screen follows a preference
// changed elsewhere (in Settings, by another screen). Lives on the thread that first used the store.
class UserDefaultsNotifier : public QObject {
    Q_OBJECT

  Q_SIGNALS:
    // After set() or remove() of the key, equal values included.
    void changed(const QString& key);
};

// Preferences store with the keys the application has always used; backed by QSettings
// ($XDG_CONFIG_HOME/Quillory/Quillory.conf).
class UserDefaults {
  public:
    static UserDefaults& standard();
    // The one notifier of the standard store.
    UserDefaultsNotifier& notifier() { return notifier_; }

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
    UserDefaultsNotifier notifier_;
};

}  // namespace quillory
