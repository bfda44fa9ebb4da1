#include "controls/pipelines.h"

#include <stdexcept>

namespace {

void showCount(QLabel* label, qint64 count)
{
    if (!label)
        throw std::logic_error("a pipeline has no label for one of its counters");
    label->setText(QString::number(count));
    // No events are handled during a run.
    label->repaint();
}

} // namespace

const PipelineDefinition pipe_scphtr{
    .query = "select id, cpzl, cptype, sjdate, sjtime, bh, scname, sj from scphtr order by id",
    .table = "scphtr",
    .columns = {"id", "cpzl", "cptype", "sjdate", "sjtime", "bh", "scname", "sj"},
};

void u_pipeline::pipemeter()
{
    showCount(ist_read, rowsread);
    showCount(ist_written, rowswritten);
    showCount(ist_error, rowsinerror);
}
