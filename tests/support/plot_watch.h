#pragma once

#include <QApplication>
#include <QChartView>

/// Counts how often each chart shown while it lives lays out its plot. Beyond `most` times a chart is no longer
/// told, so that plots that move each other without end are counted rather than awaited.
class PlotWatch : public QObject {
public:
    explicit PlotWatch(int most = 20) : m_most(most) { qApp->installEventFilter(this); }
    ~PlotWatch() override
    {
        qApp->removeEventFilter(this);
        for (const QMetaObject::Connection& connection : m_connections)
            QObject::disconnect(connection);
    }

    /// The most times that one chart has laid out its plot.
    int most() const { return m_counts.empty() ? 0 : *std::ranges::max_element(m_counts); }

    /// Watches a chart that is shown already.
    void watch(QChartView* view)
    {
        const size_t index = m_counts.size();
        m_counts.push_back(0);
        QChart* chart = view->chart();
        m_connections.push_back(QObject::connect(chart, &QChart::plotAreaChanged, chart, [=, this] {
            if (++m_counts[index] >= m_most)
                QObject::disconnect(chart, &QChart::plotAreaChanged, nullptr, nullptr);
        }));
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* view = qobject_cast<QChartView*>(watched))
                watch(view);
        return false;
    }

    int m_most;
    std::vector<int> m_counts;
    std::vector<QMetaObject::Connection> m_connections;
};
