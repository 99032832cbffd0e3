#include "Views/Style/Appearance.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFontMetricsF>
#include <QIconEngine>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>
#include <functional>
#include <optional>

#include "Models/CaseTexts.h"
#include "Platform/UserDefaults.h"
#include "Views/Style/AfterFirstPaint.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/FocusRing.h"
#include "Views/Style/Fonts.h"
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

// --- Style ---

namespace {
// How far a line field's text area reaches below its contents to keep a taller script's baseline.
constexpr const char* kBaselineRoom = "quilloryBaselineRoom";

// An icon made on its first use. The menu bar asks for its overflow button's pictures when it is
// built, and reading them loads every image-format plugin: a cost at start for a button that
// shows only when the menus do not fit.
class DeferredIconEngine : public QIconEngine {
  public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }

  private:
    const QIcon& icon() {
        if (!icon_) icon_ = make_();
        return *icon_;
    }
    std::function<QIcon()> make_;
    std::optional<QIcon> icon_;
};

// Fusion draws its edges as a shade of the window colour, which vanishes on the dark palette's
// near-black; fields, indicators and menu separators take the theme's edge colour instead.
class ThemedStyle : public QProxyStyle {
  public:
    ThemedStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
            case PE_FrameLineEdit:
                drawFieldEdge(option, painter);
                return;
            case PE_Frame:
                if (qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)) {
                    drawFieldEdge(option, painter);
                    return;
                }
                break;
            case PE_PanelButtonCommand:
            case PE_PanelButtonTool:
                // Fusion edges a button holding the keyboard, and a dialog's button made its default by
                // taking the keyboard, in the highlight: the focus ring round it is the only mark.
                if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                    QStyleOptionButton plain = *button;
                    plain.state &= ~State_HasFocus;
                    if (const auto* push = qobject_cast<const QPushButton*>(widget))
                        keepDefaultAtRest(push, plain);
                    QProxyStyle::drawPrimitive(element, &plain, painter, widget);
                    return;
                } else if (option->state & State_HasFocus) {
                    if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
                        QStyleOptionToolButton plain = *tool;
                        plain.state &= ~State_HasFocus;
                        QProxyStyle::drawPrimitive(element, &plain, painter, widget);
                    } else {
                        QStyleOption plain = *option;
                        plain.state &= ~State_HasFocus;
                        QProxyStyle::drawPrimitive(element, &plain, painter, widget);
                    }
                    return;
                }
                break;
            case PE_FrameFocusRect:
                // The focus ring shows the keyboard; only a list's current item keeps this mark.
                if (!qobject_cast<const QAbstractItemView*>(widget)) return;
                break;
            case PE_IndicatorRadioButton:
                drawIndicator(option, painter, true);
                return;
            case PE_IndicatorCheckBox:
                drawIndicator(option, painter, false);
                return;
            default:
                break;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Fusion's message box pictures are pale on the page; the theme's symbols take their
        // readable side of the appearance the box opens in.
        switch (icon) {
            case SP_MessageBoxWarning:
                return messageSymbol("exclamationmark.triangle.fill", Theme::SystemColors::orange);
            case SP_MessageBoxCritical:
                return messageSymbol("exclamationmark.circle.fill", Theme::SystemColors::red);
            case SP_MessageBoxQuestion:
                return messageSymbol("questionmark.circle.fill", Theme::SystemColors::blue);
            case SP_MessageBoxInformation:
                return messageSymbol("info.circle.fill", Theme::SystemColors::blue);
            default:
                break;
        }
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        std::optional<QStyleOption> copy;
        if (option) copy = *option;
        return QIcon(new DeferredIconEngine([style = QPointer<const ThemedStyle>(this), icon, copy,
                                             widget = QPointer<const QWidget>(widget)] {
            // A style replaced meanwhile hands its widgets new icons; this one is then unseen.
            if (!style) return QIcon();
            return style->QProxyStyle::standardIcon(icon, copy ? &*copy : nullptr, widget);
        }));
    }

    // A field is sized from its font's own line, yet draws Thai or Devanagari in taller fallback
    // fonts and clips them to its contents: it keeps room for the tallest script the application has
    // fonts for, so no mark above a letter or stroke below it is cut.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        // A closed combo box draws its choice in its field, centred; its list draws its entries as menu
        // items: the same room for both.
        if (type == CT_LineEdit || type == CT_ComboBox ||
            (type == CT_MenuItem && qobject_cast<const QComboBox*>(widget))) {
            const QFont font = widget ? widget->font() : QApplication::font();
            result.rheight() +=
                int(std::ceil(Fonts::anyScriptLineHeight(font) - QFontMetricsF(font).height()));
            if (type == CT_LineEdit) {
                result.rheight() += Fonts::lineFieldRiseRoom(font);
                // The field's text area lengthened to keep its baseline is no part of its size.
                if (widget && widget->style() == this)
                    result.rheight() += widget->property(kBaselineRoom).toInt();
            }
        }
        return result;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator &&
            item->text.isEmpty()) {
            const QRect r = option->rect;
            painter->save();
            painter->setPen(QPen(edgeColor(option), 1));
            const int y = r.center().y();
            painter->drawLine(r.left() + 4, y, r.right() - 4, y);
            painter->restore();
            return;
        }
        if (element == CE_MenuItem && item && (item->state & State_Selected) &&
            (item->state & State_Enabled) && !item->icon.isNull()) {
            // Fusion draws the active entry's symbol as it draws it elsewhere, in ink: on the highlight it
            // takes the highlight's text colour, as the entry's text does.
            QStyleOptionMenuItem highlighted = *item;
            const int side = pixelMetric(PM_SmallIconSize, option, widget);
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            const QPixmap selected = item->icon.pixmap(QSize(side, side), ratio, QIcon::Selected);
            highlighted.icon = QIcon();
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
                highlighted.icon.addPixmap(selected, mode);
            QProxyStyle::drawControl(element, &highlighted, painter, widget);
            return;
        }
        // Fusion fills and edges the current tab of a tab bar holding the keyboard: the ring round that
        // tab is the only mark.
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
            tab && (tab->state & State_HasFocus) &&
            (element == CE_TabBarTab || element == CE_TabBarTabShape || element == CE_TabBarTabLabel)) {
            QStyleOptionTab plain = *tab;
            plain.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Fusion frames a combo box and a spin box in a shade of the window colour: the field edge goes
    // over it.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
            control == CC_Slider && slider) {
            drawSlider(slider, painter, widget);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
            control == CC_ScrollBar && bar) {
            drawScrollBar(bar, painter, widget);
            return;
        }
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
        if ((control == CC_ComboBox && combo && combo->frame) ||
            (control == CC_SpinBox && spin && spin->frame))
            drawFieldEdge(option, painter);
    }

  private:
    // A dialog's button that takes the keyboard becomes its default while it holds it: drawn as the
    // default only when it is one with the keyboard elsewhere, read while no such button held it.
    static void keepDefaultAtRest(const QPushButton* push, QStyleOptionButton& option) {
        constexpr const char* kDefaultAtRest = "quilloryDefaultAtRest";
        const auto* holder = qobject_cast<const QPushButton*>(QApplication::focusWidget());
        if (!holder || !holder->autoDefault() || holder->window() != push->window()) {
            const bool resting = option.features & QStyleOptionButton::DefaultButton;
            if (push->property(kDefaultAtRest) != QVariant(resting))
                const_cast<QPushButton*>(push)->setProperty(kDefaultAtRest, resting);
            return;
        }
        if (!push->autoDefault() || !push->property(kDefaultAtRest).isValid()) return;
        if (push->property(kDefaultAtRest).toBool())
            option.features |= QStyleOptionButton::DefaultButton;
        else
            option.features &= ~QStyleOptionButton::DefaultButton;
    }

    // Over Fusion's groove and handle, whose shades of the palette read upside down in light (the
    // groove darker than the handle) and keep a stale palette's side after a change of appearance:
    // the page as groove, the edge colour as handle, both of the appearance shown.
    void drawScrollBar(const QStyleOptionSlider* bar, QPainter* painter, const QWidget* widget) const {
        const QRect groove = subControlRect(CC_ScrollBar, bar, SC_ScrollBarGroove, widget);
        painter->save();
        painter->fillRect(groove, Theme::Colors::paper.color());
        // Fusion's step arrows take a faint shade of the widget's text, stale after a change of
        // appearance: drawn again on the page from the ink, which Fusion softens.
        const bool vertical = bar->orientation == Qt::Vertical;
        for (const auto& [part, arrow] :
             {std::pair{SC_ScrollBarSubLine, vertical ? PE_IndicatorArrowUp : PE_IndicatorArrowLeft},
              std::pair{SC_ScrollBarAddLine, vertical ? PE_IndicatorArrowDown : PE_IndicatorArrowRight}}) {
            const QRect button = subControlRect(CC_ScrollBar, bar, part, widget);
            if (button.isEmpty()) continue;
            painter->fillRect(button, Theme::Colors::paper.color());
            QStyleOption option = *bar;
            option.rect = button;
            QColor ink = Theme::Colors::ink.color();
            if (!(bar->state & State_Enabled)) ink.setAlphaF(0.45f);
            option.palette.setColor(QPalette::WindowText, ink);
            option.palette.setColor(QPalette::ButtonText, ink);
            QProxyStyle::drawPrimitive(arrow, &option, painter, widget);
        }
        if (bar->maximum > bar->minimum) {
            const QRectF handle =
                QRectF(subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget))
                    .adjusted(vertical ? 2 : 0, vertical ? 0 : 2, vertical ? -2 : 0, vertical ? 0 : -2);
            const bool active = (bar->activeSubControls & SC_ScrollBarSlider) &&
                                (bar->state & (State_MouseOver | State_Sunken));
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(active ? Theme::Colors::sepia.color() : edgeColor(bar));
            painter->drawRoundedRect(handle, 3, 3);
        }
        painter->restore();
    }

    // Fusion's groove and handle are shades of the window colour, faint on the page in either
    // appearance: the groove in the edge colour, the part up to the handle in the slider's tint as a
    // glyph, the handle a field-coloured knob ringed in the edge colour.
    void drawSlider(const QStyleOptionSlider* slider, QPainter* painter, const QWidget* widget) const {
        const QRect groove = subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
        const QRect handle = subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
        const bool horizontal = slider->orientation == Qt::Horizontal;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        if (slider->subControls & SC_SliderGroove) {
            constexpr double kTrack = 4;
            const QRectF track =
                horizontal
                    ? QRectF(groove.left(), groove.center().y() - kTrack / 2 + 0.5, groove.width(), kTrack)
                    : QRectF(groove.center().x() - kTrack / 2 + 0.5, groove.top(), kTrack, groove.height());
            painter->setBrush(edgeColor(slider));
            painter->drawRoundedRect(track, kTrack / 2, kTrack / 2);
            // The filled part runs from the start the value counts from to the handle.
            QRectF filled = track;
            const bool fromEnd = horizontal ? slider->upsideDown : !slider->upsideDown;
            if (horizontal) {
                if (fromEnd)
                    filled.setLeft(handle.center().x());
                else
                    filled.setRight(handle.center().x());
            } else if (fromEnd) {
                filled.setTop(handle.center().y());
            } else {
                filled.setBottom(handle.center().y());
            }
            QColor tint = Theme::Colors::glyph(paintedOver(slider->palette.color(QPalette::Highlight),
                                                           slider->palette.color(QPalette::Window)))
                              .color();
            if (!(slider->state & State_Enabled)) tint.setAlphaF(0.45f);
            painter->setBrush(tint);
            painter->drawRoundedRect(filled, kTrack / 2, kTrack / 2);
        }
        if (slider->subControls & SC_SliderHandle) {
            const double side = std::min(handle.width(), handle.height()) - 2;
            const QRectF knob(QPointF(handle.center()) - QPointF(side / 2 - 0.5, side / 2 - 0.5),
                              QSizeF(side, side));
            // The focus ring round the slider shows the keyboard; the knob keeps its look.
            painter->setBrush(slider->palette.color(QPalette::Base));
            painter->setPen(QPen(edgeColor(slider), 1.5));
            painter->drawEllipse(knob.adjusted(0.75, 0.75, -0.75, -0.75));
        }
        painter->restore();
    }

    static QIcon messageSymbol(const char* symbol, const Theme::Color& color) {
        return Icons::tinted(QString::fromLatin1(symbol), Theme::Colors::glyph(color).color());
    }

    static QColor edgeColor(const QStyleOption* option) {
        QColor edge = Theme::Colors::edge.color();
        if (!(option->state & State_Enabled)) edge.setAlphaF(0.45f);
        return edge;
    }

    // A field holding the keyboard: two pixels of gold inside its edge, the inner one standing out from
    // the field's own ground as the focus ring does elsewhere.
    static void drawFieldEdge(const QStyleOption* option, QPainter* painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool focused = (option->state & State_HasFocus) && (option->state & State_Enabled);
        const double width = focused ? 2 : 1;
        painter->setPen(
            QPen(focused ? Theme::Colors::glyph(Theme::Colors::gold).color() : edgeColor(option), width));
        painter->setBrush(Qt::NoBrush);
        const double half = width / 2;
        painter->drawRoundedRect(QRectF(option->rect).adjusted(half, half, -half, -half), 2, 2);
        painter->restore();
    }

    // Ring or box in the edge colour over the field colour; the mark in the text colour.
    static void drawIndicator(const QStyleOption* option, QPainter* painter, bool radio) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
        const bool sunken = option->state & State_Sunken;
        painter->setBrush(sunken ? option->palette.button().color() : option->palette.base().color());
        painter->setPen(QPen(edgeColor(option), 1.2));
        if (radio)
            painter->drawEllipse(box);
        else
            painter->drawRoundedRect(box, 2, 2);
        QColor mark = option->palette.text().color();
        if (!(option->state & State_Enabled)) mark.setAlphaF(0.45f);
        if (option->state & State_On) {
            if (radio) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(mark);
                const double inset = box.width() * 0.28;
                painter->drawEllipse(box.adjusted(inset, inset, -inset, -inset));
            } else {
                painter->setPen(QPen(mark, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter->setBrush(Qt::NoBrush);
                QPainterPath check;
                check.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
                check.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
                check.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.28);
                painter->drawPath(check);
            }
        } else if (!radio && (option->state & State_NoChange)) {
            painter->setPen(QPen(mark, 1.8, Qt::SolidLine, Qt::RoundCap));
            const double y = box.center().y();
            painter->drawLine(QPointF(box.left() + box.width() * 0.25, y),
                              QPointF(box.right() - box.width() * 0.25, y));
        }
        painter->restore();
    }
};
}  // namespace

