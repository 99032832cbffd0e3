#pragma once

#include <QWidget>
#include <map>
#include <optional>

#include "Models/Manuscript.h"

class QStackedWidget;

namespace quillory {

class ChapterEditorView;
class ContentViewModel;

// The detail column: the page of whatever is selected. An open learning guide comes first, else the
// page of the section. The page is kept while its kind stays (another record of the same kind is
// handed to it, and it keeps its own state) and built afresh when the kind changes, except a gallery
// whose open edit form could not be stored on leaving: it stays hidden with the typing and comes back
// with its section.
class EditorView : public QWidget {
    Q_OBJECT

  public:
    enum class PageKind {
        learningGuide,
        chapters,
        characters,
        locations,
        worldLore,
        relationships,
        outline,
        timeline,
        stats,
        snowflakeProject,
        snowflakeIntro,
        subplots,
        foreshadowing,
        povManager,
        magicSystem,
        magicSystemPlaceholder,
        deity,
        deityPlaceholder,
        faction,
        factionPlaceholder,
        creature,
        creaturePlaceholder,
        // The column stays empty: the section shows its records in the middle column.
        nothing
    };

    explicit EditorView(ContentViewModel& viewModel, QWidget* parent = nullptr);

    // The kind of page the workspace asks for now.
    static PageKind pageKind(const ContentViewModel& viewModel);
    PageKind currentKind() const { return kind_; }
    QWidget* currentPage() const { return page_; }
    // The chapter page while it shows, else null.
    ChapterEditorView* chapterEditorView() const;

    // The empty page of a fantasy section: a symbol and a message.
    static QWidget* pluginPlaceholder(const QString& icon, const QString& message);

  private:
    void refresh();
    QWidget* buildPage(PageKind kind);
    void handRecord();
    QWidget* wikiDetailView();
    QWidget* locationGallery();
    // Stores what the page holds typed; false when it must stay to keep typing the library refused.
    bool pageMayGo();
    // The keyboard onto `page`, which comes in place of the page that held it.
    static void giveKeyboard(QWidget* page);
    // The keyboard back to what opened the guide of `structureTemplate`; false when it is not shown.
    bool giveToGuideOpener(StructureTemplate structureTemplate);

    ContentViewModel& viewModel_;
    QStackedWidget* stack_;
    PageKind kind_ = PageKind::nothing;
    std::optional<StructureTemplate> guideTemplate_;
    QWidget* page_ = nullptr;
    std::map<PageKind, QWidget*> kept_;
};

}  // namespace quillory
