#pragma once

// The story bible's edges: a location search without hits (an empty grid, not the empty state), the
// question Escape asks over a changed location form, and a refused world map in the message bar;
// light and dark. Call after the location gallery's pictures, while the book has locations.
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "App/QuilloryApp.h"
#include "Support/ContentViewModelTestAccess.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/LocationDossierView.h"
#include "Views/Cast/LocationEditView.h"
#include "Views/Cast/LocationGridView.h"
#include "Views/Cast/WorldMapView.h"
#include "Views/Components/MessageBar.h"

namespace quillory::screens {

inline void saveBibleEdges(QuilloryApp& app, const std::function<void(QWidget*, const QString&)>& save) {
    ContentViewModel& vm = app.viewModel();
    if (vm.cast().locations().isEmpty()) return;
    const auto settle = [] {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        vm.cast().setSelectedLocationId(std::nullopt);
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* bar = new MessageBar(&page);
        bar->reportFailuresOf(vm);
        column->addWidget(bar);
        auto* gallery = new LocationGridView(vm.cast(), &page);
        column->addWidget(gallery, 1);
        page.resize(1100, 760);
        page.show();

        if (auto* search = gallery->findChild<QLineEdit*>(QStringLiteral("searchText"))) {
            search->setText(QStringLiteral("no such place"));
            save(&page, QStringLiteral("locations-search-no-hits-") + suffix);
            search->clear();
        }

        // A strip is no map: the bar says why and the old map stays.
        gallery->setViewMode(LocationViewMode::map);
        WorldMapView* map = gallery->map();
        const QString strip = QDir::home().filePath(QStringLiteral("quillory-screens-strip.png"));
        QImage(1, 100000, QImage::Format_Grayscale8).save(strip);
        map->chooseMapFile(strip);
        QElapsedTimer timer;
        timer.start();
        while (map->isBusy() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        settle();
        QFile::remove(strip);
        save(&page, QStringLiteral("locations-map-refused-") + suffix);
        test::Internals::setError(vm, {});
    }
    app.appearance().setPreference(AppearancePreference::light);
}

}  // namespace quillory::screens
