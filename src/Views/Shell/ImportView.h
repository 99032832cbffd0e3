#pragma once

#include <QDialog>
#include <QFileDialog>
#include <functional>
#include <memory>
#include <optional>

#include "Services/ImportService.h"
#include "Views/Components/MessageBar.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillory {

class BusyIndicator;
class ContentViewModel;

// The open panel of the import: one non-native file dialog that accepts a folder (the one shown when
// nothing is selected) or a .db, .sqlite or .sqlite3 file.
class LibraryPicker : public QFileDialog {
    Q_OBJECT

  public:
    explicit LibraryPicker(QWidget* parent = nullptr);
    // What was accepted; empty before.
    const QString& picked() const { return picked_; }

    // Runs the panel modally; nothing when cancelled.
    static std::optional<QString> run(QWidget* parent);

  public Q_SLOTS:
    void accept() override;

  private:
    QString picked_;
};

// The library import sheet: choose a library, look at its preview, merge it and see what was added.
// Closing it lowers `showImport`; a merge under way still finishes and the workspace still reloads.
class ImportView : public QDialog {
    Q_OBJECT

  public:
    explicit ImportView(ContentViewModel& viewModel, QWidget* parent = nullptr);
    ~ImportView() override;

    using Picker = std::function<std::optional<QString>(QWidget* parent)>;
    // Replaces the open panel.
    void setPicker(Picker picker);

    // Lets the user pick a library and reads its preview.
    void chooseFolder();
    // Back to the choose step, forgetting the picked library.
    void reset();
    // Merges the previewed library on a worker thread and shows what was added.
    void runImport();

  private:
    void refresh();
    void fillPreview(const ImportService::Preview& preview);
    void fillResult(const ImportService::Summary& summary);

    ContentViewModel* viewModel_;
    Picker picker_ = &LibraryPicker::run;

    std::optional<QString> pickedRoot_;
    std::optional<QString> databaseURL_;
    std::optional<QString> imagesURL_;
    std::optional<ImportService::Preview> preview_;
    std::optional<ImportService::Summary> summary_;
    std::optional<QString> errorMessage_;
    bool isImporting_ = false;
    // Held while the merge runs: its failure is this sheet's to show.
    std::unique_ptr<MessageBar::Scope> claim_;

    QWidget* choosePane_;
    QWidget* previewPane_;
    QWidget* resultPane_;
    QLabel* pickedPath_;
    QWidget* newerWarning_;
    QLabel* newerText_;
    QVBoxLayout* previewFigures_;
    QVBoxLayout* resultFigures_;
    QLabel* imageFailure_;
    QLabel* skipped_;
    QLabel* leftOut_;
    QWidget* errorLine_;
    QLabel* errorText_;
    QPushButton* chooseDifferent_;
    QPushButton* close_;
    QPushButton* import_;
    BusyIndicator* importBusy_;
};

}  // namespace quillory
