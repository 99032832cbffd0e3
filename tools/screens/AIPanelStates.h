/*
 * Takes one main window through the AI tools four times, once for each pairing of two appearances
 * and two sizes, and saves the whole window at each stop. The window and its view model live
 * through all the rounds, so what a round leaves in them would show in the next one's empty
 * pictures. That is why the issues and the feedback are cleared and the panel is closed on the
 * way. Each request gets its reply set just beforehand, so the order of the tools does not matter
 * to the server.
 */
#pragma once

// The AI panel open in the main window at the minimum and default sizes: each tool before it is asked
// and once it has answered, light and dark. Replies come from the canned local server.
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "App/MainWindow.h"
#include "App/QuilloryApp.h"
#include "FakeAI.h"
#include "Support/ContentViewModelTestAccess.h"
#include "Views/AI/AIAnalysisView.h"
#include "Views/AI/AIAssistantView.h"
#include "Views/AI/AssistantChatView.h"
#include "Views/AI/DialogueGeneratorView.h"

namespace quillory::screens {

// Expects a running application, whose appearance it changes and sets to light at the end,
// whatever it was before.
inline void saveAIPanelInWindow(QuilloryApp& app) {
    using Mode = ContentViewModel::AIPanelMode;
    // Declared before the window, so the view model it holds is still there when the window is
    // destroyed.
    FakeAI ai;
    ContentViewModel& vm = *ai.vm;
    MainWindow window(vm);
    window.show();
    settle();
    for (const bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        for (const QSize size : {QSize(1000, 700), QSize(1280, 820)}) {
            // Keeps the rounds from overwriting each other: the first chat picture in light is
            // ai-window-chat-empty-light followed by the size.
            const QString suffix =
                (dark ? QStringLiteral("-dark") : QStringLiteral("-light")) + sizeSuffix(size);
            // Resized while the panel is closed, so it opens into a window that already has its
            // final size.
            window.resize(size);
            vm.setAiPanelMode(Mode::chat);
            vm.setShowAIPanel(true);
            settle(100);
            auto picture = [&](const QString& name) {
                savePicture(&window, QStringLiteral("ai-window-") + name + suffix);
            };
            // Looks the panel up at each call instead of keeping a pointer, because the mode
            // changes and the panel is closed and reopened between rounds. Call it after the mode
            // has been set, or the cast to the tool's view does not fit.
            auto body = [&] { return window.findChild<AIPanelView*>()->body(); };

            picture(QStringLiteral("chat-empty"));
            ai.server.setReplies({QStringLiteral(
                "Let Maren answer him once — one line about her father — and the quiet after it will carry "
                "twice the weight.")});
            auto* input = window.findChild<QPlainTextEdit*>(QStringLiteral("chatInput"));
            input->setPlainText(QStringLiteral("Is the quiet between Maren and Tobiah working?"));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(input, &enter);
            auto* chat = qobject_cast<AssistantChatView*>(body());
            // There is no hold here, so this waits only if the key press has already set the flag;
            // the same goes for the busy flags of the tools below.
            waitUntil([&] { return !chat->isThinking(); });
            settle(50);
            picture(QStringLiteral("chat"));

            vm.setAiPanelMode(Mode::assistant);
            settle(50);
            picture(QStringLiteral("assistant-empty"));
            ai.server.setReplies({QStringLiteral(
                "## Polished passage\n\nThe lamp had not gone out in *ninety* years, and Maren did not mean "
                "to be the one who let it.\n\n- **Tighter rhythm:** \"intend to be\" became \"mean to "
                "be\".")});
            auto* assistant = qobject_cast<AIAssistantView*>(body());
            assistant->analyzeContent();
            waitUntil([&] { return !assistant->isLoading(); });
            settle(50);
            picture(QStringLiteral("assistant"));

            vm.setAiPanelMode(Mode::analysis);
            settle(50);
            picture(QStringLiteral("analysis-empty"));
            ai.server.setReplies({QStringLiteral(
                R"({"issues": [{"segment": "her grey eyes caught the lamplight", "issueDescription": "Maren's )"
                R"(eyes are green in her character notes.", "severity": "High"}, {"segment": "Tobiah laughed", )"
                R"("issueDescription": "He is described as never laughing.", "severity": "low"}]})")});
            auto* analysis = qobject_cast<AIAnalysisView*>(body());
            window.findChild<QPushButton*>(QStringLiteral("runContinuityCheck"))->click();
            waitUntil([&] { return !analysis->isAnalyzing(); });
            settle(50);
            picture(QStringLiteral("analysis"));
            // The next window size starts from no issues again.
            test::Internals::setContinuityIssues(vm, {});

            vm.setAiPanelMode(Mode::dialogue);
            settle(50);
            picture(QStringLiteral("dialogue-empty"));
            ai.server.setReplies({QStringLiteral(
                "MAREN: You came back.\nTOBIAH: The lamp needed a keeper.\nMAREN: It had one.")});
            auto* dialogue = qobject_cast<DialogueGeneratorView*>(body());
            // At most two speakers, fewer when the book has fewer characters or one has no id.
            for (qsizetype i = 0; i < std::min<qsizetype>(2, vm.cast().characters().size()); ++i)
                if (const auto id = vm.cast().characters()[i].id)
                    window.findChild<QPushButton*>(QStringLiteral("participant_%1").arg(*id))->click();
            window.findChild<QPlainTextEdit*>(QStringLiteral("topic"))
                ->setPlainText(QStringLiteral("Whether the lamp should stay lit"));
            window.findChild<QPushButton*>(QStringLiteral("generateScript"))->click();
            waitUntil([&] { return !dialogue->isGenerating(); });
            settle(50);
            picture(QStringLiteral("dialogue"));

            // Only the untouched draft tool is pictured; nothing is sent, so no reply is set.
            vm.setAiPanelMode(Mode::draft);
            settle(50);
            picture(QStringLiteral("draft-empty"));

            vm.setAiPanelMode(Mode::feedback);
            settle(50);
            picture(QStringLiteral("feedback-empty"));
            // The feedback is put straight into the view model, without a request. Its texts are
            // therefore lengthened here, while the verdict stays the bare word.
            test::Internals::setRewriteFeedback(
                vm,
                AIReplies::RewriteFeedbackResponse{
                    lengthenedReply(QStringLiteral("The new draft moves faster and lands its ending.")),
                    QStringLiteral("better"),
                    {lengthenedReply(QStringLiteral("The opening line now starts in the action."))},
                    {lengthenedReply(QStringLiteral("The fog that framed the first paragraph is gone."))},
                    {lengthenedReply(QStringLiteral("Bring back one image of the fog before the gulls."))}});
            settle(50);
            picture(QStringLiteral("feedback"));
            // Without this the next round's feedback-empty picture would show the feedback just
            // set.
            test::Internals::setRewriteFeedback(vm, std::nullopt);
            // Closed so that the next round opens it afresh at its own size.
            vm.setShowAIPanel(false);
            settle();
        }
    }
    // The last rounds were dark, so light is put back for whatever is drawn next.
    app.appearance().setPreference(AppearancePreference::light);
    settle();
}

}  // namespace quillory::screens
