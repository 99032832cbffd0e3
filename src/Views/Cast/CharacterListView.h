#pragma once

#include <QWidget>
#include <optional>

#include "Models/Character.h"
#include "ViewModels/RecordListModel.h"

class QListView;
class QStackedLayout;

namespace quillory {

class CastArea;

// The characters section's picker in the middle column: the library's characters by name, in the
// view model's order; a click selects one for the detail column.
class CharacterListView : public QWidget {
    Q_OBJECT

  public:
    explicit CharacterListView(CastArea& viewModel, QWidget* parent = nullptr);

    QListView* list() const { return list_; }

  private:
    void refresh();
    QWidget* buildEmptyState();

    CastArea& viewModel_;
    QStackedLayout* stack_;
    QListView* list_;
    RecordListModel<Character>* rows_;
    std::optional<qint64> shownSelection_;
};

}  // namespace quillory
