#pragma once

#include <QString>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace quillory {

// The pieces the galleries' toolbars share.
struct GalleryToolbar {
    QWidget* bar = nullptr;
    QHBoxLayout* row = nullptr;
    QLineEdit* search = nullptr;
    QToolButton* clearSearch = nullptr;
    QLabel* generating = nullptr;  // "Generating…", hidden
};

// A toolbar on paper: the search box ("searchText", its clear button "clearSearch" shown while there is
// text) and a stretch, then "Generating…"; the caller adds the rest to `row`.
GalleryToolbar buildGalleryToolbar(QWidget* parent, const QString& placeholder,
                                   const QString& accessibleName);

// The "Sort" menu of a gallery, 150 wide, holding `items`.
QComboBox* gallerySortMenu(QWidget* parent, const QStringList& items);

// Ends the toolbar with the gold create button (`createTitle`, named `createName`) and "AI Generate"
// ("aiGenerate", bordered in slate, with `generateTip`).
struct GalleryActions {
    QPushButton* create = nullptr;
    QPushButton* generate = nullptr;
};
GalleryActions addGalleryActions(const GalleryToolbar& toolbar, const QString& createTitle,
                                 const QString& createName, const QString& generateTip);

}  // namespace quillory
