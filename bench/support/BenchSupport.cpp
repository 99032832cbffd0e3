/*
 * Gives the benchmark programs their common ground: an isolated Qt environment, repeatable text in
 * several scripts, and helpers that show, paint and time widgets. initHermeticEnvironment has to
 * come before anything that needs fonts or widgets, and endApplication after the last of it. The
 * text helpers pick words from fixed lists by modular arithmetic on an index or seed, so equal
 * arguments give equal text. Timings and budgets leave through the counters of the benchmark
 * state.
 */
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QTextCursor>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "Platform/Allocator.h"
#include "Platform/SpellChecker.h"
#include "Platform/TextAttributes.h"

namespace quillory::bench {

namespace {

// Ended inside main: ended among the exit handlers, after statics it still uses, it crashes.
std::unique_ptr<QApplication>& application() {
    static std::unique_ptr<QApplication> app;
    return app;
}

}  // namespace

void initHermeticEnvironment(int& argc, char** argv) {
    tuneAllocator();  // as the application runs
    // Static, so that the folder lasts until the process exits; a local QTemporaryDir would delete
    // it on return, while HOME still points there.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillory-bench-XXXXXX"));
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    // The environment must be complete before the application object below is constructed, as Qt
    // chooses its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc, which is why argc comes in by reference and must
    // outlive the application.
    application() = std::make_unique<QApplication>(argc, argv);  // documents and widgets need fonts
}

void endApplication() {
    application().reset();
}

bool loadSpelling() {
    SharedSpellChecker& shared = SharedSpellChecker::instance();
    if (!shared.isAvailable()) return false;
    shared.load();
    // Keeps events turning while the load runs. The loop ends when a checker appears or when
    // isAvailable() turns false, and the return value tells the two apart.
    while (!shared.checker() && shared.isAvailable())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return shared.checker() != nullptr;
}

void budget(benchmark::State& state, double milliseconds) {
    state.counters["budget_ms"] = milliseconds;
}

const QStringList& proseWords() {
    static const QStringList words = {
        QStringLiteral("the"),       QStringLiteral("café"),    QStringLiteral("“quiet”"),
        QStringLiteral("lantern"),   QStringLiteral("—"),       QStringLiteral("naïve"),
        QStringLiteral("river’s"),   QStringLiteral("edge"),    QStringLiteral("whisper"),
        QStringLiteral("of"),        QStringLiteral("morning"), QStringLiteral("Élodie"),
        QStringLiteral("and"),       QStringLiteral("stone"),   QStringLiteral("walls"),
        QStringLiteral("remembered")};
    return words;
}

const QStringList& proseWords(Script script) {
    static const QStringList thai = {
        QStringLiteral("ที่"),    QStringLiteral("ตะเกียง"), QStringLiteral("แกว่ง"), QStringLiteral("รอก่อน"),
        QStringLiteral("เธอ"),  QStringLiteral("พูด"),     QStringLiteral("เบาๆ"), QStringLiteral("และ"),
        QStringLiteral("แม่น้ำ"), QStringLiteral("กลางคืน"), QStringLiteral("ของ"),  QStringLiteral("ท่าเรือ"),
        QStringLiteral("หิน"),   QStringLiteral("ไม่มีใคร"), QStringLiteral("ตอบ"),  QStringLiteral("ร้านกาแฟ")};
    static const QStringList devanagari = {
        QStringLiteral("के"),    QStringLiteral("लालटेन"), QStringLiteral("हिली"),   QStringLiteral("“रुको,”"),
        QStringLiteral("उसने"),  QStringLiteral("कहा"),   QStringLiteral("धीरे"),    QStringLiteral("और"),
        QStringLiteral("नदी—"), QStringLiteral("रात"),   QStringLiteral("बंदरगाह"), QStringLiteral("पत्थर।"),
        QStringLiteral("कोई"),  QStringLiteral("जवाब"),  QStringLiteral("क्षितिज"), QStringLiteral("खिड़कियाँ")};
    static const QStringList chinese = {
        QStringLiteral("的"),       QStringLiteral("灯笼"),   QStringLiteral("摇晃"),
        QStringLiteral("“等等，”"), QStringLiteral("她说"),   QStringLiteral("轻轻"),
        QStringLiteral("和"),       QStringLiteral("河流"),   QStringLiteral("夜晚"),
        QStringLiteral("港口"),     QStringLiteral("石头。"), QStringLiteral("没有人"),
        QStringLiteral("回答"),     QStringLiteral("咖啡馆"), QStringLiteral("旧"),
        QStringLiteral("窗户")};
    switch (script) {
        case Script::thai:
            return thai;
        case Script::devanagari:
            return devanagari;
        case Script::chinese:
            return chinese;
        // Leaves the switch for the shared Latin list below. With no default label, a compiler can
        // warn about a script added to the enum but not handled here.
        case Script::latin:
            break;
    }
    return proseWords();
}

QString wordSeparator(Script script, int word) {
    const bool unspaced = script == Script::thai || script == Script::chinese;
    // The condition reads as (!unspaced || word % 6 == 5). In Thai, words 0 to 4 are followed by
    // nothing and word 5 by a space, which closes a phrase of six.
    return !unspaced || word % 6 == 5 ? QStringLiteral(" ") : QString();
}

QString proseText(Script script, int i, int count) {
    const QStringList& words = proseWords(script);
    QString text;
    for (int w = 0; w < count; ++w) {
        // The separator belongs to the word before it, hence w - 1.
        if (w > 0) text += wordSeparator(script, w - 1);
        // Each list has 16 words and 5 shares no factor with 16, so 16 words pass before one
        // repeats; i only moves the start. For i = 1 the indices run 13, 2, 7.
        text += words.at((i * 13 + w * 5) % words.size());
    }
    return text;
}

QString proseName(int i) {
    const QStringList& words = proseWords();
    // The two indices differ by 6i + 3, which is odd, so they never meet modulo 16 and a name
    // never doubles a word. Index 0 gives "the lantern"; names repeat every 16.
    return words.at(i % words.size()) + u' ' + words.at((i * 7 + 3) % words.size());
}

QString proseText(int i, int count) {
    const QStringList& words = proseWords();
    QStringList text;
    for (int w = 0; w < count; ++w) text.append(words.at((i * 13 + w * 5) % words.size()));
    return text.join(u' ');
}

// The outer loop makes one paragraph per turn and the inner one a run of up to 12 words, both
// moving the same word counter. Zero words give an empty document.
std::unique_ptr<QTextDocument> formattedProse(int words, int seed, Script script) {
    const QStringList& vocabulary = proseWords(script);
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    QTextBlockFormat prose;
    prose.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    prose.setTextIndent(24);
    QTextCharFormat body;
    body.setFontFamilies({QStringLiteral("Georgia")});
    body.setFontPointSize(14);
    QTextCharFormat formats[5] = {body, body, body, body, body};
    formats[1].setFontWeight(QFont::Bold);
    formats[2].setFontItalic(true);
    formats[3].setUnderlineStyle(QTextCharFormat::SingleUnderline);
    formats[4].setForeground(TextAttributes::aiHighlightColor());
    for (int word = 0; word < words;) {
        // A new document already has one empty block, so the first paragraph formats that;
        // inserting a block here would leave a blank paragraph on top.
        if (word == 0)
            cursor.setBlockFormat(prose);
        else
            cursor.insertBlock(prose);
        const int paragraphEnd = std::min(word + 100, words);
        while (word < paragraphEnd) {
            QString text;
            const int runEnd = std::min(word + 12, paragraphEnd);
            for (; word < runEnd; ++word) {
                text += vocabulary[(word * 7 + seed) % vocabulary.size()];
                // The last word of a paragraph gets no separator, so no paragraph ends in a stray
                // space.
                if (word + 1 < paragraphEnd) text += wordSeparator(script, word);
            }
            // The counter already stands past the run: with seed 0, words 0 to 11 use 12 / 12 = 1,
            // bold. The four words that end a first paragraph of 100 share index 8 with the run
            // before them, so both are underlined.
            cursor.insertText(text, formats[(word / 12 + seed) % 5]);
        }
    }
    return doc;
}

void showLaidOut(QWidget& view) {
    view.resize(1100, 900);
    view.show();
    // The grid lays its cards out in batches, a turn of the event loop each.
    for (int turn = 0; turn < 100; ++turn) QCoreApplication::processEvents();
}

void showAndPaint(QWidget& view) {
    if (!view.isVisible()) {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(1280, 820);
        view.show();
    }
    // Lets pending layout finish before the frame is sized and painted.
    QCoreApplication::processEvents();
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&frame);
}

