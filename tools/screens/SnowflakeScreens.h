#pragma once

// The Snowflake planner's pictures: the introduction with its plans, and every step of
// a plan in progress, light and dark.
#include <functional>

#include "App/QuilloryApp.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SnowflakePlanner.h"

namespace quillory::screens {

inline void saveSnowflakePlanner(QuilloryApp& app, QWidget& window,
                                 const std::function<void(QWidget*, const QString&)>& save) {
    ContentViewModel& vm = app.viewModel();
    SnowflakePlanner& planner = vm.snowflakePlanner();
    const auto older = vm.createNewSnowflakeProject();
    const auto plan = vm.createNewSnowflakeProject();
    if (!older || !plan) return;
    planner.updateProject(*older->id, [](SnowflakeProject& p) {
        p.title = QStringLiteral("The Salt Orchard");
        p.currentStep = 4;
    });
    const qint64 id = *plan->id;
    planner.updateProject(id, [](SnowflakeProject& p) {
        p.title = QStringLiteral("The Lighthouse Keeper");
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
        p.step6Synopsis = QStringLiteral("Four pages of storm and salt.");
    });
    const struct {
        const char* name;
        const char* role;
        const char* motivation;
        const char* goal;
    } cast[] = {
        {"Mara Quell", "Protagonist", "To be forgiven", "Bring the ship home"},
        {"Captain Rook", "Antagonist", "Power over the harbour", "Sell the cargo"},
        {"Tobias Wren", "Supporting Character", "Belonging", "Find his sister"},
    };
    QList<qint64> people;
    for (const auto& c : cast) {
        const auto added = planner.addCharacter(id);
        if (!added) return;
        people.append(*added->id);
        planner.updateCharacter(*added->id, [&](SnowflakeCharacter& s) {
            s.name = QString::fromUtf8(c.name);
            s.role = QString::fromUtf8(c.role);
            s.motivation = QString::fromUtf8(c.motivation);
            s.goal = QString::fromUtf8(c.goal);
            s.conflict = QStringLiteral("The sea remembers what she did.");
        });
    }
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
            s.whatHappens = QString::fromUtf8(lines[i]);
            s.povCharacterId = i == 3 ? std::nullopt : std::optional<qint64>(people.at(i % people.size()));
            s.estimatedPages = 3 + i % 4;
            if (i == 0)
                s.multiParagraphDescription = QStringLiteral(
                    "Night. The lamp turns over the water. Mara hears boots on the spiral stair.\n\n"
                    "\"You'll light it when we say,\" says Rook.");
        });
    }

    vm.setMiddleSection(ContentViewModel::MiddleSection::snowflake);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("-light") : QStringLiteral("-dark");
        vm.setSelectedSnowflakeProjectId(std::nullopt);
        save(&window, QStringLiteral("snowflake-intro") + suffix);
        vm.setSelectedSnowflakeProjectId(id);
        for (qint64 step = 1; step <= 10; ++step) {
            planner.updateProject(id, [step](SnowflakeProject& p) { p.currentStep = step; });
            save(&window, QStringLiteral("snowflake-step%1").arg(step) + suffix);
        }
    }
    app.appearance().setPreference(AppearancePreference::light);
    vm.setSelectedSnowflakeProjectId(std::nullopt);
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
}

}  // namespace quillory::screens
