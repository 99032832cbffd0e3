/*
 * Gives the AI panel one object to read and watch while the state stays with the view model and
 * its cast and editor areas. Getters read through to those owners on every call, so no copy here
 * can go stale. The constructor's connections turn the owners' change signals into this area's
 * own.
 */
#include "ViewModels/AIArea.h"

#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"

namespace quillory {

AIArea& ContentViewModel::assistant() const {
    // Built on first use and parented to the view model, which deletes it; nothing else may. The
    // cast lets this const accessor hand over the mutable reference the constructor needs.
    if (!assistant_) assistant_ = new AIArea(const_cast<ContentViewModel&>(*this));
    return *assistant_;
}

AIArea::AIArea(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
    QUILLORY_AREA_RELAY_FROM(viewModel.cast(), QUILLORY_AI_FROM_CAST);
    QUILLORY_AREA_RELAY(viewModel, QUILLORY_AI_FROM_VIEW_MODEL);
    QUILLORY_AREA_RELAY_FROM(viewModel.editor(), QUILLORY_AI_FROM_EDITOR);
}

QUILLORY_AREA_FIELD_NAMES(AIArea, QUILLORY_AI_FIELDS, QUILLORY_AI_RELAYED)

const QList<Character>& AIArea::characters() const {
    return viewModel_.cast().characters();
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
    // Emits nothing itself: `changed(Field::showAIPanel)` follows only when the view model
    // announces its own field.
    viewModel_.setShowAIPanel(value);
}

const std::optional<AIReplies::RewriteFeedbackResponse>& AIArea::rewriteFeedback() const {
    return viewModel_.editor().rewriteFeedback();
}

bool AIArea::isAnalyzingRewrite() const {
    return viewModel_.editor().isAnalyzingRewrite();
}

const std::optional<QString>& AIArea::rewriteFeedbackError() const {
    return viewModel_.editor().rewriteFeedbackError();
}

std::exception_ptr AIArea::error() const {
    // Has no entry in the relayed lists, so `changed` never reports a new error; read it after a
    // failure.
    return viewModel_.error();
}

}  // namespace quillory

#include "moc_AIArea.cpp"
