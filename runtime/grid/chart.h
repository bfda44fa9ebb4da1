#pragma once

#include "runtime/grid/model.h"

/// A view of the model's rows as they are now, as the bars, pies or lines that its definition asks for.
QWidget* makeChart(const GridModel& model, const QString& title);