QStyle* Appearance::makeStyle() {
    return new ThemedStyle;
}

// --- Hints ---

// A hint reads at the body floor on its field's ground and stays dust, far fainter than typed ink.
// A style sheet that sets a field's text colour makes Qt 6.4 draw the hint in that colour at half
// alpha, so every text field takes it here again whenever its palette is set.
class HintColours : public QObject {
  public:
    using QObject::QObject;

    static QColor hintOn(const QPalette& palette, ColorScheme scheme) {
        QColor hint = Theme::Colors::text(Theme::Colors::inkDust).resolved(scheme);
        const QBrush base = palette.brush(QPalette::Active, QPalette::Base);
        const bool own = base.style() == Qt::SolidPattern && base.color().alpha() == 255;
        // A field without a ground of its own (a style sheet's transparent background) shows a
        // page's, or a white bubble's in light.
        QList<QColor> grounds = {base.color()};
        if (!own)
            grounds = {Theme::Colors::paper.resolved(scheme), Theme::Colors::parchment.resolved(scheme),
                       Theme::Colors::vellum.resolved(scheme), QColor(Qt::white)};
        // Drawn small and smoothed, a hint shows fainter than its colour: held above the floor.
        for (const QColor& under : std::as_const(grounds))
            if (own || (Theme::relativeLuminance(under) > 0.5) == (scheme == ColorScheme::light))
                hint = Theme::readableOn(hint, under, Theme::kBodyTextContrast + 1);
        return hint;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::PaletteChange && type != QEvent::Polish && type != QEvent::StyleChange &&
            type != QEvent::ApplicationPaletteChange)
            return false;
        auto* field = qobject_cast<QWidget*>(watched);
        if (!field || !(qobject_cast<QLineEdit*>(field) || qobject_cast<QTextEdit*>(field) ||
                        qobject_cast<QPlainTextEdit*>(field)))
            return false;
        QPalette palette = field->palette();
        const QColor hint = hintOn(palette, Theme::currentScheme());
        bool same = true;
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            same = same && palette.color(group, QPalette::PlaceholderText) == hint;
        if (same) return false;
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::PlaceholderText, hint);
        field->setPalette(palette);
        return false;
    }
};

