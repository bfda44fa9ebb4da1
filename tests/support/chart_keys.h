#pragma once

#include "runtime/shell/look.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChartView>

#include <map>
#include <vector>

/// What a bar chart shows of its series' names, as it is drawn: the squares of each series' colour outside the plot,
/// which are the markers of its keys, and where the title of its value axis is written.
struct ChartKeys {
    /// By the series' name.
    std::map<QString, std::vector<QRect>> markers;
    std::map<QString, QColor> colours;
    /// What is written in the quiet colour of an axis title.
    QRect axisTitle;
};

inline ChartKeys keysOf(QChartView& view)
{
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The bars and their antialiased edges stand inside the plot.
    const QRect plot = view.chart()->plotArea().toAlignedRect().adjusted(-2, -2, 2, 2);
    ChartKeys keys;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colours::quietText.rgb())
                keys.axisTitle |= QRect(x, y, 1, 1);

    for (QAbstractSeries* series : view.chart()->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            for (QBarSet* set : bars->barSets())
                if (!set->label().isEmpty())
                    keys.colours[set->label()] = set->color();
    for (const auto& [name, colour] : keys.colours) {
        std::vector<bool> seen(size_t(image.width()) * image.height());
        const auto isMarker = [&](int x, int y) {
            return image.rect().contains(x, y) && !plot.contains(x, y) && image.pixel(x, y) == colour.rgb()
                   && !seen[size_t(y) * image.width() + x];
        };
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (!isMarker(x, y))
                    continue;
                QRect square;
                int pixels = 0;
                std::vector<QPoint> open{{x, y}};
                seen[size_t(y) * image.width() + x] = true;
                while (!open.empty()) {
                    const QPoint at = open.back();
                    open.pop_back();
                    square |= QRect(at, QSize(1, 1));
                    ++pixels;
                    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                        if (const QPoint next = at + step; isMarker(next.x(), next.y())) {
                            seen[size_t(next.y()) * image.width() + next.x()] = true;
                            open.push_back(next);
                        }
                }
                // A pixel or two of the colour is the edge of something else.
                if (pixels >= 9)
                    keys.markers[name].push_back(square);
            }
    }
    return keys;
}
