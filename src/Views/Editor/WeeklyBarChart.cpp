/*
 * Turns writing sessions into seven day bars and paints them with weekday labels. New data or a
 * new end day goes through rebuild(), which derives days_ and the accessible text and asks for a
 * repaint; paintEvent() then gets heights and colours from days_ and goal_ through bars(). The
 * steps behind this, lastSeven(), scale() and bar(), are static and take their data as arguments.
 */
#include "Views/Editor/WeeklyBarChart.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "Views/Components/InkAreas.h"

namespace quillory {

WeeklyBarChart::WeeklyBarChart(QList<WritingSession> sessions, qint64 goal, QWidget* parent)
    : QWidget(parent), sessions_(std::move(sessions)), goal_(goal) {
    setObjectName(QStringLiteral("weeklyBarChart"));
    setFixedHeight(100);
    // Seven bars of at least 16 with six gaps of 8: 160 in all.
    setMinimumWidth(7 * 16 + 6 * 8);
    rebuild();
}

void WeeklyBarChart::setData(QList<WritingSession> sessions, qint64 goal) {
    sessions_ = std::move(sessions);
    goal_ = goal;
    rebuild();
}

void WeeklyBarChart::setToday(QDate today) {
    today_ = today;
    rebuild();
}

void WeeklyBarChart::rebuild() {
    // The current date is read here and not while painting, so without setToday() the chart moves
    // on to a new day with the next rebuild.
    days_ = lastSeven(sessions_, today_.value_or(QDate::currentDate()));
    QStringList names;
    for (const Day& day : days_) names << QStringLiteral("%1 %2 words").arg(day.label).arg(day.words);
    setAccessibleName(QStringLiteral("Last 7 Days"));
    setAccessibleDescription(names.join(QStringLiteral(", ")));
    update();
}

QList<WeeklyBarChart::Day> WeeklyBarChart::lastSeven(const QList<WritingSession>& sessions, QDate today,
                                                     const QLocale& locale) {
    // Gathered once so that each day is a simple lookup. A later session with a date already held
    // is passed over, not added to it.
    QHash<QString, qint64> words;
    for (const WritingSession& session : sessions)
        if (!words.contains(session.date)) words.insert(session.date, session.wordsWritten);
    QList<Day> days;
    for (int offset = 6; offset >= 0; --offset) {
        const QDate date = today.addDays(-offset);
        if (!date.isValid()) continue;
        const QString key = WritingSession::dayString(date.startOfDay());
        days.append({key, locale.toString(date, QStringLiteral("ddd")), words.value(key, 0)});
    }
    return days;
}

qint64 WeeklyBarChart::scale(const QList<Day>& days, qint64 goal) {
    qint64 top = 1;
    for (const Day& day : days) top = std::max(top, day.words);
    // Never below 1, so bar() has no division by zero. Counting the goal keeps bars short of full
    // height below it: a best day of 500 with a goal of 2000 gives 2000.
    return std::max(top, goal);
}

WeeklyBarChart::Bar WeeklyBarChart::bar(qint64 words, qint64 goal, qint64 scale) {
    // With a scale of 2000, 500 words give 500 / 2000 × 80 = 20, while 50 words would give 2 and
    // are raised to the stub of 4.
    const double height = std::max(double(words) / double(scale) * tallest, stub);
    if (words >= goal) return {height, Theme::Colors::forest, 1};
    if (words < 1) return {height, Theme::Colors::sepia, 0.12};
    return {height, Theme::Colors::gold, 1};
}

QList<WeeklyBarChart::Bar> WeeklyBarChart::bars() const {
    const qint64 top = scale(days_, goal_);
    QList<Bar> result;
    for (const Day& day : days_) result.append(bar(day.words, goal_, top));
    return result;
}

void WeeklyBarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<Bar> shown = bars();
    // Leaves before the number of bars is used as a divisor.
    if (shown.isEmpty()) return;
    constexpr double spacing = 8;
    // At a width of 300 this is (300 - 48) / 7 = 36 for each column.
    const double column = (width() - spacing * double(shown.size() - 1)) / double(shown.size());
    QFont font = Theme::systemFont(9);
    painter.setFont(font);
    const double labelHeight = QFontMetricsF(font).height();
    const double baseline = height() - labelHeight - 4;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const double x = double(i) * (column + spacing);
        const Bar& b = shown[i];
        QPainterPath path;
        path.addRoundedRect(QRectF(x, baseline - b.height, column, b.height), 3, 3);
        painter.fillPath(path, b.color.color(b.opacity));
        // Nine-pixel labels draw fainter than their colour: held higher than the floor.
        painter.setPen(Theme::readableOn(Theme::Colors::sepia.color(), Theme::Colors::parchment.color(),
                                         Theme::kBodyTextContrast * 2));
        painter.drawText(QRectF(x, baseline + 4, column, labelHeight), Qt::AlignHCenter | Qt::AlignTop,
                         days_[i].label);
        InkAreas::noteText(painter, QRectF(x, baseline + 4, column, labelHeight),
                           Qt::AlignHCenter | Qt::AlignTop, days_[i].label);
    }
}

}  // namespace quillory

#include "moc_WeeklyBarChart.cpp"
