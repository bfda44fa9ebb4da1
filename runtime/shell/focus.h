#pragma once

#include <functional>

class QWidget;

/// Qt forgets which control has the focus when the control, or a widget that holds it, is given another parent.
/// Runs `move`, which may do so, and gives the focus back to the control that had it.
void keepingFocus(const QWidget& window, const std::function<void()>& move);
/// Brings the control that has the focus whole into view where it lies in a scrolling area, with its label and
/// what stands beside it in its row, or as much of that as the area has room for: at least the control's beginning.
void bringIntoView(QWidget* focused);
