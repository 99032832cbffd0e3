/*
 * Drives the planner's AI button on steps 1, 3 and 9 of a plan that must already be stored, and
 * pictures each step twice: once while its request is held and once after that request fails. The
 * plan is looked up through the app's view model, but the step changes and the views use the view
 * model inside `FakeAI`, tied to the same plan by its id. Every round has to keep the order hold,
 * click, picture, refuse, release, picture.
 */
#pragma once

// The Snowflake planner's AI helper on the summary, character and scene-detail steps: waiting for the
// reply (held by the local server) and the provider's refusal, light and dark.
#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>

#include "AIPanelScreens.h"
#include "App/QuilloryApp.h"
#include "FakeAI.h"
#include "Pictures.h"
#include "RealisticLibrary.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SnowflakePlanner.h"
#include "Views/Snowflake/SnowflakeProjectView.h"

namespace quillory::screens {

inline void saveSnowflakeAI(QuilloryApp& app) {
    std::optional<SnowflakeProject> plan;
    // The loop has no break, so when several titles match, the last one in the list is used.
    for (const SnowflakeProject& p : app.viewModel().snowflakeProjects())
        if (holds(p.title, QStringLiteral("The Lighthouse Keeper"))) plan = p;
    if (!plan) return skip(QStringLiteral("snowflake-ai-*"), QStringLiteral("no plan in progress"));
    FakeAI ai;
    CannedReplies& server = ai.server;
    ContentViewModel& vm = *ai.vm;
    const QByteArray refused = FakeAI::refusal();
    for (const bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        for (const qint64 step : {1, 3, 9}) {
            vm.snowflakePlanner().updateProject(*plan->id,
                                                [step](SnowflakeProject& p) { p.currentStep = step; });
            // `plan` was copied before the step changed, so the view gets a freshly read project;
            // the old copy stays only if the id is not found in the list.
            SnowflakeProject current = *plan;
            for (const SnowflakeProject& p : vm.snowflakeProjects())
                if (p.id == plan->id) current = p;
            SnowflakeProjectView view(vm.snowflakePlanner(), current);
            view.resize(1100, 820);
            view.show();
            settle();
            const QString name = QStringLiteral("snowflake-step%1-ai").arg(step);
            auto* ask = view.findChild<QAbstractButton*>(QStringLiteral("aiButton"));
            // Without a usable button both pictures of this step are skipped, and the loop goes on
            // with the next step.
            if (!ask || !ask->isVisible() || !ask->isEnabled()) {
                skip(name + suffix, QStringLiteral("no AI button to press"));
                continue;
            }
            // Step 3's sheet scrolls: the writer scrolls down to the button.
            auto* sheet = view.findChild<QScrollArea*>(QStringLiteral("characterSheet"));
            if (sheet) sheet->ensureWidgetVisible(ask);
            // Holding has to come before the click, or the reply could arrive before the busy
            // picture is taken.
            server.hold();
            ask->click();
            waitUntil([&] { return server.hasHeldRequest(); });
            savePicture(&view, name + QStringLiteral("-busy") + suffix);
            // The refusal is set before the release, since a request let go first could be
            // answered without it.
            server.failNext(refused);
            server.release();
            // The label is looked up once, before the wait: a null pointer would keep the
            // condition false throughout.
            auto* error = view.findChild<QLabel*>(QStringLiteral("aiError"));
            waitUntil([&] { return error && error->isVisible(); });
            settle();
            savePicture(&view, name + QStringLiteral("-error") + suffix);
        }
    }
    // Whatever step the plan was on at the start, it is left on step 1.
    app.appearance().setPreference(AppearancePreference::light);
    vm.snowflakePlanner().updateProject(*plan->id, [](SnowflakeProject& p) { p.currentStep = 1; });
}

}  // namespace quillory::screens
