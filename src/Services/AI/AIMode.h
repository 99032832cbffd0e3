#pragma once

namespace quillory {

// The kind of a writing-assistance request; it picks the base prompt.
enum class AIMode { question, polish, plot, character, consistency, location };

}  // namespace quillory
