/*
 * Creates two plans, fills one with story text, three characters and six scenes, and then walks
 * the window through the introduction and steps 1 to 10, handing each state to the caller's
 * `save`. All records are written through the planner before the first picture, with characters
 * ahead of scenes because the scenes refer to them by id. The plans stay stored afterwards; just
 * the window size, the appearance, the selected plan and the middle section are set back or reset.
 */
#pragma once

// The Snowflake planner's pictures: the introduction with its plans, and every step of
// a plan with every field filled in, at the three window sizes, light and dark.
#include <QThread>
#include <functional>

#include "App/QuilloryApp.h"
#include "Models/Timestamp.h"
#include "Pictures.h"
#include "RealisticLibrary.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SnowflakePlanner.h"

namespace quillory::screens {

// `save` is called right after each change of state with the widget to picture and a name built
// from the step, size and scheme. It runs synchronously here, so the next change comes after it
// returns.
inline void saveSnowflakePlanner(QuilloryApp& app, QWidget& window,
                                 const std::function<void(QWidget*, const QString&)>& save) {
    ContentViewModel& vm = app.viewModel();
    SnowflakePlanner& planner = vm.snowflakePlanner();
    const auto older = vm.createNewSnowflakeProject();
    const auto plan = vm.createNewSnowflakeProject();
    // Both plans are created before this test, so if one of the two fails the other stays stored,
    // and no picture is taken.
    if (!older || !plan) return;
    planner.updateProject(*older->id, [](SnowflakeProject& p) {
        p.title = writtenTitle(QStringLiteral("The Salt Orchard"));
        p.currentStep = 4;
    });
    // The other plan is stored in a later millisecond, so the introduction lists the two in one order.
    const QDateTime olderStored = Timestamp::now();
    while (Timestamp::now() <= olderStored) QThread::yieldCurrentThread();
    // The id is copied once and used for every later edit, for the characters and scenes, and for
    // selecting the plan.
    const qint64 id = *plan->id;
    planner.updateProject(id, [](SnowflakeProject& p) {
        p.title = writtenTitle(QStringLiteral("The Lighthouse Keeper"));
        p.step1Logline = QStringLiteral(
            "A disgraced lighthouse keeper must steer a stolen ship through the storm that drowned her "
            "brother.");
        p.step2Paragraph = QStringLiteral(
            "On the island of Greyport, Mara keeps the light that failed the night her brother drowned. When "
            "smugglers seize the harbour, she is forced to pilot their ship out. Halfway through the channel "
            "she "
            "learns the cargo is the cure the mainland needs. Betrayed by the captain, she loses the ship to "
            "the "
            "reef. She brings the survivors home by the light she swore never to trust again.");
        p.step4Synopsis = QStringLiteral(
            "Greyport's light failed once, the night Mara's brother drowned, and the island has not let her "
            "forget it.\n\n"
            "When Captain Rook's smugglers take the harbour, they need a pilot who knows the channel. Mara "
            "refuses until Rook threatens the keeper's cottage and the boy Tobias who lives in it.\n\n"
            "Halfway through the channel she finds the hold full of the cure the mainland is dying for. Rook "
            "means to sell it to the highest bidder; Mara means to bring it home. The storm decides for both "
            "of them: the ship breaks on the reef, and Mara lights the beacon she swore never to trust "
            "again.");
        p.step6Synopsis = QStringLiteral(
            "Four pages of storm and salt: the failed light, the harbour taken in one night, the channel, "
            "the "
            "cargo, the reef and the beacon.");
    });
    // The order of the rows matters: their ids are collected in this order, and the scenes choose
    // their point-of-view character by position.
    const struct {
        const char* name;
        const char* role;
        const char* motivation;
        const char* goal;
        const char* synopsis;
        const char* background;
    } cast[] = {
        {"Mara Quell", "Protagonist", "To be forgiven", "Bring the ship home",
         "I kept the light for six years after it failed him. When Rook came I thought he wanted the lamp; "
         "he wanted me at the wheel.\n\nIn the channel I found what he was carrying, and for the first time "
         "since the storm I had something to bring home instead of something to mourn.",
         "Born on Greyport, thirty-four. Keeper's daughter, keeper herself since nineteen.\n\nAfraid of "
         "open water, of being thanked, of the sound of the bell buoy. By the end she trusts the light "
         "again, and herself with it."},
        {"Captain Rook", "Antagonist", "Power over the harbour", "Sell the cargo",
         "The island owes me a harbour. I take it in one night and I need one pilot; she is the only one "
         "left.\n\nThe cure is worth more than the island. The reef does not care what it is worth.",
         "Fifty, born on the mainland, once a harbour master who lost his post to a Greyport vote.\n\n"
         "Charming to strangers, patient with enemies, careless with his crew."},
        {"Tobias Wren", "Supporting Character", "Belonging", "Find his sister",
         "I live in the keeper's cottage because nobody else would have me. When the smugglers come I hide "
         "on their ship, and I am the one who finds the crates.",
         "Twelve, an orphan from the mainland, sent to Greyport after the fever.\n\nQuick, curious, a "
         "liar when frightened; looking for the sister the fever took to the other shore."},
    };
    QList<qint64> people;
    for (const auto& c : cast) {
        const auto added = planner.addCharacter(id);
        // A failed add ends the whole run before anything is shown, leaving the plan partly
        // filled. Past this loop, `people` therefore holds one id for each row of `cast`.
        if (!added) return;
        people.append(*added->id);
        planner.updateCharacter(*added->id, [&](SnowflakeCharacter& s) {
            s.name = writtenName(QString::fromUtf8(c.name));
            // The role is stored exactly as it stands in the table, while the name and the prose
            // fields pass through the `written...` helpers.
            s.role = QString::fromUtf8(c.role);
            s.motivation = writtenProse(QString::fromUtf8(c.motivation));
            s.goal = writtenProse(QString::fromUtf8(c.goal));
            // Conflict, epiphany and the one-paragraph summary are the same for all the
            // characters; the other fields come from the row.
            s.conflict = writtenProse(QStringLiteral("The sea remembers what she did."));
            s.epiphany = writtenProse(QStringLiteral("The light failed, not her."));
            s.oneParagraphSummary = writtenProse(QStringLiteral(
                "From the lamp room to the reef and back by the light she swore never to trust again."));
            s.onePageSynopsis = writtenProse(QString::fromUtf8(c.synopsis));
            s.fullBackground = writtenProse(QString::fromUtf8(c.background));
        });
    }
    // The loop below counts to a fixed 6, so its bound has to change along with this list; with
    // fewer entries it would read past the end.
    const char* lines[] = {"Mara refuses the smugglers at the lamp room door",
                           "The harbour falls in one night",
                           "Rook forces Mara aboard at knifepoint",
                           "",
                           "The cargo hold: crates of the mainland cure",
                           "The reef takes the ship; Mara lights the beacon"};
    for (int i = 0; i < 6; ++i) {
        const auto added = planner.addScene(id);
        if (!added) return;
        planner.updateScene(*added->id, [&](SnowflakeScene& s) {
            s.whatHappens = writtenTitle(QString::fromUtf8(lines[i]));
            // Scene 3 has no point-of-view character; the others take turns by remainder. With
            // three people, scenes 0, 1 and 2 get Mara, Rook and Tobias, and scenes 4 and 5 get
            // Rook (4 % 3 = 1) and Tobias (5 % 3 = 2). The explicit `std::optional<qint64>` gives
            // both branches of the conditional a common type.
            s.povCharacterId = i == 3 ? std::nullopt : std::optional<qint64>(people.at(i % people.size()));
            // Gives 3, 4, 5, 6, 3 and 4 pages for the six scenes, 25 in all.
            s.estimatedPages = 3 + i % 4;
            // Just the first scene gets a long description; the rest keep what `addScene` gave
            // them.
            if (i == 0)
                s.multiParagraphDescription = QStringLiteral(
                    "Night. The lamp turns over the water. Mara hears boots on the spiral stair.\n\n"
                    "\"You'll light it when we say,\" says Rook.");
        });
    }

    vm.setMiddleSection(ContentViewModel::MiddleSection::snowflake);
    // Taken before any resizing and restored after each scheme, so both introductions are pictured
    // at the same window size.
    const QSize before = window.size();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("-light") : QStringLiteral("-dark");
        // The introduction is pictured with no plan selected. Clearing the selection matters in
        // the second round, which starts with the plan still selected from the first.
        vm.setSelectedSnowflakeProjectId(std::nullopt);
        save(&window, QStringLiteral("snowflake-intro") + suffix);
        vm.setSelectedSnowflakeProjectId(id);
        for (qint64 step = 1; step <= 10; ++step) {
            // The step is part of the plan itself, so each turn edits the project, and the plan is
            // left on step 10 after the walk.
            planner.updateProject(id, [step](SnowflakeProject& p) { p.currentStep = step; });
            // With three sizes, a scheme makes 1 + 10 × 3 = 31 calls to `save`, so the two schemes
            // make 62.
            for (const QSize& size : windowSizes()) {
                window.resize(size);
                save(&window, QStringLiteral("snowflake-step%1").arg(step) + sizeSuffix(size) + suffix);
            }
        }
        window.resize(before);
    }
    // The early returns above all happen before the section, selection or appearance is touched,
    // so this is the one place that has to reset them.
    app.appearance().setPreference(AppearancePreference::light);
    vm.setSelectedSnowflakeProjectId(std::nullopt);
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
}

}  // namespace quillory::screens
