#pragma once

// The AI panel's pictures: its set-up invitation, a chat of two turns and the writing assistant with
// a Markdown reply, light and dark. Replies come from a canned local server, never from a provider.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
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
#include "Views/AI/AIAssistantView.h"
#include "Views/AI/AIPanelView.h"
#include "Views/AI/AssistantChatView.h"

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

        config.setOpenAIAPIKey(QString());
        config.saveConfiguration();
        save(&panel, QStringLiteral("ai-panel-unconfigured") + suffix);
    }
}

}  // namespace quillory::screens
