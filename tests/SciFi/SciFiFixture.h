/*
 * Gives the science-fiction tests records to work on and views to show them in. The stored helpers
 * write only to the database, so a view sees their records once load() or an Internals setter has
 * put them into the view model. show() then builds a view on that model, and sortBy, texts and
 * boxes operate or read it.
 */
#pragma once

#include <QDialog>
#include <QLabel>

#include "Views/Components/Decor.h"
#include "Views/Components/RecordPage.h"
#include "Views/Components/RecordSheets.h"
#include "Views/SciFi/PlanetGridView.h"
#include "Views/SciFi/StarshipGridView.h"
#include "Views/SciFi/TechnologyGridView.h"
#include "World/WorldFixture.h"

namespace quillory::test {

// A selected book whose science-fiction records the view model holds as loaded.
class SciFi : public World {
  protected:
    Technology storedTechnology(const QString& name, const QString& category = {}, qint64 level = 5,
                                const QString& description = {}) {
        Technology t;
        t.manuscriptId = *book.id;
        t.name = name;
        t.category = category;
        t.techLevel = level;
        t.description = description;
        // Returns what the save hands back, so a test can change that record and save it again or
        // pass it to the view model.
        return db.saveTechnology(t);
    }
    Starship storedStarship(const QString& name, const QString& shipClass = {}, qint64 crew = 0,
                            const QString& location = {}) {
        Starship s;
        s.manuscriptId = *book.id;
        s.name = name;
        s.shipClass = shipClass;
        s.crewCapacity = crew;
        s.currentLocation = location;
        return db.saveStarship(s);
    }
    Planet storedPlanet(const QString& name, const QString& type = {}, qint64 population = 0,
                        const QString& atmosphere = {}) {
        Planet p;
        p.manuscriptId = *book.id;
        p.name = name;
        p.planetType = type;
        p.population = population;
        p.atmosphere = atmosphere;
        return db.savePlanet(p);
    }
    // Replaces all three lists with what the store holds for the book, so records saved later need
    // another call.
    void load() {
        Internals::setTechnologies(vm, db.fetchTechnologies(*book.id));
        Internals::setStarships(vm, db.fetchStarships(*book.id));
        Internals::setPlanets(vm, db.fetchPlanets(*book.id));
    }

    template <class View>
    std::unique_ptr<View> show() {
        // The caller owns the view, which works on the fixture's view model and must be gone
        // before it. The fixed size keeps the layout the same for each test.
        auto view = std::make_unique<View>(vm.world());
        view->resize(900, 700);
        view->show();
        settle();
        return view;
    }
    static void sortBy(SciFiBrowser* view, int index) {
        // A real mouse click on the segment, so the view has to be shown first.
        QTest::mouseClick(view->sortControl()->segment(index), Qt::LeftButton);
        settle();
    }
    // The texts of a page's labels, top to bottom, and its box titles.
    static QStringList texts(QWidget* page) {
        QStringList shown;
        // Labels come in the order of the object tree at any depth, and hidden ones count too,
        // since only empty text is left out.
        for (QLabel* label : page->findChildren<QLabel*>())
            if (!label->text().isEmpty() && !label->inherits("QPushButton")) shown.append(label->text());
        return shown;
    }
    static QStringList boxes(QWidget* page) {
        QStringList titles;
        for (PageBox* box : page->findChildren<PageBox*>()) titles.append(box->title());
        return titles;
    }
};

}  // namespace quillory::test
