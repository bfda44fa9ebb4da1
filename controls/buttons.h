#pragma once

#include <QPushButton>

class Window;

class uo_commandbutton : public QPushButton {
public:
    explicit uo_commandbutton(const QString& text, QWidget* parent = nullptr);
};

/// "退出(&X)". It closes its window, and Esc presses it.
class uo_cb_exit : public uo_commandbutton {
public:
    explicit uo_cb_exit(Window* window) : uo_cb_exit("退出(&X)", window) {}
    uo_cb_exit(const QString& text, Window* window);
};

/// The same, as "取消".
class uo_cb_cancel : public uo_cb_exit {
public:
    explicit uo_cb_cancel(Window* window) : uo_cb_exit("取消", window) {}
};

/// Starts the desktop's calculator.
class uo_runcalc : public QPushButton {
public:
    explicit uo_runcalc(QWidget* parent = nullptr);
};
