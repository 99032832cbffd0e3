#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QWidget>
#include <optional>

#include "Models/WritingSession.h"
#include "Views/Style/Theme.h"

namespace quillory {

// Words written on each of the last seven days as bars, oldest first, today last: forest where the
// goal was met, gold below it, a faint stub on a day without words.
class WeeklyBarChart : public QWidget {
    Q_OBJECT

  public:
    struct Day {
        QString key;
        QString label;
        qint64 words = 0;
        bool operator==(const Day&) const = default;
    };
    struct Bar {
        double height = 0;
        Theme::Color color = Theme::Colors::gold;
        double opacity = 1;
    };

    static constexpr double tallest = 80;
    static constexpr double stub = 4;

    WeeklyBarChart(QList<WritingSession> sessions, qint64 goal, QWidget* parent = nullptr);

    void setData(QList<WritingSession> sessions, qint64 goal);
    // The day the chart ends on; today unless a test sets it.
    void setToday(QDate today);
    const QList<Day>& days() const { return days_; }
    QList<Bar> bars() const;

    // The seven days ending with `today`; the first session of a day in `sessions` gives its words.
    static QList<Day> lastSeven(const QList<WritingSession>& sessions, QDate today,
                                const QLocale& locale = QLocale());
    static Bar bar(qint64 words, qint64 goal, qint64 scale);
    // The largest of the goal, the best day and 1.
    static qint64 scale(const QList<Day>& days, qint64 goal);

    QSize sizeHint() const override { return {300, 100}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void rebuild();

    QList<WritingSession> sessions_;
    qint64 goal_;
    std::optional<QDate> today_;
    QList<Day> days_;
};

}  // namespace quillory
