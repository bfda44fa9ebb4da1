#pragma once

#include "runtime/grid/model.h"

/// What stands for so many groups that a chart does not name.
QString foldedName(qsizetype groups);

/// The rows of a chart's grid, as series of values over categories.
struct ChartData {
    struct Series {
        QString name;
        /// One for each category.
        std::vector<Decimal> values;
        /// Whether a row gave the category a value in this series.
        std::vector<bool> held;
    };

    QStringList categories;
    std::vector<Series> series;
    /// Whether the values of several categories add up to one: a sum does, a largest value does not.
    bool adds = true;

    /// Every category, in the order of the rows. A value column that gets a line of totals adds up.
    static ChartData of(const GridModel& model);
    /// Beyond `most` categories, the largest stay and the others become one, "其他 (N项)".
    static ChartData of(const GridModel& model, int most) { return of(model).grouped(most); }

    /// The largest `most - 1` categories first, and the others as one: with their sum in each series where the
    /// values add, and without a value where they don't.
    ChartData grouped(int most) const;
    /// Each series alone, with only the categories that it holds.
    std::vector<ChartData> apart() const;
};
