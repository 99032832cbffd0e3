#include "ViewModels/AIArea.h"

#include "ViewModels/ContentViewModel.h"

namespace quillory {

AIArea& ContentViewModel::assistant() const {
    if (!assistant_) assistant_ = new AIArea(const_cast<ContentViewModel&>(*this));
    return *assistant_;
}

namespace {

// The panel's name of a view model field, none for a field the panel does not show.
std::optional<AIArea::Field> areaField(ContentViewModel::Field field) {
    using F = ContentViewModel::Field;
    switch (field) {
        case F::characters:
            return AIArea::Field::characters;
        case F::selectedManuscript:
            return AIArea::Field::selectedManuscript;
        case F::selectedChapter:
            return AIArea::Field::selectedChapter;
        case F::selectedScene:
            return AIArea::Field::selectedScene;
        case F::showAIPanel:
            return AIArea::Field::showAIPanel;
        case F::continuityIssues:
            return AIArea::Field::continuityIssues;
        case F::rewriteFeedback:
            return AIArea::Field::rewriteFeedback;
        case F::isAnalyzingRewrite:
            return AIArea::Field::isAnalyzingRewrite;
        case F::rewriteFeedbackError:
            return AIArea::Field::rewriteFeedbackError;
        default:
            return std::nullopt;
    }
}

}  // namespace

AIArea::AIArea(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
    connect(&viewModel, &ContentViewModel::changed, this, [this](ContentViewModel::Field field) {
        if (const std::optional<Field> own = areaField(field)) Q_EMIT changed(*own);
    });
}

const QList<Character>& AIArea::characters() const {
    return viewModel_.characters();
}

const std::optional<Manuscript>& AIArea::selectedManuscript() const {
    return viewModel_.selectedManuscript();
}

const std::optional<Chapter>& AIArea::selectedChapter() const {
    return viewModel_.selectedChapter();
}

const std::optional<Scene>& AIArea::selectedScene() const {
    return viewModel_.selectedScene();
}

bool AIArea::showAIPanel() const {
    return viewModel_.showAIPanel();
}

void AIArea::setShowAIPanel(bool value) {
    viewModel_.setShowAIPanel(value);
}

const QList<AIReplies::ContinuityIssue>& AIArea::continuityIssues() const {
    return viewModel_.continuityIssues();
}

const std::optional<AIReplies::RewriteFeedbackResponse>& AIArea::rewriteFeedback() const {
    return viewModel_.rewriteFeedback();
}

bool AIArea::isAnalyzingRewrite() const {
    return viewModel_.isAnalyzingRewrite();
}

const std::optional<QString>& AIArea::rewriteFeedbackError() const {
    return viewModel_.rewriteFeedbackError();
}

std::exception_ptr AIArea::error() const {
    return viewModel_.error();
}

QFuture<QList<AIReplies::ContinuityIssue>> AIArea::analyzeContinuityForSelectedChapter() {
    return viewModel_.analyzeContinuityForSelectedChapter();
}

QFuture<QString> AIArea::critiqueSelectedChapter() {
    return viewModel_.critiqueSelectedChapter();
}

QFuture<QStringList> AIArea::generateBrainstormingIdeas() {
    return viewModel_.generateBrainstormingIdeas();
}

QFuture<Character> AIArea::analyzeVoice(const Character& character, const std::optional<QString>& sample) {
    return viewModel_.analyzeVoice(character, sample);
}

QFuture<QString> AIArea::generateDialogue(const QList<Character>& characters, const QString& context,
                                          const QString& topic) {
    return viewModel_.generateDialogue(characters, context, topic);
}

QFuture<QString> AIArea::askWritingAssistant(AIMode mode, const std::optional<QString>& question) {
    return viewModel_.askWritingAssistant(mode, question);
}

QFuture<QString> AIArea::chatWithAssistant(const QList<AIReplies::ChatMessage>& history) {
    return viewModel_.chatWithAssistant(history);
}

QFuture<QString> AIArea::draftChapterIntoSelectedScene(const QList<OutlineItem>& blueprintScenes,
                                                       const QString& customPrompt,
                                                       const std::function<void(const QString&)>& status) {
    return viewModel_.draftChapterIntoSelectedScene(blueprintScenes, customPrompt, status);
}

bool AIArea::appendTextToScene(qint64 sceneId, const QString& text, const QString& separator) {
    return viewModel_.appendTextToScene(sceneId, text, separator);
}

QList<OutlineItem> AIArea::chapterBlueprint(qint64 chapterId) const {
    return viewModel_.chapterBlueprint(chapterId);
}

}  // namespace quillory

#include "moc_AIArea.cpp"
