#pragma once

// Switched pictures: a window-sized state drawn once opened in one appearance and switched to the
// other, and compared with the same state opened fresh in that other appearance. A screen that keeps a
// colour of the appearance it was opened in differs; the run names the state and the widgets whose
// pixels differ, and fails.
//
// Both windows are new main windows on the one workspace, so their own state (scroll positions, hover,
// typing) is the same: only what the workspace holds (the section, the record, the panel, the sheets
// it raises) makes the state, and whatever else differs is a colour kept across the change.
#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <map>
#include <memory>

#include "App/MainWindow.h"
#include "App/QuilloryApp.h"
#include "Pictures.h"
#include "Platform/BackgroundWork.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Editor/CharacterNameLinks.h"
#include "Views/Style/Appearance.h"

namespace quillory::screens {

namespace switched {

inline QString schemeName(ColorScheme scheme) {
    return scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
}

inline void apply(QuilloryApp& app, ColorScheme scheme) {
    app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                : AppearancePreference::dark);
}

// A new main window on the workspace, at `like`'s size with its columns as wide, shown and settled.
inline std::unique_ptr<MainWindow> freshWindow(QuilloryApp& app, QWidget& like) {
    auto window = std::make_unique<MainWindow>(app.viewModel());
    window->showLoadedWorkspace();
    window->resize(like.size());
    window->show();
    settle();
    // What a page loads off the GUI thread (the timeline's dates, the point-of-view figures) is shown
    // before the picture, in both windows alike.
    for (int round = 0; round < 3 && BackgroundWork::pool()->activeThreadCount() > 0; ++round) {
        BackgroundWork::waitForDone();
        settle();
    }
    if (run().arrangeFresh) {
        run().arrangeFresh(*window);
        settle();
    }
    const auto* from = like.findChild<QSplitter*>(QStringLiteral("columns"));
    auto* to = window->findChild<QSplitter*>(QStringLiteral("columns"));
    if (from && to && from->count() == to->count()) {
        to->setSizes(from->sizes());
        settle();
    }
    return window;
}

// Scroll positions are the window's own: `to` scrolls each list and page as `from` does.
inline void scrollAlike(QWidget& from, QWidget& to) {
    const QList<QAbstractScrollArea*> a = from.findChildren<QAbstractScrollArea*>();
    const QList<QAbstractScrollArea*> b = to.findChildren<QAbstractScrollArea*>();
    if (a.size() != b.size()) return;
    for (qsizetype i = 0; i < a.size(); ++i)
        for (auto bar :
             {&QAbstractScrollArea::verticalScrollBar, &QAbstractScrollArea::horizontalScrollBar}) {
            QScrollBar* source = (a[i]->*bar)();
            QScrollBar* target = (b[i]->*bar)();
            if (source->maximum() == target->maximum()) target->setValue(source->value());
        }
    settle();
}

// The sheets and alerts the window raised, in the order it made them.
inline QList<QWidget*> raisedOver(QWidget& window) {
    QList<QWidget*> raised;
    for (QDialog* dialog : window.findChildren<QDialog*>())
        if (dialog->isVisible() && dialog->isWindow()) raised.append(dialog);
    return raised;
}

// The window with what it raised drawn over it, centred as a window-modal sheet opens.
inline QImage drawn(QWidget& window) {
    // Focus rings show in the active window only.
    QApplication::setActiveWindow(&window);
    settle();
    // The names in a scene are marked a moment after a change; both windows are drawn marked.
    for (CharacterNameLinks* names : window.findChildren<CharacterNameLinks*>()) names->runPass();
    settle();
    InkAreas::setRecording(true);
    InkAreas::clear();
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    for (QWidget* sheet : raisedOver(window)) {
        const QPixmap part = sheet->grab();
        painter.drawPixmap(QPoint((shot.width() - part.width()) / 2, (shot.height() - part.height()) / 2),
                           part);
    }
    painter.end();
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// Two channels further apart than this make a pixel differ: the same state drawn twice by one build
// comes out identical, so this only absorbs rounding in a blend.
constexpr int kChannelNoise = 6;

// The widget drawn at `point` of `window`, or of the sheet drawn over it there.
inline QWidget* drawnAt(QWidget& window, const QPoint& point) {
    const QList<QWidget*> sheets = raisedOver(window);
    for (qsizetype i = sheets.size() - 1; i >= 0; --i) {
        QWidget* sheet = sheets[i];
        const QRect at(QPoint((window.width() - sheet->width()) / 2, (window.height() - sheet->height()) / 2),
                       sheet->size());
        if (at.contains(point)) {
            QWidget* child = sheet->childAt(point - at.topLeft());
            return child ? child : sheet;
        }
    }
    QWidget* child = window.childAt(point);
    return child ? child : &window;
}

inline QString describe(const QWidget* widget) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) name += u' ' + widget->objectName();
    // A nameless part is told by the nearest named widget around it.
    for (const QWidget* up = widget->parentWidget(); up && widget->objectName().isEmpty();
         up = up->parentWidget())
        if (!up->objectName().isEmpty()) {
            name += QStringLiteral(" in ") + QString::fromLatin1(up->metaObject()->className()) + u' ' +
                    up->objectName();
            break;
        }
    return name;
}

