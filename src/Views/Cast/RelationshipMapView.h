#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

namespace quillory {

class CastArea;

// The relationships section's side panel: how many characters and relationships there are, and the
// graph's four filters, kept in the view model.
class RelationshipMapView : public QWidget {
    Q_OBJECT

  public:
    explicit RelationshipMapView(CastArea& viewModel, QWidget* parent = nullptr);

  private:
    void refresh();
    void refreshGroups();

    CastArea& viewModel_;
    QLabel* characterCount_;
    QLabel* relationshipCount_;
    QCheckBox* showGroups_;
    QComboBox* group_;
    QCheckBox* conflictOnly_;
    QCheckBox* orphansOnly_;
};

}  // namespace quillory
