#pragma once

#include "Views/Style/AppearanceFollow.h"

#include <QString>
#include <QStringList>
#include <functional>

#include "Models/Enumerations.h"
#include "Views/Style/Theme.h"

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace quillory {

// Lays `page` out as a column: `toolbar`, a sepia rule, then what the caller adds.
QVBoxLayout* galleryColumn(QWidget* page, QWidget* toolbar);

// The pieces the galleries' toolbars share.
struct GalleryToolbar {
    QWidget* bar = nullptr;
    QHBoxLayout* row = nullptr;
    QLineEdit* search = nullptr;
    QToolButton* clearSearch = nullptr;
    QLabel* generating = nullptr;  // "Generating…", hidden
};

// A toolbar on paper: the search box ("searchText", its clear button "clearSearch" shown while there is
// text) and a stretch, then "Generating…"; the caller adds the rest to `row`. What follows the stretch
// moves, from the end, to a second line when the bar is too narrow for it beside the whole placeholder.
GalleryToolbar buildGalleryToolbar(QWidget* parent, const QString& placeholder,
                                   const QString& accessibleName);

// Adds the "Sort" menu (150 wide) of `items` to the toolbar's row; `chosen` gets the chosen index.
QComboBox* addGallerySortMenu(const GalleryToolbar& toolbar, const QStringList& items,
                              std::function<void(int)> chosen);

// The same for the cases of `E`, written to `*sortBy` before `changed` runs.
template <RawEnum E>
QComboBox* addGallerySortMenu(const GalleryToolbar& toolbar, E* sortBy, std::function<void()> changed) {
    QStringList items;
    for (E option : allCases<E>()) items.append(toRaw(option));
    return addGallerySortMenu(toolbar, items, [sortBy, changed = std::move(changed)](int index) {
        *sortBy = allCases<E>().value(index, *sortBy);
        changed();
    });
}

// Ends the toolbar with the gold create button (`createTitle`, named `createName`) and "AI Generate"
// ("aiGenerate", bordered in slate, with `generateTip`).
struct GalleryActions {
    QPushButton* create = nullptr;
    QPushButton* generate = nullptr;
};
GalleryActions addGalleryActions(const GalleryToolbar& toolbar, const QString& createTitle,
                                 const QString& createName, const QString& generateTip);

}  // namespace quillory
