/*
 * Declares a widget that edits an AICustomizerManager's config through tabs of sliders. Private
 * helpers build the pages, write one field back, and reload the controls when the manager reports
 * a change. The config stays in the manager; the view holds only the open tab and pointers to its
 * controls.
 */
#pragma once

#include <QList>
#include <QWidget>

#include "Models/Enumerations.h"
#include "Services/AI/AICustomizerConfig.h"

class QComboBox;
class QStackedWidget;

namespace quillory {

class AICustomizerManager;
class CustomSlider;
namespace Decor {
class SegmentedControl;
}

// The "AI Style" tab: edits the response-style settings in memory as the writer moves the sliders;
// only "Done" and the presets write the settings file.
class AICustomizerView : public QWidget {
    Q_OBJECT

  public:
    // The order counts: it must match the list of tab object names in the constructor.
    enum class Tab { style, technical, genre, character, advanced };

    explicit AICustomizerView(QWidget* parent = nullptr);
    explicit AICustomizerView(AICustomizerManager& manager, QWidget* parent = nullptr);

    Tab selectedTab() const { return selectedTab_; }
    void setSelectedTab(Tab tab);

  private:
    // Ties a slider to the config field it shows, so refresh() can treat all alike.
    struct Bound {
        CustomSlider* slider;
        qint64 AICustomizerConfig::*field;
        QList<AICustomizerConfig::Genre> shownFor;  // empty: always shown
    };

    QWidget* buildTab(Tab tab);
    void edit(qint64 AICustomizerConfig::*field, qint64 value);
    void refresh();

    // Held by reference, so the manager must outlive the view.
    AICustomizerManager& manager_;
    Tab selectedTab_ = Tab::style;
    Decor::SegmentedControl* tabBar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QComboBox* genrePicker_ = nullptr;
    QList<Bound> sliders_;
};

QUILLORY_RAW_ENUM(AICustomizerView::Tab, {AICustomizerView::Tab::style, "Style"},
                  {AICustomizerView::Tab::technical, "Technical Focus"},
                  {AICustomizerView::Tab::genre, "Genre"},
                  {AICustomizerView::Tab::character, "Character & Plot"},
                  {AICustomizerView::Tab::advanced, "Advanced"});

}  // namespace quillory
