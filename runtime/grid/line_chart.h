#pragma once

#include "runtime/grid/chart_view.h"

class QDateTimeAxis;

/// A line over the days for each series, its points named by their figures where they are few, and the names of
/// the lines listed whole under them.
class LineChart : public ChartView {
public:
    LineChart(const GridModel& model, const QString& title, bool scrolls);

    int preferredHeight() const override { return line() * 11 + keysHeight(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawLines(const GridModel& model);
    /// Its ticks fall on whole days, as many as their dates have room for, and it reaches a little beyond the
    /// first and the last.
    void fitDays();
    void placeKeys();

    QDateTimeAxis* m_days = nullptr;
    QValueAxis* m_values = nullptr;
    double m_least = 0, m_greatest = 0;
    QDate m_firstDay, m_lastDay;
};
