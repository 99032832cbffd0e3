#pragma once

// The AI panel's pictures: its set-up invitation, a chat of two turns, the writing assistant with a
// Markdown reply, chapter drafting, the continuity check and critique, the dialogue helper and the
// brainstorming window, light and dark. Replies come from a canned local server, never from a provider.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "Database/DatabaseManager.h"
#include "Platform/KeychainStore.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/AI/AIAnalysisView.h"
#include "Views/AI/AIAssistantView.h"
#include "Views/AI/AIDraftingView.h"
#include "Views/AI/AIPanelView.h"
#include "Views/AI/AssistantChatView.h"
#include "Views/AI/BrainstormView.h"
#include "Views/AI/DialogueGeneratorView.h"

#include <QComboBox>
#include <QVBoxLayout>

#include <functional>

namespace quillory::screens {

// Answers every request on 127.0.0.1 with the next canned reply in the OpenAI chat shape.
class CannedReplies : public QObject {
  public:
    explicit CannedReplies(QStringList replies) : replies_(std::move(replies)) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort())); }

  private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        qsizetype length = 0;
        for (const QByteArray& line : buffer.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length) return;
        const QString text = replies_.isEmpty() ? QStringLiteral("…") : replies_.takeFirst();
        const QByteArray body =
            QJsonDocument(QJsonObject{{"choices",
                                       QJsonArray{QJsonObject{{"message", QJsonObject{{"content", text}}}}}}})
                .toJson(QJsonDocument::Compact);
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
        buffers_.remove(socket);
    }

    QTcpServer server_;
    QStringList replies_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

// Runs events until `done` holds or five seconds pass.
template <class Done>
void waitUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

