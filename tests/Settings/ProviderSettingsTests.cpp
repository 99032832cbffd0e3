#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "Platform/UserDefaults.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "Support/QtPrinters.h"
#include "Support/TestSupport.h"
#include "Views/Settings/AISettingsView.h"

using namespace quillory;
using namespace quillory::test;
using Provider = AIConfiguration::AIProvider;

namespace {

class ProviderSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        view = new AISettingsView(config);
        layout->addWidget(view);
        window.resize(700, 900);
        window.show();
    }

    template <class W>
    W* find(const QString& name) const {
        W* widget = view->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    bool shown(const QString& name) const {
        const QWidget* widget = find<QWidget>(name);
        return widget && widget->isVisible();
    }
    void click(const QString& name) const { find<QAbstractButton>(name)->click(); }
    void type(const QString& lower, const QString& text) const {
        QLineEdit* input = find<QLineEdit>(lower + QStringLiteral("KeyInput"));
        input->setFocus();
        QTest::keyClicks(input, text);
    }
    // The open alerts, oldest first; each is closed once read.
    QList<std::pair<QString, QString>> takeAlerts() const {
        QList<std::pair<QString, QString>> alerts;
        for (QMessageBox* box : view->findChildren<QMessageBox*>()) {
            if (!box->isVisible()) continue;
            alerts.append({box->windowTitle(), box->text()});
            box->button(QMessageBox::Ok)->click();
        }
        drainEvents();
        return alerts;
    }

    std::shared_ptr<InMemoryKeychainStore> store = std::make_shared<InMemoryKeychainStore>();
    AIConfiguration config{store};
    QWidget window;
    AISettingsView* view = nullptr;
};

struct ProviderCase {
    Provider provider;
    QString lower, name, alertTitle, alertMessage;
};

const QList<ProviderCase> kProviders = {
    {Provider::google, "gemini", "Gemini", "Gemini API Key Saved",
     "Your Google Gemini API key has been saved securely."},
    {Provider::anthropic, "anthropic", "Anthropic", "Anthropic API Key Saved",
     "Your Anthropic Claude API key has been saved securely."},
    {Provider::openai, "openai", "OpenAI", "OpenAI API Key Saved",
     "Your OpenAI API key has been saved securely."},
    {Provider::deepseek, "deepseek", "DeepSeek", "DeepSeek API Key Saved",
     "Your DeepSeek API key has been saved securely."},
};

}  // namespace

TEST_F(ProviderSettings, SaveStoresTheTrimmedKeyShowsTheModelBlockAndTheSavedAlert) {
    for (const ProviderCase& c : kProviders) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_TRUE(shown(c.lower + "KeyEntry"));
        EXPECT_FALSE(shown(c.lower + "ModelBlock"));
        type(c.lower, "  sk-" + c.lower + "-1 ");
        click("save" + c.name + "Key");

        EXPECT_EQ(config.apiKey(c.provider), "sk-" + c.lower + "-1");
        EXPECT_EQ(store->items().value({AIConfiguration::keychainService(c.provider), "api-key"}),
                  "sk-" + c.lower + "-1");
        EXPECT_TRUE(shown(c.lower + "ConfiguredRow"));
        EXPECT_FALSE(shown(c.lower + "KeyEntry"));
        EXPECT_TRUE(shown(c.lower + "ModelBlock"));
        EXPECT_TRUE(find<QLineEdit>(c.lower + "KeyInput")->text().isEmpty());
        EXPECT_EQ(takeAlerts(), (QList<std::pair<QString, QString>>{{c.alertTitle, c.alertMessage}}));
    }
}

TEST_F(ProviderSettings, SaveNeedsTextBeyondWhiteSpace) {
    QPushButton* save = find<QPushButton>("saveGeminiKey");
    QLineEdit* input = find<QLineEdit>("geminiKeyInput");
    for (const auto& [text, enabled] :
         {std::pair{"", false}, {"   ", false}, {" \t ", false}, {" k ", true}}) {
        input->setText(QString::fromUtf8(text));
        EXPECT_EQ(save->isEnabled(), enabled) << '"' << text << '"';
    }
}