// --- Fields under a style sheet ---

// A style sheet that gives a one-line field a ground or an edge of its own sizes it itself, from its
// font's own line, and never asks the application's style for the room taller scripts take: such a
// field is kept at least as tall as the style would make it, and draws its text centred in that.
class TallScriptFields : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Polish && type != QEvent::FontChange && type != QEvent::StyleChange &&
            type != QEvent::Show)
            return false;
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field) return false;
        if (type == QEvent::Polish && !field->property(kFollowed).toBool()) {
            field->setProperty(kFollowed, true);
            connect(field, &QLineEdit::textChanged, field, [field] { keepBaseline(field); });
        }
        keepBaseline(field);
        // A combo box's or spin box's field takes the height its box gives it.
        if (!field || !field->parentWidget() || qobject_cast<QComboBox*>(field->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
            return false;
        const int given = field->property(kGiven).toInt();
        // A height the field was given by its screen stays.
        if (field->minimumHeight() != given || field->maximumHeight() == field->minimumHeight()) return false;
        int height = 0;
        if (field->style() != QApplication::style()) {
            const QFont font = field->font();
            const int room = int(std::ceil(Fonts::anyScriptLineHeight(font) - QFontMetricsF(font).height())) +
                             Fonts::lineFieldRiseRoom(font);
            // The hint is the sheet's own, without the minimum given here.
            height = field->sizeHint().height() + room + field->property(kBaselineRoom).toInt();
        }
        if (height == given) return false;
        field->setProperty(kGiven, height);
        field->setMinimumHeight(height);
        return false;
    }

  private:
    // Qt 6.4 centres a field's text by the height of its ink, which a Thai font makes tall, so such a
    // name rises to the field's top edge. The text area is lengthened below by that excess: Qt then
    // sets the text on the baseline a Latin text has.
    static void keepBaseline(QLineEdit* field) {
        const QString shown = field->text().isEmpty() ? field->placeholderText() : field->text();
        const QFontMetrics metrics = field->fontMetrics();
        const int tall =
            shown.isEmpty() ? 0 : std::max(0, metrics.boundingRect(shown).height() - metrics.height());
        const int had = field->property(kBaselineRoom).toInt();
        if (tall == had) return;
        QMargins margins = field->textMargins();
        margins.setBottom(margins.bottom() + had - tall);
        field->setProperty(kBaselineRoom, tall);
        field->setTextMargins(margins);
    }

    static constexpr const char* kGiven = "tallScriptHeight";
    static constexpr const char* kFollowed = "baselineFollowed";
};

