#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QPalette>
#include <QString>
#include <memory>
#include <optional>

class QStyle;

#include "Models/Enumerations.h"
#include "Views/Style/Theme.h"

namespace quillory {

// The writer's choice of appearance, stored by its raw text.
enum class AppearancePreference { light, dark, system };
QUILLORY_RAW_ENUM(AppearancePreference, {AppearancePreference::light, QStringLiteral("light")},
                  {AppearancePreference::dark, QStringLiteral("dark")},
                  {AppearancePreference::system, QStringLiteral("system")});

// "Light", "Dark (in progress)", "Match System".
QString title(AppearancePreference preference);
// The scheme a preference applies; none for `system`, which follows the desktop.
std::optional<ColorScheme> colorScheme(AppearancePreference preference);

// The desktop's own light or dark setting, for "Match System".
class SystemAppearance : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;
    // The desktop's scheme; nullopt when nothing answers.
    virtual std::optional<ColorScheme> colorScheme() = 0;

  Q_SIGNALS:
    // The desktop's setting changed.
    void changed();
};

// Reads and follows `org.freedesktop.appearance color-scheme` of the desktop portal on the session
// bus (1 = dark, 2 = light, 0 = no preference, which shows light).
class DesktopPortalAppearance : public SystemAppearance {
    Q_OBJECT

  public:
    explicit DesktopPortalAppearance(QObject* parent = nullptr);
    std::optional<ColorScheme> colorScheme() override;

  private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

  private:
    bool asked_ = false;
    std::optional<ColorScheme> answer_;
};

// The one appearance of the application: maps the stored "appearancePreference" to a scheme, sets
// the application's style, palette and icon theme from it, and tells the open windows.
class Appearance : public QObject {
    Q_OBJECT

  public:
    static inline const QString key = QStringLiteral("appearancePreference");

    // Without a source, "Match System" asks the desktop portal.
    explicit Appearance(std::unique_ptr<SystemAppearance> system = nullptr, QObject* parent = nullptr);
    ~Appearance() override;

    // The stored preference; nullopt when the stored text is none of the three (light is shown).
    std::optional<AppearancePreference> storedPreference() const;
    // Stores the preference and applies it to every window at once.
    void setPreference(AppearancePreference preference);
    ColorScheme effectiveScheme() const { return scheme_; }
    // Whether the desktop reports its appearance; false means "Match System" shows light.
    bool systemAnswers() const;
    // The note for the settings screen when "Match System" cannot learn the desktop's setting.
    static QString systemUnavailableNote();

    // Re-reads the stored preference and the desktop's setting and applies a difference.
    void refresh();

    static QPalette palette(ColorScheme scheme);
    // Fusion with the theme's edges: visible field frames, indicators and menu separators in both
    // palettes. The application takes one at the start.
    static QStyle* makeStyle();

  Q_SIGNALS:
    // The preference or the effective scheme changed; the palette is already applied.
    void changed();

  private:
    ColorScheme resolve(std::optional<AppearancePreference> preference) const;
    void apply();

    std::unique_ptr<SystemAppearance> system_;
    std::optional<AppearancePreference> preference_;
    ColorScheme scheme_ = ColorScheme::light;
    // Whether the desktop icon theme follows the scheme yet: not until a window has painted.
    bool iconThemeFollows_ = false;
};

}  // namespace quillory
