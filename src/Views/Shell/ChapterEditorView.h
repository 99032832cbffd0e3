#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

class QAction;
class QToolBar;

class QVBoxLayout;

namespace quillory {

class ContentViewModel;
struct Scene;
class SceneEditorView;
class VersionHistoryView;

// The chapters section of the detail column: the editor of the selected scene, else the empty state
// that leads to the next step; with the editor toolbar (in the main window's tool bar area when there
// is one) and the version-history sheet. All three exist only while this page does.
class ChapterEditorView : public QWidget {
    Q_OBJECT

  public:
    // What the page shows without a scene, in the order the conditions are tried.
    enum class EmptyKind { noChapterSelected, welcome, noManuscriptSelected };

    explicit ChapterEditorView(ContentViewModel& viewModel, QWidget* parent = nullptr);
    ~ChapterEditorView() override;

    SceneEditorView* sceneEditor() const;
    // The empty state shown, or none while the editor shows.
    std::optional<EmptyKind> emptyKind() const { return emptyKind_; }
    QToolBar* toolbar() const;
    bool showVersionHistory() const { return showVersionHistory_; }
    VersionHistoryView* versionHistory() const;

    // Stores the text the editor holds and has not saved. A widget is never told it disappears: whoever
    // removes the page calls this first (the router; the main window before focus mode).
    void storePendingText();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();
    void showEditor(const Scene& scene);
    bool isJustCreated(const Scene& scene) const;
    void discardEditor();
    void showEmpty(EmptyKind kind);
    QWidget* buildEmptyState(EmptyKind kind);
    void placeToolbar();
    void refreshToolbar();
    void mountEditorTools();
    void unmountEditorTools();
    // The sheet closes itself; closing lowers the flag.
    void openVersionHistory();

    ContentViewModel& viewModel_;
    QVBoxLayout* layout_;
    QPointer<SceneEditorView> editor_;
    // The scene id the editor was built for; 0 for a scene without one.
    qint64 editorKey_ = 0;
    QWidget* empty_ = nullptr;
    std::optional<EmptyKind> emptyKind_;
    QPointer<QToolBar> toolbar_;
    QAction* focus_ = nullptr;
    QAction* read_;
    QAction* history_;
    QAction* inspector_;
    QAction* ai_ = nullptr;
    // The first of the page's own tools, and the editor's tools placed before it.
    QAction* pageTools_ = nullptr;
    QList<QPointer<QAction>> editorTools_;
    bool showVersionHistory_ = false;
    QPointer<VersionHistoryView> versionHistory_;
};

}  // namespace quillory
