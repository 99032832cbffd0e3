/*
 * Maps the two relationship enums to the way they are shown: a colour and an icon name for a type
 * or a status, and a line style for a status. The functions keep no state and don't depend on one
 * another, so they can be called in any order, and the enum passed in picks the overload. A
 * Relationship holds its type and status as raw text, so that text has to become an enum value
 * before it can be used here.
 */
#include "Models/Relationship.h"

namespace quillory {

QColor color(RelationshipType type) {
    // There is no default case, so a compiler that checks enum switches can warn when a new type
    // is added without a colour. `other` breaks out to the final return, which also serves a value
    // outside the enumerators.
    switch (type) {
        case RelationshipType::friend_:
            // Channels run from 0 to 1 here, while the status colours below use 0 to 255: 0.2 is
            // 51 on that scale.
            return QColor::fromRgbF(0.2f, 0.65f, 0.3f);
        case RelationshipType::enemy:
            return QColor::fromRgbF(0.85f, 0.2f, 0.2f);
        case RelationshipType::family:
            return QColor::fromRgbF(0.2f, 0.45f, 0.85f);
        case RelationshipType::romantic:
            return QColor::fromRgbF(0.9f, 0.35f, 0.55f);
        case RelationshipType::mentor:
            return QColor::fromRgbF(0.85f, 0.65f, 0.1f);
        case RelationshipType::student:
            return QColor::fromRgbF(0.9f, 0.5f, 0.15f);
        case RelationshipType::professional:
            return QColor::fromRgbF(0.55f, 0.25f, 0.8f);
        case RelationshipType::acquaintance:
            return QColor::fromRgbF(0.55f, 0.55f, 0.55f);
        case RelationshipType::other:
            break;
    }
    return QColor::fromRgbF(0.4f, 0.55f, 0.6f);
}

QString icon(RelationshipType type) {
    switch (type) {
        case RelationshipType::friend_:
            return QStringLiteral("person.2.fill");
        case RelationshipType::enemy:
            return QStringLiteral("bolt.fill");
        case RelationshipType::family:
            return QStringLiteral("house.fill");
        case RelationshipType::romantic:
            return QStringLiteral("heart.fill");
        case RelationshipType::mentor:
            return QStringLiteral("graduationcap.fill");
        case RelationshipType::student:
            return QStringLiteral("book.fill");
        case RelationshipType::professional:
            return QStringLiteral("briefcase.fill");
        case RelationshipType::acquaintance:
            return QStringLiteral("person.fill");
        case RelationshipType::other:
            break;
    }
    // Reached by `other`; the result is an icon name, not an image, and is not empty for any
    // input.
    return QStringLiteral("ellipsis.circle.fill");
}

// The desktop's standard named colours (green, red, orange, purple, blue).
QColor color(RelationshipStatus status) {
    switch (status) {
        case RelationshipStatus::active:
            return QColor(0x34, 0xC7, 0x59);
        case RelationshipStatus::broken:
            return QColor(0xFF, 0x3B, 0x30);
        case RelationshipStatus::estranged:
            return QColor(0xFF, 0x95, 0x00);
        case RelationshipStatus::complicated:
            return QColor(0xAF, 0x52, 0xDE);
        case RelationshipStatus::oneSided:
            break;
    }
    // oneSided takes this colour, and so would a new status that was given no case.
    return QColor(0x00, 0x7A, 0xFF);
}

QString icon(RelationshipStatus status) {
    switch (status) {
        case RelationshipStatus::active:
            return QStringLiteral("checkmark.circle.fill");
        case RelationshipStatus::broken:
            return QStringLiteral("xmark.circle.fill");
        case RelationshipStatus::estranged:
            return QStringLiteral("minus.circle.fill");
        case RelationshipStatus::complicated:
            return QStringLiteral("questionmark.circle.fill");
        case RelationshipStatus::oneSided:
            break;
    }
    return QStringLiteral("arrow.right.circle.fill");
}

bool isDashed(RelationshipStatus status) {
    // No status passes both this test and isDotted, so the order in which they are asked doesn't
    // matter; active and oneSided fail both.
    return status == RelationshipStatus::broken || status == RelationshipStatus::estranged;
}

bool isDotted(RelationshipStatus status) {
    return status == RelationshipStatus::complicated;
}

}  // namespace quillory
