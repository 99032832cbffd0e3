#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <utility>

#include "Models/OutlineItem.h"

class QMenu;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace quillory {

class AddCardSheet;
class AISheet;
class BoardTimelineView;
class OutlineArea;
class CorkboardView;
class EditItemView;
class FadeTransition;
class TemplatePicker;
namespace Decor {
class SegmentedControl;
}

enum class OutlineViewMode { corkboard, timeline };

// The plot board of the selected manuscript: a toolbar over the template picker while the outline
// is empty, else the corkboard of beat lanes or the timeline. The board keeps only what is passing: the
// selection (two cards at most), the open sheet; every change goes through the view model.
class OutlineBoardView : public QWidget {
    Q_OBJECT

  public:
    explicit OutlineBoardView(OutlineArea& viewModel, QWidget* parent = nullptr);
    ~OutlineBoardView() override;

    OutlineViewMode viewMode() const { return viewMode_; }
    void setViewMode(OutlineViewMode mode);
    // In the order selected.
    const QList<qint64>& selectedIds() const { return selectedIds_; }
    // The two selected cards, the one with the smaller orderIndex first.
    std::optional<std::pair<OutlineItem, OutlineItem>> selectedPair() const;
    // A click on a card: deselects it, or selects it (a third card starts a new selection).
    void toggleSelection(const OutlineItem& item);
    void openEditor(const OutlineItem& item);
    void openAddSheet();
    // The AI sheets: pacing, the gap between the two selected cards, ideas for one card.
    void openPacing();
    void openFillGap();
    void openBrainstorm(const OutlineItem& item);
    // The card's context menu, made anew each time; the caller owns it.
    QMenu* makeContextMenu(const OutlineItem& item, QWidget* parent);
    void generateOutline();
    void askToDeleteItem(const OutlineItem& item);
    void deleteItem(const OutlineItem& item);
    void confirmClear();

    TemplatePicker* templatePicker() const { return picker_; }
    CorkboardView* corkboard() const { return corkboard_; }
    BoardTimelineView* timeline() const { return timeline_; }
    // The open sheet or confirmation, if any.
    AddCardSheet* addSheet() const;
    EditItemView* editSheet() const;
    AISheet* aiSheet() const;
    QMessageBox* clearConfirmation() const;
    // How "Fill the Gap" comes and goes with the selection.
    FadeTransition* fillGapTransition() const { return fillGapFade_; }

  private:
    template <class Face>
    void wireFace(Face* face);
    QWidget* buildToolbar();
    bool sheetOpen() const;
    void presentAISheet(AISheet* sheet);
    void refresh();
    void showSelection();

    OutlineArea& viewModel_;
    OutlineViewMode viewMode_ = OutlineViewMode::corkboard;
    QList<qint64> selectedIds_;
    // The selection before the last click, and its card: the click a double click began is undone.
    QList<qint64> beforeClick_;
    std::optional<qint64> clickedId_;

    Decor::SegmentedControl* mode_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* fillGap_ = nullptr;
    FadeTransition* fillGapFade_ = nullptr;
    QPushButton* pacing_ = nullptr;
    QPushButton* generate_ = nullptr;
    QProgressBar* generating_ = nullptr;
    QPushButton* add_ = nullptr;
    QStackedWidget* faces_ = nullptr;
    TemplatePicker* picker_ = nullptr;
    CorkboardView* corkboard_ = nullptr;
    BoardTimelineView* timeline_ = nullptr;
    QPointer<AddCardSheet> addSheet_;
    QPointer<EditItemView> editSheet_;
    QPointer<AISheet> aiSheet_;
    QPointer<QMessageBox> clearConfirm_;
};

}  // namespace quillory
