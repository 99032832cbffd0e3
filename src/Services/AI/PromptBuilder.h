#pragma once

#include <QString>

#include "Services/AI/AICustomizerConfig.h"
#include "Services/AI/AIMode.h"

namespace quillory {

// Turns the response-style settings into one instruction line per setting, put in front of a
// writing-assistance prompt. Holds its own copy of the settings.
class PromptBuilder {
  public:
    explicit PromptBuilder(const AICustomizerConfig& config) : config_(config) {}

    // The instruction block, a blank line, then basePrompt unchanged. Every mode gets the same block.
    QString buildPrompt(AIMode mode, const QString& basePrompt) const;

  private:
    QString genreInstruction() const;

    AICustomizerConfig config_;
};

}  // namespace quillory
