#include "Views/Style/AppearanceFollow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

#include "Views/Style/Icons.h"

namespace quillory {

namespace {

class AppearanceFollower;
// In the order they were made: where two follow one widget, the later one's colours are the ones
// kept, after a change as at the start.
std::map<std::uint64_t, AppearanceFollower*>& followers() {
    static std::map<std::uint64_t, AppearanceFollower*> all;
    return all;
}
std::uint64_t nextFollower = 0;

class AppearanceFollower : public QObject {
  public:
    AppearanceFollower(QWidget* widget, std::function<void()> apply)
        : QObject(widget), apply_(std::move(apply)), number_(nextFollower++) {
        widget->installEventFilter(this);
        followers().emplace(number_, this);
        run();
    }
    ~AppearanceFollower() override { followers().erase(number_); }

    void replace(std::function<void()> apply) {
        apply_ = std::move(apply);
        run();
    }

    // Qt sends ApplicationPaletteChange to windows only; a widget inside a window hears of the new
    // application palette as a PaletteChange. A new appearance announced by `beginNewAppearance` is left
    // to `followNewAppearance`, which runs every follower once, in the order made. Any other new palette runs
    // the widget's followers in that order, by its first follower; what applying sets again is no news.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ApplicationPaletteChange && type != QEvent::PaletteChange) return false;
        if (quiet > 0) return false;
        if (applied_ != Theme::currentScheme() && changing) return false;
        QList<AppearanceFollower*> mine;
        for (QObject* child : watched->children())
            if (auto* follower = dynamic_cast<AppearanceFollower*>(child)) mine.append(follower);
        if (mine.value(0) != this) return false;
        for (AppearanceFollower* follower : mine) follower->run();
        return false;
    }

    // After a new appearance: each follower not yet applied in it.
    void catchUp() {
        if (applied_ != Theme::currentScheme()) run();
    }

    // Raised while followers apply and while widgets are polished anew: their palette events are echoes.
    static inline int quiet = 0;
    // Between `beginNewAppearance` and `followNewAppearance`.
    static inline bool changing = false;

  private:
    void run() {
        ++quiet;
        applied_ = Theme::currentScheme();
        apply_();
        --quiet;
    }

    std::function<void()> apply_;
    std::uint64_t number_;
    ColorScheme applied_ = ColorScheme::light;
};

}  // namespace

void onAppearanceChange(QWidget* widget, std::function<void()> apply) {
    new AppearanceFollower(widget, std::move(apply));
}

void onAppearanceChange(QWidget* widget, const char* role, std::function<void()> apply) {
    const QString name = QStringLiteral("appearanceFollower:") + QLatin1String(role);
    for (QObject* child : widget->children())
        if (child->objectName() == name) {
            static_cast<AppearanceFollower*>(child)->replace(std::move(apply));
            return;
        }
    auto* follower = new AppearanceFollower(widget, std::move(apply));
    follower->setObjectName(name);
}

void setThemedStyleSheet(QWidget* widget, std::function<QString()> build) {
    onAppearanceChange(widget, "styleSheet",
                       [widget, build = std::move(build)] { widget->setStyleSheet(build()); });
}

void setThemedIcon(QAbstractButton* button, const QString& symbol, std::function<QColor()> tint) {
    onAppearanceChange(button, "icon", [button, symbol, tint = std::move(tint)] {
        button->setIcon(Icons::tinted(symbol, tint()));
    });
}

void beginNewAppearance() {
    AppearanceFollower::changing = true;
}

void followNewAppearance() {
    // A widget with a style sheet of its own took the application palette when it was polished and
    // keeps it (its placeholder, its selection, the colours its sheet leaves to the palette): polished
    // again, it takes the new one. A sheet repolishes the widgets below it, so only the topmost.
    ++AppearanceFollower::quiet;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->styleSheet().isEmpty()) continue;
        bool below = false;
        for (QWidget* up = widget->parentWidget(); up && !below; up = up->parentWidget())
            below = !up->styleSheet().isEmpty();
        if (!below) widget->setStyleSheet(widget->styleSheet());
    }
    --AppearanceFollower::quiet;
    // Numbers only: applying may make or drop widgets, and their followers with them.
    std::vector<std::uint64_t> now;
    now.reserve(followers().size());
    for (const auto& [number, follower] : followers()) now.push_back(number);
    for (std::uint64_t number : now) {
        const auto it = followers().find(number);
        if (it != followers().end()) it->second->catchUp();
    }
    AppearanceFollower::changing = false;
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor paintedOver(const QColor& top, const QColor& base) {
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + base.redF() * (1 - a),
                            top.greenF() * a + base.greenF() * (1 - a),
                            top.blueF() * a + base.blueF() * (1 - a));
}

void fillBackground(QWidget* widget, Theme::Color color, double opacity) {
    widget->setAutoFillBackground(true);
    onAppearanceChange(widget, [widget, color, opacity] {
        QPalette shade = widget->palette();
        shade.setColor(QPalette::Window, color.color(opacity));
        widget->setPalette(shade);
    });
}

void disabledItemsReadAsCaptions(QWidget* menu) {
    onAppearanceChange(menu, [menu] {
        QPalette palette = menu->palette();
        const QColor caption = Theme::Colors::text(Theme::Colors::sepia).color();
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(QPalette::Disabled, role, caption);
        menu->setPalette(palette);
    });
}

void tintText(QWidget* widget, Theme::Color color, double opacity) {
    onAppearanceChange(widget, [widget, color, opacity] {
        QPalette palette = widget->palette();
        const QColor tint = withOpacity(color.color(), opacity);
        // Disabled, the tint fades, so the control reads as disabled rather than as another colour.
        const QColor faded = withOpacity(color.color(), opacity * 0.45);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(role, tint);
            palette.setColor(QPalette::Disabled, role, faded);
        }
        widget->setPalette(palette);
    });
}

QLabel* tintedLabel(const QString& text, const QFont& font, Theme::Color color, QWidget* parent,
                    double opacity) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    tintText(label, color, opacity);
    return label;
}

void tintSymbol(QLabel* label, const QString& symbol, int size, Theme::Color color, double opacity) {
    onAppearanceChange(label, [label, symbol, size, color, opacity] {
        QColor tint = withOpacity(color.color(), opacity);
        // A faded symbol is what it leaves on the page, kept at the symbol floor there.
        if (opacity < 1)
            tint = Theme::Colors::glyph(paintedOver(tint, Theme::Colors::parchment.color())).color();
        label->setPixmap(Icons::tinted(symbol, tint).pixmap(size, size));
    });
}

}  // namespace quillory