TEST_F(ProviderSettings, ReturnDoesNothingTheEyeKeepsTheTextAndShowingAgainEmptiesTheFields) {
    type("gemini", "sk-typed");
    QTest::keyClick(find<QLineEdit>("geminiKeyInput"), Qt::Key_Return);
    EXPECT_TRUE(config.geminiAPIKey().isEmpty());
    EXPECT_EQ(find<QLineEdit>("geminiKeyInput")->text(), "sk-typed");
    EXPECT_TRUE(takeAlerts().isEmpty());

    QLineEdit* input = find<QLineEdit>("geminiKeyInput");
    EXPECT_EQ(input->echoMode(), QLineEdit::Password);
    click("showingGeminiKey");
    EXPECT_EQ(input->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(input->text(), "sk-typed");
    click("showingGeminiKey");
    EXPECT_EQ(input->echoMode(), QLineEdit::Password);
    EXPECT_EQ(input->text(), "sk-typed");

    type("deepseek", "sk-other");
    window.hide();
    window.show();
    for (const ProviderCase& c : kProviders)
        EXPECT_TRUE(find<QLineEdit>(c.lower + "KeyInput")->text().isEmpty());
}

TEST_F(ProviderSettings, RemoveHidesTheFeaturesOnlyForTheSelectedProvider) {
    ASSERT_TRUE(config.updateGeminiKey("sk-g"));
    ASSERT_TRUE(config.updateAnthropicKey("sk-a"));
    ASSERT_EQ(config.selectedProvider(), Provider::google);
    EXPECT_TRUE(shown("featuresBox"));

    click("deleteAnthropicKey");
    EXPECT_TRUE(config.isConfigured());
    EXPECT_TRUE(shown("featuresBox"));
    EXPECT_TRUE(shown("anthropicKeyEntry"));
    EXPECT_FALSE(shown("anthropicModelBlock"));

    click("deleteGeminiKey");
    EXPECT_FALSE(config.isConfigured());
    EXPECT_FALSE(shown("featuresBox"));
    EXPECT_EQ(config.selectedProvider(), Provider::google);
    EXPECT_TRUE(shown("geminiActiveBadge"));
    EXPECT_TRUE(store->items().isEmpty());
    EXPECT_TRUE(takeAlerts().isEmpty());
}

TEST_F(ProviderSettings, ChoosingAProviderWithoutAKeyMovesActiveAndHidesTheFeatures) {
    ASSERT_TRUE(config.updateGeminiKey("sk-g"));
    EXPECT_TRUE(shown("geminiActiveBadge"));
    EXPECT_TRUE(shown("geminiModelActiveBadge"));
    EXPECT_TRUE(shown("featuresBox"));

    click("anthropicProvider");
    EXPECT_EQ(config.selectedProvider(), Provider::anthropic);
    EXPECT_EQ(UserDefaults::standard().string(AIConfiguration::providerDefaultsKey), "anthropic");
    EXPECT_TRUE(shown("anthropicActiveBadge"));
    EXPECT_FALSE(shown("geminiActiveBadge"));
    EXPECT_FALSE(shown("geminiModelActiveBadge"));
    EXPECT_FALSE(shown("anthropicModelBlock"));
    EXPECT_TRUE(shown("geminiModelBlock"));
    EXPECT_FALSE(shown("featuresBox"));
    EXPECT_TRUE(find<QPushButton>("anthropicProvider")->isChecked());
}

// The screen never calls the AI service: the service follows the configuration by itself.
TEST_F(ProviderSettings, ModelChoiceRebuildsTheGeminiClientOnlyForGemini) {
    AICustomizerManager customizer(QDir::homePath() + "/style");
    AIService service(config, customizer);
    ASSERT_TRUE(config.updateGeminiKey("sk-g"));
    ASSERT_TRUE(config.updateAnthropicKey("sk-a"));
    LogCapture log;

    QComboBox* gemini = find<QComboBox>("geminiModelPicker");
    gemini->setFocus();
    QTest::keyClick(gemini, Qt::Key_Down);
    const auto chosen = allCases<AIConfiguration::GeminiModel>().value(gemini->currentIndex());
    EXPECT_EQ(config.selectedModel(), chosen);
    EXPECT_EQ(find<QLabel>("geminiModelDescription")->text(), description(chosen));
    EXPECT_EQ(log.lines, QStringList{"✅ AI Service: Initializing Gemini model " + displayName(chosen)});

    log.lines.clear();
    QComboBox* anthropic = find<QComboBox>("anthropicModelPicker");
    anthropic->setFocus();
    QTest::keyClick(anthropic, Qt::Key_Down);
    const auto claude = allCases<AIConfiguration::AnthropicModel>().value(anthropic->currentIndex());
    EXPECT_EQ(config.selectedAnthropicModel(), claude);
    EXPECT_EQ(UserDefaults::standard().string(AIConfiguration::anthropicModelDefaultsKey), toRaw(claude));
    EXPECT_EQ(find<QLabel>("anthropicModelDescription")->text(), description(claude));
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
}

TEST_F(ProviderSettings, ChangeKeyKeepsTheStoredKeyUntilANewOneIsSaved) {
    ASSERT_TRUE(config.updateGeminiKey("sk-old"));
    click("changeGeminiKey");
    EXPECT_TRUE(shown("geminiKeyEntry"));
    EXPECT_TRUE(shown("cancelGeminiKeyChange"));
    EXPECT_FALSE(shown("geminiConfiguredRow"));
    EXPECT_EQ(config.geminiAPIKey(), "sk-old");
    EXPECT_TRUE(config.isConfigured());
    EXPECT_TRUE(shown("featuresBox"));

    type("gemini", "half");
    click("cancelGeminiKeyChange");
    EXPECT_TRUE(shown("geminiConfiguredRow"));
    EXPECT_EQ(config.geminiAPIKey(), "sk-old");

    click("changeGeminiKey");
    EXPECT_TRUE(find<QLineEdit>("geminiKeyInput")->text().isEmpty());
    type("gemini", "sk-new");
    click("saveGeminiKey");
    EXPECT_EQ(config.geminiAPIKey(), "sk-new");
    EXPECT_TRUE(shown("geminiConfiguredRow"));
    EXPECT_FALSE(shown("cancelGeminiKeyChange"));
    EXPECT_EQ(takeAlerts().size(), 1);
}

// An unreachable keyring: the key serves this run, the writer is told so, and it lands nowhere on disk.
TEST_F(ProviderSettings, FailingKeyringWarnsAndStoresNothingInTheClear) {
    store->setFailure("The keyring is locked.");
    type("openai", "sk-secret-4711");
    click("saveOpenAIKey");
    EXPECT_EQ(config.openaiAPIKey(), "sk-secret-4711");
    const auto alerts = takeAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].first, "OpenAI API Key Not Stored");
    EXPECT_TRUE(alerts[0].second.contains("The keyring is locked."));
    EXPECT_TRUE(alerts[0].second.contains("until Quillory quits"));
    EXPECT_FALSE(alerts[0].second.contains("saved securely"));
    EXPECT_TRUE(store->items().isEmpty());

    UserDefaults::standard().sync();
    for (QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_FALSE(file.readAll().contains("sk-secret-4711")) << file.fileName().toStdString();
    }

    store->setFailure({});
    ASSERT_TRUE(config.updateDeepSeekKey("sk-d"));
    store->setFailure("No keyring answers.");
    click("deleteDeepSeekKey");
    EXPECT_EQ(takeAlerts(),
              (QList<std::pair<QString, QString>>{{"DeepSeek API Key Not Removed", "No keyring answers."}}));
}

TEST_F(ProviderSettings, PastedKeyWithALineBreakIsRefusedAndKept) {
    QLineEdit* input = find<QLineEdit>("anthropicKeyInput");
    input->setFocus();
    QGuiApplication::clipboard()->setText("sk-ant-1\nsk-ant-2");
    input->paste();
    const QString pasted = input->text();
    ASSERT_TRUE(pasted.contains(u'\n')) << pasted.toStdString();
    click("saveAnthropicKey");
    EXPECT_TRUE(config.anthropicAPIKey().isEmpty());
    EXPECT_TRUE(store->items().isEmpty());
    EXPECT_EQ(input->text(), pasted);
    const auto alerts = takeAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].first, "Anthropic API Key Not Saved");
    EXPECT_EQ(alerts[0].second, config.lastKeyError());
    EXPECT_TRUE(alerts[0].second.contains("refused"));
}
