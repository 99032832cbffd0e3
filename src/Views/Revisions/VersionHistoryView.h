#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

#include "Models/Scene.h"
#include "Models/SceneVersion.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace quillory {

class ContentViewModel;
class DiffView;
class EmptyState;
template <class R, class Key>
class RecordListModel;

// One row of the version list: the kind badge and label, the age and the word count.
class VersionRowView : public QStyledItemDelegate {
    Q_OBJECT

  public:
    // `now` gives the moment the ages are told from.
    VersionRowView(std::function<QDateTime()> now, QObject* parent = nullptr);

    static constexpr int VersionRole = Qt::UserRole + 1;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A label cut short shows whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    std::function<QDateTime()> now_;
};

// The version history of one scene, as a sheet of the chapter page (at least 820 × 560): the stored
// versions beside a line diff of the selected one against the scene's current text; a snapshot of the
// current text, and a restore of the selected version. Closing it is the page's signal to lower its
// flag.
class VersionHistoryView : public QDialog {
    Q_OBJECT

  public:
    VersionHistoryView(ContentViewModel& viewModel, Scene scene, QWidget* parent = nullptr);
    ~VersionHistoryView() override;

    const std::optional<Scene>& scene() const { return scene_; }
    // The selected scene as it now is; none (the scene went away) leaves the sheet empty.
    void setScene(std::optional<Scene> scene);

    const std::optional<SceneVersion>& selectedVersion() const { return selectedVersion_; }
    // The dialogs the sheet opens, while open.
    QDialog* snapshotPrompt() const { return snapshotPrompt_; }
    QDialog* restoreConfirm() const { return restoreConfirm_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The scene snapshots and restores act on: the open one, else the one the sheet was opened for.
    std::optional<Scene> targetScene() const;
    QString currentPlainText() const;
    void refreshVersions();
    void selectRow(const QModelIndex& index);
    void refreshSelection();
    void refreshDiff();
    void openSnapshotPrompt();
    void openRestoreConfirm();
    void restoreSelected();
    void showError(const QString& text);

    ContentViewModel* viewModel_;
    std::optional<Scene> scene_;
    std::optional<SceneVersion> selectedVersion_;
    // The texts the shown diff was computed from.
    std::optional<std::pair<QString, QString>> comparedContents_;
    bool loaded_ = false;

    RecordListModel<SceneVersion, qint64>* versions_;
    QListView* versionList_;
    QStackedWidget* diffPanel_;
    EmptyState* placeholder_;
    QLabel* autoSaveNote_;
    DiffView* diffView_;
    QLabel* footerAge_;
    QLabel* footerDot_;
    QLabel* footerWords_;
    QLabel* errorLabel_;
    QPushButton* restoreButton_;
    QPointer<QDialog> snapshotPrompt_;
    QPointer<QDialog> restoreConfirm_;
};

}  // namespace quillory