// --- Appearance ---

Appearance::Appearance(std::unique_ptr<SystemAppearance> system, QObject* parent)
    : QObject(parent), system_(std::move(system)) {
    // Only Qt's own dialogs draw the desktop icon theme, and setting it up first scans for icon-engine
    // plugins: it waits until the first window is on screen.
    new AfterFirstPaint(qApp, this, [this] {
        iconThemeFollows_ = true;
        Icons::setScheme(scheme_);
    });
    if (!system_) system_ = std::make_unique<DesktopPortalAppearance>();
    connect(system_.get(), &SystemAppearance::changed, this, &Appearance::refresh);
    qApp->installEventFilter(new HintColours(this));
    qApp->installEventFilter(new TallScriptFields(this));
    new FocusRing(this);
    // Palettes take effect only under a style that paints with them.
    if (!dynamic_cast<ThemedStyle*>(QApplication::style())) QApplication::setStyle(makeStyle());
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
    beginNewAppearance();
    Theme::setCurrentScheme(scheme_);
    if (iconThemeFollows_) Icons::setScheme(scheme_);
    QApplication::setPalette(palette(scheme_));
    // The style draws a scroll bar's handle in the button colour over a groove of the window's: the
    // edge colour makes the handle stand out from the groove in both appearances.
    QPalette scrollBar = palette(scheme_);
    scrollBar.setColor(QPalette::Button, Theme::Colors::edge.resolved(scheme_));
    QApplication::setPalette(scrollBar, "QScrollBar");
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
        p.setColor(group, QPalette::PlaceholderText, HintColours::hintOn(p, scheme));
        p.setColor(group, QPalette::Highlight, disabled ? c(C::inkDust) : c(C::gold));
        p.setColor(group, QPalette::HighlightedText, c(C::leather));
        // A web address in a writer's or an AI's text reads as body text does.
        p.setColor(group, QPalette::Link, c(C::text(Theme::SystemColors::blue)));
        p.setColor(group, QPalette::LinkVisited, c(C::text(Theme::SystemColors::purple)));
        p.setColor(group, QPalette::BrightText, c(Theme::SystemColors::white));
    }
    return p;
}

}  // namespace quillory

#include "moc_Appearance.cpp"
