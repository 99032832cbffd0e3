#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "Services/AI/AICustomizerManager.h"
#include "Support/QtPrinters.h"
#include "Support/TestSupport.h"
#include "Views/Settings/AICustomizerView.h"
#include "Views/Settings/CustomSlider.h"

using namespace quillory;
using namespace quillory::test;
using Genre = AICustomizerConfig::Genre;
using Tab = AICustomizerView::Tab;

namespace {

class StyleSettings : public ::testing::Test {
  protected:
    QString path() const { return dir.filePath("ai-customizer-config.json"); }
    QByteArray file() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QJsonObject fileJson() const { return QJsonDocument::fromJson(file()).object(); }
    void writeFile(const AICustomizerConfig& config) const {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(config.toJson()).toJson());
    }
    // Opens the screen in a window of its own over the settings file as it is now.
    void open() {
        manager = std::make_unique<AICustomizerManager>(dir.path());
        openView();
    }
    void openView() {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        view = new AICustomizerView(*manager);
        layout->addWidget(view);
        window->show();
    }

    CustomSlider* slider(const QString& field) const {
        auto* found = view->findChild<CustomSlider*>(field);
        EXPECT_NE(found, nullptr) << field.toStdString();
        return found;
    }
    QString badge(const QString& field) const { return slider(field)->badgeText(); }
    void key(const QString& field, Qt::Key key) const {
        QSlider* track = slider(field)->slider();
        track->setFocus();
        QTest::keyClick(track, key);
    }
    void click(const QString& name) const {
        auto* button = view->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }
    void chooseGenre(const QString& text) const {
        auto* picker = view->findChild<QComboBox*>("genrePicker");
        const int index = picker->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    }
    QStringList visibleGenreSliders() const {
        QStringList names;
        for (const char* name : {"worldBuilding", "romanticTension", "suspensePacing",
                                 "characterAuthenticity", "atmosphericElements", "historicalAccuracy"})
            if (slider(name)->isVisible()) names << name;
        return names;
    }

    QTemporaryDir dir;
    std::unique_ptr<AICustomizerManager> manager;
    std::unique_ptr<QWidget> window;
    AICustomizerView* view = nullptr;
};

}  // namespace

TEST_F(StyleSettings, OpensOnStyleWithTheStoredValues) {
    AICustomizerConfig stored;
    stored.feedbackIntensity = 5;
    stored.detailLevel = 1;
    stored.positivityBalance = 4;
    stored.professionalLevel = 3;
    writeFile(stored);
    open();
    EXPECT_EQ(view->selectedTab(), Tab::style);
    EXPECT_TRUE(view->findChild<QPushButton*>("styleTab")->isChecked());
    EXPECT_TRUE(slider("feedbackIntensity")->isVisible());
    EXPECT_FALSE(slider("prosePolish")->isVisible());
    EXPECT_EQ((QStringList{badge("feedbackIntensity"), badge("detailLevel"), badge("positivityBalance"),
                           badge("professionalLevel")}),
              (QStringList{"5", "1", "4", "3"}));
}

TEST_F(StyleSettings, MovesStayInMemoryUntilDone) {
    open();
    manager->saveConfig();
    const QByteArray before = file();
    click("technicalTab");
    EXPECT_EQ(view->selectedTab(), Tab::technical);
    key("prosePolish", Qt::Key_Home);
    EXPECT_EQ(manager->config().prosePolish, 0);
    EXPECT_EQ(badge("prosePolish"), "0");
    EXPECT_EQ(file(), before);

    click("doneButton");
    EXPECT_EQ(fileJson().value("prosePolish").toInt(), 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(StyleSettings, SliderStaysWithinItsRange) {
    open();
    const std::pair<Qt::Key, qint64> moves[] = {
        {Qt::Key_End, 4}, {Qt::Key_Right, 4}, {Qt::Key_Home, 1}, {Qt::Key_Left, 1}, {Qt::Key_Up, 2}};
    for (const auto& [move, expected] : moves) {
        key("professionalLevel", move);
        EXPECT_EQ(manager->config().professionalLevel, expected) << QTest::toString(move);
    }
}

TEST_F(StyleSettings, OneGenreSliderFollowsTheGenre) {
    open();
    click("genreTab");
    chooseGenre("Fantasy");
    EXPECT_EQ(manager->config().selectedGenre, Genre::fantasy);
    key("worldBuilding", Qt::Key_End);
    ASSERT_EQ(manager->config().worldBuilding, 3);

    const std::pair<const char*, QStringList> table[] = {
        {"Science Fiction", {"worldBuilding"}},
        {"Romance", {"romanticTension"}},
        {"Mystery/Thriller", {"suspensePacing"}},
        {"Literary Fiction", {"characterAuthenticity"}},
        {"Horror", {"atmosphericElements"}},
        {"Historical Fiction", {"historicalAccuracy"}},
        {"Young Adult", {}},
        {"General", {}},
    };
    for (const auto& [genre, shown] : table) {
        chooseGenre(genre);
        EXPECT_EQ(toRaw(manager->config().selectedGenre), genre);
        EXPECT_EQ(visibleGenreSliders(), shown) << genre;
    }
    chooseGenre("Fantasy");
    EXPECT_EQ(visibleGenreSliders(), QStringList{"worldBuilding"});
    EXPECT_EQ(badge("worldBuilding"), "3");
}

TEST_F(StyleSettings, PresetWritesTheFileAndKeepsTheWindowOnItsTab) {
    open();
    click("technicalTab");
    click("genreExpertPreset");
    EXPECT_EQ(manager->config(), AICustomizerConfig::genreExpert());
    EXPECT_EQ(view->findChild<QComboBox*>("genrePicker")->currentText(), "Fantasy");
    EXPECT_EQ(fileJson().value("selectedGenre").toString(), "Fantasy");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(view->selectedTab(), Tab::technical);
    click("genreTab");
    EXPECT_EQ(visibleGenreSliders(), QStringList{"worldBuilding"});
}

// A hand-edited value out of range is shown and kept, never clamped by the slider.
TEST_F(StyleSettings, OutOfRangeValueSurvivesOpeningAndClosing) {
    AICustomizerConfig stored;
    stored.feedbackIntensity = 9;
    stored.prosePolish = -2;
    writeFile(stored);
    open();
    EXPECT_EQ(badge("feedbackIntensity"), "9");
    EXPECT_EQ(slider("feedbackIntensity")->slider()->value(), 5);
    click("technicalTab");
    EXPECT_EQ(badge("prosePolish"), "-2");
    window->close();
    EXPECT_EQ(manager->config(), stored);

    openView();
    EXPECT_EQ(badge("feedbackIntensity"), "9");
    click("doneButton");
    EXPECT_EQ(fileJson().value("feedbackIntensity").toInt(), 9);
    EXPECT_EQ(fileJson().value("prosePolish").toInt(), -2);
}
