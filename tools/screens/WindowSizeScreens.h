#pragma once

// The main window with the AI panel and the scene inspector at the minimum, default and full-HD
// sizes: what gives way where room runs out. Each section alone at these sizes is drawn with the
// main window's pictures.
#include <functional>

#include "App/QuilloryApp.h"
#include "Pictures.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Components/Motion.h"

namespace quillory::screens {

inline void saveWindowSizes(QuilloryApp& app, QWidget& window,
                            const std::function<void(QWidget*, const QString&)>& save) {
    ContentViewModel& vm = app.viewModel();
    const QSize before = window.size();
    const ContentViewModel::MiddleSection section = vm.middleSection();
    for (const QSize size : windowSizes()) {
        window.resize(size);
        const QString at = QStringLiteral("size-%1x%2-").arg(size.width()).arg(size.height());
        vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
        vm.setShowAIPanel(true);
        save(&window, at + QStringLiteral("ai-panel"));
        {
            // Halfway out, the panel keeps its tool and the columns stand as they were.
            Motion::setReduced(false);
            Motion::Clock::setManual(true);
            vm.setShowAIPanel(false);
            QCoreApplication::sendPostedEvents();
            Motion::Clock::of(&window)->advance(90);
            save(&window, at + QStringLiteral("ai-panel-closing-midway"));
            Motion::Clock::of(&window)->finishAll();
            Motion::Clock::setManual(false);
            Motion::setReduced(true);
            vm.setShowAIPanel(true);
        }
        vm.setShowSceneInspector(true);
        save(&window, at + QStringLiteral("ai-panel-inspector"));
        vm.setShowAIPanel(false);
        save(&window, at + QStringLiteral("inspector"));
        vm.setShowSceneInspector(false);
    }
    vm.setMiddleSection(section);
    window.resize(before);
}

}  // namespace quillory::screens
