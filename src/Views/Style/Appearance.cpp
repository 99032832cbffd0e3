#include "Views/Style/Appearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStyle>
#include <QStyleFactory>

#include "Models/CaseTexts.h"
#include "Platform/UserDefaults.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

QString title(AppearancePreference preference) {
    return caseText(preference, {"Light", "Dark (in progress)", "Match System"});
}

std::optional<ColorScheme> colorScheme(AppearancePreference preference) {
    switch (preference) {
        case AppearancePreference::light:
            return ColorScheme::light;
        case AppearancePreference::dark:
            return ColorScheme::dark;
        case AppearancePreference::system:
            break;
    }
    return std::nullopt;
}

// --- Desktop portal ---

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
// A portal that is there answers in milliseconds; one that hangs must not stall the start.
constexpr int kPortalTimeoutMs = 500;

// The portal's Read wraps the value in one or two variants.
std::optional<ColorScheme> schemeFromPortal(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok) return std::nullopt;
    return number == 1 ? ColorScheme::dark : ColorScheme::light;
}
}  // namespace

DesktopPortalAppearance::DesktopPortalAppearance(QObject* parent) : SystemAppearance(parent) {}

std::optional<ColorScheme> DesktopPortalAppearance::colorScheme() {
    // The bus is touched only once "Match System" needs it.
    if (asked_) return answer_;
    asked_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return answer_;
    bus.connect(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("Read"));
    call << kAppearanceGroup << kColorSchemeKey;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        answer_ = schemeFromPortal(reply.arguments().constFirst());
    return answer_;
}

void DesktopPortalAppearance::onSettingChanged(const QString& group, const QString& key,
                                               const QDBusVariant& value) {
    if (group != kAppearanceGroup || key != kColorSchemeKey) return;
    answer_ = schemeFromPortal(value.variant());
    Q_EMIT changed();
}

// --- Appearance ---

Appearance::Appearance(std::unique_ptr<SystemAppearance> system, QObject* parent)
    : QObject(parent), system_(std::move(system)) {
    if (!system_) system_ = std::make_unique<DesktopPortalAppearance>();
    connect(system_.get(), &SystemAppearance::changed, this, &Appearance::refresh);
    // Palettes take effect only under a style that paints with them.
    if (QApplication::style()->name().compare(u"fusion", Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    preference_ = storedPreference();
    scheme_ = resolve(preference_);
    apply();
}

Appearance::~Appearance() = default;

std::optional<AppearancePreference> Appearance::storedPreference() const {
    return fromRaw<AppearancePreference>(UserDefaults::standard().string(key, QStringLiteral("light")));
}

void Appearance::setPreference(AppearancePreference preference) {
    UserDefaults::standard().set(key, toRaw(preference));
    refresh();
}

bool Appearance::systemAnswers() const {
    return system_->colorScheme().has_value();
}

QString Appearance::systemUnavailableNote() {
    return QStringLiteral(
        "This desktop does not report a light or dark setting, so Match System shows Light.");
}

void Appearance::refresh() {
    const std::optional<AppearancePreference> preference = storedPreference();
    const ColorScheme scheme = resolve(preference);
    if (preference == preference_ && scheme == scheme_) return;
    preference_ = preference;
    const bool schemeChanged = scheme != scheme_;
    scheme_ = scheme;
    if (schemeChanged) apply();
    Q_EMIT changed();
}

ColorScheme Appearance::resolve(std::optional<AppearancePreference> preference) const {
    if (!preference) return ColorScheme::light;
    if (const auto fixed = colorScheme(*preference)) return *fixed;
    return system_->colorScheme().value_or(ColorScheme::light);
}

void Appearance::apply() {
    Theme::setCurrentScheme(scheme_);
    Icons::setScheme(scheme_);
    QApplication::setPalette(palette(scheme_));
    followNewAppearance();
}

QPalette Appearance::palette(ColorScheme scheme) {
    namespace C = Theme::Colors;
    auto c = [scheme](const Theme::Color& color) { return color.resolved(scheme); };
    QPalette p(c(C::parchment), c(C::paper));  // button, window; the frame shades derive from them
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? c(C::inkDust) : c(C::ink);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Base, c(C::vellum));
        p.setColor(group, QPalette::AlternateBase, c(C::parchment));
        p.setColor(group, QPalette::ToolTipBase, c(C::vellum));
        p.setColor(group, QPalette::ToolTipText, c(C::ink));
        p.setColor(group, QPalette::PlaceholderText, c(C::inkDust));
        p.setColor(group, QPalette::Highlight, disabled ? c(C::inkDust) : c(C::gold));
        p.setColor(group, QPalette::HighlightedText, c(C::leather));
        p.setColor(group, QPalette::Link, c(Theme::SystemColors::blue));
        p.setColor(group, QPalette::LinkVisited, c(Theme::SystemColors::purple));
        p.setColor(group, QPalette::BrightText, c(Theme::SystemColors::white));
    }
    return p;
}

}  // namespace quillory
