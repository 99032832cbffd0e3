/*
 * Runs the brainstorming view in its own window, from asking for ideas to copying one or adding it
 * to a scene. The fixture hosts the view, scripts a reply as JSON and presses the button that fits
 * the current state. Appending goes through the model to the database, so those tests read the
 * stored scene back and do not rely on the screen. The window's visibility is part of the result:
 * it closes after a successful append and stays open with a message when the save fails.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "Support/FitCheck.h"
#include "ViewModels/SceneTexts.h"
#include "Views/AI/BrainstormView.h"
#include "Workspace/AIRequestFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The order matters, as card number n shows the entry at n - 1: card 3 is "Mara finds the map."
const QStringList kIdeas{"The ferry sinks.", "Tom lies.", "Mara finds the map.", "A storm.",
                         "The port burns."};

// The brainstorming view in a window of its own, as the application opens it.
class BrainstormWindow : public AIRequestTest {
  protected:
    // The layout belongs to the window, so adding the view makes the window its parent and owner.
    // Without margins the view's size is also the space inside the window.
    BrainstormWindow() {
        selectBook();
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new BrainstormView(model.assistant());
        layout->addWidget(view);
        window.show();
        drainEvents();
    }
    template <class W>
    W* find(const QString& name) const {
        return window.findChild<W*>(name);
    }
    void press(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    }
    // The ideas are joined into the JSON as they are, without escaping, so they must hold no
    // double quotes or backslashes. The button depends on the state: the first ideas come from the
    // empty page, later ones from the results.
    void generate(const QStringList& ideas) {
        reply(QStringLiteral(R"({"ideas": ["%1"]})").arg(ideas.join(QStringLiteral("\", \""))));
        press(find<QPushButton>(view->ideas().isEmpty() ? "generateIdeas" : "generateNewIdeas"));
        ASSERT_TRUE(waitFor([&] { return !view->isGenerating(); }));
        drainEvents();
    }
    // Cards are numbered from 1, and the card has to exist, because its button is looked up
    // without a check for null.
    QAbstractButton* onCard(int number, const char* button) const {
        return find<QWidget>(QStringLiteral("ideaCard_%1").arg(number))->findChild<QAbstractButton*>(button);
    }
    QString shownError() const { return find<QLabel>("brainstormError")->text(); }

    QWidget window;
    BrainstormView* view = nullptr;
};

}  // namespace

TEST_F(BrainstormWindow, ShowsOneNumberedCardPerIdeaAndCopiesOne) {
    EXPECT_EQ(view->size(), QSize(400, 500));
    EXPECT_TRUE(find<QWidget>("emptyState")->isVisible());
    // Generates twice, so that both buttons are used and the new ideas are seen to replace the old
    // one.
    generate({"Old idea."});
    generate(kIdeas);
    EXPECT_EQ(view->ideas(), kIdeas);
    for (int i = 1; i <= 5; ++i) {
        auto* card = find<QWidget>(QStringLiteral("ideaCard_%1").arg(i));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->findChild<QLabel*>("ideaText")->text(), kIdeas[i - 1]);
        // Plain text keeps Qt from guessing the format, so markup in an idea would show as typed.
        EXPECT_EQ(card->findChild<QLabel*>("ideaText")->textFormat(), Qt::PlainText);
    }
    EXPECT_FALSE(find<QWidget>("ideaCard_6"));
    press(onCard(3, "copyIdea"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Mara finds the map.");
    // Copying leaves the window open, unlike appending.
    EXPECT_TRUE(window.isVisible());
}

// An AI's idea holding a word or web address longer than a card breaks inside the card: the cards stay
// within the fixed window, every button reads whole and nothing is cut.
TEST_F(BrainstormWindow, AnIdeaWithALongWordOrWebAddressStaysInsideTheWindow) {
    // The samples are hard to wrap for different reasons: 52 letters without a break, a long
    // address, Thai with hardly any spaces between words, and Devanagari with its combined
    // letters. The last one is an ordinary short idea.
    const QStringList ideas{
        QStringLiteral("Mara shouts ") + QString(52, u'a') + QStringLiteral(" across the harbour."),
        QStringLiteral("Tom reads https://example.org/archives/harbour-records/1887/ferry-manifests/"
                       "passenger-list-of-the-evening-crossing-to-the-lighthouse.html aloud."),
        QStringLiteral("มาราพบแผนที่เก่าใต้พื้นห้องของประภาคาร แล้วน้ำก็ขึ้นสูงอย่างรวดเร็ว"),
        QStringLiteral("माया को पुराने प्रकाशस्तंभ के नीचे एक छिपा हुआ नक्शा मिलता है।"), QStringLiteral("A storm.")};
    generate(ideas);
    ASSERT_EQ(view->ideas(), ideas);
    EXPECT_EQ(view->size(), QSize(400, 500));
    for (int i = 1; i <= ideas.size(); ++i) {
        auto* card = find<QWidget>(QStringLiteral("ideaCard_%1").arg(i));
        ASSERT_NE(card, nullptr);
        // The mapped point lies just past the card's last column, so in a view 400 wide it may be
        // 400 at the most.
        EXPECT_LE(card->mapTo(view, QPoint(card->width(), 0)).x(), view->width()) << i;
    }
    EXPECT_EQ(fitProblems(view), QStringList());
}

TEST_F(BrainstormWindow, AppendingAddsTheIdeaToTheSelectedSceneAndClosesTheWindow) {
    const Scene empty = sceneWithText(one, 3, QString());
    const struct {
        const char* name;
        std::optional<Scene> scene;
        QString plainAfter;
        // An empty scene still gets the blank line before the idea, so its text becomes "\n\nTom
        // lies." Without a scene nothing is written and the window stays open.
        bool closes;
    } cases[] = {
        {"plain", tom, "Tom waits by the ferry.\n\nTom lies.", true},
        {"empty", empty, "\n\nTom lies.", true},
        {"formatted", mara, "Mara rows north, \"fast\". end.\n\nTom lies.", true},
        {"no scene", std::nullopt, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has closed the window, so it is shown again before the next click.
        window.show();
        if (view->ideas().isEmpty()) generate(kIdeas);
        // Reads the scene afresh from the database and selects that one, not the copy made by the
        // fixture.
        Internals::setSelectedScene(model, c.scene ? db.fetchScene(*c.scene->id) : std::nullopt);
        press(onCard(2, "appendIdea"));
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_TRUE(shownError().isEmpty());
        if (!c.scene) continue;
        const QString stored = db.fetchScene(*c.scene->id)->content;
        EXPECT_EQ(decodePlainText(stored), c.plainAfter);
        // Appending keeps the way a scene is stored: plain text stays plain and encoded text stays
        // encoded.
        EXPECT_EQ(SceneText::isEncoded(stored), SceneText::isEncoded(c.scene->content));
    }
    // In a formatted scene the idea takes the last character's format (italic in the fixture).
    const auto document = SceneText::toDocument(db.fetchScene(*mara.id)->content);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->lastBlock().begin().fragment().charFormat().fontItalic());
}

TEST_F(BrainstormWindow, AFailedSaveKeepsTheWindowOpenWithTheError) {
    generate(kIdeas);
    Internals::setSelectedScene(model, tom);
    // Set after the scene is selected, so that the append is the write that fails.
    refuseWrites("scenes");
    press(onCard(1, "appendIdea"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(shownError().startsWith("Error: ")) << shownError().toStdString();
    // The database still holds the old text, so no part of the idea was saved.
    EXPECT_EQ(db.fetchScene(*tom.id)->content, tom.content);
}

TEST_F(BrainstormWindow, AFailedRequestEndsTheLoadingStateAndSaysSo) {
    generate(kIdeas);
    failWith(500, R"({"error":{"message":"Server down"}})");
    press(find<QPushButton>("generateNewIdeas"));
    ASSERT_TRUE(waitFor([&] { return !view->isGenerating(); }));
    drainEvents();
    EXPECT_TRUE(shownError().startsWith("Error: "));
    // A failed request leaves the earlier ideas on show, next to the error.
    EXPECT_EQ(view->ideas(), kIdeas);
    EXPECT_TRUE(find<QWidget>("resultsList")->isVisible());

    // New ideas need a selected manuscript, so the button is disabled without one.
    Internals::setSelectedManuscript(model, std::nullopt);
    drainEvents();
    EXPECT_FALSE(find<QPushButton>("generateNewIdeas")->isEnabled());
}
