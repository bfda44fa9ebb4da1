#pragma once

#include "functions/settings.h"

#include <vector>

/// A setting that the user edits, and what it must look like.
struct Option {
    struct Check {
        bool (*accepts)(const QString& text);
        /// Completes "…应为".
        const char* expectation;
    };

    Setting setting;
    QString label;
    Check check;
};

struct OptionGroup {
    QString title;
    std::vector<Option> options;
};

const std::vector<OptionGroup>& optionGroups();
