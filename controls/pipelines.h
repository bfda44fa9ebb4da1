#pragma once

#include "runtime/storage/pipeline.h"

#include <QLabel>
#include <QPointer>

/// A pipeline that shows its counters in three labels. Its owner sets them, and `dataobject`, before it runs.
class u_pipeline : public Pipeline {
public:
    QPointer<QLabel> ist_read;
    QPointer<QLabel> ist_written;
    QPointer<QLabel> ist_error;

protected:
    /// Throws `std::logic_error` at a label that is missing.
    void pipemeter() override;
};

/// Copies the market-price quotes with their `id`s, so a quote whose `id` the destination has already is refused.
extern const PipelineDefinition pipe_scphtr;

class uo_cs_scpstr : public u_pipeline {
public:
    uo_cs_scpstr() { dataobject = &pipe_scphtr; }
};
