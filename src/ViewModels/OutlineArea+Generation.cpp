/*
 * Turns written chapters into outline cards through the AI service, and puts three smaller
 * questions about the board to it. generateRetroactiveOutline() posts the run;
 * analyzeNextChapter() then sends one request at a time and is called again after each reply, so
 * the shared OutlineRun carries position, count and last failure from event to event. A reply that
 * succeeds goes through addGeneratedItems(), which stores its cards before the next chapter is
 * sent. The three questions share answerOutlineHelper().
 */
#include <QSet>
#include <QTimer>
#include <algorithm>

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Services/AI/AIService.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/SceneTexts.h"
#include "ViewModels/SettleOnce.h"
#include "ViewModels/Settled.h"

namespace quillory {

using GeneratedItem = AIReplies::OutlineGenerationResponse::GeneratedItem;

// One generation run. The manuscript is the one selected when the run was started: its chapters are
// read and its board receives the cards, even when another book is selected meanwhile.
struct OutlineArea::OutlineRun {
    Manuscript manuscript;
    QList<Chapter> chapters;
    // Index of the chapter to take next; it moves on before the chapter is read, so a skipped or
    // failed one is not tried again.
    qsizetype next = 0;
    qint64 added = 0;
    // The last chapter's failure: reported when nothing could be added.
    std::exception_ptr failure;
    SettleOnce<qint64> outcome;
};

QFuture<qint64> OutlineArea::generateRetroactiveOutline() {
    // The id is checked along with the selection because addGeneratedItems() calls value() on the
    // run's copy.
    if (!viewModel_.selectedManuscript_ || !viewModel_.selectedManuscript_->id) {
        Log::line(QStringLiteral("❌ Cannot generate outline: No manuscript selected"));
        return notSent<qint64>(QStringLiteral("No manuscript selected."));
    }
    setIsGeneratingOutline(true);
    auto run = std::make_shared<OutlineRun>();
    run->manuscript = *viewModel_.selectedManuscript_;
    viewModel_.post([this, run] {
        run->chapters = viewModel_.chapters(run->manuscript);
        analyzeNextChapter(run);
    });
    return run->outcome.future();
}

// Passes over chapters until one has text, sends its request and returns; the reply handler leads
// back here. With three chapters of which the second is empty, the first call sends chapter 1, the
// second passes over 2 and sends 3, and the third finds none left and settles the outcome.
void OutlineArea::analyzeNextChapter(const std::shared_ptr<OutlineRun>& run) {
    while (run->next < run->chapters.size()) {
        const qsizetype position = run->next++;
        const Chapter& chapter = run->chapters[position];
        QList<Scene> scenes;
        try {
            // A chapter without an id makes value() throw in here too, so it is passed over like
            // one that cannot be read; neither is kept as the run's failure.
            scenes = viewModel_.db().fetchScenes(chapter.id.value());
        } catch (...) {
            continue;
        }
        std::stable_sort(scenes.begin(), scenes.end(),
                         [](const Scene& a, const Scene& b) { return a.sceneOrder < b.sceneOrder; });
        QString text = QStringLiteral("CHAPTER: ") + chapter.title + u'\n';
        bool hasContent = false;
        for (const Scene& scene : scenes) {
            const QString plain = decodePlainText(scene.content);
            if (plain.trimmed().isEmpty()) continue;
            text += u'\n' + QStringLiteral("SCENE: ") + scene.title + u'\n' + plain + u'\n';
            hasContent = true;
        }
        if (!hasContent) continue;

        const QString title = chapter.title;
        Log::line(QStringLiteral("📝 Analyzing Chapter %1/%2: \"%3\"...")
                      .arg(position + 1)
                      .arg(run->chapters.size())
                      .arg(title));
        whenSettled(this, viewModel_.ai().generateOutline(text),
                    [this, run, title](QFuture<QList<GeneratedItem>> reply) {
                        QList<GeneratedItem> entries;
                        try {
                            entries = reply.result();
                        } catch (...) {
                            Log::line(QStringLiteral("⚠️ Failed to generate outline for chapter ") +
                                      title + QStringLiteral(": ") + errorText(std::current_exception()));
                            run->failure = std::current_exception();
                            // Goes straight on: the pause below follows only a chapter that was
                            // answered.
                            analyzeNextChapter(run);
                            return;
                        }
                        addGeneratedItems(*run, entries);
                        // Leaves half a second before the next request; with `this` as its
                        // context, the timer does not fire once the area is gone.
                        QTimer::singleShot(500, this, [this, run] { analyzeNextChapter(run); });
                    });
        // Leaves the loop with one request out; going on here would send the chapters all at once.
        return;
    }
    setIsGeneratingOutline(false);
    // A run where every request failed (no key, no network) says why rather than "0 items".
    if (run->added == 0 && run->failure) viewModel_.setError(run->failure);
    Log::line(QStringLiteral("✅ Generation Complete. Added %1 items.").arg(run->added));
    // Succeeds even when every request failed: the reason travels through the view model's error,
    // not through the future.
    run->outcome.succeed(run->added);
}

void OutlineArea::addGeneratedItems(OutlineRun& run, const QList<GeneratedItem>& entries) {
    const qint64 manuscriptId = run.manuscript.id.value();
    // The board shows the run's book unless another was selected meanwhile; then that book's
    // stored cards stand in for it, and the board is left alone.
    const bool onBoard = viewModel_.selectedManuscript_ && viewModel_.selectedManuscript_->id == manuscriptId;
    QList<OutlineItem> items;
    if (onBoard) {
        items = outlineItems_;
    } else {
        try {
            items = viewModel_.db().fetchOutlineItems(manuscriptId);
        } catch (...) {
        }
    }
    // Rebuilt for each reply, so cards added for earlier chapters count as already there. Titles
    // must match exactly, case included.
    QSet<QString> titles;
    for (const OutlineItem& item : items) titles.insert(item.title);

    for (qsizetype i = 0; i < entries.size(); ++i) {
        const GeneratedItem& entry = entries[i];
        if (titles.contains(entry.title)) continue;
        OutlineItem item;
        item.manuscriptId = manuscriptId;
        item.title = entry.title;
        item.synopsis = entry.synopsis;
        item.type = fromRaw<OutlineItemType>(entry.type).value_or(OutlineItemType::scene);
        item.tension = fromRaw<TensionLevel>(entry.tension).value_or(TensionLevel::medium);
        // The values rise through a reply but can leave gaps: three entries added to 3 cards get
        // 3, 5 and 7. If the first is skipped for its title, the other two get 4 and 6.
        item.orderIndex = items.size() + i;
        try {
            // Lists the card as saveOutlineItem() returns it. A throw comes before the append, so
            // a card that failed is neither listed nor counted.
            items.append(viewModel_.db().saveOutlineItem(item));
        } catch (...) {
            continue;
        }
        ++run.added;
        if (onBoard) {
            QList<OutlineItem> list = outlineItems_;
            list.append(items.last());
            setOutlineItems(std::move(list));
        }
    }
}

QFuture<QString> OutlineArea::fillGapBetweenItems(const OutlineItem& cardA, const OutlineItem& cardB) {
    return answerOutlineHelper(
        [this, cardA, cardB] {
            return viewModel_.ai().fillGap(cardA, cardB, viewModel_.cast().characters());
        },
        QStringLiteral("Could not generate gap suggestions."));
}

QFuture<QString> OutlineArea::requestPacingAnalysis() {
    return answerOutlineHelper([this] { return viewModel_.ai().analyzePacing(outlineItems_); },
                               QStringLiteral("Could not analyze pacing."));
}

QFuture<QString> OutlineArea::brainstormBeat(const OutlineItem& item) {
    return answerOutlineHelper(
        [this, item] {
            return viewModel_.ai().brainstormBeat(item, outlineItems_, viewModel_.cast().characters());
        },
        QStringLiteral("Could not generate beat ideas."));
}

QFuture<QString> OutlineArea::answerOutlineHelper(std::function<QFuture<QString>()> ask,
                                                  const QString& fallback) {
    // Shared, because the posted call and the reply handler both run after this function has
    // returned.
    auto outcome = std::make_shared<SettleOnce<QString>>();
    // The lists are read when the request leaves, after the current event.
    viewModel_.post([this, ask = std::move(ask), fallback, outcome] {
        whenSettled(this, ask(), [fallback, outcome](QFuture<QString> settled) {
            try {
                outcome->succeed(settled.result());
            } catch (...) {
                // The original error is dropped here; the caller sees only the fallback text.
                outcome->fail(std::make_exception_ptr(QuilloryError(fallback)));
            }
        });
    });
    return outcome->future();
}

}  // namespace quillory
