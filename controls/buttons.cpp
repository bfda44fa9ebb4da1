#include "controls/buttons.h"

#include "runtime/desktop/programs.h"
#include "runtime/shell/look.h"
#include "runtime/shell/window.h"

uo_commandbutton::uo_commandbutton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

uo_cb_exit::uo_cb_exit(const QString& text, Window* window) : uo_commandbutton(text, window)
{
    window->setCancelButton(this);
    connect(this, &QPushButton::clicked, window, &QWidget::close);
}

uo_runcalc::uo_runcalc(QWidget* parent) : QPushButton(picture("Compute!"), {}, parent)
{
    setToolTip("计算器");
    setAccessibleName("计算器");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, desktop::startCalculator);
}
