/*
 * Converts the response-style settings to and from JSON and builds the three presets. One table
 * pairs each integer member's JSON name with a pointer to that member, and the preset builder, the
 * writer and the reader all loop over it, so they agree on names and order. The genre is an enum
 * and is handled beside the table in each of them. Reading stops at the first bad member, so a
 * caller gets a complete config or none.
 */
#include "Services/AI/AICustomizerConfig.h"

#include <QJsonValue>
#include <array>

namespace quillory {

namespace {

using C = AICustomizerConfig;

// A new integer field needs a row in the table, or it is neither written nor read. Files saved
// before the row was added then fail to load, since fromJson accepts no gaps.
struct IntegerMember {
    const char* name;
    qint64 C::*field;
};

// Every field but the genre, in field order.
const std::array<IntegerMember, 22> kIntegerMembers = {{
    {"feedbackIntensity", &C::feedbackIntensity},
    {"detailLevel", &C::detailLevel},
    {"positivityBalance", &C::positivityBalance},
    {"professionalLevel", &C::professionalLevel},
    {"prosePolish", &C::prosePolish},
    {"dialogueEmphasis", &C::dialogueEmphasis},
    {"showVsTell", &C::showVsTell},
    {"pacingAnalysis", &C::pacingAnalysis},
    {"worldBuilding", &C::worldBuilding},
    {"romanticTension", &C::romanticTension},
    {"suspensePacing", &C::suspensePacing},
    {"characterAuthenticity", &C::characterAuthenticity},
    {"atmosphericElements", &C::atmosphericElements},
    {"historicalAccuracy", &C::historicalAccuracy},
    {"developmentDepth", &C::developmentDepth},
    {"plotStructure", &C::plotStructure},
    {"conflictAnalysis", &C::conflictAnalysis},
    {"relationshipDynamics", &C::relationshipDynamics},
    {"responseLength", &C::responseLength},
    {"exampleInclusion", &C::exampleInclusion},
    {"creativityLevel", &C::creativityLevel},
    {"readerFocus", &C::readerFocus},
}};

const QString kGenreMember = QStringLiteral("selectedGenre");

// A preset from its 22 levels in field order and its genre.
C preset(const std::array<qint64, 22>& levels, C::Genre genre) {
    C config;
    // Level i goes to row i of the table, so moving a row silently changes the presets. The genre
    // takes no slot: in genreExpert the eighth level, 2, sets pacingAnalysis and the ninth, 3,
    // sets worldBuilding.
    for (size_t i = 0; i < levels.size(); ++i) config.*kIntegerMembers[i].field = levels[i];
    config.selectedGenre = genre;
    return config;
}

std::optional<C> failed(QString* error, const QString& reason) {
    if (error) *error = reason;
    return std::nullopt;
}

}  // namespace

const C& AICustomizerConfig::gentleMentor() {
    static const C config =
        preset({2, 3, 5, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 2, 2, 3, 2}, Genre::general);
    return config;
}

const C& AICustomizerConfig::professionalEditor() {
    static const C config =
        preset({4, 4, 2, 3, 3, 3, 2, 2, 1, 1, 1, 1, 1, 1, 3, 2, 3, 2, 3, 2, 3, 4}, Genre::general);
    return config;
}

const C& AICustomizerConfig::genreExpert() {
    static const C config =
        preset({3, 4, 3, 3, 2, 3, 2, 2, 3, 1, 1, 1, 1, 1, 3, 2, 3, 2, 3, 2, 3, 3}, Genre::fantasy);
    return config;
}

QJsonObject AICustomizerConfig::toJson() const {
    QJsonObject object;
    for (const IntegerMember& m : kIntegerMembers) object.insert(QLatin1String(m.name), this->*m.field);
    object.insert(kGenreMember, toRaw(selectedGenre));
    return object;
}

std::optional<C> AICustomizerConfig::fromJson(const QJsonObject& object, QString* error) {
    C config;
    for (const IntegerMember& m : kIntegerMembers) {
        const QString name = QLatin1String(m.name);
        const auto it = object.constFind(name);
        if (it == object.constEnd())
            return failed(error, QStringLiteral("The member \"%1\" is missing.").arg(name));
        // A whole number only; 3.0 counts, 3.5 does not.
        const qint64 value = it->toInteger();
        // For 3.5 toInteger falls back to 0, which differs from 3.5, so the value is refused. The
        // isDouble test is needed as well: for a string both conversions give 0 and would compare
        // equal.
        if (!it->isDouble() || double(value) != it->toDouble())
            return failed(error, QStringLiteral("The member \"%1\" is not an integer.").arg(name));
        config.*m.field = value;
    }
    const auto genre = object.constFind(kGenreMember);
    if (genre == object.constEnd())
        return failed(error, QStringLiteral("The member \"%1\" is missing.").arg(kGenreMember));
    // A genre that is not a string and a string that names no genre both end as nullopt and share
    // one message.
    const auto parsed = genre->isString() ? fromRaw<Genre>(genre->toString()) : std::nullopt;
    if (!parsed)
        return failed(error, QStringLiteral("The member \"%1\" is not a known genre.").arg(kGenreMember));
    config.selectedGenre = *parsed;
    return config;
}

}  // namespace quillory
