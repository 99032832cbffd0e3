#pragma once

// The rewrite layout of the open scene (the frozen original beside a new draft a few words longer)
// and the AI panel's feedback on it, light and dark.
#include <QAction>
#include <QTextCursor>
#include <functional>

#include "App/QuilloryApp.h"
#include "RealisticLibrary.h"
#include "Support/ContentViewModelTestAccess.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/AI/AIRewriteFeedbackView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"

namespace quillory::screens {

inline void saveRewrite(QuilloryApp& app, QWidget& window,
                        const std::function<void(QWidget*, const QString&)>& save,
                        const std::function<void()>& settle) {
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
    auto* editor = window.findChild<SceneEditorView*>();
    if (!editor || !vm.selectedScene()) return;
    editor->findChild<QAction*>(QStringLiteral("rewriteAction"))->trigger();
    settle();
    HoverableTextView* text = editor->editor()->textView();
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    text->insertPlainText(QStringLiteral(" The gulls went quiet, and the keeper counted the boats twice."));
    // Stored before the pictures: a window opened fresh to compare shows the stored draft and its
    // counts, which otherwise wait for the autosave and lose the race on a loaded machine.
    editor->flushSave();
    settle();
    for (bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        save(&window, dark ? QStringLiteral("rewrite-layout-dark") : QStringLiteral("rewrite-layout-light"));
    }

    test::Internals::setRewriteFeedback(
        vm,
        AIReplies::RewriteFeedbackResponse{
            lengthenedReply(QStringLiteral(
                "The new draft moves faster and lands its ending, but the harbour has lost some of its "
                "weather.")),
            QStringLiteral("mixed"),
            {lengthenedReply(QStringLiteral("The opening line now starts in the action.")),
             lengthenedReply(QStringLiteral("The keeper's doubt is shown, not told."))},
            {lengthenedReply(QStringLiteral("The fog that framed the first paragraph is gone."))},
            {lengthenedReply(QStringLiteral("Bring back one image of the fog before the gulls.")),
             lengthenedReply(QStringLiteral("Read the last line aloud — it may be one beat too long."))}});
    for (bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        AIRewriteFeedbackView feedback(vm.assistant());
        feedback.resize(340, 640);
        feedback.show();
        settle();
        save(&feedback,
             dark ? QStringLiteral("rewrite-feedback-dark") : QStringLiteral("rewrite-feedback-light"));
    }
    app.appearance().setPreference(AppearancePreference::light);
    // The library as it was for whatever comes after.
    vm.editor().abandonRewrite(*vm.selectedScene());
    test::Internals::setRewriteFeedback(vm, std::nullopt);
    settle();
}

}  // namespace quillory::screens
