#pragma once

// A view model on the shared library whose AI service talks to a canned local server, for the AI
// screens' waiting, answered and refused states.
#include <QTemporaryDir>

#include <memory>

#include "AIPanelScreens.h"
#include "Database/DatabaseManager.h"
#include "Platform/KeychainStore.h"
#include "Services/AI/AIConfiguration.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "ViewModels/ContentViewModel.h"

namespace quillory::screens {

struct FakeAI {
    explicit FakeAI(QStringList replies = {})
        : server(std::move(replies)),
          config(std::make_shared<InMemoryKeychainStore>()),
          customizer(folder.path()) {
        config.setSelectedProvider(AIConfiguration::AIProvider::openai);
        config.setOpenAIAPIKey(QStringLiteral("sk-screens-only"));
        config.saveConfiguration();
        AIEndpoints endpoints;
        endpoints.gemini = endpoints.anthropic = endpoints.openAI = endpoints.deepSeek = server.url();
        service = std::make_unique<AIService>(config, customizer, endpoints);
        vm = std::make_unique<ContentViewModel>(DatabaseManager::shared(), service.get());
        vm->loadInitialDataNow();
    }

    // What a provider answers when it refuses.
    static QByteArray refusal() {
        return R"({"error": {"message": "You exceeded your current quota. Check your plan and billing details."}})";
    }

    CannedReplies server;
    QTemporaryDir folder;
    AIConfiguration config;
    AICustomizerManager customizer;
    std::unique_ptr<AIService> service;
    std::unique_ptr<ContentViewModel> vm;
};

}  // namespace quillory::screens
