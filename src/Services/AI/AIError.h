#pragma once

#include <QString>

#include "Platform/FailureWords.h"
#include "Platform/QuilloryError.h"

namespace quillory {

// The error of every AI operation; its message is the text the user sees.
class AIError : public QuilloryError {
  public:
    enum class Kind { invalidResponse, apiError, notConfigured, emptyResponse };

    static AIError invalidResponse(const QString& text) {
        return AIError(Kind::invalidResponse, text, FailureWords::invalidResponseDescription(text));
    }
    // The writer reads the text in words: one prefix, a provider's reply as its message or a sentence.
    static AIError apiError(const QString& text) {
        return AIError(Kind::apiError, text, FailureWords::apiErrorDescription(text));
    }
    // A provider's refusal whose words come from its whole reply (`text` keeps only its start).
    static AIError providerRefusal(const QString& text, int status, const QString& wholeBody) {
        return AIError(Kind::apiError, text,
                       QStringLiteral("API error: ") + FailureWords::providerFailure(status, wholeBody));
    }
    static AIError notConfigured() {
        return AIError(Kind::notConfigured, QString(),
                       QStringLiteral("AI service is not configured. Please add an API key in AI Settings."));
    }
    static AIError emptyResponse() {
        return AIError(Kind::emptyResponse, QString(),
                       QStringLiteral("Received empty response from AI service."));
    }

    Kind kind() const { return kind_; }
    // The text carried by invalidResponse and apiError; empty for the other kinds.
    const QString& text() const { return text_; }

    bool operator==(const AIError& other) const { return kind_ == other.kind_ && text_ == other.text_; }

  private:
    AIError(Kind kind, QString text, const QString& description)
        : QuilloryError(description), kind_(kind), text_(std::move(text)) {}
    Kind kind_;
    QString text_;
};

// A 200 reply whose body is not the JSON shape the provider promises. Passed on as it is, not as an
// AIError, so the user sees the decoder's own words.
class ReplyFormatError : public QuilloryError {
  public:
    ReplyFormatError()
        : QuilloryError(QStringLiteral("The data couldn’t be read because it isn’t in the correct format.")) {
    }
};

// The request never got an HTTP answer: no connection, time-out, or a broken transfer.
class TransportError : public QuilloryError {
  public:
    using QuilloryError::QuilloryError;
};

}  // namespace quillory
