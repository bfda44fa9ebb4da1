#pragma once

#include "runtime/grid/model.h"

/// A view of the model's rows as they are now, as the bars, pies or lines that its definition asks for. Each name
/// and figure is given the room to be read: on a screen (`scrolls`) many bars scroll; elsewhere the bars that fit are
/// drawn and the rest are one. Series apart (currencies) get bars of their own, one set under the other.
QWidget* makeChart(const GridModel& model, const QString& title, bool scrolls = false);
