#pragma once

#include "functions/settings.h"

#include <vector>

#include <functional>
#include <optional>

/// A setting that the user edits, and what it must look like.
struct Option {
    /// Why a text will not do, completing "“图片格式”…" as "应为以点开头的扩展名"; nothing if it will.
    using Check = std::function<std::optional<QString>(const QString& text)>;

    Setting setting;
    QString label;
    Check check;
};

struct OptionGroup {
    QString title;
    std::vector<Option> options;
};

const std::vector<OptionGroup>& optionGroups();
