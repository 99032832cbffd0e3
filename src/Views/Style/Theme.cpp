#include "Views/Style/Theme.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <atomic>

#include "Models/Character.h"
#include "Models/Location.h"
#include "Models/Manuscript.h"
#include "Platform/TextAttributes.h"
#include "Views/Style/Fonts.h"

namespace quillory::Theme {

namespace {
std::atomic<ColorScheme> scheme{ColorScheme::light};

// Spec points are device-independent pixels for all chrome (see docs/ARCHITECTURE.md, Theme).
QFont font(const QString& family, double size, QFont::Weight weight) {
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(weight);
    return f;
}

QFont serif(double size, QFont::Weight weight) {
    return font(Fonts::serifFamily(), size, weight);
}

QFont smallCaps(QFont f) {
    f.setCapitalization(QFont::SmallCaps);
    return f;
}
}  // namespace

ColorScheme currentScheme() {
    return scheme.load(std::memory_order_relaxed);
}

void setCurrentScheme(ColorScheme value) {
    scheme.store(value, std::memory_order_relaxed);
}

QFont systemFont(double size, QFont::Weight weight) {
    return font(Fonts::systemFamily(), size, weight);
}

QFont serifFont(double size, QFont::Weight weight) {
    return serif(size, weight);
}

namespace Colors {

QColor aiHighlightNS() {
    return TextAttributes::aiHighlightColor();
}

Color forCharacterRole(CharacterRole role) {
    switch (role) {
        case CharacterRole::protagonist:
            return gold;
        case CharacterRole::antagonist:
            return burgundy;
        case CharacterRole::mainCharacter:
            return forest;
        case CharacterRole::supportingCharacter:
            return slate;
        case CharacterRole::minorCharacter:
            return sepia;
        case CharacterRole::background:
            break;
    }
    return inkDust;
}

Color forLocationType(LocationType type) {
    switch (type) {
        case LocationType::city:
            return slate;
        case LocationType::town:
            return Color(Rgb{0.318, 0.42, 0.486});
        case LocationType::village:
            return forest;
        case LocationType::landmark:
            return gold;
        case LocationType::building:
            return burgundy;
        case LocationType::region:
            return Color(Rgb{0.357, 0.298, 0.486});
        case LocationType::wilderness:
            return Color(Rgb{0.424, 0.341, 0.208});
        case LocationType::other:
            break;
    }
    return inkDust;
}

Color forManuscriptStatus(ManuscriptStatus status) {
    switch (status) {
        case ManuscriptStatus::planning:
            return dustyRose;
        case ManuscriptStatus::drafting:
            return gold;
        case ManuscriptStatus::revision:
            return slate;
        case ManuscriptStatus::complete:
            break;
    }
    return forest;
}

}  // namespace Colors

namespace Typography {
QFont displayTitle() {
    return serif(32, QFont::Bold);
}
QFont sectionTitle() {
    return serif(18, QFont::DemiBold);
}
QFont manuscriptTitle() {
    return serif(13, QFont::DemiBold);
}
QFont cardSectionHeader() {
    return serif(13, QFont::DemiBold);
}
QFont sidebarSectionLabel() {
    return smallCaps(systemFont(10, QFont::DemiBold));
}
QFont microLabel() {
    return smallCaps(systemFont(10, QFont::Medium));
}
QFont body() {
    return systemFont(14);
}
QFont caption() {
    return systemFont(12);
}
}  // namespace Typography

namespace TextStyles {
QFont largeTitle() {
    return systemFont(26);
}
QFont title() {
    return systemFont(22);
}
QFont title2() {
    return systemFont(17);
}
QFont title3() {
    return systemFont(15);
}
QFont headline() {
    return systemFont(13, QFont::Bold);
}
QFont subheadline() {
    return systemFont(11);
}
QFont body() {
    return systemFont(13);
}
QFont callout() {
    return systemFont(12);
}
QFont footnote() {
    return systemFont(10);
}
QFont caption() {
    return systemFont(10);
}
QFont caption2() {
    return systemFont(10, QFont::Medium);
}
}  // namespace TextStyles

void editFieldStyle(QWidget* field) {
    field->setFont(Typography::body());
    field->setForegroundRole(QPalette::Text);
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->setFrame(false);
    if (auto* frame = qobject_cast<QFrame*>(field)) frame->setFrameShape(QFrame::NoFrame);
}

}  // namespace quillory::Theme