inline void saveImage(const QImage& image, const QString& name) {
    const QString folder = run().folder + QStringLiteral("/switched");
    QDir().mkpath(folder);
    image.save(folder + u'/' + name + QStringLiteral(".png"));
}

// Compares `switchedImage` (of `window`) with `freshImage`; a difference is listed with the widgets
// whose pixels differ most.
inline void compare(const QImage& switchedImage, const QImage& freshImage, QWidget& window,
                    const QString& name) {
    ++run().switchedCompared;
    if (switchedImage.size() != freshImage.size()) {
        run().switchedDiffering.append(name + QStringLiteral(": drawn at another size"));
        return;
    }
    int differing = 0;
    std::map<QWidget*, int> byWidget;
    QRect box;
    for (int y = 0; y < switchedImage.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(switchedImage.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(freshImage.constScanLine(y));
        for (int x = 0; x < switchedImage.width(); ++x) {
            if (a[x] == b[x]) continue;
            const int apart =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x]))});
            if (apart <= kChannelNoise) continue;
            ++differing;
            box |= QRect(x, y, 1, 1);
            // Sampled: naming the widgets needs no more than every fourth pixel of every fourth row.
            if (x % 4 == 0 && y % 4 == 0) ++byWidget[drawnAt(window, QPoint(x, y))];
        }
    }
    // Every clock a picture shows is held, so even a few pixels are a colour kept.
    if (differing == 0) return;
    std::vector<std::pair<int, QWidget*>> most;
    for (const auto& [widget, count] : byWidget) most.emplace_back(count, widget);
    std::sort(most.begin(), most.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
    QStringList widgets;
    for (std::size_t i = 0; i < most.size() && i < 4; ++i)
        widgets.append(describe(most[i].second) + QStringLiteral(" (%1 px)").arg(most[i].first * 16));
    const QString line = name +
                         QStringLiteral(": %1 pixels differ in %2,%3 %4×%5: ")
                             .arg(differing)
                             .arg(box.x())
                             .arg(box.y())
                             .arg(box.width())
                             .arg(box.height()) +
                         widgets.join(QStringLiteral(", "));
    run().switchedDiffering.append(line);
    QTextStream(stderr) << "switched " << line << '\n';
    // The fresh picture beside the switched one, to look at both.
    saveImage(freshImage, name + QStringLiteral("-fresh"));
}

// The fit and contrast checks of the window and of each sheet it raised, as for any picture.
inline void checkAll(QWidget& window, const QString& name) {
    QList<QWidget*> parts = raisedOver(window);
    parts.prepend(&window);
    for (QWidget* part : parts) {
        InkAreas::clear();
        const QPixmap shot = part->grab();
        checkFit(part, name);
        checkContrast(part, shot, name);
    }
}

}  // namespace switched

// The state `original` shows, named `name` (its size suffix and appearance words are dropped): opened
// in the current appearance and switched to the other, and opened in the other and switched back; each
// switched picture compared with the fresh one, then fit- and contrast-checked. Each state once at 1000 × 700
// and 1280 × 820.
inline void compareSwitched(QuilloryApp& app, QWidget& original, const QString& name) {
    using namespace switched;
    // The widest window shows the same widgets as the default one, only with more room.
    if (original.width() > 1280) return;
    QString state = name;
    for (const QString& word : {QStringLiteral("-light"), QStringLiteral("-dark")}) state.remove(word);
    state.remove(sizeSuffix(original.size()));
    const QString key = state + u'@' + sizeSuffix(original.size());
    if (run().switchedStates.contains(key)) return;
    run().switchedStates.insert(key);

    const std::optional<AppearancePreference> stored = app.appearance().storedPreference();
    const ColorScheme first = Theme::currentScheme();
    const ColorScheme second = first == ColorScheme::light ? ColorScheme::dark : ColorScheme::light;
    const QString there = state + sizeSuffix(original.size()) + u'-' + schemeName(first) +
                          QStringLiteral("-to-") + schemeName(second);
    const QString back = state + sizeSuffix(original.size()) + u'-' + schemeName(second) +
                         QStringLiteral("-to-") + schemeName(first);

    // Each switched window is drawn beside a fresh one that is open at the same moment: what a page
    // loads when it opens (the timeline, the figures of subplots and points of view) reaches both.
    // Returns the fresh window.
    const auto compareWithFresh = [&](MainWindow& switchedWindow, const QString& picture) {
        std::unique_ptr<MainWindow> fresh = freshWindow(app, original);
        scrollAlike(switchedWindow, *fresh);
        const QImage freshImage = drawn(*fresh);
        const QImage switchedImage = drawn(switchedWindow);
        checkAll(switchedWindow, picture);
        compare(switchedImage, freshImage, switchedWindow, picture);
        saveImage(switchedImage, picture);
        return fresh;
    };
    std::unique_ptr<MainWindow> openedFirst = freshWindow(app, original);
    // Two changes in quick succession end as the last one.
    apply(app, second);
    apply(app, first);
    apply(app, second);
    std::unique_ptr<MainWindow> openedSecond = compareWithFresh(*openedFirst, there);
    openedFirst.reset();
    apply(app, first);
    compareWithFresh(*openedSecond, back);
    openedSecond.reset();

    if (stored) app.appearance().setPreference(*stored);
    QApplication::setActiveWindow(original.window());
    settle();
}

}  // namespace quillory::screens
