#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

enum class ForeshadowingStatus { planted, paidOff, abandoned };
QUILLORY_RAW_ENUM(ForeshadowingStatus, {ForeshadowingStatus::planted, "planted"},
                  {ForeshadowingStatus::paidOff, "paid_off"}, {ForeshadowingStatus::abandoned, "abandoned"});

QString displayName(ForeshadowingStatus status);
// Name of a standard colour ("orange", "green", "gray").
QString color(ForeshadowingStatus status);

// One planted hint; unpaid while planted without a payoff scene.
struct Foreshadowing {
    // Offered for `category`, which stays free text.
    enum class Category {
        plotTwist,
        characterReveal,
        mystery,
        callback,
        prophecy,
        symbolism,
        chekovsGun,
        redHerring,
        general
    };

    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    qint64 setupSceneId = 0;
    std::optional<qint64> payoffSceneId;
    QString hintText;
    QString category = QStringLiteral("General");
    ForeshadowingStatus status = ForeshadowingStatus::planted;
    QString notes;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using F = Foreshadowing;
        return std::make_tuple(column("id", &F::id), column("manuscript_id", &F::manuscriptId),
                               column("setup_scene_id", &F::setupSceneId),
                               column("payoff_scene_id", &F::payoffSceneId),
                               column("hint_text", &F::hintText), column("category", &F::category),
                               column("status", &F::status), column("notes", &F::notes),
                               column("created_at", &F::createdAt), column("updated_at", &F::updatedAt));
    }
    QUILLORY_RECORD(Foreshadowing, "foreshadowing")
};

QUILLORY_RAW_ENUM(Foreshadowing::Category, {Foreshadowing::Category::plotTwist, "Plot Twist"},
                  {Foreshadowing::Category::characterReveal, "Character Reveal"},
                  {Foreshadowing::Category::mystery, "Mystery"},
                  {Foreshadowing::Category::callback, "Callback"},
                  {Foreshadowing::Category::prophecy, "Prophecy"},
                  {Foreshadowing::Category::symbolism, "Symbolism"},
                  {Foreshadowing::Category::chekovsGun, "Chekhov's Gun"},
                  {Foreshadowing::Category::redHerring, "Red Herring"},
                  {Foreshadowing::Category::general, "General"});

}  // namespace quillory
