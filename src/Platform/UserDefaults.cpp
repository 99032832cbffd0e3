/*
 * Keeps the preferences in one INI file behind a single instance that lives as long as the
 * process. The getters that take a fallback return it when the key is absent; the number and bool
 * getters also return it for text they cannot convert. Writes reach QSettings before the notifier
 * speaks, so a listener that reads the key back gets the new value.
 */
#include "Platform/UserDefaults.h"

namespace quillory {

UserDefaults& UserDefaults::standard() {
    static UserDefaults instance;
    return instance;
}

UserDefaults::UserDefaults()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Quillory"), QStringLiteral("Quillory"))) {}

bool UserDefaults::contains(const QString& key) const {
    return settings_->contains(key);
}

QVariant UserDefaults::object(const QString& key) const {
    return settings_->value(key);
}

bool UserDefaults::boolValue(const QString& key, bool fallback) const {
    const QVariant v = settings_->value(key);
    if (!v.isValid()) return fallback;
    // INI files hand booleans back as the text "true"/"false".
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        if (s == u"true" || s == u"yes") return true;
        if (s == u"false" || s == u"no") return false;
        bool ok = false;
        // Number text counts too: "0" gives false and "2" gives true, while other text such as
        // "on" gives the fallback.
        const double d = s.toDouble(&ok);
        return ok ? d != 0 : fallback;
    }
    return v.toBool();
}

qint64 UserDefaults::integer(const QString& key, qint64 fallback) const {
    const QVariant v = settings_->value(key);
    if (!v.isValid()) return fallback;
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (ok) return i;
    // Text with a fraction is no integer, so it goes through double and is cut toward zero: "3.7"
    // gives 3.
    const double d = v.toDouble(&ok);
    return ok ? qint64(d) : fallback;
}

double UserDefaults::doubleValue(const QString& key, double fallback) const {
    const QVariant v = settings_->value(key);
    if (!v.isValid()) return fallback;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : fallback;
}

QString UserDefaults::string(const QString& key, const QString& fallback) const {
    const QVariant v = settings_->value(key);
    return v.isValid() ? v.toString() : fallback;
}

QStringList UserDefaults::stringArray(const QString& key) const {
    return settings_->value(key).toStringList();
}

void UserDefaults::set(const QString& key, const QVariant& value) {
    settings_->setValue(key, value);
    Q_EMIT notifier_.changed(key);
}

void UserDefaults::remove(const QString& key) {
    settings_->remove(key);
    Q_EMIT notifier_.changed(key);
}

// Also takes in changes other processes made to the file; no changed signal is sent for those.
void UserDefaults::sync() {
    settings_->sync();
}

}  // namespace quillory

#include "moc_UserDefaults.cpp"
