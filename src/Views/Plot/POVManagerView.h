#pragma once

#include <QWidget>
#include <optional>

#include "Models/Enumerations.h"

class QVBoxLayout;

namespace quillory {

class ThreadsArea;
namespace Decor {
class SegmentedControl;
}

// The point-of-view manager's tabs; the raw text is the segment's text.
enum class POVTab { screenTime, knowledge, sceneOrder, timelineSync };
QUILLORY_RAW_ENUM(POVTab, {POVTab::screenTime, QStringLiteral("Screen Time")},
                  {POVTab::knowledge, QStringLiteral("Knowledge Map")},
                  {POVTab::sceneOrder, QStringLiteral("Scene Order")},
                  {POVTab::timelineSync, QStringLiteral("Timeline Sync")});
// The tab's symbol.
QString icon(POVTab tab);

// The point-of-view manager: a leather header with the tab selector over the chosen tab. Starts on
// "Screen Time"; a tab is built when chosen and deleted when left. Reloads the scene sequence and the
// statistics when shown and when another book is chosen while shown, and at no other time.
class POVManagerView : public QWidget {
    Q_OBJECT

  public:
    explicit POVManagerView(ThreadsArea& viewModel, QWidget* parent = nullptr);

    POVTab selectedTab() const { return selectedTab_; }
    void setSelectedTab(POVTab tab);
    QWidget* tabContent() const { return tabContent_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void reload();
    QWidget* makeTab(POVTab tab);

    ThreadsArea& viewModel_;
    POVTab selectedTab_ = POVTab::screenTime;
    std::optional<qint64> loadedBookId_;
    Decor::SegmentedControl* tabPicker_;
    QVBoxLayout* tabArea_;
    QWidget* tabContent_ = nullptr;
};

}  // namespace quillory