template <class Save, class Settle>
void saveAIPanel(Save save, Settle settle, const std::function<void(bool dark)>& setAppearance) {
    for (const bool dark : {false, true}) {
        setAppearance(dark);
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        CannedReplies server({
            QStringLiteral("Maren's silence with Tobiah reads as stubbornness now. Let her answer him once — "
                           "one line about her father — and the quiet after it will carry twice the weight."),
            QStringLiteral(
                "## Polished passage\n\nThe lamp had not gone out in *ninety* years, and Maren did "
                "not mean to be the one who let it.\n\n### What changed\n\n- **Tighter rhythm:** "
                "\"intend to be\" became \"mean to be\".\n- ~~had never once~~ trimmed to keep the "
                "sentence moving.\n- Keep `Sable coast` consistent with chapter two."),
            QStringLiteral(
                R"({"issues": [{"segment": "her grey eyes caught the lamplight", "issueDescription": "Maren's )"
                R"(eyes are green in her character notes.", "severity": "High"}, {"segment": "three days' )"
                R"(walk to the harbour", "issueDescription": "The harbour is an hour away in the location )"
                R"(notes.", "severity": "medium"}, {"segment": "Tobiah laughed", "issueDescription": "He is )"
                R"(described as never laughing.", "severity": "low"}]})"),
            QStringLiteral(
                "## Pacing\n\nThe opening lingers on the lamp before anything is at stake. Move "
                "Tobiah's arrival up a page.\n\n**Character:** Maren's silence works; give her one "
                "line that costs her something."),
            QStringLiteral("MAREN: You came back.\nTOBIAH: The lamp needed a keeper.\nMAREN: It had one.\n"
                           "TOBIAH: Then it needed two."),
            QStringLiteral(
                R"({"ideas": ["Tobiah finds the keeper's log and a page torn from the night Maren's father )"
                R"(drowned.", "A storm cuts the island off; the lamp fails for the first time in ninety years.", )"
                R"("Maren learns the harbour master has been paying Tobiah to watch her.", "A ship answers the )"
                R"(lamp's signal with one that has not been used since the war.", "Maren decides to leave )"
                R"(the island and teaches Tobiah to keep the lamp."]})"),
        });
        QTemporaryDir folder;
        AIConfiguration config(std::make_shared<InMemoryKeychainStore>());
        config.setSelectedProvider(AIConfiguration::AIProvider::openai);
        config.setOpenAIAPIKey(QStringLiteral("sk-screens-only"));
        config.saveConfiguration();
        AICustomizerManager customizer(folder.path());
        AIEndpoints endpoints;
        endpoints.gemini = endpoints.anthropic = endpoints.openAI = endpoints.deepSeek = server.url();
        AIService service(config, customizer, endpoints);
        ContentViewModel vm(DatabaseManager::shared(), &service);
        vm.loadInitialDataNow();
        vm.setShowAIPanel(true);

        AIPanelView panel(vm);
        panel.resize(380, 820);
        panel.show();
        settle(100);
        auto* input = panel.findChild<QPlainTextEdit*>(QStringLiteral("chatInput"));
        input->setPlainText(QStringLiteral("Is the quiet between Maren and Tobiah working?"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(input, &enter);
        auto* chat = qobject_cast<AssistantChatView*>(panel.body());
        save(&panel, QStringLiteral("ai-panel-chat-thinking") + suffix);
        waitUntil([&] { return !chat->isThinking(); });
        save(&panel, QStringLiteral("ai-panel-chat") + suffix);

        vm.setAiPanelMode(ContentViewModel::AIPanelMode::assistant);
        settle(100);
        save(&panel, QStringLiteral("ai-panel-assistant-empty") + suffix);
        auto* assistant = qobject_cast<AIAssistantView*>(panel.body());
        assistant->analyzeContent();
        waitUntil([&] { return !assistant->isLoading(); });
        save(&panel, QStringLiteral("ai-panel-assistant") + suffix);

        vm.setAiPanelMode(ContentViewModel::AIPanelMode::draft);
        settle(100);
        if (auto* prompt = panel.findChild<QWidget*>(QStringLiteral("authorPrompt"))) {
            if (auto* line = qobject_cast<QLineEdit*>(prompt))
                line->setText(QStringLiteral("Keep it quiet; end on the lamp."));
            else if (auto* text = qobject_cast<QPlainTextEdit*>(prompt))
                text->setPlainText(QStringLiteral("Maren finds the torn page and hides it from Tobiah."));
        }
        settle(50);
        save(&panel, QStringLiteral("ai-panel-draft") + suffix);

        vm.setAiPanelMode(ContentViewModel::AIPanelMode::analysis);
        settle(100);
        save(&panel, QStringLiteral("ai-panel-analysis-empty") + suffix);
        auto* analysis = qobject_cast<AIAnalysisView*>(panel.body());
        panel.findChild<QPushButton*>(QStringLiteral("runContinuityCheck"))->click();
        waitUntil([&] { return !analysis->isAnalyzing(); });
        settle(50);
        save(&panel, QStringLiteral("ai-panel-analysis") + suffix);
        panel.findChild<QPushButton*>(QStringLiteral("critiqueTab"))->click();
        panel.findChild<QPushButton*>(QStringLiteral("generateCritique"))->click();
        waitUntil([&] { return !analysis->isAnalyzing(); });
        settle(50);
        save(&panel, QStringLiteral("ai-panel-critique") + suffix);

        vm.setAiPanelMode(ContentViewModel::AIPanelMode::dialogue);
        settle(100);
        auto* dialogue = qobject_cast<DialogueGeneratorView*>(panel.body());
        for (qsizetype i = 0; i < std::min<qsizetype>(2, vm.characters().size()); ++i)
            if (const auto id = vm.characters()[i].id)
                panel.findChild<QPushButton*>(QStringLiteral("participant_%1").arg(*id))->click();
        panel.findChild<QPlainTextEdit*>(QStringLiteral("topic"))
            ->setPlainText(QStringLiteral("Whether the lamp should stay lit"));
        settle(50);
        save(&panel, QStringLiteral("ai-panel-dialogue-empty") + suffix);
        panel.findChild<QPushButton*>(QStringLiteral("generateScript"))->click();
        waitUntil([&] { return !dialogue->isGenerating(); });
        settle(50);
        save(&panel, QStringLiteral("ai-panel-dialogue") + suffix);
        panel.findChild<QPushButton*>(QStringLiteral("profilerTab"))->click();
        auto* picker = panel.findChild<QComboBox*>(QStringLiteral("profileCharacter"));
        if (picker->count() > 1) {
            picker->setCurrentIndex(1);
            Q_EMIT picker->activated(1);
        }
        settle(50);
        save(&panel, QStringLiteral("ai-panel-voice") + suffix);

        QWidget window;
        auto* windowLayout = new QVBoxLayout(&window);
        windowLayout->setContentsMargins(0, 0, 0, 0);
        auto* brainstorm = new BrainstormView(vm);
        windowLayout->addWidget(brainstorm);
        window.show();
        settle(50);
        save(&window, QStringLiteral("brainstorm-empty") + suffix);
        window.findChild<QPushButton*>(QStringLiteral("generateIdeas"))->click();
        save(&window, QStringLiteral("brainstorm-loading") + suffix);
        waitUntil([&] { return !brainstorm->isGenerating(); });
        settle(50);
        save(&window, QStringLiteral("brainstorm-ideas") + suffix);

        config.setOpenAIAPIKey(QString());
        config.saveConfiguration();
        save(&panel, QStringLiteral("ai-panel-unconfigured") + suffix);
    }
}

}  // namespace quillory::screens
