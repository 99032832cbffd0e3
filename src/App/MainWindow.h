#pragma once

#include <QFuture>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

#include "ViewModels/ContentViewModel.h"

class QDialog;
class QMessageBox;
class QSplitter;
class QToolBar;
class QStackedWidget;

namespace quillory {

class AIPanelView;
class EditorView;
class FocusModeView;
class LiterarySidebarView;
class MessageBar;
class MiddleBrowserView;
class MovingPictures;
class PomodoroAlert;
class SlideSlot;

// The main window (the root of the writing workspace): focus mode or the main layout of sidebar,
// middle browser and detail with the AI panel at the right edge; the sheets and the alert the view
// model's flags ask for; the failure bar. Showing it the first time loads the library.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    using MiddleSection = ContentViewModel::MiddleSection;

    explicit MainWindow(ContentViewModel& viewModel, QWidget* parent = nullptr);
    ~MainWindow() override;
    ContentViewModel& viewModel() const { return *viewModel_; }
    MessageBar& messageBar() const { return *messageBar_; }
    // The load of the library that the first showing started; settled once it is shown.
    QFuture<void> initialLoad() const { return initialLoad_; }
    // A window opened on a workspace that is loaded already shows it as it stands: its first showing
    // loads nothing, so the books, chapter and scene chosen stay chosen.
    void showLoadedWorkspace() { shownBefore_ = true; }

    // Whether the section lists its records in a middle column.
    static bool isThreeColumnLayout(MiddleSection section);
    // The window title for the section ("Chapters — <title>" with a selected manuscript).
    static QString navigationTitle(MiddleSection section, const std::optional<Manuscript>& manuscript);

    // Asked when the text being written could not be stored before closing; `failure` is its text.
    // True closes anyway. The default asks the writer.
    using UnsavedQuestion = std::function<bool(const QString& failure)>;
    void setUnsavedQuestion(UnsavedQuestion question) { unsavedQuestion_ = std::move(question); }

    // Stores what the editors hold; false when that failed and the writer chose to stay.
    bool storePendingEdits();

    static constexpr int aiPanelWidth = 380;
    static constexpr int sidebarMinimumWidth = 260;
    static constexpr int middleMinimumWidth = 300;
    // The least room the writing itself keeps (the detail column, the inspector not counted).
    static constexpr int editorMinimumWidth = 400;

    // Which columns fold away so that the detail column keeps `detailMinimum` in a window `width`
    // wide beside a panel `panelWidth` wide at its right edge (the AI panel with its divider; 0 when
    // closed, any width between while it slides). The sidebar folds first, then the middle column;
    // each comes back as soon as there is room again.
    struct Folds {
        bool sidebar = false;
        bool middle = false;
        bool operator==(const Folds&) const = default;
    };
    static Folds foldsFor(int width, bool threeColumns, int panelWidth, int detailMinimum, int handleWidth);
    // The cross-fade between the main layout and focus mode over the whole window, while it runs.
    MovingPictures* faceFade() const { return faceFade_; }
    // The column the AI panel and its divider take while shown; the panel slides within it.
    SlideSlot* aiPanelSlot() const { return aiSlot_; }

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void buildMainLayout();
    void removeMainLayout();
    void refreshFace();
    void refreshColumns();
    // Applies `foldsFor` to the window as it is now.
    void refreshRoom();
    void refreshTitle();
    void refreshAIPanel();
    // The AI panel is built when first shown or once the window has painted, whichever comes first.
    void buildAIPanel();
    void refreshSheets();
    void refreshAlert();
    // The empty toolbar row shows while no page has a toolbar in the window, outside focus mode.
    void refreshToolbarRoom();

    struct Sheet;
    static const QList<Sheet>& sheets();

    ContentViewModel* viewModel_;
    bool shownBefore_ = false;
    QFuture<void> initialLoad_;
    MessageBar* messageBar_;
    QStackedWidget* faces_;
    MovingPictures* faceFade_;
    // Holds the toolbar's row for sections whose page has none, so the columns never move up and down
    // under the pointer as the writer changes section.
    QToolBar* toolbarRoom_ = nullptr;
    // The main layout; absent while focus mode shows.
    QWidget* mainLayout_ = nullptr;
    QSplitter* columns_ = nullptr;
    LiterarySidebarView* sidebar_ = nullptr;
    MiddleBrowserView* middle_ = nullptr;
    EditorView* detail_ = nullptr;
    QWidget* aiDivider_ = nullptr;
    QWidget* aiPanelHost_ = nullptr;
    AIPanelView* aiPanel_ = nullptr;
    SlideSlot* aiSlot_ = nullptr;
    QByteArray columnState_;
    // How far the sidebar's list was scrolled when focus mode took its place.
    int sidebarScrolled_ = 0;
    FocusModeView* focusMode_ = nullptr;
    QList<QPointer<QDialog>> openSheets_;
    QPointer<QMessageBox> alert_;
    PomodoroAlert* pomodoroAlert_;
    UnsavedQuestion unsavedQuestion_;
};

}  // namespace quillory
