#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "Services/ExportService.h"
#include "Views/Components/MessageBar.h"

class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

namespace quillory {

class BusyIndicator;
class ContentViewModel;

// One choice of the export format: its symbol, its title and, when selected, a check mark.
class ExportFormatRow : public QAbstractButton {
    Q_OBJECT

  public:
    ExportFormatRow(ExportFormat format, bool isSelected, std::function<void()> action,
                    QWidget* parent = nullptr);
    ExportFormat format() const { return format_; }
    bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ExportFormat format_;
    bool isSelected_;
};

// The export sheet: the selected manuscript, the author name for the title page (kept in
// "exportAuthorName"), the format, and Export, which asks for a file and writes it on a worker thread.
// Success closes the sheet and shows the file; a failure is shown in an alert and the sheet stays.
// Closing it lowers `showExport`.
class ExportOptionsView : public QDialog {
    Q_OBJECT

  public:
    explicit ExportOptionsView(ContentViewModel& viewModel, QWidget* parent = nullptr);
    ~ExportOptionsView() override;

    // The save panel and the file browser; tests replace them.
    struct Prompts {
        std::function<std::optional<QString>(QWidget* parent, const QString& suggestedName,
                                             ExportFormat format)>
            chooseFile;
        std::function<void(const QString& path)> reveal;
    };
    void setPrompts(Prompts prompts);

    // The file-name stem of a title: its letters, marks, digits, spaces, "-" and "_", trimmed, each
    // pair of spaces made one (left to right); "Novel" when nothing is left.
    static QString sanitizeFilename(const QString& title);
    // The note under the format list.
    static QString formatNote(ExportFormat format);

    ExportFormat selectedFormat() const { return selectedFormat_; }
    void setSelectedFormat(ExportFormat format);
    bool isExporting() const { return isExporting_; }
    // The Export button's action.
    void runExport();

  private:
    void refresh();
    void showFailure();

    ContentViewModel* viewModel_;
    Prompts prompts_;
    ExportFormat selectedFormat_ = ExportFormat::docx;
    bool isExporting_ = false;
    std::optional<QString> exportError_;
    // Held while the export runs: its failure is this sheet's to show.
    std::unique_ptr<MessageBar::Scope> claim_;

    QWidget* manuscriptBox_;
    QLabel* manuscriptTitle_;
    QLabel* manuscriptFacts_;
    QLineEdit* authorName_;
    QList<ExportFormatRow*> rows_;
    QLabel* note_;
    QPushButton* export_;
    BusyIndicator* exportBusy_;
    QPointer<QMessageBox> alert_;
};

}  // namespace quillory
