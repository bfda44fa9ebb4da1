#pragma once

#include "runtime/grid/model.h"

/// The rows of a chart's grid, as series of values over categories.
struct ChartData {
    struct Series {
        QString name;
        /// One for each category.
        std::vector<Decimal> values;
    };

    QStringList categories;
    std::vector<Series> series;

    /// Beyond `most` categories, the largest stay and the others become one, "其他", so that each series keeps its sum.
    static ChartData of(const GridModel& model, int most);
};
