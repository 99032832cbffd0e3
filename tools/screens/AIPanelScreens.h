/*
 * Walks the AI panel and the brainstorming window through one scripted session per appearance and
 * saves a picture at each stop. CannedReplies is a small HTTP server on the same thread as the
 * widgets, so requests and answers move only while events are processed, which waitUntil sees to.
 * The usual step is to hold the server, trigger a tool, wait until its request is parked, save the
 * waiting picture, release, wait for the tool's busy flag to drop and save the result. Replies go
 * out by position alone, so the tools must be asked in the order of the list.
 */
#pragma once

// The AI panel's pictures: its set-up invitation, each tool before it is asked, while it waits and once
// it has answered or failed (the chat, the writing assistant with a Markdown reply, chapter drafting,
// the continuity check and critique, the dialogue helper) and the brainstorming window, light and dark.
// Replies come from a canned local server, never from a provider.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "Database/DatabaseManager.h"
#include "Pictures.h"
#include "Platform/KeychainStore.h"
#include "RealisticLibrary.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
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
#include <utility>

namespace quillory::screens {

// Answers every request on 127.0.0.1 with the next canned reply in the OpenAI chat shape.
class CannedReplies : public QObject {
  public:
    // Takes the replies in the order they will be asked for. Each successful answer uses up one of
    // them, and a canned failure uses up none.
    explicit CannedReplies(QStringList replies) : replies_(std::move(replies)) {
        // With no port given the system picks a free one, so runs side by side do not collide.
        // url() has to be read after this, since the port is unknown before.
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is drained. The
            // sockets remain children of server_ and are deleted with it.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort())); }
    // While holding, a request is read but answered only on release(): the screen stays waiting.
    void hold() { holding_ = true; }
    // Ends the hold and answers what was parked. The list is swapped out for an empty one before
    // the loop, so hasHeldRequest() is false again by the first answer. A socket that has been
    // deleted meanwhile reads as null through its QPointer and is passed over.
    void release() {
        holding_ = false;
        for (const QPointer<QTcpSocket>& socket : std::exchange(held_, {}))
            if (socket) answer(socket);
    }
    // True once a whole request, body included, has arrived during a hold. The waiting pictures
    // depend on this: by then the tool has really sent its question.
    bool hasHeldRequest() const { return !held_.isEmpty(); }
    // Replaces whatever replies were left; it does not add to them.
    void setReplies(QStringList replies) { replies_ = std::move(replies); }
    // Answers the next request with a provider's failure.
    void failNext(QByteArray body) { failure_ = std::move(body); }

  private:
    // Gathers one request, which may arrive in several pieces, and answers or parks it when
    // complete. The content is never examined, so a reply cannot depend on what was asked.
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        // The blank line ends the headers. Until it is there the body length is unknown, so the
        // bytes stay in the buffer for the next readyRead.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        qsizetype length = 0;
        // Header names are case-insensitive, hence the lower-casing. The prefix is 15 characters
        // long, and trimmed() drops the space before the number and the carriage return left by
        // splitting at the newline. Without such a header the length stays 0 and the request
        // counts as complete at the blank line.
        for (const QByteArray& line : buffer.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank-line marker itself. With the marker at 120 and a body of 300 bytes,
        // nothing happens until 424 bytes are in.
        if (buffer.size() < end + 4 + length) return;
        // This ends the life of the reference held in buffer, so it must not be used below this
        // line.
        buffers_.remove(socket);
        if (holding_)
            held_.append(socket);
        else
            answer(socket);
    }

    // Writes one complete response and closes. The failure is looked up here and not when the
    // request came in, so failNext() called during a hold also applies to the request already
    // parked.
    void answer(QTcpSocket* socket) {
        if (!failure_.isEmpty()) {
            // Taking the body out clears it, so exactly one request fails and the one after it
            // gets the next canned reply.
            const QByteArray body = std::exchange(failure_, {});
            socket->write(
                "HTTP/1.1 500 Internal Server Error\r\nContent-Type: application/json\r\n"
                "Connection: close\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body);
            // Closes only after the pending bytes have been written, so the response is not cut
            // short.
            socket->disconnectFromHost();
            return;
        }
        // An exhausted list gives a lone ellipsis instead of leaving the tool waiting. Successful
        // texts pass through lengthenedReply; failure bodies are sent as they are.
        const QString text = lengthenedReply(replies_.isEmpty() ? QStringLiteral("…") : replies_.takeFirst());
        const QByteArray body =
            QJsonDocument(QJsonObject{{"choices",
                                       QJsonArray{QJsonObject{{"message", QJsonObject{{"content", text}}}}}}})
                .toJson(QJsonDocument::Compact);
        // The length is counted on the encoded bytes and not on the characters: the ellipsis alone
        // is one character but three bytes in UTF-8.
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    // Replies still to be given, next one first.
    QStringList replies_;
    // Bytes of requests not yet complete, by socket; an entry goes as soon as its request is
    // whole.
    QHash<QTcpSocket*, QByteArray> buffers_;
    bool holding_ = false;
    QList<QPointer<QTcpSocket>> held_;
    // Body of the failure for the next answer; empty means answer normally.
    QByteArray failure_;
};

// Runs events until `done` holds or five seconds pass.
template <class Done>
void waitUntil(Done done) {
    // The condition is tested before any event runs, so one that already holds returns at once.
    // Running out of time is not reported: the caller carries on and saves whatever the screen
    // shows then.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Takes save(widget, name) and settle(milliseconds) from the caller. The dark pass comes second
// and nothing resets the appearance afterwards, so the caller gets it back dark.
template <class Save, class Settle>
void saveAIPanel(Save save, Settle settle, const std::function<void(bool dark)>& setAppearance) {
    // Each pass builds its own server, configuration, view model and panel, so replies used up and
    // the key blanked in the light pass do not reach the dark one. Only the shared database
    // carries over.
    for (const bool dark : {false, true}) {
        setAppearance(dark);
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        // One reply per successful request, in the order chat, assistant, continuity check,
        // critique, dialogue, brainstorm. The draft and the voice analysis are answered with
        // failures and therefore have no entry. A new successful request in the middle needs its
        // reply at the same place, or the later tools get the wrong text.
        CannedReplies server({
            writtenProse(QStringLiteral(
                "Maren's silence with Tobiah reads as stubbornness now. Let her answer him once — one line "
                "about her father — and the quiet after it will carry twice the weight.")),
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
        const QByteArray overloaded =
            R"({"error": {"message": "The model is overloaded right now. Please try again in a minute."}})";
        // The order of the declarations from here on matters: the service refers to the
        // configuration and customizer, the view model to the service and the panel to the view
        // model. Destruction runs in reverse, so each outlives what uses it.
        QTemporaryDir folder;
        AIConfiguration config(std::make_shared<InMemoryKeychainStore>());
        config.setSelectedProvider(AIConfiguration::AIProvider::openai);
        config.setOpenAIAPIKey(QStringLiteral("sk-screens-only"));
        config.saveConfiguration();
        AICustomizerManager customizer(folder.path());
        AIEndpoints endpoints;
        // All providers point at the local server, so a different selected provider would not
        // reach the network either. The answers have the OpenAI shape, though, which is why that
        // provider is selected above.
        endpoints.gemini = endpoints.anthropic = endpoints.openAI = endpoints.deepSeek = server.url();
        AIService service(config, customizer, endpoints);
        ContentViewModel vm(DatabaseManager::shared(), &service);
        vm.loadInitialDataNow();
        vm.setShowAIPanel(true);

        AIPanelView panel(vm);
        // As wide as the window gives it: a panel that asked for more would be cut off there.
        panel.setFixedWidth(380);
        panel.resize(380, 820);
        panel.show();
        settle(100);
        save(&panel, QStringLiteral("ai-panel-chat-empty") + suffix);
        auto* input = panel.findChild<QPlainTextEdit*>(QStringLiteral("chatInput"));
        input->setPlainText(writtenProse(QStringLiteral("Is the quiet between Maren and Tobiah working?")));
        // Held before the key press, so the answer cannot arrive ahead of the waiting picture.
        server.hold();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(input, &enter);
        // Fetched while chat is the current mode. This pointer and input are used until the mode
        // changes below and not after it.
        auto* chat = qobject_cast<AssistantChatView*>(panel.body());
        waitUntil([&] { return server.hasHeldRequest(); });
        save(&panel, QStringLiteral("ai-panel-chat-thinking") + suffix);
        server.release();
        // The flag is still set right after release(), because the answer has only been written to
        // the socket; the events run here bring it to the view.
        waitUntil([&] { return !chat->isThinking(); });
        save(&panel, QStringLiteral("ai-panel-chat") + suffix);
        {
            // No hold this time, as the waiting state is already pictured. Since waitUntil tests
            // first, this relies on the key press setting the thinking flag before sendEvent
            // returns.
            server.failNext(overloaded);
            input->setPlainText(QStringLiteral("And the last line of the chapter?"));
            QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(input, &again);
            waitUntil([&] { return !chat->isThinking(); });
            save(&panel, QStringLiteral("ai-panel-chat-error") + suffix);
        }

        vm.setAiPanelMode(ContentViewModel::AIPanelMode::assistant);
        settle(100);
        save(&panel, QStringLiteral("ai-panel-assistant-empty") + suffix);
        auto* assistant = qobject_cast<AIAssistantView*>(panel.body());
        // The place to develop, its field empty: its hint against the writer's typing.
        if (auto* tile = panel.findChild<QAbstractButton*>(QStringLiteral("modeButton_location"))) {
            tile->click();
            settle(100);
            save(&panel, QStringLiteral("ai-panel-assistant-location") + suffix);
            // Goes back to polishing, because the canned reply that comes next is a polished
            // passage.
            if (auto* back = panel.findChild<QAbstractButton*>(QStringLiteral("modeButton_polish")))
                back->click();
            settle(100);
        }
        server.hold();
        assistant->analyzeContent();
        waitUntil([&] { return server.hasHeldRequest(); });
        save(&panel, QStringLiteral("ai-panel-assistant-waiting") + suffix);
        server.release();
        waitUntil([&] { return !assistant->isLoading(); });
        save(&panel, QStringLiteral("ai-panel-assistant") + suffix);
        server.failNext(overloaded);
        assistant->analyzeContent();
        waitUntil([&] { return !assistant->isLoading(); });
        save(&panel, QStringLiteral("ai-panel-assistant-error") + suffix);

        vm.setAiPanelMode(ContentViewModel::AIPanelMode::draft);
        settle(100);
        // Looked up as a plain widget because the prompt may be a single-line or a multi-line
        // field; each kind gets a text that suits it.
        if (auto* prompt = panel.findChild<QWidget*>(QStringLiteral("authorPrompt"))) {
            if (auto* line = qobject_cast<QLineEdit*>(prompt))
                line->setText(typed(writtenTitle(QStringLiteral("Keep it quiet; end on the lamp."))));
            else if (auto* text = qobject_cast<QPlainTextEdit*>(prompt))
                text->setPlainText(
                    writtenProse(QStringLiteral("Maren finds the torn page and hides it from Tobiah.")));
        }
        settle(50);
        save(&panel, QStringLiteral("ai-panel-draft") + suffix);
        // A blueprint of two outline scenes linked to the chosen chapter; the draft held, then refused.
        if (const std::optional<Chapter> chapter = vm.selectedChapter(); chapter && chapter->id) {
            vm.outline().applyStructureTemplate(StructureTemplate::threeAct);
            // A copy of the first top-level item the template made; first() needs the list not to
            // be empty.
            const OutlineItem beat = vm.outline().topLevelItems().first();
            for (const char* synopsis : {"Maren finds the torn page in the keeper's log.",
                                         "She hides it from Tobiah and lights the lamp early."}) {
                if (std::optional<OutlineItem> scene = vm.outline().addScene(beat)) {
                    scene->synopsis = QString::fromUtf8(synopsis);
                    scene->linkedChapterId = chapter->id;
                    // The scene is a local copy, so the synopsis and the chapter link reach the
                    // outline only through this call.
                    vm.outline().updateOutlineItem(*scene);
                }
            }
            // Leaves the draft tool and comes back, so that it is entered again now that the
            // linked scenes exist.
            vm.setAiPanelMode(ContentViewModel::AIPanelMode::chat);
            settle(20);
            vm.setAiPanelMode(ContentViewModel::AIPanelMode::draft);
            settle(50);
            save(&panel, QStringLiteral("ai-panel-draft-blueprint") + suffix);
            auto* drafting = qobject_cast<AIDraftingView*>(panel.body());
            if (auto* write = panel.findChild<QPushButton*>(QStringLiteral("writeChapterButton"));
                drafting && write && write->isEnabled()) {
                server.hold();
                write->click();
                waitUntil([&] { return server.hasHeldRequest(); });
                save(&panel, QStringLiteral("ai-panel-draft-running") + suffix);
                // Set while the request is parked and before release(), which answers immediately.
                // The other way round, the draft would take the continuity check's reply.
                server.failNext(overloaded);
                server.release();
                waitUntil([&] { return !drafting->isDrafting(); });
                save(&panel, QStringLiteral("ai-panel-draft-failed") + suffix);
            } else {
                skip(QStringLiteral("ai-panel-draft-running") + suffix,
                     QStringLiteral("Write Chapter not enabled"));
            }
            // Empties the outline again, so the dark pass, working on the same shared database,
            // does not begin with these scenes.
            vm.outline().clearAllOutlineItems();
        } else {
            skip(QStringLiteral("ai-panel-draft-blueprint") + suffix, QStringLiteral("no chapter selected"));
        }

        vm.setAiPanelMode(ContentViewModel::AIPanelMode::analysis);
        settle(100);
        save(&panel, QStringLiteral("ai-panel-analysis-empty") + suffix);
        auto* analysis = qobject_cast<AIAnalysisView*>(panel.body());
        server.hold();
        panel.findChild<QPushButton*>(QStringLiteral("runContinuityCheck"))->click();
        waitUntil([&] { return server.hasHeldRequest(); });
        save(&panel, QStringLiteral("ai-panel-analysis-running") + suffix);
        server.release();
        waitUntil([&] { return !analysis->isAnalyzing(); });
        settle(50);
        save(&panel, QStringLiteral("ai-panel-analysis") + suffix);
        // The critique is a tab of the same view, so the analysis pointer stays good and its one
        // busy flag serves for both tools.
        panel.findChild<QPushButton*>(QStringLiteral("critiqueTab"))->click();
        settle(50);
        save(&panel, QStringLiteral("ai-panel-critique-empty") + suffix);
        server.hold();
        panel.findChild<QPushButton*>(QStringLiteral("generateCritique"))->click();
        waitUntil([&] { return server.hasHeldRequest(); });
        save(&panel, QStringLiteral("ai-panel-critique-waiting") + suffix);
        server.release();
        waitUntil([&] { return !analysis->isAnalyzing(); });
        settle(50);
        save(&panel, QStringLiteral("ai-panel-critique") + suffix);
        server.failNext(overloaded);
        panel.findChild<QPushButton*>(QStringLiteral("generateCritique"))->click();
        waitUntil([&] { return !analysis->isAnalyzing(); });
        save(&panel, QStringLiteral("ai-panel-critique-error") + suffix);

        vm.setAiPanelMode(ContentViewModel::AIPanelMode::dialogue);
        settle(100);
        auto* dialogue = qobject_cast<DialogueGeneratorView*>(panel.body());
        // Picks up to two speakers. With one character the loop runs once, with none not at all,
        // and a character without an id is passed over because the button's name is built from it:
        // id 7 gives participant_7.
        for (qsizetype i = 0; i < std::min<qsizetype>(2, vm.cast().characters().size()); ++i)
            if (const auto id = vm.cast().characters()[i].id)
                panel.findChild<QPushButton*>(QStringLiteral("participant_%1").arg(*id))->click();
        panel.findChild<QPlainTextEdit*>(QStringLiteral("topic"))
            ->setPlainText(writtenTitle(QStringLiteral("Whether the lamp should stay lit")));
        settle(50);
        // Empty refers to the script: the speakers and topic are already filled in.
        save(&panel, QStringLiteral("ai-panel-dialogue-empty") + suffix);
        server.hold();
        panel.findChild<QPushButton*>(QStringLiteral("generateScript"))->click();
        waitUntil([&] { return server.hasHeldRequest(); });
        save(&panel, QStringLiteral("ai-panel-dialogue-writing") + suffix);
        server.release();
        waitUntil([&] { return !dialogue->isGenerating(); });
        settle(50);
        save(&panel, QStringLiteral("ai-panel-dialogue") + suffix);
        server.failNext(overloaded);
        panel.findChild<QPushButton*>(QStringLiteral("generateScript"))->click();
        waitUntil([&] { return !dialogue->isGenerating(); });
        save(&panel, QStringLiteral("ai-panel-dialogue-error") + suffix);
        panel.findChild<QPushButton*>(QStringLiteral("profilerTab"))->click();
        auto* picker = panel.findChild<QComboBox*>(QStringLiteral("profileCharacter"));
        if (picker->count() > 1) {
            picker->setCurrentIndex(1);
            // Setting the index from code does not emit activated, which Qt keeps for a choice by
            // the user, so it is emitted by hand. Index 1 exists because the count was checked.
            Q_EMIT picker->activated(1);
        }
        settle(50);
        save(&panel, QStringLiteral("ai-panel-voice") + suffix);
        if (auto* analyze = panel.findChild<QPushButton*>(QStringLiteral("analyzeVoiceButton"));
            analyze && analyze->isVisible()) {
            server.hold();
            analyze->click();
            waitUntil([&] { return server.hasHeldRequest(); });
            save(&panel, QStringLiteral("ai-panel-voice-analyzing") + suffix);
            // The analysis is pictured waiting and then refused, so it uses up no reply and the
            // brainstorming ideas are still next in the list.
            server.failNext(overloaded);
            server.release();
            waitUntil([&] { return !dialogue->isAnalyzing(); });
            save(&panel, QStringLiteral("ai-panel-voice-error") + suffix);
        } else {
            skip(QStringLiteral("ai-panel-voice-analyzing") + suffix,
                 QStringLiteral("no character to profile"));
        }

        QWidget window;
        auto* windowLayout = new QVBoxLayout(&window);
        windowLayout->setContentsMargins(0, 0, 0, 0);
        // Created without a parent; adding it to the layout hands it to the window, which deletes
        // it at the end of the pass, before the view model it works on.
        auto* brainstorm = new BrainstormView(vm.assistant());
        windowLayout->addWidget(brainstorm);
        window.show();
        settle(50);
        save(&window, QStringLiteral("brainstorm-empty") + suffix);
        server.hold();
        window.findChild<QPushButton*>(QStringLiteral("generateIdeas"))->click();
        waitUntil([&] { return server.hasHeldRequest(); });
        save(&window, QStringLiteral("brainstorm-loading") + suffix);
        server.release();
        waitUntil([&] { return !brainstorm->isGenerating(); });
        settle(50);
        save(&window, QStringLiteral("brainstorm-ideas") + suffix);
        server.failNext(overloaded);
        window.findChild<QPushButton*>(QStringLiteral("generateIdeas"))->click();
        waitUntil([&] { return !brainstorm->isGenerating(); });
        save(&window, QStringLiteral("brainstorm-error") + suffix);

        // Has to come last, since the tools above need a key to send their requests. The next pass
        // sets the key again on a configuration of its own.
        config.setOpenAIAPIKey(QString());
        config.saveConfiguration();
        save(&panel, QStringLiteral("ai-panel-unconfigured") + suffix);
    }
}

}  // namespace quillory::screens
