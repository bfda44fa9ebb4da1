#pragma once

#include "runtime/values/day.h"

/// When, where and by whom a posting is made.
struct Stamp {
    Day day;
    /// "hhmmss"
    QString time;
    QString branch;
    QString terminal;
    QString user;

    /// From the clock, the settings and the user who is logged in.
    static Stamp now();
};