void timeKeystrokes(benchmark::State& state, QWidget* target, const std::function<void()>& paint) {
    std::vector<double> millis;
    std::vector<double> laidOut;
    bool letter = true;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        QKeyEvent press(QEvent::KeyPress, letter ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                        letter ? QStringLiteral("a") : QString());
        // sendEvent returns only after the target has handled the key, so the first reading covers
        // that work. The timer is not restarted, so the second reading includes the first.
        QApplication::sendEvent(target, &press);
        laidOut.push_back(double(timer.nsecsElapsed()) / 1e6);
        paint();
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        letter = !letter;
    }
    // Without samples there is no value to index, and no counters are set.
    if (millis.empty()) return;
    const auto at = [](std::vector<double>& values, double p) {
        std::sort(values.begin(), values.end());
        // Rounds the rank down: of 200 samples, p95 is index 189 (199 × 0.95 = 189.05).
        return values[std::size_t(double(values.size() - 1) * p)];
    };
    state.counters["p50_ms"] = at(millis, 0.5);
    state.counters["p95_ms"] = at(millis, 0.95);
    // The key handled and its paragraph laid out, before the repaint.
    state.counters["laid_out_p95_ms"] = at(laidOut, 0.95);
}

double percentile95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // Ranks by the full size, unlike timeKeystrokes: of 10 values it takes index 9, the largest.
    // An empty list gives 0.
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.95))];
}

}  // namespace quillory::bench
