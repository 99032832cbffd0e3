#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Support/TestSupport.h"
#include "Views/AI/AIAssistantView.h"
#include "Views/AI/AIPanelView.h"
#include "Views/AI/AssistantChatView.h"
#include "Views/Components/MarkdownView.h"
#include "Workspace/AIRequestFixture.h"

namespace quillory::test {

// The AI panel open beside nothing, on the small book of the AI request tests, with a key for the
// selected provider (OpenAI on the local fake server).
class AIPanelTest : public AIRequestTest {
  protected:
    using Mode = ContentViewModel::AIPanelMode;

    AIPanelTest() {
        aiConfig.saveConfiguration();
        model.setShowAIPanel(true);
        panel = std::make_unique<AIPanelView>(model);
        panel->resize(380, 760);
        panel->show();
        drainEvents();
    }

    void selectScene(const Scene& s) { Internals::setSelectedScene(model, s); }

    template <class W>
    W* find(const QString& name) const {
        return panel->findChild<W*>(name);
    }
    QString bodyName() const {
        return panel->body() ? panel->body()->objectName() : QStringLiteral("<none>");
    }
    AssistantChatView* chat() const { return qobject_cast<AssistantChatView*>(panel->body()); }
    AIAssistantView* assistant() const { return qobject_cast<AIAssistantView*>(panel->body()); }

    void choose(Mode mode) {
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("modeBarButton_") + toRaw(mode)),
                          Qt::LeftButton);
        drainEvents();
    }
    void click(const QString& name) {
        auto* button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    }
    // Types into the chat's field and presses Return.
    void ask(const QString& text) {
        auto* input = find<QPlainTextEdit>(QStringLiteral("chatInput"));
        input->setPlainText(text);
        QTest::keyClick(input, Qt::Key_Return);
        drainEvents();
    }
    // Runs events until the service has no request running.
    bool idle() {
        return QTest::qWaitFor([&] { return !service.isProcessing(); }, 10000);
    }

    std::unique_ptr<AIPanelView> panel;
};

}  // namespace quillory::test
