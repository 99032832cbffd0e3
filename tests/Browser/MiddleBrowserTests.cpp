/*
 * Drives the middle column's browser through a view model and checks which page it shows, how it
 * follows the chosen book and what its footer says about the AI provider. The section and book
 * tests change the view model, let pending events run and then read the current page back by
 * object name or by pointer. The footer tests read the text straight after changing the
 * configuration, so the footer has to follow it without an event loop turn. The last test passes
 * no configuration to the view and so depends on the process-wide one, whose key store it replaces
 * first.
 */
#include <QLabel>
#include <QPointer>

#include "Browser/BrowserFixture.h"
#include "Views/Chapters/ChapterTreeModel.h"
#include "Views/Chapters/ChaptersListView.h"
#include "Views/Shell/MiddleBrowserView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Section = ContentViewModel::MiddleSection;
using Provider = AIConfiguration::AIProvider;

class MiddleBrowser : public Browser {
  protected:
    std::unique_ptr<MiddleBrowserView> show() {
        auto view = std::make_unique<MiddleBrowserView>(vm, aiConfig);
        view->resize(320, 600);
        view->show();
        settle();
        return view;
    }
};

TEST_F(MiddleBrowser, EachSectionShowsItsPageAndANewSectionDiscardsTheOld) {
    const struct {
        Section section;
        const char* page;
    } table[] = {
        {Section::chapters, "chaptersListView"},
        {Section::characters, "characterListView"},
        {Section::locations, "emptyPage"},
        {Section::worldLore, "emptyPage"},
        {Section::relationships, "relationshipMapView"},
        {Section::outline, "outlineListView"},
        {Section::timeline, "emptyPage"},
        {Section::stats, "emptyPage"},
        {Section::snowflake, "emptyPage"},
        {Section::subplots, "subplotListView"},
        {Section::foreshadowing, "foreshadowingListView"},
        {Section::povManager, "emptyPage"},
        {Section::magicSystems, "magicSystemGridView"},
        {Section::deities, "deityGridView"},
        {Section::factions, "factionGridView"},
        {Section::creatures, "creatureGridView"},
        {Section::technologies, "technologyGridView"},
        {Section::starships, "starshipGridView"},
        {Section::planets, "planetGridView"},
    };
    // Ties the table to the enum: a section added without a row fails here instead of going
    // unchecked.
    ASSERT_EQ(std::size(table), allCases<Section>().size());
    manuscript(QStringLiteral("Book"));
    // The load is what gets the book selected. Without it the chapters row would find the
    // placeholder, as the next test shows.
    vm.loadInitialDataNow();
    auto view = show();
    for (const auto& row : table) {
        // A QPointer turns null when its widget is deleted, so after the switch it tells a
        // destroyed page from one merely hidden. Locations and worldLore both show "emptyPage",
        // yet the second must still be a new widget.
        QPointer<QWidget> before = view->page();
        vm.setMiddleSection(row.section);
        settle();
        EXPECT_EQ(view->page()->objectName(), QString::fromLatin1(row.page))
            << toRaw(row.section).toStdString();
        // Chapters is the first row, and the page before it may already be the chapter list, so
        // nothing is claimed about the old page there.
        if (row.section != Section::chapters) {
            EXPECT_FALSE(before) << toRaw(row.section).toStdString();
        }
    }
}

TEST_F(MiddleBrowser, ChaptersWithoutABookShowThePlaceholderUntilOneIsSelected) {
    const Manuscript book = manuscript(QStringLiteral("Book"));
    auto view = show();
    ASSERT_EQ(view->page()->objectName(), QStringLiteral("placeholder"));
    EXPECT_EQ(child<QLabel>(*view->page(), "placeholderMessage")->text(),
              QStringLiteral("Select a manuscript to view chapters"));

    vm.selectManuscript(book);
    settle();
    auto* list = qobject_cast<ChaptersListView*>(view->page());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->manuscript().id, book.id);

    // Another book keeps the list and shows that book.
    const Manuscript other = manuscript(QStringLiteral("Other"));
    chapter(other, 1);
    vm.selectManuscript(other);
    settle();
    // Compares pointers: within the section the list widget is reused, unlike a change of section,
    // which makes a new page.
    EXPECT_EQ(view->page(), list);
    EXPECT_EQ(list->manuscript().id, other.id);
    EXPECT_EQ(list->model()->rowCount(), 2);  // its chapter and "Add Chapter"
}

TEST_F(MiddleBrowser, FooterNamesTheProviderWithoutAKeyElseTheChosenModel) {
    const struct {
        Provider provider;
        const char* noKey;
        const char* symbol;
        const char* model;
    } table[] = {
        {Provider::google, "Google Gemini — no key", "g.circle", "Gemini 3.6 Flash (Recommended)"},
        {Provider::anthropic, "Anthropic Claude — no key", "a.circle", "Claude Sonnet 5 (Recommended)"},
        {Provider::openai, "OpenAI ChatGPT — no key", "o.circle", "GPT-5.6 Terra (Recommended)"},
        {Provider::deepseek, "DeepSeek — no key", "d.circle", "DeepSeek R1 (Reasoner)"},
    };
    auto view = show();
    ActiveModelFooter* footer = view->footer();
    // This pass has to come first, while no key is stored. The second pass adds keys that stay for
    // the rest of the test.
    for (const auto& row : table) {
        aiConfig.setSelectedProvider(row.provider);
        EXPECT_EQ(footer->text(), QString::fromUtf8(row.noKey));
        EXPECT_EQ(footer->symbol(), QString::fromLatin1(row.symbol));
    }
    for (const auto& row : table) {
        aiConfig.setSelectedProvider(row.provider);
        ASSERT_TRUE(aiConfig.updateKey(row.provider, QStringLiteral("key-for-the-footer")));
        EXPECT_EQ(footer->text(), QString::fromUtf8(row.model));
    }
    // The loop above ends with DeepSeek selected, so choosing an OpenAI model must leave the text
    // alone, while the DeepSeek choice below changes it.
    aiConfig.setSelectedOpenAIModel(AIConfiguration::OpenAIModel::luna);
    EXPECT_EQ(footer->text(), QStringLiteral("DeepSeek R1 (Reasoner)"));
    aiConfig.setSelectedDeepseekModel(AIConfiguration::DeepSeekModel::chat);
    EXPECT_EQ(footer->text(), QStringLiteral("DeepSeek V3 (Chat)"));
}

TEST_F(MiddleBrowser, TheSharedConfigurationIsMadeOnlyAfterTheFirstPaint) {
    // Has to come before the view asks for the shared configuration, so that the configuration
    // reads its keys from memory.
    AIConfiguration::setSharedKeychainStore(std::make_shared<InMemoryKeychainStore>());
    MiddleBrowserView view(vm);
    view.resize(320, 600);
    EXPECT_FALSE(view.footer()->isFollowing());
    EXPECT_EQ(view.footer()->text(), QString());

    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Forces a paint at once; settling afterwards lets the work that waits for that paint run.
    view.repaint();
    settle();
    EXPECT_TRUE(view.footer()->isFollowing());
    EXPECT_EQ(view.footer()->text(), ActiveModelFooter::activeModelLabel(AIConfiguration::shared()));
    EXPECT_FALSE(view.footer()->text().isEmpty());
}

}  // namespace
