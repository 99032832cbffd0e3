/*
 * Stages the desk's awkward moments and hands each picture to the caller's `save` under a name
 * ending in "-light" or "-dark". `saveDeskEdges` reads the app's view model, builds the views
 * itself and calls `settle` between steps, so that lookups find what the last step opened. Speech
 * patterns it writes and the words Replace All changes stay in the library afterwards.
 */
#pragma once

// The writing desk's questions and menus: replacing a voice profile, the spelling menu over a marked
// word (the cast's names unmarked), the library that cannot be opened, and the version Replace All
// keeps; light and dark.
#include <QAbstractButton>
#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

#include "App/QuilloryApp.h"
#include "Platform/SpellChecker.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/AI/DialogueGeneratorView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextController.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Revisions/VersionHistoryView.h"

namespace quillory::screens {

// `save` is given widgets that live only for the current pass, so it must be done with them when
// it returns.
inline void saveDeskEdges(QuilloryApp& app, QWidget& window,
                          const std::function<void(QWidget*, const QString&)>& save,
                          const std::function<void()>& settle) {
    ContentViewModel& vm = app.viewModel();
    // A `return` inside `draw` ends only that pass; the other appearance is still drawn. Light is
    // set again at the end, so code between stagings runs in light.
    const auto each = [&](const std::function<void(bool dark, const QString& suffix)>& draw) {
        for (bool dark : {false, true}) {
            app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
            settle();
            draw(dark, dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
        }
        app.appearance().setPreference(AppearancePreference::light);
    };

    // The voice question: a character whose speech patterns are written.
    if (!vm.cast().characters().isEmpty()) {
        Character profiled = vm.cast().characters().first();
        // There must be patterns for the question to be about replacing them; a character who has
        // some keeps them. If the update returns nothing, the local copy serves, since only its id
        // is used below.
        if (!profiled.speechPatterns || profiled.speechPatterns->isEmpty()) {
            profiled.speechPatterns =
                QStringLiteral("Short sentences; never swears; calls everyone \"friend\".");
            if (const auto stored = vm.cast().updateCharacter(profiled)) profiled = *stored;
            settle();
        }
        each([&](bool, const QString& suffix) {
            DialogueGeneratorView view(vm.assistant(), &window);
            view.resize(500, 600);
            view.show();
            settle();
            if (auto* tab = view.findChild<QAbstractButton*>(QStringLiteral("profilerTab"))) tab->click();
            auto* picker = view.findChild<QComboBox*>(QStringLiteral("profileCharacter"));
            // `findData` gives -1 for an id that is not in the picker, and a missing picker is
            // given the same value, so one test covers both.
            const int at = picker ? picker->findData(QVariant::fromValue(*profiled.id)) : -1;
            if (at < 0) return;
            picker->setCurrentIndex(at);
            // Qt emits `activated` only for a user's choice, not for `setCurrentIndex`, so it is
            // emitted by hand.
            Q_EMIT picker->activated(at);
            settle();
            view.findChild<QPushButton*>(QStringLiteral("analyzeVoiceButton"))->click();
            settle();
            if (auto* question =
                    view.findChild<QMessageBox*>(QStringLiteral("replaceSpeechPatternsQuestion"))) {
                save(question, QStringLiteral("desk-voice-question") + suffix);
                question->reject();
            }
            settle();
        });
    }

    // The spelling menu: a misspelled word under the pointer, the cast's names left unmarked.
    each([&](bool, const QString& suffix) {
        RichTextEditor editor(&vm.editor(), &window);
        editor.resize(700, 240);
        editor.show();
        RichTextController controller(&editor);
        QStringList names;
        for (const Character& character : vm.cast().characters()) names << character.name;
        for (const Location& location : vm.cast().locations()) names << location.name;
        const QString name = names.value(0, QStringLiteral("Mara"));
        editor.setStoredText(name +
                             QStringLiteral(" counted the boats twice befor she believed the harbour was "
                                            "empty."));
        controller.applySpellCheck(true);
        controller.setKnownNames(names);
        settle();
        save(&editor, QStringLiteral("desk-spelling-marks") + suffix);
        QTextDocument* document = editor.textView()->document();
        QTextCursor word = document->find(QStringLiteral("befor"));
        QTextCursor at(document);
        // Two characters in lies between "be" and "for", inside the misspelled word. `cursorRect`
        // answers in viewport coordinates, hence the viewport's `mapToGlobal` below.
        at.setPosition(word.selectionStart() + 2);
        const QPoint point = editor.textView()->cursorRect(at).center();
        std::unique_ptr<QMenu> menu(editor.makeContextMenu(point));
        // `popup` returns at once where `exec` would wait for a choice, so the open menu can be
        // drawn and closed here.
        menu->popup(editor.textView()->viewport()->mapToGlobal(point));
        settle();
        save(menu.get(), QStringLiteral("desk-spelling-menu") + suffix);
        menu->close();
    });

    // The library that cannot be opened, as the desktop start shows it before ending.
    each([&](bool, const QString& suffix) {
        std::unique_ptr<QMessageBox> box = QuilloryApp::libraryOpenFailureBox(
            QStringLiteral("Failed to initialize database: file is not a database"));
        box->show();
        settle();
        save(box.get(), QStringLiteral("desk-library-cannot-open") + suffix);
    });

    // Replace All keeps what it overwrote in each changed scene's history.
    if (vm.selectedScene() && vm.selectedScene()->id) {
        // Done once, outside `each`: a second run would look for words the first had already
        // turned into "harbor".
        vm.editor().replaceAllInManuscript(QStringLiteral("harbour"), QStringLiteral("harbor"), false, true);
        settle();
        each([&](bool, const QString& suffix) {
            VersionHistoryView history(vm, *vm.selectedScene(), &window);
            history.resize(900, 600);
            history.show();
            settle();
            auto* list = history.findChild<QListView*>(QStringLiteral("versionList"));
            // The row number serves both the list's model and `sceneVersions()`, so the two must
            // keep the same order. The loop goes on after a match: with that label in rows 0 and
            // 2, row 2 ends up selected.
            for (int row = 0; list && row < list->model()->rowCount(); ++row)
                if (vm.editor().sceneVersions().value(row).label == QStringLiteral("Before Replace All"))
                    list->setCurrentIndex(list->model()->index(row, 0));
            save(&history, QStringLiteral("desk-replace-all-version") + suffix);
        });
    }
}

}  // namespace quillory::screens
